#pragma once
// A short walk through the UI services in the splash scene, one readable line per step: a panel
// shown and hidden, one normal and two queued toasts, and a covered load of the home scene
// through the transition screen.
namespace Engine {
class TypeRegistry;
}

namespace App {

void RegisterUiTour(Engine::TypeRegistry& registry);

}  // namespace App
