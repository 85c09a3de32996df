#pragma once
// The panel registry of a scene (a data asset): rows of (key, panel template, layer). Lookups use
// the key, the template's own ID and its class; the row's PanelType is not read (the template's
// own PanelType picks the layer).
//   {"type": "UISO", "fields": {"Entries": [
//     {"Key": "SamplePopup", "Panel": {"asset": "prefabs/UI/Panels/SamplePopup"}, "PanelType": "Popup"}]}}
#include <string>
#include <vector>

#include "core/ui/UITypes.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"

namespace Vankit::UISystem {

class UIPanel;

struct UISOEntry {
    static constexpr const char* kTypeName = "UISOEntry";

    std::string Key;
    Engine::Asset<Engine::GameObject> Panel;  // a template whose root carries a UIPanel
    UIPanelType PanelType = UIPanelType::Menu;

    // The UIPanel of the template's root; null without a template or without a panel on it.
    UIPanel* Template() const;

    static void DeclareFields(Engine::Serial::TableBuilder<UISOEntry>& t);
};

class UISO {
public:
    static constexpr const char* kTypeName = "UISO";

    std::vector<UISOEntry> Entries;

    static void DeclareFields(Engine::Serial::TableBuilder<UISO>& t);
};

}  // namespace Vankit::UISystem
