#include <gtest/gtest.h>

#include <string>

#include "analytics/RemoteConfig.h"
#include "core/CoreRegistration.h"
#include "engine/core/TypeRecord.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "shell/remote/RemoteConfigMonitor.h"
#include "shell/remote/TimeBasedResourceRemoteConfig.h"
#include "tests/support/EngineFixture.h"

namespace {
using Palewick::RemoteConfigMonitor;
using Palewick::TimeBasedResourceRemoteConfig;
using Vankit::AnalyticsPlatform::RemoteConfigInstance;
using Vankit::Remote::DebugConfigSDK;

class RemoteConfigMonitorTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Vankit::Core::RegisterTypes(Engine::TypeRegistry::Main());
        Palewick::RegisterShellTypes(Engine::TypeRegistry::Main());
        LoadScene("S", [](Engine::Scene&) {});
    }
    RemoteConfigMonitor& AddMonitor(const std::string& name) {
        auto& go = world().CreateObject(name);
        return go.AddComponent<RemoteConfigMonitor>();
    }
};

TEST_F(RemoteConfigMonitorTest, TheMonitorReloadsItsRecordsAfterTheFetch) {
    auto& monitor = AddMonitor("monitor");
    EXPECT_FALSE(RemoteConfigMonitor::AllDataLoaded());
    RemoteConfigInstance::OnFetched(false);
    EXPECT_TRUE(RemoteConfigMonitor::AllDataLoaded());
    EXPECT_EQ(monitor.DebugConfig(), DebugConfigSDK::Instance());
    EXPECT_EQ(monitor.TimeBasedResource(), TimeBasedResourceRemoteConfig::Instance());
}

TEST_F(RemoteConfigMonitorTest, ADestroyedMonitorsReloadStillRunsAndSetsAllDataLoaded) {
    auto& monitor = AddMonitor("monitor");
    Engine::Destroy(monitor.gameObject());
    Frames(1);
    RemoteConfigInstance::OnFetched(false);
    EXPECT_TRUE(RemoteConfigMonitor::AllDataLoaded());
    EXPECT_TRUE(DebugConfigSDK::HasInstance());
    EXPECT_TRUE(TimeBasedResourceRemoteConfig::HasInstance());
}

TEST_F(RemoteConfigMonitorTest, ASecondLiveMonitorDestroysItsOwnObject) {
    auto& first = AddMonitor("first");
    auto& second = AddMonitor("second");
    EXPECT_EQ(RemoteConfigMonitor::Instance().get(), &first);
    EXPECT_FALSE(second.gameObject().alive());
    EXPECT_EQ(RemoteConfigInstance::PendingFetchDoneActions(), 2u);
}

TEST_F(RemoteConfigMonitorTest, ItemSettingsCopyEveryFieldBothWays) {
    Vankit::Core::ItemConfig::ItemSettingInfo info;
    info.itemType = Vankit::Core::ItemConfig::ItemType::Heart;
    info.name = "Heart";
    info.description = "Lives";
    info.canUse = false;
    info.canRestoreValue = false;
    info.setFullValueIfNotExists = false;
    info.maxValue = 5;
    info.restoreValueOneTime = 1;
    info.restoreSeconds = 600;
    const auto remote = TimeBasedResourceRemoteConfig::RemoteItemSettingInfo::FromItemSettingInfo(info);
    EXPECT_EQ(remote.ToItemSettingInfo(), info);
    EXPECT_EQ(remote.restoreSeconds, 600);
}

}  // namespace
