/*
 * Makes the reward effect's data type and components known to the type registry, and adds one
 * operation, Test, that can be run by name.
 */
#include "core/ui/UiRegistration.h"

#include "core/ui/AddItemEffectManager.h"
#include "core/ui/AddItemEffectResourceData.h"
#include "core/ui/ItemShowBase.h"
#include "core/ui/ItemShowSpriteController.h"
#include "core/ui/ItemShowUIController.h"
#include "core/ui/ItemSpendShowUIController.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Operations.h"

namespace Vankit::UISystem {

void RegisterItemEffectTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterType<AddItemResourceData>(registry);
    Engine::RegisterComponent<ItemShowBase>(registry);
    // The second template argument names the base, which is registered just above; the sprite view
    // below does the same, while the spend label and the manager name none.
    Engine::RegisterComponent<ItemShowUIController, ItemShowBase>(registry);
    Engine::RegisterComponent<ItemShowSpriteController, ItemShowBase>(registry);
    Engine::RegisterComponent<ItemSpendShowUIController>(registry);
    Engine::RegisterComponent<AddItemEffectManager>(registry);
    Engine::AddOperation<&AddItemEffectManager::Test>("Test");
}

}  // namespace Vankit::UISystem
