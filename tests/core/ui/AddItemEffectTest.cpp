/*
 * Checks the effect that makes reward icons fly to a counter, for canvas icons and for world
 * sprites, along with the spend label and the placement of the effect canvas. A run launches icons
 * one by one from a start transform or a burst anchor, sends them along a random curve and calls
 * back per landing and once at the end. Icons, anchors and landing effects come from pools that
 * the tests inspect directly, while static hooks on the manager report the stages in between. The
 * fixture builds the scene in code, and time advances only through the frames a test runs. Random
 * parts are pinned by seeding the global source or checked as ranges.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/events/EventDispatcher.h"
#include "core/ui/AddItemEffectEvent.h"
#include "core/ui/AddItemEffectManager.h"
#include "core/ui/ItemShowSpriteController.h"
#include "core/ui/ItemShowUIController.h"
#include "core/ui/ItemSpendShowUIController.h"
#include "core/ui/UISystem.h"
#include "core/ui/UiRegistration.h"
#include "engine/math/Random.h"
#include "engine/device/DeviceProfile.h"
#include "engine/render/Camera.h"
#include "engine/render/WorldSpace.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

using namespace Vankit::UISystem;
using Engine::GameObject;
using Engine::LogType;
using Engine::RectTransform;
using Engine::Vector2;
using Engine::Vector3;
using Type = AddItemResourceType;

namespace {

using Manager = AddItemEffectManager;

class AddItemEffectTest : public TestSupport::EngineTest {
protected:
    // The component types are registered and the assets root is set before Build loads prefabs and
    // adds components. The positions expected later rest on the 1080 x 1920 screen.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterItemEffectTypes(Engine::TypeRegistry::Main());
        Engine::Device::SetScreenSize(1080, 1920);
        Engine::SceneManager::Main().SetAssetsRoot(TestSupport::CoreFixturesRoot());
    }

    // Loads a template from the fixture folder by its bare name. A failed load is recorded as a
    // failure and yields an empty asset, so the test goes on and may fail again further down.
    template <class T>
    static Engine::Asset<T> Prefab(const std::string& name) {
        auto a = Engine::Resources::LoadAsset<T>("prefabs/ItemEffectTests/" + name);
        EXPECT_TRUE(a) << a.error();
        return std::move(a).value_or(Engine::Asset<T>());
    }

    // The position is relative to the middle of the parent. On this screen (300, 800) becomes (540
    // + 300, 960 + 800) = (840, 1760) for the counter, and (-300, -600) becomes (240, 360) for the
    // start.
    static RectTransform& Rect(Engine::Scene& s, const char* name, GameObject* parent, Vector2 at) {
        auto& rt = s.CreateObject(name, parent).AddComponent<RectTransform>();
        rt.SetAnchoredPosition(at);
        return rt;
    }

    // An overlay canvas (screen 1080 x 1920, scale 1) carrying the manager; Coin flies to a counter
    // at (840, 1760) and has a spend label; Diamond has neither. World icons live under "World".
    Manager& Build(const std::function<void(Engine::Scene&)>& extra = {}) {
        LoadScene("Effects", [&](Engine::Scene& s) {
            GameObject& root = s.CreateObject("Canvas");
            root.AddComponent<RectTransform>();
            canvas = &root.AddComponent<Engine::Canvas>();
            reward = &Rect(s, "Reward", &root, {0, -200});
            icons = &Rect(s, "Icons", &root, {0, 0});
            effects = &Rect(s, "Effects", &root, {0, 0});
            counter = &Rect(s, "CoinCounter", &root, {300, 800});
            start = &Rect(s, "Start", &root, {-300, -600});

            GameObject& labelObject = s.CreateObject("SpendLabel", &root);
            labelObject.AddComponent<RectTransform>();
            label = &labelObject.AddComponent<ItemSpendShowUIController>();
            label->canvasGroup = Engine::Ref<Engine::CanvasGroup>(&labelObject.AddComponent<Engine::CanvasGroup>());
            // The child begins at (5, 5), so when the spend label test reads (0, 0) right after a
            // show, the controller must have moved it there.
            RectTransform& child = Rect(s, "Child", &labelObject, {5, 5});
            label->childRect = Engine::Ref<RectTransform>(&child);
            GameObject& iconObject = s.CreateObject("Icon", &child.gameObject());
            iconObject.AddComponent<RectTransform>();
            label->iconImg = Engine::Ref<Engine::Image>(&iconObject.AddComponent<Engine::Image>());
            GameObject& textObject = s.CreateObject("Value", &child.gameObject());
            textObject.AddComponent<RectTransform>();
            label->valueTxt = Engine::Ref<Engine::Text>(&textObject.AddComponent<Engine::Text>());

            worldRoot = &s.CreateObject("World").transform();
            worldStart = &s.CreateObject("WorldStart", &worldRoot->gameObject()).transform();
            worldStart->SetLocalPosition(Vector3(1, 2, 0));
            worldEnd = &s.CreateObject("WorldEnd", &worldRoot->gameObject()).transform();
            // The end lies 40 to the right of the world start and 300 above it.
            worldEnd->SetLocalPosition(Vector3(41, 302, 0));

            manager = &root.AddComponent<Manager>();
            Manager& m = *manager;
            m.addItemResourceData = Engine::Resources::Load<AddItemResourceData>("ItemEffectTests/Resources");
            m.canvas = Engine::Ref<Engine::Canvas>(canvas);
            m.posRewardUIRect = Engine::Ref<RectTransform>(reward);
            m.posItemShowUIRect = Engine::Ref<RectTransform>(icons);
            m.posEffectItemUIRect = Engine::Ref<RectTransform>(effects);
            m.posItemShowSpriteTrans = Engine::Ref<Engine::Transform>(worldRoot);
            // The anchor and the flying icons share one template asset but sit in separate fields
            // and fill separate pools, so a test can take either away without touching the other.
            m.itemShowRewardUIPrefab = Prefab<ItemShowUIController>("Icon");
            m.itemShowUIPrefab = Prefab<ItemShowUIController>("Icon");
            m.itemShowSpritePrefab = Prefab<ItemShowSpriteController>("WorldIcon");
            // Only Coin gets an entry for the counter and for the spend label. The counter entry
            // also carries two landing effects, one for the canvas and one for the world, each
            // with a pool of its own.
            ShowItemEffectInfo coin;
            coin.itemResourceType = Type::Coin;
            coin.recTrans = Engine::Ref<RectTransform>(counter);
            coin.effectEndItemUIPrefab = Prefab<GameObject>("Landing");
            coin.effectEndItemSpritePrefab = Prefab<GameObject>("LandingSprite");
            m.listShowItemEffectInfo.push_back(coin);
            ShowItemSpendEffectInfo spend;
            spend.itemResourceType = Type::Coin;
            spend.itemSpendShowUIControl = Engine::Ref<ItemSpendShowUIController>(label);
            m.listShowItemSpendEffectInfo.push_back(spend);
            // Runs last, with the canvas and manager already in place but before any frame. A UI
            // system added here is therefore present when the manager starts.
            if (extra) extra(s);
        });
        return *manager;
    }

    // ShowItemsUI with the usual options; `from` null makes a burst anchor.
    void Fly(int value, int amount, Engine::Transform* from, Engine::Transform* to = nullptr,
             TypeEffect type = TypeEffect::Type1) {
        // The numbers are the ones the tests calculate with: scale from 0.5 to 1, a turn from 0 to
        // 30 degrees, 0.05 s between launches, 1 s of flight and 0.2 s of fade-in. With `to` left
        // null, a Coin icon heads for the counter in its settings. The two lambdas count landings
        // and finished runs.
        manager->ShowItemsUI(Type::Coin, value, amount, true, true, true, true, 0.5f, 1.0f, 0.0f, 30.0f, 0.05f, 1.0f,
                             0.2f, from, to, [this] { ++landed; }, [this] { ++finished; }, type);
    }

    // Returns the number of frames run, 0 if the condition holds at the start. At the limit it
    // simply stops, so callers need a check of their own afterwards.
    int RunUntil(const std::function<bool()>& done, int limit = 600) {
        int n = 0;
        while (!done() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }

    // For the pools of landing effects, which hold plain objects. It looks at the object's own
    // flag, so the state of its parents doesn't matter.
    static std::vector<const GameObject*> Active(const std::vector<Engine::Ref<GameObject>>& pool) {
        std::vector<const GameObject*> out;
        for (const auto& r : pool)
            if (r && r->activeSelf()) out.push_back(r.get());
        return out;
    }
    // The counterpart for pools of view components, which reach the flag through their game
    // object.
    template <class V>
    static int CountActive(const std::vector<Engine::Ref<V>>& pool) {
        return static_cast<int>(std::count_if(pool.begin(), pool.end(),
                                              [](const auto& r) { return r && r->gameObject().activeSelf(); }));
    }

    // These plain pointers are filled by Build and lead into the scene it loaded, so they are null
    // before it runs and must not be used once that scene is gone.
    Manager* manager = nullptr;
    Engine::Canvas* canvas = nullptr;
    RectTransform *reward = nullptr, *icons = nullptr, *effects = nullptr, *counter = nullptr, *start = nullptr;
    ItemSpendShowUIController* label = nullptr;
    Engine::Transform *worldRoot = nullptr, *worldStart = nullptr, *worldEnd = nullptr;
    // Counted up by the callbacks that Fly passes and not reset by it, so a test with several runs
    // sets them back to zero itself.
    int landed = 0, finished = 0;
};

// A macro, so that a failure reports the line of the calling test. Both arguments are copied first
// and thus evaluated once. A braced list with bare commas would be split into several macro
// arguments, so callers write Vector3(...) in full.
#define EXPECT_NEAR_V3(a, b, tol)        \
    do {                                 \
        const Vector3 a_ = (a), b_ = (b); \
        EXPECT_NEAR(a_.x, b_.x, tol);    \
        EXPECT_NEAR(a_.y, b_.y, tol);    \
        EXPECT_NEAR(a_.z, b_.z, tol);    \
    } while (0)

TEST_F(AddItemEffectTest, TheRewardIsSharedAmongTheIconsThatLandOnTheCounter) {
    struct Case {
        int value, amount;
        std::vector<int> shares;  // sorted
    };
    // 101 over ten icons gives nine shares of 10 and one of 11. A reward of 5 can't fill ten icons
    // with at least 1 each, so only five fly.
    const std::vector<Case> cases = {
        {101, 10, {10, 10, 10, 10, 10, 10, 10, 10, 10, 11}},
        {5, 10, {1, 1, 1, 1, 1}},
        {7, 1, {7}},
    };
    Build();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        std::vector<int> shares, rewards;
        int started = 0;
        // The hooks are static and capture locals of this iteration, so they have to be assigned
        // anew before the next Fly.
        Manager::OnShowItemUI = [&](Type t, int v) {
            EXPECT_EQ(t, Type::Coin);
            rewards.push_back(v);
        };
        Manager::OnStartShowOneItemUI = [&](Type) { ++started; };
        Manager::OnEndShowOneItemUI = [&](Type t, int v, bool isSetData) {
            EXPECT_EQ(t, Type::Coin);
            EXPECT_TRUE(isSetData);
            shares.push_back(v);
        };
        landed = finished = 0;
        Fly(c.value, c.amount, &start->transform());
        // No frame has run yet: the hook reports the whole reward once, within the call itself,
        // before it is split into shares.
        EXPECT_EQ(rewards, std::vector<int>{c.value});
        EXPECT_EQ(manager->countShowUI, 1);
        EXPECT_EQ(started, 1);  // the first icon leaves at once

        // For ten icons the end comes after 60 × (0.5 + 1.5) = 120 frames, for five after 105 and
        // for one after 93.
        const int frames = RunUntil([&] { return finished > 0; });
        const int n = static_cast<int>(c.shares.size());
        // Last launch after (n - 1) × 0.05 s, then 0.05 s and the 1.5 s delay of Type1 (real time).
        EXPECT_NEAR(frames, std::lround(60 * (0.05 * n + 1.5)), 2);
        // Sorted because the test leaves open which icon carries the remainder; only the set of
        // shares counts.
        std::sort(shares.begin(), shares.end());
        EXPECT_EQ(shares, c.shares);
        EXPECT_EQ(started, n);
        // Each icon has landed by the time the run ends. The tenth leaves at 0.45 s, flies for 1 s
        // and pops for 0.5 s, done at 1.95 s, just ahead of the final callback at 2 s.
        EXPECT_EQ(landed, n);
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(manager->countShowUI, 0);
        EXPECT_EQ(CountActive(manager->poolItemShowUI), 0);
        EXPECT_TRUE(manager->poolItemRewardUI.empty());  // a start transform needs no burst anchor

        // Each landing effect stands where its icon landed: on the counter.
        const auto& landings = manager->listShowItemEffectInfo[0].poolEffectEndItemUI;
        const auto active = Active(landings);
        EXPECT_EQ(static_cast<int>(active.size()), n);
        for (const GameObject* fx : active) {
            EXPECT_EQ(fx->transform().parent(), &effects->transform());
            EXPECT_NEAR_V3(WorldPositionOf(fx->transform()), counter->worldPosition(), 0.01);
        }
        // The landing effects are still active at this point. Left on, the ten of the first case
        // would be counted together with the five of the second.
        for (const auto& fx : landings) fx->SetActive(false);
    }
    // Icons are reused: the pool holds what one run needed at most (ten in flight together).
    EXPECT_EQ(manager->poolItemShowUI.size(), 10u);
    for (const auto& icon : manager->poolItemShowUI) EXPECT_EQ(icon->transform().parent(), &icons->transform());
    EXPECT_EQ(log->CountOfType(LogType::Error), 0u);
}

TEST_F(AddItemEffectTest, IconsFlyFromTheStartAlongTheCurveAndPopOnArrival) {
    Build();
    // Fixes the random offset, sprite and curve so that the run repeats. The checks below are
    // still written as ranges or alternatives and don't depend on this particular seed.
    Engine::SeedGlobalRandom(3);
    Fly(1, 1, &start->transform());
    ASSERT_EQ(manager->poolItemShowUI.size(), 1u);
    ItemShowUIController& icon = *manager->poolItemShowUI[0];
    // Placed near the start (random offset up to 0.5 per axis), at the start scale, first child.
    EXPECT_NEAR(icon.WorldPosition().x, start->worldPosition().x, 0.5);
    EXPECT_NEAR(icon.WorldPosition().y, start->worldPosition().y, 0.5);
    EXPECT_FLOAT_EQ(icon.transform().localScale().x, 0.5f);
    EXPECT_EQ(icon.transform().GetSiblingIndex(), 0);
    // Either of two coin pictures may be drawn at random, so both are accepted.
    const std::string sprite = icon.displayImage->sprite;
    EXPECT_TRUE(sprite == "coin_ui_a" || sprite == "coin_ui_b") << sprite;
    EXPECT_FLOAT_EQ(icon.displayImage->color.a, 0.0f);  // fades in

    // The first frame only starts the tweens, so 31 frames give 30 frames of progress. Half way
    // from 0.5 to 1 the scale is 0.75. Half a second at 100 degrees per second would make 50, so
    // the 30 below is the end angle, reached after 0.3 s.
    Frames(31);  // 0.5 s: fade (0.2 s) done, half the scale, rotating at 100 degrees per second
    EXPECT_FLOAT_EQ(icon.displayImage->color.a, 1.0f);
    EXPECT_NEAR(icon.transform().localScale().x, 0.75f, 0.01f);
    EXPECT_NEAR(icon.transform().localRotation().eulerAngles().z, 30.0f, 0.01f);
    const Vector3 mid = icon.WorldPosition();
    // The start is at height 360 and the counter at 1760, so a margin of 100 at both ends shows an
    // icon well under way, whatever the curve.
    EXPECT_GT(mid.y, start->worldPosition().y + 100);
    EXPECT_LT(mid.y, counter->worldPosition().y - 100);

    Frames(30);  // arrived: grows by 0.2 and fades out over 0.5 s
    EXPECT_NEAR_V3(icon.WorldPosition(), counter->worldPosition(), 0.01);
    EXPECT_TRUE(icon.gameObject().activeSelf());
    // Reaching the counter is not yet a landing: the callback waits until the pop has ended and
    // the icon has been hidden.
    EXPECT_EQ(landed, 0);
    Frames(31);
    EXPECT_FALSE(icon.gameObject().activeSelf());
    EXPECT_EQ(landed, 1);
    // The pop left the icon enlarged and transparent. Resetting it on the way into the pool keeps
    // that state from leaking into the next use.
    EXPECT_FLOAT_EQ(icon.transform().localScale().x, 1.0f);  // Disable resets scale and colour
    EXPECT_FLOAT_EQ(icon.displayImage->color.a, 1.0f);
}

TEST_F(AddItemEffectTest, WithoutAStartABurstAnchorPopsInUnderTheRewardParentAndShrinksAtTheEnd) {
    Build();
    int anchorStarted = 0, anchorEnded = 0;
    Vector3 firstIconAt;
    Manager::OnStartShowRewardItemUI = [&](Type) { ++anchorStarted; };
    // The position is read inside the hook, at the moment the anchor hands over. After the frame
    // the icon may already have moved away from the anchor.
    Manager::OnEndShowRewardItemUI = [&](Type) {
        ++anchorEnded;
        // The routine has launched its first icon from the anchor.
        ASSERT_FALSE(manager->poolItemShowUI.empty());
        firstIconAt = manager->poolItemShowUI[0]->WorldPosition();
    };
    Fly(3, 3, nullptr);
    ASSERT_EQ(manager->poolItemRewardUI.size(), 1u);
    ItemShowUIController& anchor = *manager->poolItemRewardUI[0];
    EXPECT_EQ(anchor.transform().parent(), &reward->transform());
    // The anchor goes last under its parent, whereas flying icons are inserted as the first child
    // of theirs.
    EXPECT_EQ(anchor.transform().GetSiblingIndex(), reward->transform().childCount() - 1);
    // The anchor serves as a starting point here: its picture is hidden, its text is empty and it
    // grows from scale 0.
    EXPECT_FALSE(anchor.ImageShown());
    EXPECT_EQ(anchor.valueText->text, "");
    EXPECT_FLOAT_EQ(anchor.transform().localScale().x, 0.0f);
    EXPECT_EQ(anchorStarted, 1);
    EXPECT_EQ(anchorEnded, 0);
    EXPECT_TRUE(manager->poolItemShowUI.empty());  // icons leave once the anchor popped in

    // One frame to start the tween and six for the 0.1 s of growth. The first icon leaves in the
    // same frame.
    Frames(7);  // 0.1 s
    EXPECT_FLOAT_EQ(anchor.transform().localScale().x, 1.0f);
    EXPECT_EQ(anchorEnded, 1);
    EXPECT_NEAR(firstIconAt.x, reward->worldPosition().x, 0.5);
    EXPECT_NEAR(firstIconAt.y, reward->worldPosition().y, 0.5);

    RunUntil([&] { return finished > 0; });
    EXPECT_EQ(landed, 3);
    EXPECT_EQ(manager->countShowUI, 0);
    EXPECT_FALSE(anchor.gameObject().activeSelf());  // shrunk in 0.2 s, then disabled

    // A second run takes the same anchor again.
    Fly(2, 2, nullptr);
    // The first run disabled the anchor, which made it free again, so the pool stays at one.
    EXPECT_EQ(manager->poolItemRewardUI.size(), 1u);
    EXPECT_TRUE(anchor.gameObject().activeSelf());
}

TEST_F(AddItemEffectTest, NoRewardOrNoAnchorTemplateStartsNothing) {
    Build();
    int hooks = 0;
    Manager::OnShowItemUI = [&](Type, int) { ++hooks; };
    // Zero and negative rewards are tried with a start transform and with a burst anchor. In all
    // four calls nothing may be counted, hooked or created, not even an anchor.
    for (int value : {0, -5}) {
        Fly(value, 10, &start->transform());
        Fly(value, 10, nullptr);
    }
    Frames(200);
    EXPECT_EQ(manager->countShowUI, 0);
    EXPECT_EQ(hooks, 0);
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(manager->poolItemShowUI.empty());
    EXPECT_TRUE(manager->poolItemRewardUI.empty());

    // No anchor template: the run cannot start and is not counted.
    manager->itemShowRewardUIPrefab = {};
    // This works as a test because the anchor pool is still empty. An anchor left over from an
    // earlier run could be reused without any template.
    Fly(5, 5, nullptr);
    Frames(200);
    EXPECT_EQ(manager->countShowUI, 0);
    EXPECT_EQ(finished, 0);
    // No icon template: the run still ends and calls back, without icons.
    manager->itemShowUIPrefab = {};
    // With a start transform no anchor is needed, so the run begins although both templates are
    // gone. It finishes after its usual delay with no landing reported, and the counter of running
    // flights returns to 0.
    Fly(5, 5, &start->transform());
    RunUntil([&] { return finished > 0; });
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(landed, 0);
    EXPECT_EQ(manager->countShowUI, 0);
}

// Solves the y offsets of c1 and c2 (from the line's height) for the height H and r2 of a
// horizontal left-to-right flight: c1.y - y = -a1 H + b1 r2, c2.y - y = -a2 H + b2 r2.
struct Recovered {
    // H is the curve height after its random factor, and r2 is the second random number, which
    // shifts both control points.
    float H, r2;
};
// Solves the two equations by Cramer's rule, with constants that differ between an overlay and a
// camera canvas. The determinant shrinks with the length and reaches zero at L = 1400 for the
// overlay and L = 3000 for the camera. New test lengths have to keep clear of those values, as the
// division would blow up.
Recovered Recover(const std::vector<Vector3>& p, float L, bool overlay) {
    const float y = p[0].y;
    const float a1 = 0.54f, a2 = overlay ? 0.51f : 0.52f;
    const float b1 = overlay ? 0.05f * L + 20 : 0.04f * L + 15;
    const float b2 = overlay ? 0.05f * L + 15 : 0.04f * L + 10;
    const float d1 = p[1].y - y, d2 = p[2].y - y;
    const float det = -a1 * b2 + a2 * b1;
    return {(d1 * b2 - d2 * b1) / det, (-a1 * d2 + a2 * d1) / det};
}

// The height is a share of the flight length, clamped at both ends, then varied by up to 5 percent
// either way. An overlay flight of 1000 gives 0.15 × 1000 = 150, so the recovered height must lie
// between 142.5 and 157.5.
TEST_F(AddItemEffectTest, TheCurveHeightFollowsTheFlightLengthWithinItsClamps) {
    Build();
    struct Case {
        Engine::RenderMode mode;
        float length, height;  // the unrandomised height h
    };
    const std::vector<Case> cases = {
        {Engine::RenderMode::ScreenSpaceOverlay, 100, 50},     // 15 clamped up to 50
        {Engine::RenderMode::ScreenSpaceOverlay, 1000, 150},   // 0.15 L
        {Engine::RenderMode::ScreenSpaceOverlay, 3000, 200},   // 450 clamped down to 200
        {Engine::RenderMode::ScreenSpaceCamera, 100, 30},      // 12 clamped up to 30
        {Engine::RenderMode::ScreenSpaceCamera, 1000, 120},    // 0.12 L
        {Engine::RenderMode::ScreenSpaceCamera, 1500, 150},    // 180 clamped down to 150
    };
    for (const Case& c : cases) {
        canvas->SetRenderMode(c.mode);
        const bool overlay = c.mode == Engine::RenderMode::ScreenSpaceOverlay;
        for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
            SCOPED_TRACE(testing::Message() << "length " << c.length << " overlay " << overlay << " seed " << seed);
            Engine::SeedGlobalRandom(seed);
            // The ends differ in depth, which shows that both control points take the depth of the
            // start, 7, while the last point keeps its own -3. Equal heights make the line
            // horizontal, as Recover requires.
            const Vector3 a(100, 500, 7), b(100 + c.length, 500, -3);
            const auto p = manager->CalculateBeautifulCurvePath(a, b);
            ASSERT_EQ(p.size(), 4u);
            EXPECT_NEAR_V3(p[0], a, 1e-4);
            EXPECT_NEAR_V3(p[3], b, 1e-4);
            EXPECT_FLOAT_EQ(p[1].z, 7.0f);
            EXPECT_FLOAT_EQ(p[2].z, 7.0f);
            // Along the line, c1 and c2 sit midway between the ends and the apex (at the middle).
            EXPECT_NEAR(p[1].x, 100 + c.length / 4, 1e-2);
            // For a length of 1000 the control points sit at x = 350 and x = 850.
            EXPECT_NEAR(p[2].x, 100 + 3 * c.length / 4, 1e-2);
            const Recovered r = Recover(p, c.length, overlay);
            EXPECT_GE(r.H, 0.95f * c.height - 0.01f);
            EXPECT_LE(r.H, 1.05f * c.height + 0.01f);
            EXPECT_GE(r.r2, -1.5f - 1e-3f);
            EXPECT_LE(r.r2, 1.5f + 1e-3f);
        }
    }
    // The global source drives it: a seed repeats a curve.
    Engine::SeedGlobalRandom(9);
    const auto first = manager->CalculateBeautifulCurvePath({0, 0, 0}, {300, 400, 0});
    Engine::SeedGlobalRandom(9);
    const auto again = manager->CalculateBeautifulCurvePath({0, 0, 0}, {300, 400, 0});
    // A tolerance of 0 asks for identical points, not merely close ones.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR_V3(first[i], again[i], 0);
}

// A vertical line has no natural left or right end, so the bulge needs a rule for its side. Each
// tie is compared with two almost vertical flights whose ends are moved 0.001 to either side: it
// must match one and clearly differ from the other.
TEST_F(AddItemEffectTest, OnAVerticalLineTheSideFollowsTheSignOfR1TimesSinA) {
    Build();
    for (float direction : {1.0f, -1.0f}) {
        for (std::uint32_t seed = 1; seed <= 8; ++seed) {
            SCOPED_TRACE(testing::Message() << "direction " << direction << " seed " << seed);
            const Vector3 a(500, 1000, 0), b(500, 1000 + direction * 600, 0);
            // A separate generator with the same seed replays the first number the curve will
            // draw. This relies on r1 being the very first draw from the global source, so another
            // draw ahead of it would break the prediction.
            Engine::Random copy(seed);
            const float r1 = copy.Range(-1.5f, 1.5f);
            // sin a = direction: σ = +1 (the side of an end to the left) when r1 × sin a < 0.
            const bool leftSide = r1 * direction < 0;
            // Moves the end towards the side predicted for the tie. With r1 = 0.8 and a downward
            // line the product is -0.8, so the end goes 0.001 to the left.
            const float nudge = leftSide ? -0.001f : 0.001f;
            Engine::SeedGlobalRandom(seed);
            const auto tie = manager->CalculateBeautifulCurvePath(a, b);
            // Seeded again before each curve, so the three flights use the same random numbers and
            // differ only in the x of their end.
            Engine::SeedGlobalRandom(seed);
            const auto nudged = manager->CalculateBeautifulCurvePath(a, Vector3(b.x + nudge, b.y, b.z));
            Engine::SeedGlobalRandom(seed);
            const auto other = manager->CalculateBeautifulCurvePath(a, Vector3(b.x - nudge, b.y, b.z));
            for (int i = 1; i < 3; ++i) EXPECT_NEAR_V3(tie[i], nudged[i], 0.05);
            // The end moved by a thousandth, yet the control points differ by more than 1 in
            // total: the curve has changed sides.
            EXPECT_GT(std::fabs(tie[1].x - other[1].x) + std::fabs(tie[2].x - other[2].x), 1.0f);
        }
    }
}

TEST_F(AddItemEffectTest, WorldIconsFlyOnScaledTimeAndTheCallbackDoesNotWaitForThem) {
    Build();
    int started = 0, ended = 0, one = 0, all = 0;
    Manager::OnStartShowItemSprite = [&](Type) { ++started; };
    Manager::OnEndShowItemSprite = [&](Type) { ++ended; };
    manager->ShowItemsSprite(Type::Coin, worldStart, worldEnd, 3, false, true, true, 1.0f, 1.5f, 0.0f, 90.0f, 0.1f,
                             1.0f, 0.2f, [&] { ++one; }, [&] { ++all; }, TypeEffect::Type2);
    // One icon leaves during the call and the other two follow at the launch interval. It stands
    // exactly on the start, without the random offset of the canvas icons.
    ASSERT_EQ(manager->poolItemShowSprite.size(), 1u);
    EXPECT_EQ(started, 1);
    ItemShowSpriteController& first = *manager->poolItemShowSprite[0];
    EXPECT_EQ(first.transform().parent(), worldRoot);
    EXPECT_EQ(first.displaySpriteRender->sprite, "coin_world");
    EXPECT_NEAR_V3(Engine::WorldPosition(first.transform()), Vector3(1, 2, 0), 1e-4);

    RunUntil([&] { return all > 0; });
    EXPECT_EQ(started, 3);
    EXPECT_EQ(all, 1);
    // The final callback depends on the launches and a fixed delay, not on arrivals. All three
    // icons are still active here and none has landed.
    EXPECT_EQ(one, 0);  // still flying
    EXPECT_EQ(CountActive(manager->poolItemShowSprite), 3);

    // Time scale 0 holds the world icons.
    Engine::Time::SetTimeScale(0);
    const Vector3 held = Engine::WorldPosition(first.transform());
    // A whole second of frames passes with time stopped, and the position must be exactly the same
    // afterwards.
    Frames(60);
    EXPECT_NEAR_V3(Engine::WorldPosition(first.transform()), held, 0);
    // The time scale is global. Set back before the wait below, since held icons would never
    // arrive.
    Engine::Time::SetTimeScale(1);

    RunUntil([&] { return one == 3; });
    EXPECT_EQ(ended, 3);
    EXPECT_EQ(CountActive(manager->poolItemShowSprite), 0);
    // The landing effect always plays for world icons, where each landed.
    const auto landings = Active(manager->listShowItemEffectInfo[0].poolEffectEndItemSprite);
    // Three separate effects, one per icon, all at the end point. The count is fatal so that an
    // empty list can't pass the loop below unnoticed.
    ASSERT_EQ(landings.size(), 3u);
    for (const GameObject* fx : landings) EXPECT_NEAR_V3(Engine::WorldPosition(fx->transform()), Vector3(41, 302, 0), 1e-3);

    // Nothing at all without icons or without an end.
    manager->ShowItemsSprite(Type::Coin, worldStart, worldEnd, 0, false, true, true, 1, 1, 0, 0, 0.1f, 1, 0.2f,
                             [&] { ++one; }, [&] { ++all; }, TypeEffect::Type1);
    // A null end does not fall back on the counter in the settings, as a canvas flight does.
    // Neither this call nor the one with no icons launches anything or calls back.
    manager->ShowItemsSprite(Type::Coin, worldStart, nullptr, 2, false, true, true, 1, 1, 0, 0, 0.1f, 1, 0.2f,
                             [&] { ++one; }, [&] { ++all; }, TypeEffect::Type1);
    Frames(200);
    EXPECT_EQ(all, 1);
    EXPECT_EQ(started, 3);
}

TEST_F(AddItemEffectTest, OnACameraCanvasWorldIconsCurveInScreenPixelsThroughTheCamera) {
    Build();
    GameObject& cameraObject = world().CreateObject("Camera");
    // The camera looks at the world start, which therefore lies in the middle of the screen.
    cameraObject.transform().SetLocalPosition(Vector3(1, 2, -10));
    cameraObject.SetTag(Engine::Camera::kMainCameraTag);
    Engine::Camera& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.orthographic = true;  // 10 units over the screen's height
    Frames(1);
    manager->SetupFollowScene();  // no UI system: the canvas goes on the main camera
    ASSERT_EQ(canvas->renderMode(), Engine::RenderMode::ScreenSpaceCamera);
    ASSERT_EQ(canvas->worldCamera.get(), &camera);
    worldEnd->SetLocalPosition(Vector3(2.2f, 3.6f, 0));  // 2 units, 400 px from the start
    const Vector3 a(1, 2, 0), b(2.2f, 3.6f, 0);
    const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    // Distance from the straight line between start and end: the cross product of the offset with
    // the line's direction, divided by the line's length, which is 2 here.
    const auto offLine = [&](const Vector3& p) { return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / len; };
    // On a camera canvas the curve height is clamped to at least 30. Fed with world units, the
    // 2-unit flight would bulge by 30 units, so the path has to be worked out in pixels and turned
    // back through the camera.
    for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        Engine::SeedGlobalRandom(seed);
        int arrivals = 0;
        manager->ShowItemsSprite(Type::Coin, worldStart, worldEnd, 1, false, false, false, 1, 1, 0, 0, 0.1f, 1.0f,
                                 0.2f, [&] { ++arrivals; }, nullptr, TypeEffect::Type1);
        // One icon flies at a time and is back in the pool before the next seed, so it is found in
        // slot 0 every round.
        ItemShowSpriteController& icon = *manager->poolItemShowSprite[0];
        float widest = 0;
        // The widest point is sampled once per frame, so the loop can't be replaced by RunUntil.
        // It ends on arrival or after 600 frames, and the check on arrivals tells the two apart.
        for (int frame = 0; frame < 600 && arrivals == 0; ++frame) {
            Frames(1);
            widest = std::max(widest, offLine(Engine::WorldPosition(icon.transform())));
        }
        EXPECT_EQ(arrivals, 1);
        // The bulge is at most 150 px (0.75 units here) plus its random sway, not 30 units.
        EXPECT_LT(widest, 1.5f);
        // Read after the icon has gone back to the pool: its return leaves the position at the end
        // of the flight.
        EXPECT_NEAR_V3(Engine::WorldPosition(icon.transform()), b, 1e-3);
    }
}

TEST_F(AddItemEffectTest, TheSpendLabelRisesHoldsAndFadesInTheSpendOrReceiveColour) {
    Build();
    // The icon's width follows the size of its sprite. Both coin pictures get the same size, so
    // the random choice between them can't change the expected 40.
    Engine::SpriteSizes::Set("coin_ui_a", {40, 30});
    Engine::SpriteSizes::Set("coin_ui_b", {40, 30});
    std::vector<std::pair<Type, bool>> hooks;
    Manager::OnShowItemSpendUI = [&](Type t, bool spend) { hooks.emplace_back(t, spend); };
    auto& bus = Vankit::Core::EventDispatcher::Instance();

    struct Case {
        bool spend;
        Engine::Color colour;
    };
    for (const Case& c : {Case{true, Engine::Color(1, 0, 0, 1)}, Case{false, Engine::Color(0, 1, 0, 1)}}) {
        SCOPED_TRACE(c.spend);
        // Through the bus the caller gives no position, and the label ends at (0, -100). The
        // second round starts on the same label, so its zero alpha and (0, 0) also depend on the
        // first having reset itself.
        bus.Dispatch(AddItemEffectEvent::ShowSpendItemUI, Type::Coin, std::string("-50"), c.spend);
        EXPECT_EQ(label->valueTxt->text, "-50");
        EXPECT_EQ(label->valueTxt->color, c.colour);
        EXPECT_EQ(label->iconImg->rectTransform()->rect().width, 40.0f);
        EXPECT_FLOAT_EQ(label->canvasGroup->alpha, 0.0f);
        EXPECT_EQ(label->childRect->anchoredPosition(), Vector2(0, 0));
        // A tween made between frames starts in the next frame.
        Frames(17);  // 0.25 s: faded in
        EXPECT_FLOAT_EQ(label->canvasGroup->alpha, 1.0f);
        Frames(15);  // 0.5 s: risen from 100 below
        EXPECT_EQ(label->childRect->anchoredPosition(), Vector2(0, -100));
        Frames(55);  // still held 1.45 s in
        EXPECT_FLOAT_EQ(label->canvasGroup->alpha, 1.0f);
        Frames(35);  // faded out by 2 s, and reset
        EXPECT_FLOAT_EQ(label->canvasGroup->alpha, 0.0f);
        EXPECT_EQ(label->childRect->anchoredPosition(), Vector2(0, 0));
    }
    // A direct call moves where it is told; a new show restarts a running one.
    manager->ShowSpendItemUI(Type::Coin, "+5", false, 20, 40);
    Frames(20);
    // The first show is 20 frames in when this one replaces it, and alpha drops back to 0 within
    // the call.
    manager->ShowSpendItemUI(Type::Coin, "+6", false, 20, 40);
    EXPECT_FLOAT_EQ(label->canvasGroup->alpha, 0.0f);
    Frames(31);
    EXPECT_EQ(label->childRect->anchoredPosition(), Vector2(20, 40));
    EXPECT_EQ(label->valueTxt->text, "+6");
    // By now 86 frames have passed since the second show, about 1.43 s, which is still within its
    // hold. The first would be at 106 frames, about 1.77 s, so any tween left over from it would
    // pull alpha below 1.
    Frames(55);  // the first show would be fading out by now: its tweens were dropped
    EXPECT_FLOAT_EQ(label->canvasGroup->alpha, 1.0f);

    // A type without a label does nothing, not even the hook.
    const auto before = hooks.size();
    bus.Dispatch(AddItemEffectEvent::ShowSpendItemUI, Type::Diamond, std::string("1"), true);
    EXPECT_EQ(hooks.size(), before);
    EXPECT_EQ(label->valueTxt->text, "+6");
    // Two shows came over the bus and two by direct call. The Diamond dispatch added none.
    ASSERT_EQ(hooks.size(), 4u);
    EXPECT_EQ(hooks[0], std::make_pair(Type::Coin, true));
    EXPECT_EQ(hooks[1], std::make_pair(Type::Coin, false));
}

TEST_F(AddItemEffectTest, WithoutAUiSystemTheCanvasGoesOnTheMainCameraOrStaysOverlay) {
    Manager& m = Build();
    // An arbitrary order, so the 1 expected below must have been written by the placement.
    canvas->sortingOrder = 9;
    m.SetupFollowScene();
    EXPECT_EQ(canvas->renderMode(), Engine::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(canvas->worldCamera.get(), nullptr);
    EXPECT_EQ(canvas->sortingLayerName, "UI");
    EXPECT_EQ(canvas->sortingOrder, 1);

    // A main camera appears; the screen-shape announcement re-places the canvas.
    GameObject& cameraObject = world().CreateObject("Main Camera");
    // The camera is found by its tag, not by the object's name.
    cameraObject.SetTag(Engine::Camera::kMainCameraTag);
    Engine::Camera& camera = cameraObject.AddComponent<Engine::Camera>();
    Vankit::Core::EventDispatcher::Instance().Dispatch(AddItemEffectEvent::UpdateCanvas, 0.5625f);
    EXPECT_EQ(canvas->renderMode(), Engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->worldCamera.get(), &camera);

    // The flag switches to the custom layer and order. They are applied at the next placement, so
    // SetupFollowScene is called again.
    m.isCustomConfigCanvas = true;
    m.customCanvasSortingLayerName = "Popups";
    m.customCanvasSortingOrder = 42;
    m.SetupFollowScene();
    EXPECT_EQ(canvas->sortingLayerName, "Popups");
    EXPECT_EQ(canvas->sortingOrder, 42);

    // Disabled, it no longer hears the bus.
    m.SetEnabled(false);
    // Set by hand as a marker: a placement that still took place would write 42 over it.
    canvas->sortingOrder = 3;
    Vankit::Core::EventDispatcher::Instance().Dispatch(AddItemEffectEvent::UpdateCanvas, 0.5f);
    EXPECT_EQ(canvas->sortingOrder, 3);
    EXPECT_EQ(Vankit::Core::EventDispatcher::Instance().GetListenerCount(AddItemEffectEvent::ShowSpendItemUI), 0);
}

TEST_F(AddItemEffectTest, WithAUiSystemTheCanvasFollowsItsMainCanvasAndDrawsAboveAllOfIt) {
    Engine::Camera* uiCamera = nullptr;
    Engine::Canvas* main = nullptr;
    Manager& m = Build([&](Engine::Scene& s) {
        GameObject& cameraObject = s.CreateObject("UICamera");
        uiCamera = &cameraObject.AddComponent<Engine::Camera>();
        GameObject& mainObject = s.CreateObject("MainCanvas");
        mainObject.AddComponent<RectTransform>();
        main = &mainObject.AddComponent<Engine::Canvas>();
        main->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
        main->worldCamera = Engine::Ref<Engine::Component>(uiCamera);
        main->sortingLayerName = "UI";
        main->sortingOrder = 2;
        int order = 4;
        // The nested canvases get the orders 4, 5 and 6, above the main canvas with 2.
        for (const char* layer : {"Menu", "Popup", "Overlay"}) {
            GameObject& o = s.CreateObject(layer, &mainObject);
            o.AddComponent<RectTransform>();
            o.AddComponent<Engine::Canvas>().sortingOrder = order++;
        }
        GameObject& hidden = s.CreateObject("Hidden", &mainObject);
        hidden.AddComponent<RectTransform>();
        hidden.AddComponent<Engine::Canvas>().sortingOrder = 11;
        hidden.SetActive(false);  // inactive canvases count too
        UISystem& system = s.CreateObject("UISystem").AddComponent<UISystem>();
        system._mainCanvas = Engine::Ref<Engine::Canvas>(main);
    });
    ASSERT_TRUE(UISystem::IsInstanceValid());
    // No explicit placement call here: the manager's own start does it, and that takes a frame.
    Frames(1);  // placed when the manager starts
    EXPECT_EQ(canvas->renderMode(), Engine::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(canvas->worldCamera.get(), uiCamera);
    EXPECT_EQ(canvas->sortingLayerName, "UI");
    // One above the highest order found: the largest of 2, 4, 5, 6 and 11 is 11, from the hidden
    // canvas, which gives 12.
    EXPECT_EQ(canvas->sortingOrder, 12);

    main->SetRenderMode(Engine::RenderMode::ScreenSpaceOverlay);
    main->sortingLayerName = "Default";
    // Now the main canvas itself is highest, so its own order has to count as well: 20 + 1 = 21.
    // Render mode and layer are copied from it again.
    main->sortingOrder = 20;
    m.SetupFollowScene();
    EXPECT_EQ(canvas->renderMode(), Engine::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(canvas->sortingLayerName, "Default");
    EXPECT_EQ(canvas->sortingOrder, 21);

    m.isCustomConfigCanvas = true;
    // A custom order is taken as it is, even when it puts the effects below the canvases of the UI
    // system.
    m.customCanvasSortingOrder = -1;
    m.SetupFollowScene();
    EXPECT_EQ(canvas->sortingLayerName, "UI");  // the custom name's default
    EXPECT_EQ(canvas->sortingOrder, -1);
}

TEST_F(AddItemEffectTest, StopAllEndsTheRunsAndReturnsEveryView) {
    Build();
    Fly(10, 10, nullptr);
    // Time for the anchor to pop in, about 7 frames, and for several icons to leave after it at
    // 3-frame intervals. The run is then stopped between two launches, with icons in the air.
    Frames(20);
    manager->ShowItemsSprite(Type::Coin, worldStart, worldEnd, 5, false, true, true, 1, 1, 0, 0, 0.1f, 1, 0.2f, {},
                             [&] { ++finished; }, TypeEffect::Type1);
    Frames(5);
    // Makes sure there is something to stop. Without active icons the zero counts after StopAll
    // would prove nothing.
    ASSERT_GT(CountActive(manager->poolItemShowUI), 0);
    ASSERT_GT(CountActive(manager->poolItemShowSprite), 0);
    manager->StopAll();
    EXPECT_EQ(CountActive(manager->poolItemRewardUI), 0);
    EXPECT_EQ(CountActive(manager->poolItemShowUI), 0);
    EXPECT_EQ(CountActive(manager->poolItemShowSprite), 0);
    // Five seconds, well past the natural end of both runs. Neither callback may come late, and no
    // further icon may be launched from a run that was stopped.
    Frames(300);
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(landed, 0);
    EXPECT_EQ(CountActive(manager->poolItemShowUI), 0);
}

TEST_F(AddItemEffectTest, TheAuthoringTestFliesTenCoinsAndLogsEachLanding) {
    Build();
    manager->Test();
    // Ends on the final log line, since Test() takes no callbacks. The ten landing lines must
    // already be there by then.
    RunUntil([&] { return log->Has(LogType::Log, "[default] [Info] [Vankit] AddItemEffectManager: Test - End All Item UI"); });
    EXPECT_EQ(log->Count(LogType::Log, "[default] [Info] [Vankit] AddItemEffectManager: Test - End One Item UI"), 10u);
    EXPECT_EQ(log->Count(LogType::Log, "[default] [Info] [Vankit] AddItemEffectManager: Test - End All Item UI"), 1u);
    EXPECT_EQ(manager->countShowUI, 0);
    EXPECT_DOUBLE_EQ(Manager::GetTimeDelayCallback(TypeEffect::Type2), 1.5);
    // A value outside the known effect types falls back to a delay of 1 second.
    EXPECT_DOUBLE_EQ(Manager::GetTimeDelayCallback(static_cast<TypeEffect>(7)), 1.0);
    // From (1, 1) to (0, 2) the step is (-1, 1), up and to the left, which is 135 degrees counted
    // from the positive x axis.
    EXPECT_NEAR(Manager::AngleBetweenTwoPoint({1, 1, 0}, {0, 2, 0}), 135.0f, 1e-4);
}

}  // namespace
