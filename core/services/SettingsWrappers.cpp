#include "core/services/SettingsWrappers.h"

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
    return LoadSettings<IAdSettings>(AdvertisingSettingsPath);
}

Engine::Ref<IAnalyticsSettings> AnalyticsSettingsWrapper::Instance() {
    return LoadSettings<IAnalyticsSettings>(AnalyticsSettingsPath);
}

}  // namespace Vankit::Core
