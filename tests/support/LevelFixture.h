#pragma once
// Level-run tests: a temporary save store (DataStoreTest), the game's types registered, recording
// level-tracking and ad-wrapper ports, and helpers to load the course or a scene built in code.
#include <string>

#include "analytics/AnalyticsHooks.h"
#include "core/CoreRegistration.h"
#include "core/services/IAdWrapperPort.h"
#include "core/data/FileDataHandler.h"
#include "core/services/ILevelTracking.h"
#include "engine/runtime/EngineSetup.h"
#include "engine/scene/SceneManager.h"
#include "engine/serial/ProjectSettings.h"
#include "gameplay/GamePlayRegistration.h"
#include "tests/support/DataTestFixture.h"
#include "tests/support/RecordingAdWrapper.h"
#include "tests/support/RecordingLevelTracking.h"

namespace TestSupport {

class LevelTest : public DataTests::DataStoreTest {
protected:
    void SetUp() override {
        DataStoreTest::SetUp();
        RegisterLevelTypes();
        Vankit::Core::FileDataHandler::Instance().Setup("main", dir, false, Vankit::Core::DataSaveType::File);
        Engine::SceneManager::Main().SetAssetsRoot(AppAssetsRoot());
    }
    void RegisterLevelTypes() {
        Vankit::Core::RegisterTypes(Engine::TypeRegistry::Main());
        Vankit::Analytics::RegisterTypes(Engine::TypeRegistry::Main());
        Palewick::GamePlay::RegisterTypes(Engine::TypeRegistry::Main());
        Vankit::Core::LevelTracking::SetLevelTracking(&tracking);
        Vankit::Core::AdWrapperPort::SetAdWrapper(&ads);
    }
    // A new start of the app on the same data folder (ports and types registered again).
    void RestartApp() {
        Restart();
        Engine::RegisterEngineTypes(Engine::TypeRegistry::Main());
        Engine::InstallEngineFacilities();
        if (const Engine::Result<void> loaded =
                Engine::ProjectSettings::Load(AppAssetsRoot() + "/ProjectSettings.json", "ProjectSettings.json");
            !loaded)
            ADD_FAILURE() << loaded.error();
        RegisterLevelTypes();
        Vankit::Core::FileDataHandler::Instance().Setup("main", dir, false, Vankit::Core::DataSaveType::File);
        Engine::SceneManager::Main().SetAssetsRoot(AppAssetsRoot());
    }
    // Loads assets/scenes/GamePlayScene.json as the only scene.
    Engine::Scene& LoadCourse() {
        auto& sm = Engine::SceneManager::Main();
        sm.SetBuildList({"SPL", "HomeScene", "GamePlayScene"});
        Engine::Scene* s = sm.LoadNow("GamePlayScene");
        if (!s) throw std::runtime_error("the course did not load");
        return *s;
    }

    RecordingLevelTracking tracking;
    RecordingAdWrapper ads;
};

}  // namespace TestSupport
