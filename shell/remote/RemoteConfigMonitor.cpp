/*
 * Keeps track of one live monitor and drives four remote records through it: scene defaults go in
 * first, then the records are reloaded, then the monitor's fields are pointed at the live records.
 * OnCreate is the entry point and hands the last two steps to RemoteConfigInstance::TryCall in
 * that order. The stored Ref and the loaded flag sit in function-local statics that register a
 * callback with ProcessState, which puts both back to their empty state.
 */
#include "shell/remote/RemoteConfigMonitor.h"

#include "core/logger/VLogger.h"
#include "engine/core/ProcessState.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Palewick {

using Vankit::AnalyticsPlatform::RemoteConfigInstance;
using Vankit::Logger::VLogger;
using Vankit::Remote::DebugConfigSDK;

namespace {
// The flag is allocated once and not deleted here, because the reset callback keeps the raw
// pointer and writes through it.
bool& AllLoaded() {
    static bool* flag = [] {
        auto* f = new bool(false);
        Engine::ProcessState::Register("Palewick.RemoteConfigMonitor.AllDataLoaded", [f] { *f = false; });
        return f;
    }();
    return *flag;
}
}  // namespace

Engine::Ref<RemoteConfigMonitor>& RemoteConfigMonitor::Stored() {
    static Engine::Ref<RemoteConfigMonitor>* stored = [] {
        auto* ref = new Engine::Ref<RemoteConfigMonitor>();
        Engine::ProcessState::Register("Palewick.RemoteConfigMonitor", [ref] { ref->Reset(); });
        return ref;
    }();
    return *stored;
}

Engine::Ref<RemoteConfigMonitor> RemoteConfigMonitor::Instance() {
    auto& stored = Stored();
    if (stored.alive()) return stored;
    // With no live stored copy, the loaded scenes are searched and a hit is remembered, so later
    // calls skip the search. When nothing is found the returned Ref is not alive, so callers have
    // to check it.
    if (auto* found = Engine::World::Main().FindFirstOfType<RemoteConfigMonitor>(); found && found->alive())
        stored = Engine::Ref<RemoteConfigMonitor>(found);
    return stored;
}

bool RemoteConfigMonitor::IsInstanceValid() { return Stored().alive(); }
bool RemoteConfigMonitor::AllDataLoaded() { return AllLoaded(); }

void RemoteConfigMonitor::OnCreate() {
    auto& stored = Stored();
    if (stored.alive() && stored.get() != this) {
        // Returning here keeps a duplicate from seeding its own defaults over those of the first
        // copy.
        Engine::Destroy(gameObject());
        return;
    }
    stored = Engine::Ref<RemoteConfigMonitor>(this);
    if (_getDefaultFromMonitor) SetInstance();
    // The reload runs whatever happens to this copy; the field refresh only while it lives.
    RemoteConfigInstance::TryCall([] { GetInstance(); });
    RemoteConfigInstance::TryCall([this] { RefreshAllInstances(); }, this);
}

void RemoteConfigMonitor::SetInstance() {
    VLogger::LogDebug("RemoteConfigMonitor SetInstance", "default");
    DebugConfigSDK::SetDefaultValue(_debugConfigSDK);
    Vankit::Remote::StoreConfig::SetDefaultValue(_storeConfig);
    Vankit::Remote::LevelCloudConfig::SetDefaultValue(_levelCloudConfig);
    TimeBasedResourceRemoteConfig::SetDefaultValue(_timeBasedResourceRemoteConfig);
}

void RemoteConfigMonitor::GetInstance() {
    VLogger::LogDebug("RemoteConfigMonitor GetInstance", "default");
    DebugConfigSDK::Instance()->ForceFetch();
    Vankit::Remote::StoreConfig::Instance()->ForceFetch();
    Vankit::Remote::LevelCloudConfig::Instance()->ForceFetch();
    TimeBasedResourceRemoteConfig::Instance()->ForceFetch();
    // Set last, so a reader that sees true knows ForceFetch has been called on all four records.
    AllLoaded() = true;
}

// From here on the accessors hand out the live records instead of the scene-set ones.
void RemoteConfigMonitor::RefreshAllInstances() {
    _debugConfigSDK = DebugConfigSDK::Instance();
    _storeConfig = Vankit::Remote::StoreConfig::Instance();
    _levelCloudConfig = Vankit::Remote::LevelCloudConfig::Instance();
    _timeBasedResourceRemoteConfig = TimeBasedResourceRemoteConfig::Instance();
}

void RemoteConfigMonitor::DeclareFields(Engine::Serial::TableBuilder<RemoteConfigMonitor>& t) {
    using M = RemoteConfigMonitor;
    t.Private("_getDefaultFromMonitor", &M::_getDefaultFromMonitor)
        .Private("_debugConfigSDK", &M::_debugConfigSDK)
        .Private("_storeConfig", &M::_storeConfig)
        .Private("_levelCloudConfig", &M::_levelCloudConfig)
        .Private("_timeBasedResourceRemoteConfig", &M::_timeBasedResourceRemoteConfig);
}

void RegisterShellTypes(Engine::TypeRegistry& registry) { Engine::RegisterComponent<RemoteConfigMonitor>(registry); }

}  // namespace Palewick
