#include <gtest/gtest.h>

#include <cstdlib>

#include "core/services/SettingsWrappers.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Resources.h"
#include "tests/support/EngineFixture.h"

using namespace Vankit::Core;

namespace {

struct TestAdSettings : Engine::Component, IAdSettings {
    static constexpr const char* kTypeName = "TestAdSettings";
};

class SettingsWrappersTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Engine::RegisterComponent<TestAdSettings>(Engine::TypeRegistry::Main());
        Engine::Resources::SetAssetsRoot(TestSupport::CoreFixturesRoot());
    }
};

TEST_F(SettingsWrappersTest, LoadsTheSettingsComponentOrNothingWithoutALine) {
    EXPECT_STREQ(AdSettingsWrapper::AdvertisingSettingsPath, "VantorAdSettings_Android");
    EXPECT_STREQ(AnalyticsSettingsWrapper::AnalyticsSettingsPath, "VantorAnalyticsSettings_Android");
    auto ad = AdSettingsWrapper::Instance();
    ASSERT_TRUE(ad.alive());
    EXPECT_NE(dynamic_cast<TestAdSettings*>(ad.get()), nullptr);
    EXPECT_FALSE(AnalyticsSettingsWrapper::Instance().alive());
    EXPECT_TRUE(log->Lines().empty());
}

}  // namespace
