/*
 * Boots a new engine process for each test, drives its start hooks and clears it away afterwards.
 * SetUp and Reboot share BootProcess and RunStartHooks, so a restart within a test follows the
 * same road as the first start. The clock, the hook seed and the journal outlive a reboot, while
 * the engine's process state does not.
 */
#include "tests/support/EngineFixture.h"

#include "platform/PlatformBoot.h"

namespace TestSupport {

namespace {
// FNV-1a of the running test's full name: a fixed order per test, different across tests.
std::uint32_t TestNameSeed() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
    std::uint32_t h = 2166136261u;
    // The loop reads unsigned char because a negative char would sign-extend and flip the high
    // bits of h as well.
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}
}  // namespace

std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

void EngineTest::SetUp() {
    if (libraries.empty()) libraries = Platform::BootChain();
    // This tests for presence, not value, so a fixture may choose seed 0.
    if (!hookSeed) hookSeed = TestNameSeed();
    clock = std::make_shared<Engine::ManualClock>();
    BootProcess(std::nullopt);
    Journal().clear();
    // Capture starts after the boot and before the hooks.
    log = std::make_unique<Engine::LogCapture>();
    RunStartHooks();
}

void EngineTest::Reboot(std::optional<Engine::DeviceProfile> device) {
    BootProcess(std::move(device));
    RunStartHooks();
}

void EngineTest::BootProcess(std::optional<Engine::DeviceProfile> device) {
    Engine::ProcessState::ResetForTests();
    Engine::BootSettings settings;
    settings.device = std::move(device);
    settings.clock = clock;
    settings.projectSettingsFile = AppAssetsRoot() + "/ProjectSettings.json";
    settings.projectSettingsLabel = "ProjectSettings.json";
    settings.dataFolder = dataFolder;
    settings.hookShuffleSeed = hookSeed;
    // A failed boot marks the test failed but does not stop it, and the start hooks still run.
    if (const Engine::Result<void> booted = Engine::Boot(settings, libraries); !booted) ADD_FAILURE() << booted.error();
}

void EngineTest::RunStartHooks() {
    RegisterHooks(Engine::HookTable::Main());
    Engine::HookTable::Main().Run();
}

void EngineTest::TearDown() {
    Engine::ProcessState::ResetForTests();
    log.reset();
    Journal().clear();
}

Engine::Scene& EngineTest::LoadScene(const std::string& name, Engine::SceneManager::Builder builder,
                                     Engine::LoadMode mode) {
    auto& sm = Engine::SceneManager::Main();
    auto list = sm.BuildList();
    // Loading the same name twice keeps a single build list entry.
    if (sm.BuildIndexOf(name) < 0) list.push_back(name);
    sm.SetBuildList(list);
    sm.RegisterBuilder(name, std::move(builder));
    Engine::Scene* s = sm.LoadNow(name, mode);
    if (!s) throw std::runtime_error("scene " + name + " did not load");
    return *s;
}

}  // namespace TestSupport
