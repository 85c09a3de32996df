#include "core/services/SettingsWrappers.h"

#include "engine/core/ProcessState.h"
#include "engine/scene/Resources.h"

namespace Vankit::Core {

namespace {
template <class I>
Engine::Ref<I> LoadSettings(const char* path) {
    auto root = Engine::Resources::Load<Engine::GameObject>(path);
    if (!root) return {};
    return Engine::Ref<I>(root->template GetComponent<I>());
}
}  // namespace

Engine::Ref<IAdSettings> AdSettingsWrapper::Instance() {
    // Loaded once per process (a missing asset too); the resource cache keeps the template alive.
    struct Cache {
        bool loaded = false;
        Engine::Ref<IAdSettings> settings;
    };
    static Cache* cache = [] {
        auto* c = new Cache();
        Engine::ProcessState::Register("Vankit.AdSettingsWrapper", [c] { *c = Cache{}; });
        return c;
    }();
    if (!cache->loaded) {
        cache->settings = LoadSettings<IAdSettings>(AdvertisingSettingsPath);
        cache->loaded = true;
    }
    return cache->settings;
}

Engine::Ref<IAnalyticsSettings> AnalyticsSettingsWrapper::Instance() {
    return LoadSettings<IAnalyticsSettings>(AnalyticsSettingsPath);
}

}  // namespace Vankit::Core
