/*
 * Checks which camera counts as the main one, how points pass between world, viewport and screen,
 * and what a render leaves in its target and in a texture read back from it. A test that needs
 * cameras loads a scene first and then gets them from MakeCamera or from scene text. Expected
 * pixels assume a screen of 1080 x 2400 with its origin at the bottom left, until a target texture
 * or a new screen size replaces it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <tuple>

#include "engine/device/DeviceProfile.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistration.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/WorldSpace.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFile.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

class CameraTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterRenderTypes(TypeRegistry::Main());
    }
    // A camera on its own object in the current scene.
    Camera& MakeCamera(const char* name, const char* tag = "MainCamera") {
        // The object goes into whatever scene is current, so LoadScene has to come before this
        // call.
        GameObject& o = world().CreateObject(name);
        o.SetTag(tag);
        return o.AddComponent<Camera>();
    }
    // The tolerance is absolute and applies to x, y and z alike: pixels for screen points, world
    // units for depth.
    static void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-3f) {
        EXPECT_NEAR(a.x, b.x, tolerance);
        EXPECT_NEAR(a.y, b.y, tolerance);
        EXPECT_NEAR(a.z, b.z, tolerance);
    }
};

TEST_F(CameraTest, MainIsTheFirstEnabledActiveCameraTaggedMainCamera) {
    LoadScene("S", [](Scene&) {});
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& untagged = MakeCamera("Untagged", "Untagged");
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& first = MakeCamera("First");
    Camera& second = MakeCamera("Second");
    EXPECT_EQ(Camera::main(), &first);
    // The list holds untagged cameras too, in the order they were enabled; the tag matters to
    // main() alone.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&untagged, &first, &second}));

    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second);
    first.SetEnabled(true);  // re-enabled cameras go to the back of the order
    EXPECT_EQ(Camera::main(), &second);
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &first);
    first.gameObject().SetTag("Untagged");  // the tag is read at the call
    EXPECT_EQ(Camera::main(), nullptr);
    // Activating the object again also sends its camera to the back, so the order is now untagged,
    // first, second.
    second.gameObject().SetActive(true);
    EXPECT_EQ(Camera::main(), &second);
    Destroy(second.gameObject());
    EXPECT_EQ(Camera::main(), nullptr);  // dead at once, before the deferred destroy
    Frames(1);
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{&untagged, &first}));

    // The new scene's object carries the tag but has no Camera component, so it adds nothing to
    // the list.
    LoadScene("Other", [](Scene& s) { s.CreateObject("Cam").SetTag("MainCamera"); });
    EXPECT_TRUE(Camera::allCameras().empty());  // the old scene's cameras went with it
}

TEST_F(CameraTest, PerspectiveProjectionMapsTheFrustumToTheScreenAndBack) {
    LoadScene("S", [](Scene&) {});
    Camera& cam = MakeCamera("Cam");
    EXPECT_FLOAT_EQ(cam.aspect(), 1080.0f / 2400.0f);
    // Half the view's height at depth 10 for a vertical field of view of 60 degrees: 10 * tan(30)
    // is about 5.77. Times the aspect of 0.45, half the width is about 2.6.
    const float top = 10.0f * std::tan(30.0f * Mathf::Deg2Rad);
    ExpectNear(cam.WorldToScreenPoint({0, 0, 10}), {540, 1200, 10});
    ExpectNear(cam.WorldToScreenPoint({0, top, 10}), {540, 2400, 10});
    ExpectNear(cam.WorldToScreenPoint({-top * cam.aspect(), -top, 10}), {0, 0, 10});
    // Viewport points run from 0 to 1 across the view, but z stays the depth in world units.
    ExpectNear(cam.WorldToViewportPoint({top * cam.aspect(), 0, 10}), {1, 0.5f, 10}, 1e-5f);
    ExpectNear(cam.WorldToScreenPoint({0, 0, -4}), {540, 1200, -4});  // behind the camera: negative depth

    // A moved and turned camera under a turned parent: screen and world points invert each other.
    GameObject& rig = world().CreateObject("Rig");
    rig.transform().SetLocalPosition({1, 2, 3});
    rig.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));
    cam.transform().SetParent(&rig.transform());
    cam.transform().SetLocalPosition({0, 0, 5});
    cam.transform().SetLocalRotation(Quaternion::Euler(20, 0, 0));
    // The parent's quarter turn about y carries local +z to world +x, so (0, 0, 5) becomes (5, 0,
    // 0), and adding (1, 2, 3) gives (6, 2, 3).
    ExpectNear(WorldPosition(cam.transform()), {6, 2, 3});
    const Vector3 ahead = WorldPosition(cam.transform()) + WorldForward(cam.transform()) * 7;
    ExpectNear(cam.WorldToScreenPoint(ahead), {540, 1200, 7});
    // Two opposite corners and an inner point, at growing depths. The tolerance is wider because
    // rounding adds up over the two conversions.
    for (const Vector3 screen : {Vector3(0, 0, 1), Vector3(100, 2000, 3.5f), Vector3(1080, 2400, 50)})
        ExpectNear(cam.WorldToScreenPoint(cam.ScreenToWorldPoint(screen)), screen, 2e-2f);

    // The screen's size is read at each call.
    Device::SetScreenSize(2400, 1080);
    EXPECT_FLOAT_EQ(cam.aspect(), 2400.0f / 1080.0f);
    // An aspect set by hand wins over the screen's until ResetAspect hands it back.
    cam.SetAspect(1.5f);
    EXPECT_FLOAT_EQ(cam.aspect(), 1.5f);
    cam.ResetAspect();
    EXPECT_FLOAT_EQ(cam.aspect(), 2400.0f / 1080.0f);
}

TEST_F(CameraTest, OrthographicProjectionIgnoresDepth) {
    LoadScene("S", [](Scene&) {});
    Camera& cam = MakeCamera("Cam");
    cam.orthographic = true;
    // The size is half the view's height, so the half width is 4 * 0.45 = 1.8. The right edge lies
    // at x = 11.8 and the left at 8.2 for a camera at x = 10, whatever the depth.
    cam.orthographicSize = 4;
    cam.transform().SetLocalPosition({10, 0, 0});
    ExpectNear(cam.WorldToScreenPoint({10, 4, 2}), {540, 2400, 2});
    ExpectNear(cam.WorldToScreenPoint({10 + 4 * cam.aspect(), -4, 30}), {1080, 0, 30});
    ExpectNear(cam.ScreenToWorldPoint({0, 1200, 9}), {10 - 4 * cam.aspect(), 0, 9});
}

TEST_F(CameraTest, ScreenPointRaysStartOnTheNearPlane) {
    LoadScene("S", [](Scene&) {});
    Camera& cam = MakeCamera("Cam");
    cam.transform().SetLocalRotation(Quaternion::Euler(0, 90, 0));  // looking along +x
    Ray centre = cam.ScreenPointToRay({540, 1200, 0});
    // The origin is 0.3 along the view direction, the near plane's distance on a camera whose clip
    // planes were left alone.
    ExpectNear(centre.origin, {0.3f, 0, 0});
    ExpectNear(centre.direction, {1, 0, 0}, 1e-5f);
    Ray corner = cam.ScreenPointToRay({1080, 2400, 0});
    const Vector3 far = cam.WorldToScreenPoint(corner.GetPoint(25));  // every point of the ray hits the corner
    EXPECT_NEAR(far.x, 1080, 2e-2f);
    EXPECT_NEAR(far.y, 2400, 2e-2f);
    // Depth is measured along the view axis, not along the slanted ray: 25 units on the corner ray
    // give about 21.4 of depth, the near distance included.
    EXPECT_GT(far.z, 20);
    EXPECT_NEAR(corner.direction.magnitude(), 1.0f, 1e-5f);

    cam.orthographic = true;
    cam.orthographicSize = 2;
    // Without perspective the screen position shifts the ray's origin, here up by the full size of
    // 2, and leaves its direction parallel to the view.
    Ray side = cam.ScreenPointToRay({540, 2400, 0});
    ExpectNear(side.origin, {0.3f, 2, 0});
    ExpectNear(side.direction, {1, 0, 0}, 1e-5f);
}

TEST_F(CameraTest, RenderFillsTheTargetWithTheBackgroundAndReadPixelsCopiesIt) {
    LoadScene("S", [](Scene&) {});
    Camera& cam = MakeCamera("Cam");
    auto rt = std::make_shared<RenderTexture>(4, 2, 32);
    cam.SetTargetTexture(rt);
    // With a target set, the pixel size, aspect and screen points come from the texture instead of
    // the device's screen; the centre of 4 x 2 is (2, 1).
    EXPECT_EQ(cam.pixelWidth(), 4);
    EXPECT_EQ(cam.pixelHeight(), 2);
    EXPECT_FLOAT_EQ(cam.aspect(), 2.0f);
    ExpectNear(cam.WorldToScreenPoint({0, 0, 3}), {2, 1, 3});

    cam.backgroundColor = Color(1, 0.5f, 0, 1);
    cam.SetEnabled(false);  // a disabled camera still renders when asked
    cam.Render();
    // Nothing here calls Create, so the target has been created by the time Render returns.
    ASSERT_TRUE(rt->IsCreated());
    // Half intensity is 127.5 of 255 and rounds up to 128.
    EXPECT_EQ(rt->GetPixel(3, 1), Color32(255, 128, 0, 255));

    Texture2D tex = NewTexture(6, 3);
    EXPECT_FALSE(ReadPixels(tex, {0, 0, 4, 2}, 0, 0));
    EXPECT_TRUE(log->Has(LogType::Error, "ReadPixels: no render target is active"));

    RenderTexture::SetActive(rt.get());
    // Two pixels land at x = 1 and 2 of the bottom row, which is stored row 2 of 3. The checks
    // below look at red (+0), green (+1) and alpha (+3).
    ASSERT_TRUE(ReadPixels(tex, {0, 0, 2, 1}, 1, 0));  // y up: the texture's bottom row
    EXPECT_EQ(tex.rgba[tex.Offset(1, 2)], 255);           // stored rows run top-down
    EXPECT_EQ(tex.rgba[tex.Offset(2, 2) + 1], 128);
    EXPECT_EQ(tex.rgba[tex.Offset(0, 2) + 3], 0);         // outside the copy: untouched
    EXPECT_EQ(tex.rgba[tex.Offset(1, 1) + 3], 0);

    // Columns 2 to 5 are asked of a target 4 wide, so the call fails, yet columns 2 and 3 still
    // reach the texture at x = 0 and 1.
    EXPECT_FALSE(ReadPixels(tex, {2, 0, 4, 2}, 0, 0));
    EXPECT_TRUE(log->Has(LogType::Error, "ReadPixels: the rectangle (2, 0, 4, 2) is outside the render target (4 x 2)"));
    EXPECT_EQ(tex.rgba[tex.Offset(0, 2)], 255);  // the part inside was copied
    // This time the source fits but the destination does not: x = 4 plus a width of 4 passes the
    // texture's 6. The message gives the rectangle in texture coordinates.
    EXPECT_FALSE(ReadPixels(tex, {0, 0, 4, 2}, 4, 0));
    EXPECT_TRUE(log->Has(LogType::Error, "ReadPixels: the rectangle (4, 0, 4, 2) is outside the texture (6 x 3)"));

    rt.reset();
    // The camera's hold on the target has to go as well as the test's own pointer before the
    // texture can be destroyed.
    cam.SetTargetTexture(nullptr);
    EXPECT_EQ(RenderTexture::active(), nullptr);  // a destroyed target stops being active
}

TEST_F(CameraTest, TargetsOfBadSizesAreNotCreated) {
    for (auto [w, h, d] : {std::tuple{0, 4, 24}, std::tuple{4, -1, 24}, std::tuple{16385, 4, 24}, std::tuple{4, 4, 8}}) {
        RenderTexture rt(w, h, d);
        EXPECT_FALSE(rt.Create());
        EXPECT_TRUE(rt.pixels().rgba.empty());
    }
    // Four refused sizes, four errors: a failed Create logs once.
    EXPECT_EQ(log->CountContaining(LogType::Error, "RenderTexture.Create failed"), 4u);
}

TEST_F(CameraTest, FieldsAreReadFromSceneFilesAndSurviveInstantiate) {
    LoadScene("S", [&](Scene& s) {
        const Result<void> loaded = SceneFile::LoadText(s, R"({"objects": [{"id": "cam", "name": "Main", "tag": "MainCamera",
            "components": [{"type": "Camera", "fields": {"orthographic": true, "orthographicSize": 7, "fieldOfView": 40,
              "nearClipPlane": 1, "farClipPlane": 50, "backgroundColor": [1, 0, 0, 1], "targetTexture": null}}]}]})",
                                        "scenes/S.json");
        // ASSERT_TRUE returns from this lambda, not from the test, so the null check on main()
        // below is what stops the test after a failed load.
        ASSERT_TRUE(loaded) << loaded.error();
    });
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->name(), "Main");
    GameObject* copy = Instantiate(cam->gameObject());
    ASSERT_NE(copy, nullptr);
    Camera* c = copy->GetComponent<Camera>();
    ASSERT_NE(c, nullptr);
    // The values differ from a new camera's, so a copy that merely built a fresh component would
    // fail here.
    EXPECT_TRUE(c->orthographic);
    EXPECT_EQ(c->orthographicSize, 7);
    EXPECT_EQ(c->fieldOfView, 40);
    EXPECT_EQ(c->nearClipPlane, 1);
    EXPECT_EQ(c->farClipPlane, 50);
    EXPECT_TRUE(c->backgroundColor.Equals(Color::red));
    // The clone is enabled on creation and joins the list beside the original.
    EXPECT_EQ(Camera::allCameras().size(), 2u);
}

}  // namespace
