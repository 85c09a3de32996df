#pragma once
// Registers the render types (Camera, RenderTexture, the presentation records) with the type registry.
namespace Engine {

class TypeRegistry;

void RegisterRenderTypes(TypeRegistry& registry);

}  // namespace Engine
