/*
 * Finds the panel on a registry row's template and binds the members of the registry types to the
 * field names used in their data.
 */
#include "core/ui/UISO.h"

#include "core/ui/UIAssets.h"
#include "core/ui/UIPanel.h"
#include "engine/scene/SceneCodecs.h"

namespace Vankit::UISystem {

// The result belongs to the shared template, so UISystem reads its ID and PanelType but shows an
// instantiated copy.
UIPanel* UISOEntry::Template() const { return Panel ? Panel->GetComponent<UIPanel>() : nullptr; }

void UISOEntry::DeclareFields(Engine::Serial::TableBuilder<UISOEntry>& t) {
    t.Field("Key", &UISOEntry::Key).Field("Panel", &UISOEntry::Panel).Field("PanelType", &UISOEntry::PanelType);
}

void UISO::DeclareFields(Engine::Serial::TableBuilder<UISO>& t) { t.Field("Entries", &UISO::Entries); }

void PanelReference::DeclareFields(Engine::Serial::TableBuilder<PanelReference>& t) {
    t.Field("Id", &PanelReference::Id).Field("PanelType", &PanelReference::PanelType).Field("Prefab", &PanelReference::Prefab);
}

void UIAssets::DeclareFields(Engine::Serial::TableBuilder<UIAssets>& t) { t.Field("Assets", &UIAssets::Assets); }

}  // namespace Vankit::UISystem
