/*
 * Tests how an ad manager starts: it holds its start until the remote config fetch, then waits for
 * the mediation monitor's flag or a ten second timeout. The registered adapter factories run
 * before the listed networks are started. The tests drive this by advancing a clock and stepping
 * frames, and read the outcome from captured log lines, recorded tracking lines and the state of
 * fake networks and factories. Factories, registrations, configs and the fetch signal are reached
 * through static calls, so the order in which a test registers, seeds, fetches and adds the
 * manager decides which path runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/RemoteConfig.h"
#include "engine/device/DeviceProfile.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "mediation/AdManager.h"
#include "mediation/AdapterFactoryRegistry.h"
#include "mediation/MediationMonitor.h"
#include "tests/mediation/MediationFixture.h"
#include "tests/support/FakeMediation.h"

namespace {

using Engine::LogType;
using TestSupport::FakeAdapterFactory;
using TestSupport::FakeMediationAdapter;
using Vankit::AnalyticsPlatform::RemoteConfigInstance;
using Vankit::Core::MediationType;
using namespace Vankit::Mediation;

// Builds the full text of an info line as the log captures it, since the checks pass whole lines,
// channel and level included. Info("x") gives "[Mediation] [Info] x"; lines about the factories
// are on the "default" channel and have to name it.
std::string Info(const std::string& text, const char* channel = "Mediation") {
    return std::string("[") + channel + "] [Info] " + text;
}

class AdManagerTest : public MediationTests::MediationTest {
protected:
    // The manager lives on a game object, so the reference is good only while that object lives.
    // If the fetch is done and the monitor's flag is up, the start has already run when this
    // returns.
    AdManager& AddManager() { return Add<AdManager>("Ads"); }
    // The placements of the recorded ad-load events, in order.
    std::vector<std::string> Loads() const {
        // rfind with position 0 can match only at the start of a line, so the loop keeps lines
        // that begin with "load " and drops other events. The whole line is kept, value included,
        // because that is what the tests compare.
        std::vector<std::string> out;
        for (const auto& line : tracking.lines)
            if (line.rfind("load ", 0) == 0) out.push_back(line);
        return out;
    }
};

// No frame is stepped here: with the fetch and the monitor's flag in place, the whole start runs
// inside AddManager. The clock moves 2.0 seconds between the fetch and the manager, so both
// timeline lines carry 2000, in milliseconds, while the firebase_init line carries 0.
TEST_F(AdManagerTest, AManagerMadeAfterTheFetchStartsAtOnceAndReportsTheTimeline) {
    AddSeededMonitor();
    RemoteConfigInstance::OnFetched(false);
    clock->Advance(2.0);
    auto& manager = AddManager();
    EXPECT_EQ(Loads(), (std::vector<std::string>{"load admob interstitial admob firebase_init 0",
                                                 "load admob interstitial timeline end_firebase_init 2000",
                                                 "load admob interstitial timeline start_init_mediation 2000"}));
    EXPECT_TRUE(log->Has(LogType::Log, Info("[Vankit] AdManager WaitInitialization")));
    EXPECT_TRUE(log->Has(LogType::Log, Info("[Vankit] AdManager StartInitialization")));
    EXPECT_TRUE(log->Has(LogType::Log, Info("[Vankit] Using 0 registered adapter factories", "default")));
    EXPECT_TRUE(log->Has(LogType::Log, Info("[Vankit] AdManager Adapter Count: 1")));
    EXPECT_TRUE(log->Has(LogType::Log, Info("[Vankit] AdManager Adapter: admob")));
    // The seeded list names admob, but no network was registered for it, so the start logs an
    // error under its name. That is also why the adapter does not count as initialized below.
    EXPECT_TRUE(log->Has(LogType::Error, "[Mediation] [Error] [Vankit] Mediation admob"));
    // The fixture's asset switches bidding on; the manager copied it.
    EXPECT_TRUE(manager.IsEnableCostCenterS2sBidding());
    EXPECT_FALSE(manager.IsMediationAdapterInitialized(MediationType::admob));
}

TEST_F(AdManagerTest, WithoutAMonitorTheManagerWaitsTenSecondsOfRealTimeEvenAtTimeScaleZero) {
    RemoteConfigInstance::OnFetched(false);
    Engine::Time::SetTimeScale(0);
    AddManager();
    // 590 frames and then 20 more bracket the limit: at sixty frames a second they end at about
    // 9.83 and 10.17 seconds. With the time scale at zero, a wait counted in scaled time would
    // never end.
    Frames(590);
    EXPECT_FALSE(log->Has(LogType::Log, Info("[Vankit] AdManager StartInitialization")));
    Frames(20);
    EXPECT_EQ(log->Count(LogType::Warning, "[Mediation] [Warning] [Vankit] WaitInitialization timeout after 10 seconds"), 1u);
    EXPECT_EQ(log->Count(LogType::Log, Info("[Vankit] AdManager StartInitialization")), 1u);
    // The records' values of that moment: the default MediationConfigSDK lists nothing.
    EXPECT_TRUE(log->Has(LogType::Log, Info("[Vankit] AdManager Adapter Count: 0")));
    // Running on past the limit shows that the timeout starts the manager once and not again on
    // later frames.
    Frames(60);
    EXPECT_EQ(log->Count(LogType::Log, Info("[Vankit] AdManager StartInitialization")), 1u);
}

TEST_F(AdManagerTest, TheMonitorsFlagIsPolledSoCreationOrderDoesNotMatter) {
    AddManager();
    AddSeededMonitor();
    // The monitor's flag is still down when the manager hears of the fetch, so nothing starts
    // inside this call. The next frame checks the flag again, so the missed check costs one frame
    // and not the ten second timeout.
    RemoteConfigInstance::OnFetched(false);  // the manager's start runs before the monitor's reload
    EXPECT_FALSE(log->Has(LogType::Log, Info("[Vankit] AdManager StartInitialization")));
    Frames(1);
    EXPECT_EQ(log->Count(LogType::Log, Info("[Vankit] AdManager StartInitialization")), 1u);
}

TEST_F(AdManagerTest, EveryFactoryRunsInOrderAndAThrowingOneDoesNotStopTheOthers) {
    auto admob = std::make_shared<FakeAdapterFactory>(MediationType::admob);
    auto max = std::make_shared<FakeAdapterFactory>(MediationType::max, "no units for max");
    auto yandex = std::make_shared<FakeAdapterFactory>(MediationType::yandex);
    // Registration order is the order of the run, as the three collected log lines show. The max
    // factory is built with an error text and throws it; the manager has to catch that for each
    // factory by itself, or yandex would not be reached.
    for (const auto& f : {admob, max, yandex}) AdapterFactoryRegistry::RegisterFactory(f);
    AddSeededMonitor();
    RemoteConfigInstance::OnFetched(false);
    AddManager();
    // Each fake notes the testing flag it is passed, so a vector with one element checks both that
    // the factory ran once and that testing was off. The max factory has noted its call even
    // though it throws.
    EXPECT_EQ(admob->calls, std::vector<bool>{false});
    EXPECT_EQ(max->calls, std::vector<bool>{false});
    EXPECT_EQ(yandex->calls, std::vector<bool>{false});
    EXPECT_TRUE(log->Has(LogType::Log, Info("[Vankit] Using 3 registered adapter factories", "default")));
    EXPECT_TRUE(log->Has(LogType::Error, "[default] [Error] [Vankit] Error creating adapters for max: no units for max"));
    std::vector<std::string> creating;
    for (const auto& line : log->Lines())
        if (line.text.find("[Vankit] Creating adapters for ") != std::string::npos) creating.push_back(line.text);
    EXPECT_EQ(creating, (std::vector<std::string>{
                            Info("[Vankit] Creating adapters for admob using factory of type FakeAdapterFactory", "default"),
                            Info("[Vankit] Creating adapters for max using factory of type FakeAdapterFactory", "default"),
                            Info("[Vankit] Creating adapters for yandex using factory of type FakeAdapterFactory", "default")}));
}

TEST_F(AdManagerTest, TheTestingFlagNeedsDebugAListedDeviceAndTestingIds) {
    const std::string device = Engine::Device::Profile().advertisingId;
    ASSERT_FALSE(device.empty());
    // Each of the first three rows switches off one condition and leaves the other two on, so a
    // condition that was ignored would turn its row's result to true. The last row has all three
    // on.
    struct Case {
        bool enableDebug;
        bool listed;
        bool enableTestingId;
        bool testing;
    } cases[] = {
        {false, true, true, false}, {true, false, true, false}, {true, true, false, false}, {true, true, true, true},
    };
    auto factory = std::make_shared<FakeAdapterFactory>(MediationType::admob);
    AdapterFactoryRegistry::RegisterFactory(factory);
    auto& manager = AddManager();
    for (const auto& c : cases) {
        auto debug = std::make_shared<Vankit::Remote::DebugConfigSDK>();
        debug->EnableDebug = c.enableDebug;
        // The device id stands second in the list, so a match has to look past the first entry.
        debug->TestingIDs = {"someone-else", c.listed ? device : std::string("nobody")};
        debug->EnableTestingID = c.enableTestingId;
        Vankit::Remote::DebugConfigSDK::SetDefaultValue(debug);
        // Without the clear, the second row would find two recorded calls instead of one.
        // CreateAdAdapter is called directly, with no fetch, and has to look up the debug config
        // anew on each call for the replaced default to count.
        factory->calls.clear();
        manager.CreateAdAdapter();
        EXPECT_EQ(factory->calls, std::vector<bool>{c.testing})
            << c.enableDebug << c.listed << c.enableTestingId;
    }
}

TEST_F(AdManagerTest, EachListedNetworkStartsAndReportsSuccessFailureOrNothing) {
    // The last argument sets how late a fake reports: max with 1 comes before admob with 3,
    // although admob is registered and listed first. A fake built with 0 has reported by the time
    // the manager is added, with no frame stepped.
    auto admob = std::make_shared<FakeMediationAdapter>(MediationType::admob, FakeMediationAdapter::Outcome::Success, 3);
    auto max = std::make_shared<FakeMediationAdapter>(MediationType::max, FakeMediationAdapter::Outcome::Failure, 1);
    auto yandex = std::make_shared<FakeMediationAdapter>(MediationType::yandex, FakeMediationAdapter::Outcome::Never);
    AdManager::RegisterMediation(MediationType::admob, admob);
    AdManager::RegisterMediation(MediationType::max, max);
    AdManager::RegisterMediation(MediationType::yandex, yandex);
    AddSeededMonitor();
    // The seeded monitor leaves one adapter on the list, so the longer list is written after it
    // and before the manager starts. odeeo is listed without a registration and gets the error
    // line checked below.
    MediationConfigSDK::Instance()->Adapters = {MediationType::admob, MediationType::max, MediationType::yandex,
                                                MediationType::odeeo};
    RemoteConfigInstance::OnFetched(false);
    clock->Advance(1.0);
    auto& manager = AddManager();
    EXPECT_EQ(admob->initializeCalls, 1);
    // The network is handed the shared config itself, so whatever it changes there is seen by
    // other users of the config.
    EXPECT_EQ(admob->lastConfig, MediationConfigSDK::Instance());
    EXPECT_EQ(yandex->initializeCalls, 1);
    EXPECT_TRUE(log->Has(LogType::Log, Info("[Vankit] Mediation admob initializing...")));
    EXPECT_TRUE(log->Has(LogType::Error, "[Mediation] [Error] [Vankit] Mediation odeeo"));
    EXPECT_FALSE(log->Has(LogType::Error, "[Mediation] [Error] [Vankit] Mediation admob"));
    Frames(5);
    // In the order the networks reported.
    std::vector<std::pair<MediationType, bool>> inited;
    // A failed network has an entry with false, while yandex, which has not reported, and odeeo,
    // which was not registered, have none. That lets a caller tell failure from silence.
    for (const auto& [type, ok] : manager.InitedMediation()) inited.emplace_back(type, ok);
    EXPECT_EQ(inited, (std::vector<std::pair<MediationType, bool>>{{MediationType::max, false}, {MediationType::admob, true}}));
    EXPECT_TRUE(manager.IsMediationAdapterInitialized(MediationType::admob));
    EXPECT_FALSE(manager.IsMediationAdapterInitialized(MediationType::max));
    EXPECT_FALSE(manager.IsMediationAdapterInitialized(MediationType::yandex));
    EXPECT_EQ(log->CountContaining(LogType::Log, "[Mediation] [Info] [Vankit] Mediation admob initialized: elapsedMs="), 1u);
    const auto loads = Loads();
    // Indexes 0 to 2 hold the events of the start. The failure of max does not end the timeline;
    // the success of admob writes end_init_mediation just before its own line. ASSERT stops the
    // test on a short list, before the indexing below, and the prefix checks leave the elapsed
    // time open.
    ASSERT_EQ(loads.size(), 7u);
    EXPECT_EQ(loads[3].rfind("load max interstitial max mediation_init ", 0), 0u) << loads[3];
    EXPECT_EQ(loads[4].rfind("load admob interstitial timeline end_init_mediation ", 0), 0u) << loads[4];
    EXPECT_EQ(loads[5].rfind("load admob interstitial admob mediation_init ", 0), 0u) << loads[5];
}

TEST_F(AdManagerTest, ADestroyedManagerDropsItsStartAndANewOneStartsAgain) {
    auto admob = std::make_shared<FakeMediationAdapter>(MediationType::admob, FakeMediationAdapter::Outcome::Success, 0);
    AdManager::RegisterMediation(MediationType::admob, admob);
    AddSeededMonitor();
    auto& first = AddManager();
    Engine::Destroy(first.gameObject());
    Frames(1);
    // The first manager's start was still queued for this fetch when its object was destroyed. The
    // monitor is present and hears the same fetch, so the empty list also shows that the load
    // events come from the manager's start.
    RemoteConfigInstance::OnFetched(false);
    EXPECT_TRUE(Loads().empty()) << "the destroyed manager's queued start is skipped";
    // Destroying the manager also clears the static registrations, so a new manager finds only
    // what is registered afterwards.
    EXPECT_EQ(AdManager::RegisteredMediation(MediationType::admob), nullptr);
    // The network's start hook registers it again before the new manager starts.
    AdManager::RegisterMediation(MediationType::admob, admob);
    auto& second = AddManager();
    EXPECT_EQ(admob->initializeCalls, 1);
    EXPECT_TRUE(second.IsMediationAdapterInitialized(MediationType::admob));
    // Three start events, end_init_mediation and admob's own mediation_init make five, so the
    // first manager added none.
    EXPECT_EQ(Loads().size(), 5u);
}

TEST_F(AdManagerTest, ADestroyedManagerStopsWaiting) {
    RemoteConfigInstance::OnFetched(false);
    auto& manager = AddManager();
    Frames(2);
    Engine::Destroy(manager.gameObject());
    // With no monitor, the timeout is the one way left to start, and 700 frames go past the 610 at
    // which the timeout test has seen it happen.
    Frames(700);
    EXPECT_FALSE(log->Has(LogType::Log, Info("[Vankit] AdManager StartInitialization")));
}

TEST_F(AdManagerTest, ASecondManagerDestroysItselfAndLeavesTheFirstsState) {
    auto admob = std::make_shared<FakeMediationAdapter>(MediationType::admob, FakeMediationAdapter::Outcome::Success, 0);
    AdManager::RegisterMediation(MediationType::admob, admob);
    AddSeededMonitor();
    auto& first = AddManager();
    auto& second = AddManager();
    // Checked before the next frame, while the duplicate can still be used through its reference.
    EXPECT_TRUE(second.IsDuplicate());
    Frames(1);
    // Removing a duplicate must leave the registrations alone, unlike removing the real manager;
    // otherwise the first manager would find no admob at the fetch.
    EXPECT_EQ(AdManager::RegisteredMediation(MediationType::admob), admob);
    RemoteConfigInstance::OnFetched(false);
    EXPECT_EQ(admob->initializeCalls, 1);
    EXPECT_TRUE(first.IsMediationAdapterInitialized(MediationType::admob));
    EXPECT_EQ(AdManager::Instance().get(), &first);
}

// A network whose start throws is logged; the networks after it still start.
TEST_F(AdManagerTest, AThrowingNetworkStartIsLoggedAndTheNextNetworkStarts) {
    struct Throwing : FakeMediationAdapter {
        Throwing() : FakeMediationAdapter(MediationType::max, Outcome::Never) {}
        // max is listed first, so an exception that escaped the loop over the networks would keep
        // admob from starting. The text given here ends up in the log line.
        void Initialize(const std::shared_ptr<MediationConfigSDK>&) override { throw std::runtime_error("no app key"); }
    };
    auto admob = std::make_shared<FakeMediationAdapter>(MediationType::admob, FakeMediationAdapter::Outcome::Success, 0);
    AdManager::RegisterMediation(MediationType::max, std::make_shared<Throwing>());
    AdManager::RegisterMediation(MediationType::admob, admob);
    AddSeededMonitor();
    MediationConfigSDK::Instance()->Adapters = {MediationType::max, MediationType::admob};
    RemoteConfigInstance::OnFetched(false);
    auto& manager = AddManager();
    EXPECT_TRUE(log->Has(LogType::Error, "[Mediation] [Error] [Vankit] Mediation max failed to initialize: no app key"));
    EXPECT_TRUE(manager.IsMediationAdapterInitialized(MediationType::admob));
}

TEST_F(AdManagerTest, ResumeRaisesEveryResumeHandler) {
    int calls = 0;
    AdManager::OnAdsResume().Add([&calls] { ++calls; });
    AdManager::OnAdsResume().Add([&calls] {
        ++calls;
        // The first raise adds 1 and 1, giving 2, and leaves this new handler out. The second adds
        // 1, 1 and 10, giving 14, and the handler it adds again waits for a third raise.
        AdManager::OnAdsResume().Add([&calls] { calls += 10; });  // joins the next raise
    });
    auto& manager = AddManager();
    manager.Resume();
    EXPECT_EQ(calls, 2);
    manager.Resume();
    EXPECT_EQ(calls, 14);
}

}  // namespace

namespace {

// Hostile start-up: a factory that destroys the manager and registers another factory, and a
// network that changes the registrations and the listed networks while the manager walks them.
TEST_F(AdManagerTest, AFactoryThatDestroysTheManagerEndsItsStart) {
    struct Destroying : FakeAdapterFactory {
        Destroying() : FakeAdapterFactory(MediationType::admob) {}
        void CreateAndRegisterAdapters(bool testing) override {
            FakeAdapterFactory::CreateAndRegisterAdapters(testing);
            // The registry now holds two factories, but the manager walks a copy taken before, so
            // this one is not reached. Walking the registry itself while it grows could break the
            // iteration.
            AdapterFactoryRegistry::RegisterFactory(std::make_shared<FakeAdapterFactory>(MediationType::max));
            Engine::Destroy(AdManager::Instance()->gameObject());
        }
    };
    auto factory = std::make_shared<Destroying>();
    AdapterFactoryRegistry::RegisterFactory(factory);
    auto admob = std::make_shared<FakeMediationAdapter>(MediationType::admob, FakeMediationAdapter::Outcome::Success, 0);
    AdManager::RegisterMediation(MediationType::admob, admob);
    AddSeededMonitor();
    RemoteConfigInstance::OnFetched(false);
    AddManager();
    Frames(2);
    EXPECT_EQ(factory->calls.size(), 1u);
    EXPECT_EQ(AdapterFactoryRegistry::GetAllFactories().size(), 2u) << "the copy was walked";
    // admob is both registered and listed, so it would start if the manager went on. After the
    // factories have run, the manager must notice that it was destroyed and stop.
    EXPECT_EQ(admob->initializeCalls, 0);
    EXPECT_FALSE(AdManager::IsInstanceValid());
}

TEST_F(AdManagerTest, ANetworkThatChangesTheRegistrationsWhileStartingIsSafe) {
    struct Replacing : FakeMediationAdapter {
        Replacing() : FakeMediationAdapter(MediationType::admob, Outcome::Success, 0) {}
        void Initialize(const std::shared_ptr<MediationConfigSDK>& config) override {
            // The registration lets go of this object while its own method is running, so the
            // caller must hold a shared_ptr for the length of the call.
            AdManager::RegisterMediation(MediationType::admob, nullptr);  // drops its own last owner but one
            AdManager::RegisterMediation(MediationType::max,
                                         std::make_shared<FakeMediationAdapter>(MediationType::max, Outcome::Success, 0));
            config->Adapters.clear();
            FakeMediationAdapter::Initialize(config);
        }
    };
    // max has no registration yet. Networks must be looked up when their turn comes, since looking
    // them all up before the first start would miss it.
    AdManager::RegisterMediation(MediationType::admob, std::make_shared<Replacing>());
    AddSeededMonitor();
    MediationConfigSDK::Instance()->Adapters = {MediationType::admob, MediationType::max};
    RemoteConfigInstance::OnFetched(false);
    auto& manager = AddManager();
    // The copied list still names max, registered by admob's start.
    EXPECT_TRUE(log->Has(LogType::Log, Info("[Vankit] Mediation max initializing...")));
    // admob's registration is null by now, so its result has to be kept apart from the
    // registrations.
    EXPECT_TRUE(manager.IsMediationAdapterInitialized(MediationType::admob));
    EXPECT_TRUE(manager.IsMediationAdapterInitialized(MediationType::max));
}

}  // namespace
