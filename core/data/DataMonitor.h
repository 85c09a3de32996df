#pragma once
// The scene component that configures the save store when the first scene starts and seeds
// records that are not stored yet from the record objects set on it in the scene.
// Runs at execution order -1000, so the store is set up before other components read records.
#include <memory>
#include <string>

#include "core/data/AudioData.h"
#include "core/data/DataMonitorInfo.h"
#include "core/data/DataSaveType.h"
#include "core/data/GameData.h"
#include "core/data/GameLevelData.h"
#include "core/data/SkinCharacterData.h"
#include "core/data/TimeBasedResourceGameData.h"
#include "core/data/VibrationData.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/serial/Fwd.h"

namespace Vankit::Core {

class DataMonitor : public Engine::Component {
public:
    static constexpr const char* kTypeName = "DataMonitor";
    static constexpr int kExecutionOrder = -1000;

    // Debug statistics, set when the component is created.
    DataMonitorInfo* MonitorInfo = nullptr;
    // True once the records are cached; nothing reads it.
    static bool AllDataLoaded();

    // The live component; when the cached one is gone, the first one in the loaded scenes.
    static Engine::Ref<DataMonitor> Instance();
    static bool IsInstanceValid();

    // A second live monitor destroys its own object. Otherwise: Setup of the store with the
    // scene settings, then the seeding, then every record cached.
    void OnCreate() override;

    // Seeds, when asked to, every record not stored under profile "main" from this component's
    // record object (made the cached instance and saved). Stored records are not touched.
    void GetInstance();
    // Each record field = the cached record of its type (loaded when not cached yet).
    void RefreshAllInstances();
    void LoadAllData();
    void SaveAllData();
    // Deletes every preferences entry and the configured profile's folder.
    void DeleteAllData();

    // The record objects (seed values, then the cached records).
    const std::shared_ptr<GameLevelData>& GameLevel() const { return _gameLevelData; }
    const std::shared_ptr<TimeBasedResourceGameData>& TimeBasedResource() const { return _timeBasedResourceGameData; }
    const std::shared_ptr<GameData>& Game() const { return _gameData; }
    const std::shared_ptr<SkinCharacterData>& SkinCharacter() const { return _skinCharacterData; }
    const std::shared_ptr<AudioData>& Audio() const { return _audioData; }
    const std::shared_ptr<VibrationData>& Vibration() const { return _vibrationData; }

    static void DeclareFields(Engine::Serial::TableBuilder<DataMonitor>& t);

private:
    static Engine::Ref<DataMonitor>& Stored();
    static bool& AllDataLoadedFlag();
    template <class T>
    void Seed(const std::shared_ptr<T>& seed);

    // Scene settings.
    bool _getDefaultFromMonitor = false;
    std::string _profileId = "main";
    bool _debug = false;
    DataSaveType _saveType = DataSaveType::Preferences;

    std::shared_ptr<GameLevelData> _gameLevelData = std::make_shared<GameLevelData>();
    std::shared_ptr<TimeBasedResourceGameData> _timeBasedResourceGameData =
        std::make_shared<TimeBasedResourceGameData>();
    std::shared_ptr<GameData> _gameData = std::make_shared<GameData>();
    std::shared_ptr<SkinCharacterData> _skinCharacterData = std::make_shared<SkinCharacterData>();
    std::shared_ptr<AudioData> _audioData = std::make_shared<AudioData>();
    std::shared_ptr<VibrationData> _vibrationData = std::make_shared<VibrationData>();
};

}  // namespace Vankit::Core
