#pragma once
// The scene component that seeds the game's remote records with its scene-set defaults and
// reloads them once the remote fetch has ended (AllDataLoaded). One live copy.
#include <memory>

#include "analytics/RemoteConfig.h"
#include "analytics/StoreConfig.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "shell/remote/TimeBasedResourceRemoteConfig.h"

namespace Engine {
class TypeRegistry;
}

namespace Palewick {

class RemoteConfigMonitor : public Engine::Component {
public:
    static constexpr const char* kTypeName = "RemoteConfigMonitor";

    // The stored copy, else the first live one in the loaded scenes.
    static Engine::Ref<RemoteConfigMonitor> Instance();
    static bool IsInstanceValid();
    static bool AllDataLoaded();

    // A second live copy destroys its own object; otherwise seeds (when asked) and queues the reload.
    void OnCreate() override;
    // Each scene-set record becomes its record's default.
    void SetInstance();
    // Reloads every record, in order, and sets AllDataLoaded; runs even when this copy is gone.
    static void GetInstance();
    // Points the record fields at the live instances.
    void RefreshAllInstances();

    const std::shared_ptr<Vankit::Remote::DebugConfigSDK>& DebugConfig() const { return _debugConfigSDK; }
    const std::shared_ptr<Vankit::Remote::StoreConfig>& Store() const { return _storeConfig; }
    const std::shared_ptr<Vankit::Remote::LevelCloudConfig>& LevelCloud() const { return _levelCloudConfig; }
    const std::shared_ptr<TimeBasedResourceRemoteConfig>& TimeBasedResource() const { return _timeBasedResourceRemoteConfig; }

    static void DeclareFields(Engine::Serial::TableBuilder<RemoteConfigMonitor>& t);

private:
    static Engine::Ref<RemoteConfigMonitor>& Stored();

    bool _getDefaultFromMonitor = false;
    std::shared_ptr<Vankit::Remote::DebugConfigSDK> _debugConfigSDK = std::make_shared<Vankit::Remote::DebugConfigSDK>();
    std::shared_ptr<Vankit::Remote::StoreConfig> _storeConfig = std::make_shared<Vankit::Remote::StoreConfig>();
    std::shared_ptr<Vankit::Remote::LevelCloudConfig> _levelCloudConfig = std::make_shared<Vankit::Remote::LevelCloudConfig>();
    std::shared_ptr<TimeBasedResourceRemoteConfig> _timeBasedResourceRemoteConfig = std::make_shared<TimeBasedResourceRemoteConfig>();
};

// The game shell's component types.
void RegisterShellTypes(Engine::TypeRegistry& registry);

}  // namespace Palewick
