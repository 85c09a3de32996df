#include <gtest/gtest.h>

#include "core/utils/SnapTexture.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "tests/support/EngineFixture.h"

using Engine::Camera;
using Engine::LogType;
using Vankit::Core::SnapTexture;

namespace {

class SnapTextureTest : public TestSupport::EngineTest {
protected:
    Camera& MakeCamera(const char* tag = "MainCamera") {
        LoadScene("S", [](Engine::Scene&) {});
        auto& o = world().CreateObject("Cam");
        o.SetTag(tag);
        auto& cam = o.AddComponent<Camera>();
        cam.backgroundColor = Engine::Color(0, 1, 0, 1);
        return cam;
    }
};

TEST_F(SnapTextureTest, CapturesTheMainCamerasBackgroundAtTheTruncatedSize) {
    Camera& cam = MakeCamera();
    auto tex = SnapTexture::CaptureScreenshot(nullptr, {8.9f, 4.2f}, true);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width, 8);
    EXPECT_EQ(tex->height, 4);
    ASSERT_EQ(tex->rgba.size(), 8u * 4u * 4u);
    for (std::size_t i = 0; i < tex->rgba.size(); i += 4) {
        EXPECT_EQ(tex->rgba[i], 0);
        EXPECT_EQ(tex->rgba[i + 1], 255);
        EXPECT_EQ(tex->rgba[i + 3], 255);
    }
    EXPECT_FALSE(cam.gameObject().activeSelf());  // disableCam
    EXPECT_EQ(cam.target(), nullptr);
    EXPECT_EQ(Engine::RenderTexture::active(), nullptr);
}

TEST_F(SnapTextureTest, AGivenCameraIsActivatedAndLeftActive) {
    Camera& cam = MakeCamera("Untagged");
    cam.gameObject().SetActive(false);
    cam.backgroundColor = Engine::Color(1, 0, 0, 0.5f);
    auto tex = SnapTexture::CaptureScreenshot(&cam, {2, 2}, false);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->rgba[0], 255);
    EXPECT_EQ(tex->rgba[3], 128);
    EXPECT_TRUE(cam.gameObject().activeSelf());
}

TEST_F(SnapTextureTest, NoCameraOrABadSizeGivesNoTexture) {
    LoadScene("S", [](Engine::Scene&) {});
    EXPECT_EQ(SnapTexture::CaptureScreenshot(nullptr, {4, 4}, true), nullptr);
    EXPECT_TRUE(log->Has(LogType::Error, "SnapTexture.CaptureScreenshot: there is no camera to capture"));

    Camera& cam = MakeCamera();
    EXPECT_EQ(SnapTexture::CaptureScreenshot(&cam, {0.5f, 4}, true), nullptr);
    EXPECT_EQ(log->CountContaining(LogType::Error, "RenderTexture.Create failed"), 1u);
    EXPECT_FALSE(cam.gameObject().activeSelf());
    EXPECT_EQ(cam.target(), nullptr);
}

}  // namespace
