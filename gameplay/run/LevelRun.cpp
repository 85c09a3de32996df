/*
 * Prepares the engine and save store for a level, loads the course scene, and records or drives a
 * run. LevelRun's static methods work on process-wide singletons, so BootHeadless has to come
 * before loading in a headless run. RunFingerprint and ScriptRun attach themselves to the frame
 * hooks and the event bus on construction and detach on destruction, so their lifetime sets the
 * span of the run they cover.
 */
#include "gameplay/run/LevelRun.h"

#include "analytics/AnalyticsHooks.h"
#include "core/CoreRegistration.h"
#include "core/data/FileDataHandler.h"
#include "engine/runtime/EngineSetup.h"
#include "engine/core/ProcessState.h"
#include "engine/math/Random.h"
#include "engine/core/TypeRecord.h"
#include "engine/io/DataPath.h"
#include "engine/serial/ProjectSettings.h"
#include "engine/task/MainThreadQueue.h"
#include "engine/time/Clock.h"
#include "gameplay/GamePlayRegistration.h"
#include "core/data/GameLevelData.h"
#include "core/events/EventDispatcher.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "gameplay/GameManager.h"
#include "gameplay/player/PlayerController.h"
#include "engine/runtime/FrameLoop.h"
#include "engine/time/Time.h"
#include <cstring>
#include <functional>

namespace Palewick::GamePlay {

Engine::Result<void> LevelRun::BootHeadless(const std::string& assetsDir, const std::string& dataDir,
                                            std::uint32_t seed) {
    // The reset comes first because it would wipe what the following steps set up.
    Engine::ProcessState::ResetForTests();
    Engine::SetEngineClock(std::make_shared<Engine::ManualClock>());
    Engine::Time::Reset();
    Engine::MainThreadQueue::MarkMainThread();
    Engine::SeedGlobalRandom(seed);
    auto& types = Engine::TypeRegistry::Main();
    Engine::RegisterEngineTypes(types);
    Engine::InstallEngineFacilities();
    // On failure the core, analytics and gameplay types are not registered, and neither the assets
    // root nor the store is set, so the caller must not go on to load a level.
    if (Engine::Result<void> settings =
            Engine::ProjectSettings::Load(assetsDir + "/ProjectSettings.json", "ProjectSettings.json");
        !settings)
        return settings;
    Vankit::Core::RegisterTypes(types);
    Vankit::Analytics::RegisterTypes(types);
    RegisterTypes(types);
    Engine::SceneManager::Main().SetAssetsRoot(assetsDir);
    Engine::DataPath::SetPersistentDataPath(dataDir);
    SetUpStore(dataDir);
    return {};
}

void LevelRun::SetUpStore(const std::string& dataDir) {
    Vankit::Core::FileDataHandler::Instance().Setup("main", dataDir, false, Vankit::Core::DataSaveType::File);
}

Engine::Result<void> LevelRun::CheckCourse() { return Engine::SceneManager::Main().CheckBuild(kCourseScene); }

Engine::Scene* LevelRun::LoadCourse() {
    auto& scenes = Engine::SceneManager::Main();
    // The scene is appended, so scenes already in the list keep their build index, and a second
    // call adds nothing.
    if (scenes.BuildIndexOf(kCourseScene) < 0) {
        auto list = scenes.BuildList();
        list.emplace_back(kCourseScene);
        scenes.SetBuildList(list);
    }
    return scenes.LoadNow(kCourseScene);
}

// The same number is written as game mode and as current level. It is cast without a range check,
// so the caller must pass a valid mode.
void LevelRun::ChooseMode(int mode) {
    GameTreeManager::gameMode = static_cast<TrackingParamCustom::GameModeName>(mode);
    Vankit::Core::GameLevelData::Instance().SetCurrentLevel(mode);
}

RunFingerprint::RunFingerprint() {
    hook_ = Engine::FrameHooks::Main().AddHook(Engine::FramePhase::FixedStep, "Palewick.RunFingerprint", [this] {
        auto* player = player_.get();
        // The player is looked up again whenever the reference is empty, such as after a scene
        // load replaced it. Steps without a player change neither the hash nor the step count.
        if (!player) {
            player = Engine::World::Main().FindFirstOfType<Player::PlayerController>();
            if (!player) return;
            player_ = Engine::Ref<Player::PlayerController>(player);
        }
        const Engine::Vector3 p = player->transform().position();
        const Engine::Quaternion q = player->transform().rotation();
        // Copied into a plain array so that exactly 28 bytes of float data are hashed, with no
        // dependence on how the vector types are laid out. The raw bits count, so even the
        // smallest drift alters the input.
        const float values[7] = {p.x, p.y, p.z, q.x, q.y, q.z, q.w};
        Mix(values, sizeof values);
        ++steps_;
    });
    auto& bus = Vankit::Core::EventDispatcher::Instance();
    // The callbacks keep this object's address and the literal's pointer; the literals live for
    // the whole program, and the destructor removes the listeners.
    for (const char* name : {"Dead", "Revive", "Victory"})
        bus.AddListener(name, this, "RunFingerprint", std::function<void()>([this, name] { Event(name); }));
}

RunFingerprint::~RunFingerprint() {
    Engine::FrameHooks::Main().RemoveHook(hook_);
    auto& bus = Vankit::Core::EventDispatcher::Instance();
    // The names and the tag must match those used in the constructor, or a listener would outlive
    // the object it points to.
    for (const char* name : {"Dead", "Revive", "Victory"}) bus.RemoveListener(name, this, "RunFingerprint");
}

void RunFingerprint::Mix(const void* bytes, std::size_t size) {
    const auto* b = static_cast<const unsigned char*>(bytes);
    // Each byte is folded into the running value, so the order of steps and events matters as well
    // as their content. The unsigned product wraps around by design of the type.
    for (std::size_t i = 0; i < size; ++i) hash_ = (hash_ ^ b[i]) * 1099511628211ull;
}

void RunFingerprint::Event(const char* name) {
    const std::int64_t frame = Engine::Time::frameCount();
    Mix(name, std::strlen(name));
    // The frame is hashed as a fixed eight bytes, so "Dead" adds 4 + 8 = 12 bytes whatever the
    // frame number.
    Mix(&frame, sizeof frame);
    if (!events_.empty()) events_ += ' ';
    events_.append(name).append(1, '@').append(std::to_string(frame));
}

ScriptRun::ScriptRun(Engine::InputScript script) : player_(std::move(script)) {
    // The observer holds the address of player_, so the object must stay where it was built. It is
    // installed before Start so that no event is missed once the script is playing.
    Vankit::Core::EventDispatcher::Instance().SetDispatchObserver(
        [player = &player_](std::string_view name) { player->NotifyEvent(name); });
    player_.Start();
}

// Clears the observer before player_ is destroyed. It clears whichever observer is set, so two of
// these objects must not overlap.
ScriptRun::~ScriptRun() { Vankit::Core::EventDispatcher::Instance().SetDispatchObserver(nullptr); }

Engine::Result<std::unique_ptr<ScriptRun>> ScriptRun::Load(const std::string& path) {
    Engine::Result<Engine::InputScript> script = Engine::InputScript::Load(path);
    // A rejected script returns before any ScriptRun exists, so the bus's current observer is left
    // in place.
    if (!script) return std::move(script).TakeError();
    return std::make_unique<ScriptRun>(std::move(*script));
}

}  // namespace Palewick::GamePlay
