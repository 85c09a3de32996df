#pragma once
// A list of panel templates by id (a data asset). Nothing reads it.
#include <string>
#include <vector>

#include "core/ui/UITypes.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"

namespace Vankit::UISystem {

struct PanelReference {
    static constexpr const char* kTypeName = "PanelReference";

    std::string Id;
    UIPanelType PanelType = UIPanelType::Menu;
    Engine::Asset<Engine::GameObject> Prefab;

    static void DeclareFields(Engine::Serial::TableBuilder<PanelReference>& t);
};

class UIAssets {
public:
    static constexpr const char* kTypeName = "UIAssets";

    std::vector<PanelReference> Assets;

    static void DeclareFields(Engine::Serial::TableBuilder<UIAssets>& t);
};

}  // namespace Vankit::UISystem
