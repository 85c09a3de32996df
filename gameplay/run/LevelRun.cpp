#include "gameplay/run/LevelRun.h"

#include "core/data/FileDataHandler.h"
#include "core/data/GameLevelData.h"
#include "core/events/EventDispatcher.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "gameplay/GameManager.h"

namespace Palewick::GamePlay {

void LevelRun::SetUpStore(const std::string& dataDir) {
    Vankit::Core::FileDataHandler::Instance().Setup("main", dataDir, false, Vankit::Core::DataSaveType::File);
}

bool LevelRun::CheckCourse(std::string& error) {
    return Engine::SceneManager::Main().CheckBuild(kCourseScene, error);
}

Engine::Scene* LevelRun::LoadCourse() { return Engine::SceneManager::Main().LoadNow(kCourseScene); }

void LevelRun::ChooseMode(int mode) {
    GameTreeManager::gameMode = static_cast<TrackingParamCustom::GameModeName>(mode);
    Vankit::Core::GameLevelData::Instance().SetCurrentLevel(mode);
}

ScriptRun::ScriptRun(Engine::InputScript script) : player_(std::move(script)) {
    Vankit::Core::EventDispatcher::Instance().SetDispatchObserver(
        [player = &player_](std::string_view name) { player->NotifyEvent(name); });
    player_.Start();
}

ScriptRun::~ScriptRun() { Vankit::Core::EventDispatcher::Instance().SetDispatchObserver(nullptr); }

std::unique_ptr<ScriptRun> ScriptRun::Load(const std::string& path, std::string& error) {
    auto script = Engine::InputScript::Load(path, error);
    if (!script) return nullptr;
    return std::make_unique<ScriptRun>(std::move(*script));
}

}  // namespace Palewick::GamePlay
