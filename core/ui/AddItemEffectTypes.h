#pragma once
// Resource kinds the reward fly-in effect shows, and the flight styles (they index the curve
// arrays; both fly along the curved path).
#include "engine/core/EnumNames.h"

namespace Vankit::UISystem {

enum class AddItemResourceType { None = 0, Coin = 1, Diamond = 2 };

enum class TypeEffect { Type1 = 0, Type2 = 1 };

}  // namespace Vankit::UISystem

ENGINE_ENUM_NAMES(Vankit::UISystem::AddItemResourceType, "AddItemResourceType",
                  {Vankit::UISystem::AddItemResourceType::None, "None"},
                  {Vankit::UISystem::AddItemResourceType::Coin, "Coin"},
                  {Vankit::UISystem::AddItemResourceType::Diamond, "Diamond"})
ENGINE_ENUM_NAMES(Vankit::UISystem::TypeEffect, "TypeEffect", {Vankit::UISystem::TypeEffect::Type1, "Type1"},
                  {Vankit::UISystem::TypeEffect::Type2, "Type2"})
