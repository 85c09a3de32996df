#pragma once
// Enumerations of the panel system: the layer a panel shows on, its show/hide tween kinds, the
// edge a move tween slides from or to, and the declared sorting steps of the layers.
#include "engine/core/EnumNames.h"

namespace Vankit::UISystem {

enum class UIPanelType { Menu = 0, Popup = 1, Overlay = 2 };
enum class UIAnimationType { None = 0, Scale = 1, Move = 2 };
enum class MoveDirection { Custom = 0, Left = 1, Right = 2, Top = 3, Bottom = 4 };
// Declared sorting steps of the layers; nothing reads them.
enum class UICanvasLayer { Menu = 0, Popup = 10, Overlay = 100 };

}  // namespace Vankit::UISystem

ENGINE_ENUM_NAMES(Vankit::UISystem::UIPanelType, "UIPanelType", {Vankit::UISystem::UIPanelType::Menu, "Menu"},
                  {Vankit::UISystem::UIPanelType::Popup, "Popup"}, {Vankit::UISystem::UIPanelType::Overlay, "Overlay"})
ENGINE_ENUM_NAMES(Vankit::UISystem::UIAnimationType, "UIAnimationType",
                  {Vankit::UISystem::UIAnimationType::None, "None"}, {Vankit::UISystem::UIAnimationType::Scale, "Scale"},
                  {Vankit::UISystem::UIAnimationType::Move, "Move"})
ENGINE_ENUM_NAMES(Vankit::UISystem::MoveDirection, "MoveDirection", {Vankit::UISystem::MoveDirection::Custom, "Custom"},
                  {Vankit::UISystem::MoveDirection::Left, "Left"}, {Vankit::UISystem::MoveDirection::Right, "Right"},
                  {Vankit::UISystem::MoveDirection::Top, "Top"}, {Vankit::UISystem::MoveDirection::Bottom, "Bottom"})
ENGINE_ENUM_NAMES(Vankit::UISystem::UICanvasLayer, "UICanvasLayer", {Vankit::UISystem::UICanvasLayer::Menu, "Menu"},
                  {Vankit::UISystem::UICanvasLayer::Popup, "Popup"},
                  {Vankit::UISystem::UICanvasLayer::Overlay, "Overlay"})
