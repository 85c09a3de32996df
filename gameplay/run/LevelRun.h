#pragma once
// What the app, the tests and the course benchmark share to run a level: the save store in a data
// folder, the course check and load, the play-button writes of a mode, and an input script played
// with the bus events it waits for.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Result.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/object/Ref.h"

namespace Engine {
class Scene;
}

namespace Palewick::GamePlay {

namespace Player {
class PlayerController;
}

class LevelRun {
public:
    static constexpr const char* kCourseScene = "GamePlayScene";

    // A headless engine for a level on the virtual clock: process state reset, a manual clock from
    // the default start, the global random source seeded, every type registered, the engine's
    // facilities installed, the project settings of `assetsDir` read and the store set up under
    // `dataDir`. An error when the project settings cannot be used.
    static Engine::Result<void> BootHeadless(const std::string& assetsDir, const std::string& dataDir,
                                             std::uint32_t seed);
    // The save store in File mode under `dataDir` (profile "main").
    static void SetUpStore(const std::string& dataDir);
    // Builds the course and discards it: a scene that would not load fails here, with the load's
    // error, before anything of it runs.
    static Engine::Result<void> CheckCourse();
    // Loads the course as the only scene (added to the build list when missing); null when it failed.
    static Engine::Scene* LoadCourse();
    // What the home screen's play button writes for mode 1-4: the shared game mode and the
    // current level (saved).
    static void ChooseMode(int mode);
};

// FNV-1a over the player's position and rotation bits after each fixed step (after the
// simulation) and over the frame numbers of "Dead", "Revive" and "Victory": one value for a whole
// run, equal on every build and every repetition of the same run.
class RunFingerprint {
public:
    RunFingerprint();
    ~RunFingerprint();
    RunFingerprint(const RunFingerprint&) = delete;
    RunFingerprint& operator=(const RunFingerprint&) = delete;
    std::uint64_t Value() const { return hash_; }
    int FixedSteps() const { return steps_; }
    // "Dead@412 Revive@472 Victory@839"
    const std::string& Events() const { return events_; }

private:
    void Mix(const void* bytes, std::size_t size);
    void Event(const char* name);
    std::uint64_t hash_ = 1469598103934665603ull;
    int steps_ = 0;
    std::string events_;
    std::uint64_t hook_ = 0;
    Engine::Ref<Player::PlayerController> player_;
};

// An input script played from the next frame on, told of every bus event (the bus's one dispatch
// observer is taken while it lives).
class ScriptRun {
public:
    explicit ScriptRun(Engine::InputScript script);
    ~ScriptRun();
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;
    // Reads a script file; an error when it is rejected.
    static Engine::Result<std::unique_ptr<ScriptRun>> Load(const std::string& path);
    bool Finished() const { return player_.Finished(); }

private:
    Engine::InputScriptPlayer player_;
};

}  // namespace Palewick::GamePlay
