#pragma once
// Fixed resource names of the ad and analytics settings assets, and loaders for them.
#include "engine/object/Ref.h"

namespace Vankit::Core {

// Implemented by the ad settings component of the ad settings asset.
class IAdSettings {
public:
    virtual ~IAdSettings() = default;
};

// Implemented by the analytics settings component of the analytics settings asset.
class IAnalyticsSettings {
public:
    virtual ~IAnalyticsSettings() = default;
};

class AdSettingsWrapper {
public:
    static constexpr const char* AdvertisingSettingsPath = "VantorAdSettings_Android";
    // The asset's IAdSettings component, loaded on the first call; empty when the resource or the
    // component is missing.
    static Engine::Ref<IAdSettings> Instance();
};

class AnalyticsSettingsWrapper {
public:
    static constexpr const char* AnalyticsSettingsPath = "VantorAnalyticsSettings_Android";
    static Engine::Ref<IAnalyticsSettings> Instance();
};

}  // namespace Vankit::Core
