/*
 * Puts a CanvasFollowDevice on a canvas in a small scene and checks how it fits the canvas scaler
 * and the camera to the screen. Make sets the screen size, fills the component's fields while the
 * scene is built, and runs one frame, so each test starts with a device that has already started.
 * From there a test hands over a camera, changes the screen or calls ChangeAll, steps frames where
 * the GUI pass matters, and reads the scaler, camera, log or dispatched events.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/EventDispatcher.h"
#include "core/ui/CanvasFollowDevice.h"
#include "core/ui/UiRegistration.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "tests/support/EngineFixture.h"

using namespace Vankit::UISystem;
using Engine::LogType;
using Engine::Vector2;

namespace {

// Fills both the orthographic size and the field of view, so that one table serves both camera
// kinds.
ResolutionInfor Row(float aspect, float camSize, float fov, float portrait, float landscape) {
    ResolutionInfor r;
    r.Name = "row " + std::to_string(aspect);
    r.AspectCam = aspect;
    r.CamSize = camSize;
    r.PerspectiveSize = fov;
    r.MatchPortrait = portrait;
    r.MatchLandscape = landscape;
    return r;
}

// The defaults fit the scaler at start and leave the table, the camera and the event off; a test
// names just the switches it turns.
struct FitOptions {
    bool scaler = true;
    bool changeStart = true;
    bool changeCamSize = false;
    bool changeCanvasScaler = false;
    bool dispatch = false;
    std::vector<ResolutionInfor> rows = {};  // empty: the code default
};

class CanvasFollowDeviceTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPanelTypes(Engine::TypeRegistry::Main());
    }

    // The screen size goes in before the scene is loaded, because the first fit reads it. The
    // returned reference belongs to that scene, so don't use it after another Make.
    CanvasFollowDevice& Make(int width, int height, FitOptions s = {}, const std::string& scene = "Fit") {
        Engine::Screen::SetResolution(width, height);
        CanvasFollowDevice* fitter = nullptr;
        LoadScene(scene, [&](Engine::Scene& sc) {
            auto& o = sc.CreateObject("Canvas");
            o.AddComponent<Engine::RectTransform>();
            o.AddComponent<Engine::Canvas>();
            auto* scaler = s.scaler ? &o.AddComponent<Engine::CanvasScaler>() : nullptr;
            fitter = &o.AddComponent<CanvasFollowDevice>();
            // With the scaler option off the pointer is null and the reference stays empty, which
            // is the state the fallback test starts from.
            fitter->_scaler = Engine::Ref<Engine::CanvasScaler>(scaler);
            fitter->changeStart = s.changeStart;
            fitter->changeCamSize = s.changeCamSize;
            fitter->changeCanvasScaler = s.changeCanvasScaler;
            fitter->dispatchEventIfAspectChange = s.dispatch;
            if (!s.rows.empty()) fitter->Resolutions = s.rows;
        });
        Frames(1);  // starts run
        return *fitter;
    }
    // Size and field of view both start at 1, a value no table row here yields, so a reading of 1
    // means that the fit did not write to the camera.
    static Engine::Camera& MakeCamera(bool orthographic) {
        auto& cam = Engine::GameObject::Create("Camera").AddComponent<Engine::Camera>();
        cam.orthographic = orthographic;
        cam.orthographicSize = 1;
        cam.fieldOfView = 1;
        return cam;
    }
    // The aspects sent under "UpdateCanvas".
    std::shared_ptr<std::vector<float>> ListenUpdates() {
        // The listener holds its own share of the vector, so the vector stays valid for as long as
        // the dispatcher keeps the callback.
        auto sent = std::make_shared<std::vector<float>>();
        owner = &Engine::GameObject::Create("Listener");
        Engine::DontDestroyOnLoad(*owner);  // outlives the scene loads
        Vankit::Core::EventDispatcher::Instance().AddListener(
            "UpdateCanvas", owner, "aspect", std::function<void(float)>([sent](float a) { sent->push_back(a); }));
        return sent;
    }
    Engine::GameObject* owner = nullptr;
};

// Aspect is width over height, while AspectCam is the long side over the short one: 1080x2400 and
// 2400x1080 both give 2400 / 1080 = 2.2222. Without the table the balance is 0 below the reference
// 1080 / 1920 = 0.5625 and 1 at it.
TEST_F(CanvasFollowDeviceTest, TheFitFlipsTheReferenceAndPicksTheBalanceFromAspectAndTable) {
    struct Case {
        int width, height;
        bool table;
        Vector2 reference;
        float balance;
        float aspectCam;
    };
    const std::vector<Case> cases = {
        // Portrait 1080 x 2400: aspect 0.45 < 0.5625 matches width; "Redmi Note 10s" (portrait 0).
        {1080, 2400, false, {1080, 1920}, 0, 2.2222223f},
        {1080, 2400, true, {1080, 1920}, 0, 2.2222223f},
        // The reference shape itself: height, or "Iphone 7" with 0.5.
        {1080, 1920, false, {1080, 1920}, 1, 1.7777778f},
        {1080, 1920, true, {1080, 1920}, 0.5f, 1.7777778f},
        // Landscape: "Redmi Note 10s" landscape balance 1; "Iphone 7" 0.5.
        {2400, 1080, true, {1920, 1080}, 1, 2.2222223f},
        {1920, 1080, true, {1920, 1080}, 0.5f, 1.7777778f},
        // 1:2 lies between "Iphone 7" and "Iphone XS Max": the lower row's balance.
        {1000, 2000, false, {1080, 1920}, 0, 2.0f},
        {1000, 2000, true, {1080, 1920}, 0.5f, 2.0f},
        // Beyond the last row: the table leaves the balance alone.
        {500, 2000, true, {1080, 1920}, 0, 4.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.table ? " table" : ""));
        CanvasFollowDevice& f = Make(c.width, c.height, {.changeCanvasScaler = c.table});
        EXPECT_FLOAT_EQ(f.Aspect(), static_cast<float>(c.width) / static_cast<float>(c.height));
        EXPECT_EQ(f.IsInvert, c.width < c.height);
        EXPECT_EQ(f.Scaler()->uiScaleMode, Engine::ScaleMode::ScaleWithScreenSize);
        EXPECT_EQ(f.Scaler()->referenceResolution, c.reference);
        EXPECT_FLOAT_EQ(f.Scaler()->matchWidthOrHeight, c.balance);
        EXPECT_NEAR(f.AspectCam, c.aspectCam, 1e-5f);
        EXPECT_FLOAT_EQ(f.currentAspect, f.Aspect());
    }
}

TEST_F(CanvasFollowDeviceTest, TheTableSetsTheCameraSizeOrFieldOfViewInterpolatingBetweenRows) {
    // Worked case: 1000x2000 has camera aspect 2.0, half-way from 1.5 to 2.5, so the size is 4 +
    // 0.5 * 4 = 6 and the field of view 50 + 0.5 * 20 = 60. 1000x3500 gives 3.5, past the last
    // row, and picks none.
    const std::vector<ResolutionInfor> rows = {Row(1.5f, 4, 50, 0.1f, 0.2f), Row(2.5f, 8, 70, 0.3f, 0.4f)};
    struct Case {
        int width, height;
        bool orthographic;
        float value;  // size or field of view; 1 = untouched
        int index;
        float balance;  // with changeCanvasScaler
    };
    const std::vector<Case> cases = {
        {1000, 1500, true, 4, 0, 0.1f},     // exact first row
        {1000, 2000, true, 6, 0, 0.1f},     // half-way: interpolated, lower row's balance
        {1000, 2000, false, 60, 0, 0.1f},   // the same for a perspective camera
        {2500, 1000, false, 70, 1, 0.4f},   // exact second row, landscape
        {1000, 3500, true, 1, -1, 0.0f},    // beyond the table: camera and balance untouched
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.orthographic ? " ortho" : " persp"));
        CanvasFollowDevice& f =
            Make(c.width, c.height, {.changeStart = false, .changeCamSize = true, .changeCanvasScaler = true, .rows = rows});
        // Clears the index after Make, so the value read below comes from the SetCamera fit and -1
        // can stand for "no row matched".
        f.currentIndexCam = -1;
        Engine::Camera& cam = MakeCamera(c.orthographic);
        f.SetCamera(&cam);
        EXPECT_EQ(f.Camera(), &cam);
        EXPECT_EQ(f.CurrentIndexCam(), c.index);
        EXPECT_NEAR(c.orthographic ? cam.orthographicSize : cam.fieldOfView, c.value, 1e-4f);
        // The balance listed for the case beyond the table is a filler and isn't compared.
        if (c.index >= 0) {
            EXPECT_FLOAT_EQ(f.Scaler()->matchWidthOrHeight, c.balance);
        }
    }
}

TEST_F(CanvasFollowDeviceTest, WithoutChangeCamSizeTheCameraIsLeftAlone) {
    // 1500 / 1000 matches the row's 1.5 exactly and would give size 4, so a size still at 1 shows
    // that the camera was not written.
    CanvasFollowDevice& f = Make(1000, 1500, {.rows = {Row(1.5f, 4, 50, 0, 0)}});
    Engine::Camera& cam = MakeCamera(true);
    f.SetCamera(&cam);
    EXPECT_EQ(cam.orthographicSize, 1);
    EXPECT_EQ(f.CurrentIndexCam(), 0);
}

TEST_F(CanvasFollowDeviceTest, ARotationRefitsAndAnnouncesOnlyAChangedAspect) {
    // The listener has to be in place before Make, since the first aspect is sent during the frame
    // that Make runs.
    auto updates = ListenUpdates();
    CanvasFollowDevice& f = Make(1080, 2400, {.dispatch = true});
    // Comparing floats exactly works here: 1080 / 2400 is one correctly rounded division and gives
    // the same float as the literal 0.45f.
    EXPECT_EQ(*updates, std::vector<float>{0.45f});
    EXPECT_EQ(log->Count(LogType::Log, "[CanvasFollowDevice] [Info] Aspect change, canvas updated"), 1u);

    f.ChangeAll();  // unchanged screen
    Frames(3);      // GUI passes without a camera re-fit, but nothing changed
    EXPECT_EQ(updates->size(), 1u);
    EXPECT_EQ(f.Scaler()->referenceResolution, Vector2(1080, 1920));

    Engine::Screen::SetResolution(2400, 1080);
    // One frame is enough: the GUI pass notices the new screen by itself, without a call to
    // ChangeAll.
    Frames(1);
    EXPECT_EQ(f.Scaler()->referenceResolution, Vector2(1920, 1080));
    EXPECT_FALSE(f.IsInvert);
    EXPECT_EQ(*updates, (std::vector<float>{0.45f, 2400.0f / 1080.0f}));
    EXPECT_EQ(log->Count(LogType::Log, "[CanvasFollowDevice] [Info] Aspect change, canvas updated"), 2u);
}

TEST_F(CanvasFollowDeviceTest, ARotationRefitsTheCameraButAnUnchangedCameraAspectDoesNot) {
    // The rows at 0.5 and 3 enclose both camera aspects used below, 2.2222 and 2.0, so each fit
    // interpolates.
    CanvasFollowDevice& f = Make(1080, 2400, {.changeCamSize = true, .rows = {Row(0.5f, 3, 60, 0, 0), Row(3, 9, 60, 0, 0)}});
    Engine::Camera& cam = MakeCamera(true);
    f.SetCamera(&cam);
    // A GUI pass with the camera's aspect unchanged does not re-fit: the balance stays as set.
    f.Scaler()->matchWidthOrHeight = 0.3f;
    Frames(2);
    EXPECT_FLOAT_EQ(f.Scaler()->matchWidthOrHeight, 0.3f);

    Engine::Screen::SetResolution(2000, 1000);  // landscape 2:1
    Frames(1);
    EXPECT_FLOAT_EQ(f.Aspect(), 2.0f);
    EXPECT_EQ(f.Scaler()->referenceResolution, Vector2(1920, 1080));
    // Camera aspect 2.0 lies 1.5 / 2.5 = 0.6 of the way between the rows, so the size is 3 + 6 *
    // 0.6 = 6.6.
    EXPECT_NEAR(cam.orthographicSize, 3 + 6 * (2.0f - 0.5f) / 2.5f, 1e-4f);
}

TEST_F(CanvasFollowDeviceTest, WithoutACameraEveryGuiPassRefits) {
    CanvasFollowDevice& f = Make(1080, 2400);
    // 0.3 is a marker that no fit produces; for aspect 0.45 the fit writes 0, so reading 0 a frame
    // later proves that it ran again.
    f.Scaler()->matchWidthOrHeight = 0.3f;
    Frames(1);
    EXPECT_FLOAT_EQ(f.Scaler()->matchWidthOrHeight, 0);
}

TEST_F(CanvasFollowDeviceTest, TheFallbacksFillMissingParts) {
    // No scaler set: taken from the object only with autoGetComponentIfNull.
    CanvasFollowDevice& bare = Make(1080, 2400, {.scaler = false}, "Bare");
    EXPECT_EQ(bare.Scaler(), nullptr);
    // The scaler now sits on the object, yet the next ChangeAll leaves the reference null because
    // autoGetComponentIfNull is still off.
    auto& scaler = bare.gameObject().AddComponent<Engine::CanvasScaler>();
    bare.ChangeAll();
    EXPECT_EQ(bare.Scaler(), nullptr);
    bare.autoGetComponentIfNull = true;
    // Zero is no real screen's aspect, so the next ChangeAll can't take the current one as already
    // handled.
    bare.currentAspect = 0;
    bare.ChangeAll();
    EXPECT_EQ(bare.Scaler(), &scaler);
    EXPECT_EQ(scaler.referenceResolution, Vector2(1080, 1920));

    // No camera given: the default camera.
    Engine::Camera& fallback = MakeCamera(true);
    // The fallback is set after the earlier passes ran without a camera, and ChangeAll picks it up
    // without a SetCamera call.
    bare._defaultCamera = Engine::Ref<Engine::Camera>(&fallback);
    bare.ChangeAll();
    EXPECT_EQ(bare.Camera(), &fallback);
    EXPECT_EQ(log->CountOfType(LogType::Error), 0u);
}

}  // namespace
