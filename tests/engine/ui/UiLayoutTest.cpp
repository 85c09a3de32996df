/*
 * Checks how rects are computed from anchors, pivots, canvas scale and screen size, and when size
 * changes are reported. Setters update the layout at once, while changes made around them, such as
 * plain scaler fields, transform parents or the screen, are picked up by a pass in the next frame.
 * Many tests therefore run one frame to settle the layout, make a change, check that nothing was
 * reported yet, and run another frame. Further tests cover canvas sorting, canvas groups, text and
 * image sizes, the device screen and UI loaded from scene files.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/device/DeviceProfile.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/SceneFile.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

// Counts size notices. Tests add it after the rects are set up or reset its count, so that only
// the change under test is measured.
class SizeProbe : public Component {
public:
    int calls = 0;
    void OnRectSizeChanged() override { ++calls; }
};

// Compares x and y within 0.001. The do/while makes it a single statement, so it also works in an
// unbraced if. The first argument is evaluated twice and should have no side effects.
#define EXPECT_V2(v, ex, ey)             \
    do {                                 \
        EXPECT_NEAR((v).x, (ex), 1e-3f); \
        EXPECT_NEAR((v).y, (ey), 1e-3f); \
    } while (0)

class UiLayoutTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Device::SetScreenSize(1000, 2000);
        // A fixed starting orientation makes a later switch to landscape a real change.
        Device::SetOrientation("Portrait");
    }

    static Canvas& MakeCanvas(const std::string& name, Transform* parent = nullptr) {
        GameObject& o = GameObject::Create(name);
        if (parent) o.transform().SetParent(parent, false);
        o.AddComponent<RectTransform>();
        return o.AddComponent<Canvas>();
    }

    // Builds a rect through the setters. Without a parent it becomes a scene root, and stretched
    // anchors then have nothing to span: the size is the size delta alone.
    static RectTransform& MakeRect(const std::string& name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                                   Vector2 pivot, Vector2 position, Vector2 size) {
        GameObject& o = GameObject::Create(name);
        if (parent) o.transform().SetParent(parent, false);
        auto& r = o.AddComponent<RectTransform>();
        r.SetAnchorMin(anchorMin);
        r.SetAnchorMax(anchorMax);
        r.SetPivot(pivot);
        r.SetAnchoredPosition(position);
        r.SetSizeDelta(size);
        return r;
    }
};

TEST_F(UiLayoutTest, RectAndLocalPositionFollowAnchorsPivotAndSize) {
    auto& parent = MakeRect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200});
    // The parent's rect runs from (-200, -100) to (200, 100). A rect's size is the span between
    // its anchors plus the size delta: "stretched" gives 400 - 20 = 380 by 200 - 10 = 190. The
    // rect itself is measured from the pivot, and the local position is the anchor point plus the
    // offset: "top right" gives (200 - 5, 100 - 5) = (195, 95).
    struct Case {
        const char* name;
        Vector2 aMin, aMax, pivot, pos, size;
        Rect rect;
        Vector2 local;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {100, 50}, {-50, -25, 100, 50}, {10, 20}},
        {"stretched", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {-20, -10}, {0, 0, 380, 190}, {-200, -100}},
        {"top right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {50, 50}, {-50, -50, 50, 50}, {195, 95}},
        {"stretched wide", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 30}, {-100, 40}, {-150, -20, 300, 40}, {0, 30}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& r = MakeRect(c.name, &parent.transform(), c.aMin, c.aMax, c.pivot, c.pos, c.size);
        EXPECT_EQ(r.rect(), c.rect);
        EXPECT_V2(r.LayoutLocalPosition(), c.local.x, c.local.y);
        EXPECT_V2(r.transform().localPosition(), c.local.x, c.local.y);  // kept in step
    }
}

TEST_F(UiLayoutTest, WorldCornersOfAScaledOverlayCanvasAreScreenPixels) {
    Canvas& canvas = MakeCanvas("Canvas");
    canvas.SetScaleFactor(2);
    RectTransform* root = canvas.rectTransform();
    EXPECT_EQ(root->rect(), Rect(-250, -500, 500, 1000));  // the screen over the scale factor
    // The root is placed at the centre of the screen in pixels, so its rect, centred on the pivot
    // and scaled by 2, covers 0 to 1000 by 0 to 2000.
    EXPECT_V2(root->transform().localPosition(), 500, 1000);
    EXPECT_NEAR(root->transform().localScale().x, 2, 1e-6f);

    // The canvas scale of 2 applies to both offset and size: (10, 20) becomes (20, 40), and 100 by
    // 50 becomes 200 by 100 pixels, ending at (220, 140).
    auto& r = MakeRect("Box", &root->transform(), {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50});
    auto c = r.GetWorldCorners();
    EXPECT_V2(c[0], 20, 40);    // bottom-left
    EXPECT_V2(c[1], 20, 140);   // top-left
    EXPECT_V2(c[2], 220, 140);  // top-right
    EXPECT_V2(c[3], 220, 40);   // bottom-right

    // The box's total scale is now 2 * 0.5 = 1, so it covers 100 by 50 pixels. Its pivot is the
    // bottom-left corner, which therefore stays at (20, 40).
    r.SetLocalScale({0.5f, 0.5f, 1});  // scales about the pivot
    c = r.GetWorldCorners();
    EXPECT_V2(c[0], 20, 40);
    EXPECT_V2(c[2], 120, 90);

    // A nested rect composes its parents' placement.
    auto& inner = MakeRect("Inner", &r.transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {20, 20});
    EXPECT_V2(inner.worldPosition(), 120, 90);

    // Back from world points: the inverse mapping, and placing a pivot at a world point.
    EXPECT_V2(r.InverseTransformPoint({120, 90, 0}), 100, 50);  // its top-right corner
    // A turn about the pivot does not move the pivot, so the rotation must leave the world
    // position and the anchored position below unaffected.
    inner.transform().SetLocalRotation(Quaternion::Euler(0, 0, 90));
    inner.SetWorldPosition({300, 400, 0});
    EXPECT_V2(inner.worldPosition(), 300, 400);
    // (300, 400) - the parent's pivot (20, 40), over the scales 2 * 0.5, from the anchor (100, 50).
    EXPECT_V2(inner.anchoredPosition(), 180, 310);
}

TEST_F(UiLayoutTest, SizeChangesRaiseOnRectSizeChangedOnTheChangedObjectsOnly) {
    auto& parent = MakeRect("Parent", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 200});
    auto& stretched = MakeRect("Stretched", &parent.transform(), {0, 0}, {1, 0}, {0.5f, 0}, {}, {0, 30});
    auto& fixed = MakeRect("Fixed", &parent.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10});
    auto& parentProbe = parent.gameObject().AddComponent<SizeProbe>();
    auto& stretchedProbe = stretched.gameObject().AddComponent<SizeProbe>();
    auto& fixedProbe = fixed.gameObject().AddComponent<SizeProbe>();

    // The setter works back from the wanted size: the anchors span 400, so the delta becomes 300 -
    // 400 = -100 and the anchors stay as they are.
    stretched.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);
    EXPECT_V2(stretched.sizeDelta(), -100, 30);
    EXPECT_V2(stretched.anchorMin(), 0, 0);
    EXPECT_V2(stretched.anchorMax(), 1, 0);
    EXPECT_FLOAT_EQ(stretched.rect().width, 300);
    EXPECT_EQ(stretchedProbe.calls, 1);

    stretched.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 300);  // same size
    stretched.SetAnchoredPosition({5, 5});                                    // moves only
    EXPECT_EQ(stretchedProbe.calls, 1);

    // The stretched child follows with 600 - 100 = 500. The fixed child has its anchors together
    // at the centre, so neither its size nor its place depends on the parent's width.
    parent.SetSizeDelta({600, 200});  // the stretched child grows with it, the fixed one does not
    EXPECT_EQ(parentProbe.calls, 1);
    EXPECT_EQ(stretchedProbe.calls, 2);
    EXPECT_EQ(fixedProbe.calls, 0);
    EXPECT_FLOAT_EQ(stretched.rect().width, 500);
    EXPECT_V2(fixed.transform().localPosition(), 0, 0);

    // Inactive objects and disabled components are not told.
    stretchedProbe.SetEnabled(false);
    // This would widen the stretched rect to 600, but its probe is disabled and the count stays at
    // 2.
    parent.SetSizeDelta({700, 200});
    EXPECT_EQ(stretchedProbe.calls, 2);
}

TEST_F(UiLayoutTest, ScreenChangesRaiseOneSizePassOnTheNextFrame) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1000, 2000};
    RectTransform* root = canvas.rectTransform();
    auto& full = MakeRect("Full", &root->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    auto& uiProbe = full.gameObject().AddComponent<SizeProbe>();
    auto& otherProbe = GameObject::Create("Other").AddComponent<SizeProbe>();
    // The first frame takes the current screen and layout as the starting point without raising
    // any notice, so the counts below start from zero.
    Frames(1);
    EXPECT_EQ(uiProbe.calls + otherProbe.calls, 0);

    Device::SetScreenSize(2000, 1000);
    EXPECT_EQ(uiProbe.calls, 0);  // noticed in the frame, not at the write
    Frames(1);
    // The rect's own size changed as well as the screen, and still the probe is told once, not
    // twice.
    EXPECT_EQ(uiProbe.calls, 1);
    // This probe has no RectTransform. A screen change is sent to it all the same, unlike a plain
    // rect change, which goes to the objects concerned.
    EXPECT_EQ(otherProbe.calls, 1);  // every component that implements the step
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 2.0f);  // matching the width: 2000 / 1000
    EXPECT_V2(full.rect().size(), 1000, 500);
    // Half the new screen in pixels, while the rect above is in canvas units: 2000 / 2 by 1000 /
    // 2.
    EXPECT_V2(root->transform().localPosition(), 1000, 500);

    Frames(2);
    EXPECT_EQ(uiProbe.calls, 1);

    // Width and height stay the same here, so the second notice comes from the orientation alone.
    Screen::SetOrientation(ScreenOrientation::LandscapeLeft);  // orientation alone counts too
    Frames(1);
    EXPECT_EQ(uiProbe.calls, 2);
    EXPECT_TRUE(Ui::Installed());
}

TEST_F(UiLayoutTest, ChangesBehindTheSettersAreRaisedInTheNextFrame) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
    auto& full = MakeRect("Full", &canvas.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    auto& probe = full.gameObject().AddComponent<SizeProbe>();
    Frames(1);
    scaler.scaleFactor = 2;  // a plain field: the rect reads it at once, the notice comes later
    // The rect is computed from the scaler when it is read: 1000 / 2 by 2000 / 2.
    EXPECT_V2(full.rect().size(), 500, 1000);
    EXPECT_EQ(probe.calls, 0);
    Frames(1);
    EXPECT_EQ(probe.calls, 1);
    // A further frame without changes must not repeat the notice.
    Frames(1);
    EXPECT_EQ(probe.calls, 1);
}

TEST_F(UiLayoutTest, ChangesAroundTheSettersAreLaidOutInTheNextFrameAndIdleFramesKeepTheLayout) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
    RectTransform* root = canvas.rectTransform();
    // A chain of stretched rects, each 2 units narrower than its parent.
    std::vector<RectTransform*> chain;
    // Moves down one link per pass, so the rects form a chain 200 levels deep instead of 200
    // siblings.
    Transform* parent = &root->transform();
    for (int i = 0; i < 200; ++i) {
        chain.push_back(&MakeRect("Link", parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-2, -2}));
        parent = &chain.back()->transform();
    }
    // The probe sits on the last link, so a change at the canvas must travel through all 200
    // levels to be counted.
    auto& deepProbe = chain.back()->gameObject().AddComponent<SizeProbe>();
    auto& loose = MakeRect("Loose", nullptr, {0, 0}, {1, 0}, {0.5f, 0}, {}, {0, 10});
    auto& looseProbe = loose.gameObject().AddComponent<SizeProbe>();
    Frames(1);

    struct Case {
        const char* name;
        std::function<void()> change;
        int deepCalls, looseCalls;
        float deepWidth, looseWidth;
    };
    // The cases run in order on the same objects, and each starts from the state the one before
    // left. At scale 1 the last link is 1000 - 200 * 2 = 600 wide, at scale 2 it is 500 - 400 =
    // 100. The loose rect has width 0 without a parent, then 1000, then 500.
    const Case cases[] = {
        {"idle", [] {}, 0, 0, 600, 0},
        {"re-parented through the Transform", [&] { loose.transform().SetParent(&root->transform(), false); }, 0, 1,
         600, 1000},
        {"moved through the Transform", [&] { loose.transform().SetLocalPosition({5, 5, 0}); }, 0, 0, 600, 1000},
        {"scaler field", [&] { scaler.scaleFactor = 2; }, 1, 1, 100, 500},
        {"idle again", [] {}, 0, 0, 100, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears both counts, so the expected numbers are per case and not running totals.
        deepProbe.calls = looseProbe.calls = 0;
        c.change();
        EXPECT_EQ(deepProbe.calls + looseProbe.calls, 0);  // noticed in the frame
        Frames(1);
        EXPECT_EQ(deepProbe.calls, c.deepCalls);
        EXPECT_EQ(looseProbe.calls, c.looseCalls);
        EXPECT_FLOAT_EQ(chain.back()->rect().width, c.deepWidth);
        EXPECT_FLOAT_EQ(loose.rect().width, c.looseWidth);
        // The layout owns the position of a rect: the (5, 5) written through the Transform is
        // replaced in the frame, with no size notice since the size is the same.
        EXPECT_V2(loose.transform().localPosition(), loose.LayoutLocalPosition().x, loose.LayoutLocalPosition().y);
        EXPECT_V2(chain.back()->transform().localPosition(), 0, 0);
    }
}

// Anchored-position writes reuse the parent's rect of the last layout until something changes it.
TEST_F(UiLayoutTest, AnAnchoredWriteFollowsItsParentsLayoutAfterEachKindOfChange) {
    Canvas& canvas = MakeCanvas("Canvas");
    Transform& root = canvas.transform();
    // A second parent of a different size, 300 by 100. A write that still used the old parent's
    // rect after a move would land in a visibly different place.
    auto& other = MakeRect("Other", &root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 100});
    struct Case {
        const char* name;
        std::function<void(RectTransform& parent, RectTransform& child)> change;
    };
    // The child hangs on the parent's top-right corner. Idle, the parent is 800 by 1600, so the
    // write of (7, 8) lands at (400 + 7, 800 + 8) = (407, 808). After "parent resized" it is 500
    // by 1300, and the same write gives (257, 658).
    const Case cases[] = {
        {"idle", [](RectTransform&, RectTransform&) {}},
        {"parent resized", [](RectTransform& p, RectTransform&) { p.SetSizeDelta({-500, -700}); }},
        {"parent pivot", [](RectTransform& p, RectTransform&) { p.SetPivot({0, 0}); }},
        {"child anchors", [](RectTransform&, RectTransform& c) {
             c.SetAnchorMin({0, 0.25f});
             c.SetAnchorMax({0.5f, 0.75f});
         }},
        {"child pivot", [](RectTransform&, RectTransform& c) { c.SetPivot({0, 1}); }},
        {"child offsets", [](RectTransform&, RectTransform& c) {
             c.SetOffsetMin({-30, -3});
             c.SetOffsetMax({12, 40});
         }},
        {"child sized on its anchors",
         [](RectTransform&, RectTransform& c) { c.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 55); }},
        {"parent moved under another rect",
         [&](RectTransform& p, RectTransform&) { p.transform().SetParent(&other.transform(), false); }},
        {"child moved under another rect",
         [&](RectTransform&, RectTransform& c) { c.transform().SetParent(&other.transform(), false); }},
        {"parent rect destroyed", [](RectTransform& p, RectTransform&) { Engine::Destroy(p); }},
        {"canvas disabled", [&](RectTransform&, RectTransform&) { canvas.SetEnabled(false); }},
        {"canvas scale factor", [&](RectTransform&, RectTransform&) { canvas.SetScaleFactor(4); }},
        {"canvas moved to world space",
         [&](RectTransform&, RectTransform&) { canvas.SetRenderMode(RenderMode::WorldSpace); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The last cases disable, rescale or switch the canvas, so these settings are put back
        // before new rects are built.
        canvas.SetEnabled(true);
        canvas.SetScaleFactor(1);
        canvas.SetRenderMode(RenderMode::ScreenSpaceOverlay);
        auto& parent = MakeRect("Parent", &root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {-200, -400});
        auto& child = MakeRect("Child", &parent.transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {1, 2}, {10, 10});
        // Taken before the change because one case destroys the RectTransform, after which the
        // object can no longer be reached through it.
        GameObject& parentObject = parent.gameObject();
        Frames(1);
        // This write makes the child use the parent's rect from the last layout, so a remembered
        // value exists when the change comes. Without it, a stale value could go unnoticed.
        child.SetAnchoredPosition({5, 6});
        c.change(parent, child);
        // Written with no frame in between: the change itself must have made the remembered rect
        // invalid.
        child.SetAnchoredPosition({7, 8});
        const Vector3 expected = child.LayoutLocalPosition();
        EXPECT_V2(child.transform().localPosition(), expected.x, expected.y);
        // The frame pass must agree with the immediate write; the position may not jump when it
        // runs.
        Frames(1);
        EXPECT_V2(child.transform().localPosition(), expected.x, expected.y);
        Engine::Destroy(parentObject);
        // The child is destroyed separately because in one case it has moved under the other rect
        // and would not go with its parent.
        Engine::Destroy(child.gameObject());
        Frames(1);
    }
}

// A change behind the setters (a scaler field) reaches the anchored writes with the frame pass,
// together with the canvas's own Transform.
TEST_F(UiLayoutTest, AnAnchoredWriteUsesTheLastLayoutUntilTheFramePassTakesAChangeBehindTheSetters) {
    Canvas& canvas = MakeCanvas("Canvas");
    auto& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
    auto& corner = MakeRect("Corner", &canvas.transform(), {1, 1}, {1, 1}, {0.5f, 0.5f}, {}, {10, 10});
    Frames(1);
    scaler.scaleFactor = 2;
    corner.SetAnchoredPosition({-10, -20});
    // Still laid out at scale 1, where the corner is at (500, 1000): minus (10, 20) gives (490,
    // 980). The canvas's own scale is still 1 too, so child and canvas match until the frame.
    EXPECT_V2(corner.transform().localPosition(), 490, 980);
    EXPECT_FLOAT_EQ(canvas.transform().localScale().x, 1);
    Frames(1);
    // At scale 2 the corner is at (250, 500), and the offset written before the frame is kept:
    // (240, 480).
    EXPECT_V2(corner.transform().localPosition(), 240, 480);
    EXPECT_FLOAT_EQ(canvas.transform().localScale().x, 2);
    corner.SetAnchoredPosition({-30, -40});
    // Writes after the frame use the new layout directly: (250 - 30, 500 - 40).
    EXPECT_V2(corner.transform().localPosition(), 220, 460);
}

TEST_F(UiLayoutTest, TheFramePassSurvivesCallbacksThatDestroyOrMoveQueuedRects) {
    class Mover : public Component {
    public:
        std::function<void()> onSize;
        void OnRectSizeChanged() override {
            if (onSize) onSize();
        }
    };
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform* root = canvas.rectTransform();
    // All three start without a parent and so have size 0. Moving them under the canvas gives them
    // a real size change to report.
    auto& a = MakeRect("A", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    auto& b = MakeRect("B", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    auto& c = MakeRect("C", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    auto& cProbe = c.gameObject().AddComponent<SizeProbe>();
    auto& mover = a.gameObject().AddComponent<Mover>();
    mover.onSize = [&] {
        // A was moved before B, so A's callback runs while B is still waiting in the pass. The
        // pass must cope with B being gone when its turn comes.
        Engine::Destroy(b.gameObject());                   // queued in the same pass
        c.transform().SetParent(&root->transform(), false);  // queued for the next one
    };
    Frames(1);
    a.transform().SetParent(&root->transform(), false);
    b.transform().SetParent(&root->transform(), false);
    Frames(1);
    // C was moved during the pass, so its notice is held back one frame instead of extending the
    // running pass.
    EXPECT_EQ(cProbe.calls, 0);
    Frames(1);
    EXPECT_EQ(cProbe.calls, 1);
    EXPECT_FLOAT_EQ(c.rect().width, 1000);
}

TEST_F(UiLayoutTest, TheGuiPassRunsOncePerFrameAfterLateTick) {
    class Steps : public Component {
    public:
        void LateTick() override { TestSupport::Journal().push_back("LateTick"); }
        void Gui() override { TestSupport::Journal().push_back("Gui"); }
    };
    GameObject::Create("Steps").AddComponent<Steps>();
    Frames(2);
    // Two frames give two full pairs, which shows both the order within a frame and that Gui runs
    // once in each.
    EXPECT_EQ(TestSupport::Journal(), (std::vector<std::string>{"LateTick", "Gui", "LateTick", "Gui"}));
}

TEST_F(UiLayoutTest, CanvasScalerFactors) {
    Device::SetScreenSize(1080, 2400);
    // Against the reference of 1080 by 1920 the width ratio is 1 and the height ratio is 2400 /
    // 1920 = 1.25. Weight 0 takes the width and 1 the height; 0.5 gives the geometric mean, the
    // square root of 1 * 1.25. Expand takes the smaller ratio and Shrink the larger.
    struct Case {
        ScaleMode mode;
        ScreenMatchMode match;
        float weight;
        float expected;
    } cases[] = {
        {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, 1.0f},
        {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 1, 1.25f},
        {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0.5f, std::sqrt(1.25f)},
        {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, 1.0f},
        {ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0, 1.25f},
        {ScaleMode::ConstantPixelSize, ScreenMatchMode::MatchWidthOrHeight, 0, 3.0f},
    };
    Canvas& canvas = MakeCanvas("Canvas");
    auto& scaler = canvas.gameObject().AddComponent<CanvasScaler>();
    Canvas& nested = MakeCanvas("Nested", &canvas.transform());
    for (const auto& c : cases) {
        scaler.uiScaleMode = c.mode;
        scaler.referenceResolution = {1080, 1920};
        scaler.screenMatchMode = c.match;
        scaler.matchWidthOrHeight = c.weight;
        // Set in every case, but only the constant pixel size mode may use it. In the other modes
        // a result of 3 would show that the field leaked in.
        scaler.scaleFactor = 3;
        EXPECT_NEAR(canvas.scaleFactor(), c.expected, 1e-5f);
        EXPECT_NEAR(nested.scaleFactor(), c.expected, 1e-5f);  // shared with the root
    }
    // Without an active scaler the canvas falls back to its own factor of 1, not to the scaler's
    // last result.
    scaler.SetEnabled(false);
    EXPECT_FLOAT_EQ(canvas.scaleFactor(), 1.0f);
}

TEST_F(UiLayoutTest, NestedCanvasesSortWithTheirParentUnlessOverriding) {
    Canvas& root = MakeCanvas("Root");
    root.sortingLayerName = "UI";
    root.sortingOrder = 5;
    Canvas& child = MakeCanvas("Child", &root.transform());
    child.sortingLayerName = "Default";
    child.sortingOrder = 50;
    EXPECT_TRUE(root.isRootCanvas());
    EXPECT_EQ(child.parentCanvas(), &root);
    EXPECT_EQ(child.rootCanvas(), &root);
    EXPECT_EQ(child.EffectiveSortingOrder(), 5);
    EXPECT_EQ(child.EffectiveSortingLayerName(), "UI");
    // The nested canvas's own layer and order were stored all along but ignored. The flag makes
    // them count, for both values at once.
    child.overrideSorting = true;
    EXPECT_EQ(child.EffectiveSortingOrder(), 50);
    EXPECT_EQ(child.EffectiveSortingLayerName(), "Default");
    EXPECT_EQ(SortingLayers::IndexOf("UI"), 1);
    // An unknown layer name yields index 0 instead of an error, so it sorts with the first layer.
    EXPECT_EQ(SortingLayers::IndexOf("Unknown"), 0);
    // A nested canvas is laid out by its parent, not by the screen.
    EXPECT_FALSE(child.rectTransform()->IsScreenRoot());
    // Deactivating the root also takes the nested canvas out of the list, since it is no longer
    // active in the hierarchy.
    root.gameObject().SetActive(false);
    EXPECT_TRUE(Canvas::AllCanvases().empty());
}

TEST_F(UiLayoutTest, ScreenReadsTheDeviceProfile) {
    DeviceProfile p;
    p.screenWidth = 1170;
    p.screenHeight = 2532;
    p.safeArea = {0, 102, 1170, 2328};
    Device::SetProfile(p);
    EXPECT_EQ(Screen::width(), 1170);
    EXPECT_EQ(Screen::height(), 2532);
    EXPECT_EQ(Screen::safeArea(), Rect(0, 102, 1170, 2328));
    // "Landscape" is accepted as another name for LandscapeLeft. The unknown text comes right
    // after LandscapeRight, so the Portrait it yields is a real fallback and not the previous
    // value left in place.
    const std::pair<const char*, ScreenOrientation> names[] = {
        {"Portrait", ScreenOrientation::Portrait},           {"PortraitUpsideDown", ScreenOrientation::PortraitUpsideDown},
        {"LandscapeLeft", ScreenOrientation::LandscapeLeft}, {"Landscape", ScreenOrientation::LandscapeLeft},
        {"LandscapeRight", ScreenOrientation::LandscapeRight}, {"sideways", ScreenOrientation::Portrait},
    };
    for (const auto& [text, o] : names) {
        Device::SetOrientation(text);
        EXPECT_EQ(Screen::orientation(), o) << text;
    }
    // The setter writes through to the device profile as text, so both views of the orientation
    // stay the same.
    Screen::SetOrientation(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(Device::Profile().orientation, "LandscapeRight");
}

TEST_F(UiLayoutTest, CanvasGroupsCombineThroughParents) {
    auto& outer = MakeRect("Outer", nullptr, {}, {}, {}, {}, {});
    auto& inner = MakeRect("Inner", &outer.transform(), {}, {}, {}, {}, {});
    auto& leaf = MakeRect("Leaf", &inner.transform(), {}, {}, {}, {}, {});
    auto& og = outer.gameObject().AddComponent<CanvasGroup>();
    auto& ig = inner.gameObject().AddComponent<CanvasGroup>();
    og.alpha = 0.5f;
    ig.alpha = 0.5f;
    // Alphas multiply up the parent chain: 0.5 * 0.5 = 0.25. The leaf has no group of its own and
    // takes the product of those above it.
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf.gameObject()), 0.25f);
    EXPECT_FLOAT_EQ(ig.effectiveAlpha(), 0.25f);
    og.interactable = false;
    og.blocksRaycasts = false;
    // One group that forbids is enough, although the inner group still has its flags on.
    EXPECT_FALSE(CanvasGroup::AllowsInteraction(leaf.gameObject()));
    EXPECT_FALSE(CanvasGroup::AllowsRaycasts(leaf.gameObject()));
    ig.ignoreParentGroups = true;  // the walk stops at the inner group
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf.gameObject()), 0.5f);
    EXPECT_TRUE(CanvasGroup::AllowsInteraction(leaf.gameObject()));
    ig.ignoreParentGroups = false;
    // The outer group's flags are still false here, so the raycast allowed below shows that a
    // disabled group is skipped entirely, not just its alpha.
    og.SetEnabled(false);  // a disabled group does not count
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(leaf.gameObject()), 0.5f);
    EXPECT_TRUE(CanvasGroup::AllowsRaycasts(leaf.gameObject()));
}

TEST_F(UiLayoutTest, TextPreferredSizeIsComputedFromCodePointsAndLines) {
    auto& o = GameObject::Create("Label");
    o.AddComponent<RectTransform>();
    auto& t = o.AddComponent<Text>();
    // Width is half the font size per code point of the longest line, height 1.2 times the font
    // size per line: "abcd" at 20 gives 4 * 10 = 40 by 24. Counting bytes instead would make the
    // accented word 30 wide instead of 25. Empty text has no lines, so its height is 0.
    struct Case {
        const char* text;
        int fontSize;
        float width, height;
    } cases[] = {
        {"", 20, 0, 0},
        {"abcd", 20, 40, 24},
        {"h\xc3\xa9llo", 10, 25, 12},        // é is one code point
        {"\xf0\x9f\x98\x80!", 10, 10, 12},   // a 4-byte emoji and "!"
        {"ab\nabcdef", 10, 30, 24},           // the longest line, two lines
        {"abc\n", 10, 15, 24},                // a trailing break opens an empty line
    };
    for (const auto& c : cases) {
        t.text = c.text;
        t.fontSize = c.fontSize;
        EXPECT_FLOAT_EQ(t.preferredWidth(), c.width) << c.text;
        EXPECT_FLOAT_EQ(t.preferredHeight(), c.height) << c.text;
    }
}

TEST_F(UiLayoutTest, ImageFillIsClampedAndNativeSizeComesFromTheSpriteTable) {
    auto& parent = MakeRect("Parent", nullptr, {}, {}, {0.5f, 0.5f}, {}, {400, 200});
    auto& r = MakeRect("Icon", &parent.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0});
    auto& image = r.gameObject().AddComponent<Image>();
    image.SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f);
    image.SetFillAmount(-0.5f);
    EXPECT_FLOAT_EQ(image.fillAmount(), 0.0f);

    image.sprite = "coin";
    EXPECT_FALSE(image.SetNativeSize());  // unknown sprite: unchanged
    EXPECT_V2(r.rect().size(), 400, 200);
    SpriteSizes::Set("coin", {64, 48});
    EXPECT_TRUE(image.SetNativeSize());
    // The anchors are pulled together onto the minimum so that the size delta alone is the size.
    // Had they stayed stretched over the 400 by 200 parent, a delta of (64, 48) would give 464 by
    // 248.
    EXPECT_V2(r.anchorMax(), 0, 0);
    EXPECT_V2(r.rect().size(), 64, 48);
}

TEST_F(UiLayoutTest, SceneFilesHoldUiComponents) {
    RegisterUiTypes(TypeRegistry::Main());
    // The button refers to "sound", which is declared further down, so references can be resolved
    // only after all objects exist. The fill amount of 2 is out of range on purpose, to show that
    // loaded values are clamped as well.
    const std::string text = R"({"objects": [
      {"id": "canvas", "name": "Canvas", "components": [
        {"type": "RectTransform"},
        {"type": "Canvas", "fields": {"renderMode": "ScreenSpaceCamera", "sortingLayerName": "UI", "sortingOrder": 3}},
        {"type": "CanvasScaler", "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
                                            "matchWidthOrHeight": 1}}]},
      {"id": "play", "name": "Play", "parent": "canvas", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                             "anchoredPosition": [0, 10], "sizeDelta": [-20, 80]}},
        {"type": "Image", "fields": {"sprite": "btn", "color": [1, 0, 0, 1], "type": "Filled", "fillAmount": 2}},
        {"type": "Button", "fields": {"interactable": false, "onClick": [
          {"target": {"ref": "sound"}, "component": "Toggle", "operation": "Flip", "intArgument": 2}]}}]},
      {"id": "group", "name": "Group", "parent": "canvas", "components": [{"type": "ToggleGroup"}]},
      {"id": "sound", "name": "Sound", "parent": "group", "components": [
        {"type": "RectTransform"}, {"type": "Toggle", "fields": {"isOn": true, "group": {"ref": "group"}}}]}
    ]})";
    Scene& scene = world().BeginScene("Ui");
    const Result<void> loaded = SceneFile::LoadText(scene, text, "scenes/Ui.json");
    ASSERT_TRUE(loaded) << loaded.error();
    world().ActivateScene(scene, LoadMode::Single);

    auto* canvas = world().FindFirstOfType<Canvas>();
    // Stops the test here if the canvas is not found, because the lines below dereference the
    // pointer.
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode(), RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->sortingOrder, 3);
    // The scaler matches the height, so the factor is 2000 / 1920 and the canvas is 1000 * 1920 /
    // 2000 = 960 units wide. The stretched button object checked further down is then 940 wide.
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2000.0f / 1920.0f);
    auto* image = world().FindFirstOfType<Image>();
    EXPECT_EQ(image->sprite, "btn");
    EXPECT_EQ(image->type, ImageType::Filled);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1.0f);
    auto* button = world().FindFirstOfType<Button>();
    EXPECT_FALSE(button->interactable());
    ASSERT_EQ(button->onClickBindings.size(), 1u);
    EXPECT_EQ(button->onClickBindings[0].operation, "Flip");
    EXPECT_EQ(button->onClickBindings[0].intArgument, 2);
    EXPECT_EQ(button->onClickBindings[0].target.get(), world().FindObject("Sound"));
    RectTransform* play = image->rectTransform();
    EXPECT_FLOAT_EQ(play->rect().width, canvas->rectTransform()->rect().width - 20);
    auto* toggle = world().FindFirstOfType<Toggle>();
    EXPECT_TRUE(toggle->isOn());
    // The toggle's group reference must lead to the component on the group object, although the
    // file names only the object's id.
    EXPECT_EQ(toggle->group(), world().FindFirstOfType<ToggleGroup>());

    Scene& bad = world().BeginScene("Bad");
    const std::string badText =
        R"({"objects": [{"id": "c", "name": "C", "components": [{"type": "Canvas", "fields": {"renderMode": "Flat"}}]}]})";
    const Result<void> refused = SceneFile::LoadText(bad, badText, "scenes/Bad.json");
    EXPECT_FALSE(refused);
    // A bad enum value fails the load instead of falling back to a default, and the message must
    // name the field so that the author of the file can find it.
    EXPECT_NE(refused.error().find("renderMode"), std::string::npos) << refused.error();
    // The refused scene was begun but never activated, so it is discarded here.
    world().DiscardScene(bad);
}

}  // namespace
