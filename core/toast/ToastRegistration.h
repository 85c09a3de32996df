#pragma once
// Component types of the toast service.
namespace Engine {
class TypeRegistry;
}

namespace Vankit::ToastNotification {
void RegisterTypes(Engine::TypeRegistry& registry);
}  // namespace Vankit::ToastNotification
