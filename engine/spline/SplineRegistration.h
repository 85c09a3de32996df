#pragma once
namespace Engine {
class TypeRegistry;
// The spline path, its mesh generator, positioner and follower.
void RegisterSplineTypes(TypeRegistry& registry);
}  // namespace Engine
