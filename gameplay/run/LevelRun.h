#pragma once
// What the app, the tests and the course benchmark share to run a level: the save store in a data
// folder, the course check and load, the play-button writes of a mode, and an input script played
// with the bus events it waits for.
#include <memory>
#include <optional>
#include <string>

#include "engine/input/InputScriptPlayer.h"

namespace Engine {
class Scene;
}

namespace Palewick::GamePlay {

class LevelRun {
public:
    static constexpr const char* kCourseScene = "GamePlayScene";

    // The save store in File mode under `dataDir` (profile "main").
    static void SetUpStore(const std::string& dataDir);
    // Builds the course and discards it: a scene that would not load fails here, with the load's
    // error in `error`, before anything of it runs.
    static bool CheckCourse(std::string& error);
    // Loads the course as the only scene (it must be in the build list); null when it failed.
    static Engine::Scene* LoadCourse();
    // What the home screen's play button writes for mode 1-4: the shared game mode and the
    // current level (saved).
    static void ChooseMode(int mode);
};

// An input script played from the next frame on, told of every bus event (the bus's one dispatch
// observer is taken while it lives).
class ScriptRun {
public:
    explicit ScriptRun(Engine::InputScript script);
    ~ScriptRun();
    ScriptRun(const ScriptRun&) = delete;
    ScriptRun& operator=(const ScriptRun&) = delete;
    // Reads a script file; null with `error` set when it is rejected.
    static std::unique_ptr<ScriptRun> Load(const std::string& path, std::string& error);
    bool Finished() const { return player_.Finished(); }

private:
    Engine::InputScriptPlayer player_;
};

}  // namespace Palewick::GamePlay
