#include "tests/support/EngineFixture.h"

#include "engine/bridge/Bridge.h"
#include "engine/runtime/EngineSetup.h"
#include "engine/core/TypeRecord.h"
#include "engine/serial/ProjectSettings.h"
#include "engine/task/MainThreadQueue.h"
#include "platform/android/JavaClasses.h"
#include "engine/time/Time.h"

namespace TestSupport {

namespace {
// FNV-1a of the running test's full name: a fixed order per test, different across tests.
std::uint32_t TestNameSeed() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : std::string();
    std::uint32_t h = 2166136261u;
    for (unsigned char c : name) h = (h ^ c) * 16777619u;
    return h;
}
}  // namespace

std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

void EngineTest::SetUp() {
    Engine::ProcessState::ResetForTests();
    clock = std::make_shared<Engine::ManualClock>();
    Engine::SetEngineClock(clock);
    Engine::Time::Reset();
    Engine::MainThreadQueue::MarkMainThread();
    Platform::Android::RegisterJavaClasses(Engine::Bridge::Registry());
    Engine::RegisterEngineTypes(Engine::TypeRegistry::Main());
    Engine::InstallEngineFacilities();
    // Layers, collision matrix and tags before any scene is read.
    std::string error;
    if (!Engine::ProjectSettings::Load(AppAssetsRoot() + "/ProjectSettings.json", "ProjectSettings.json", error))
        ADD_FAILURE() << error;
    Journal().clear();
    log = std::make_unique<Engine::LogCapture>();
    if (!hookSeed) hookSeed = TestNameSeed();
    Engine::HookTable::SetShuffleSeed(hookSeed);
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
    if (sm.BuildIndexOf(name) < 0) list.push_back(name);
    sm.SetBuildList(list);
    sm.RegisterBuilder(name, std::move(builder));
    Engine::Scene* s = sm.LoadNow(name, mode);
    if (!s) throw std::runtime_error("scene " + name + " did not load");
    return *s;
}

}  // namespace TestSupport
