#pragma once
// A shared button settings record (a data asset):
//   {"type": "UIButtonConfig", "fields": {"settings": {"pressScale": [0.9, 0.9, 1]}}}
#include <memory>

#include "core/ui/UIButtonSettings.h"
#include "engine/serial/Asset.h"

namespace Vankit::UISystem {

class UIButtonConfig {
public:
    static constexpr const char* kTypeName = "UIButtonConfig";

    UIButtonSettings settings;

    static void DeclareFields(Engine::Serial::TableBuilder<UIButtonConfig>& t);
};

// The settings of a loaded config, sharing the asset's lifetime (null for an unset asset).
inline std::shared_ptr<UIButtonSettings> SettingsOf(const Engine::Asset<UIButtonConfig>& config) {
    if (!config) return nullptr;
    return std::shared_ptr<UIButtonSettings>(config.shared(), &config->settings);
}

}  // namespace Vankit::UISystem
