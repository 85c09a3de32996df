#pragma once
// Per-resource settings of the reward effect: where the icons of a type fly to and their landing
// effects (ShowItemEffectInfo), and the type's floating value label (ShowItemSpendEffectInfo).
#include <vector>

#include "core/ui/AddItemEffectTypes.h"
#include "core/ui/ItemSpendShowUIController.h"
#include "engine/object/Ref.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"
#include "engine/ui/RectTransform.h"

namespace Vankit::UISystem {

struct ShowItemEffectInfo {
    static constexpr const char* kTypeName = "ShowItemEffectInfo";

    AddItemResourceType itemResourceType = AddItemResourceType::None;
    Engine::Ref<Engine::RectTransform> recTrans;  // the counter the icons fly to
    Engine::Asset<Engine::GameObject> effectEndItemUIPrefab;
    std::vector<Engine::Ref<Engine::GameObject>> poolEffectEndItemUI;
    Engine::Asset<Engine::GameObject> effectEndItemSpritePrefab;
    std::vector<Engine::Ref<Engine::GameObject>> poolEffectEndItemSprite;

    static void DeclareFields(Engine::Serial::TableBuilder<ShowItemEffectInfo>& t);
};

struct ShowItemSpendEffectInfo {
    static constexpr const char* kTypeName = "ShowItemSpendEffectInfo";

    AddItemResourceType itemResourceType = AddItemResourceType::None;
    Engine::Ref<ItemSpendShowUIController> itemSpendShowUIControl;

    static void DeclareFields(Engine::Serial::TableBuilder<ShowItemSpendEffectInfo>& t);
};

}  // namespace Vankit::UISystem
