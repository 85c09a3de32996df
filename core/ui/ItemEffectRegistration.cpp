#include "core/ui/UiRegistration.h"

#include "core/ui/AddItemEffectManager.h"
#include "core/ui/AddItemEffectResourceData.h"
#include "core/ui/ItemShowBase.h"
#include "core/ui/ItemShowSpriteController.h"
#include "core/ui/ItemShowUIController.h"
#include "core/ui/ItemSpendShowUIController.h"
#include "engine/scene/ComponentRegistry.h"

namespace Vankit::UISystem {

void RegisterItemEffectTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterType<AddItemResourceData>(registry);
    Engine::RegisterComponent<ItemShowBase>(registry);
    Engine::RegisterComponent<ItemShowUIController, ItemShowBase>(registry);
    Engine::RegisterComponent<ItemShowSpriteController, ItemShowBase>(registry);
    Engine::RegisterComponent<ItemSpendShowUIController>(registry);
    Engine::RegisterComponent<AddItemEffectManager>(registry);
    Engine::RecordOf<AddItemEffectManager>().operations["Test"] = {
        Engine::OperationArgKind::None,
        [](Engine::Component& c, const Engine::OperationArg&) { static_cast<AddItemEffectManager&>(c).Test(); }};
    AddItemEffectManager::RegisterHookReset();
}

}  // namespace Vankit::UISystem
