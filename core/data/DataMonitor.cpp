/*
 * Sets up the save store and the cached game records when the monitor component is created, and
 * holds shared pointers to those records. OnCreate runs in a fixed order: claim the single slot,
 * set up the store, seed missing records, point the fields at the cache, raise the loaded flag.
 */
#include "core/data/DataMonitor.h"

#include "engine/scene/GameObject.h"
#include "core/data/FileDataHandler.h"
#include "engine/core/ProcessState.h"
#include "engine/io/DataPath.h"
#include "engine/scene/World.h"
#include "engine/serial/FieldTable.h"

namespace Vankit::Core {

// The first call also registers the reset that clears both the slot and the loaded flag; OnCreate
// passes through here before it raises the flag, so the reset is in place by then.
Engine::Ref<DataMonitor>& DataMonitor::Stored() {
    static Engine::Ref<DataMonitor>* stored = [] {
        auto* ref = new Engine::Ref<DataMonitor>();
        Engine::ProcessState::Register("Vankit.DataMonitor", [ref] {
            ref->Reset();
            AllDataLoadedFlag() = false;
        });
        return ref;
    }();
    return *stored;
}

bool& DataMonitor::AllDataLoadedFlag() {
    static bool loaded = false;
    return loaded;
}

bool DataMonitor::AllDataLoaded() { return AllDataLoadedFlag(); }

// Searches the main world only while no live monitor is stored, so it can return one whose
// OnCreate has not run yet. With none to find, the returned reference is not alive.
Engine::Ref<DataMonitor> DataMonitor::Instance() {
    auto& stored = Stored();
    if (stored.alive()) return stored;
    if (auto* found = Engine::World::Main().FindFirstOfType<DataMonitor>(); found && found->alive())
        stored = Engine::Ref<DataMonitor>(found);
    return stored;
}

bool DataMonitor::IsInstanceValid() { return Stored().alive(); }

void DataMonitor::OnCreate() {
    auto& stored = Stored();
    // A second monitor destroys its whole game object and returns before it touches the store, the
    // cache or the flag.
    if (stored.alive() && stored.get() != this) {
        Engine::Destroy(gameObject());
        return;
    }
    stored = Engine::Ref<DataMonitor>(this);
    // Must precede the seeding and refresh below, which read and write records through this
    // handler.
    FileDataHandler::Instance().Setup(_profileId, Engine::DataPath::PersistentDataPath(), _debug, _saveType);
    MonitorInfo = &DataMonitorInfo::Instance();
    GetInstance();
    // Runs after seeding because it overwrites the fields the seeds come from.
    RefreshAllInstances();
    AllDataLoadedFlag() = true;
}

// A stored record wins over the seed. Otherwise the seed object itself becomes the cached record,
// so RefreshAllInstances later hands back the same pointer.
template <class T>
void DataMonitor::Seed(const std::shared_ptr<T>& seed) {
    if (!seed) return;
    // Where Save writes: profile "main", whatever profile the store was set up with.
    if (FileDataHandler::Instance().IsExist(seed->Key(), "main")) return;
    Data<T>::SetInstance(seed);
    seed->Save();
}

void DataMonitor::GetInstance() {
    if (!_getDefaultFromMonitor) return;
    Seed(_gameLevelData);
    Seed(_timeBasedResourceGameData);
    Seed(_gameData);
    Seed(_skinCharacterData);
    Seed(_audioData);
    Seed(_vibrationData);
}

void DataMonitor::RefreshAllInstances() {
    _gameLevelData = Data<GameLevelData>::Shared();
    _timeBasedResourceGameData = Data<TimeBasedResourceGameData>::Shared();
    _gameData = Data<GameData>::Shared();
    _skinCharacterData = Data<SkinCharacterData>::Shared();
    _audioData = Data<AudioData>::Shared();
    _vibrationData = Data<VibrationData>::Shared();
}

void DataMonitor::LoadAllData() {
    Data<GameLevelData>::Instance().Load();
    Data<TimeBasedResourceGameData>::Instance().Load();
    Data<GameData>::Instance().Load();
    Data<SkinCharacterData>::Instance().Load();
    Data<AudioData>::Instance().Load();
    Data<VibrationData>::Instance().Load();
    // Load can put a new object in the cache; without this refresh the fields would keep the
    // retired records, and SaveAllData would write their old values over the loaded ones.
    RefreshAllInstances();
}

void DataMonitor::SaveAllData() {
    if (_gameLevelData) _gameLevelData->Save();
    if (_timeBasedResourceGameData) _timeBasedResourceGameData->Save();
    if (_gameData) _gameData->Save();
    if (_skinCharacterData) _skinCharacterData->Save();
    if (_audioData) _audioData->Save();
    if (_vibrationData) _vibrationData->Save();
}

void DataMonitor::DeleteAllData() { FileDataHandler::Instance().DeleteProfile(_profileId); }

void DataMonitor::DeclareFields(Engine::Serial::TableBuilder<DataMonitor>& t) {
    using M = DataMonitor;
    t.Private("_getDefaultFromMonitor", &M::_getDefaultFromMonitor)
        .Private("_profileId", &M::_profileId)
        .Private("_debug", &M::_debug)
        .Private("_saveType", &M::_saveType)
        .Private("_gameLevelData", &M::_gameLevelData)
        .Private("_timeBasedResourceGameData", &M::_timeBasedResourceGameData)
        .Private("_gameData", &M::_gameData)
        .Private("_skinCharacterData", &M::_skinCharacterData)
        .Private("_audioData", &M::_audioData)
        .Private("_vibrationData", &M::_vibrationData);
}

}  // namespace Vankit::Core
