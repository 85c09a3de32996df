/*
 * Adds the render types to the registry passed in, using RegisterComponent for those attached to
 * objects and RegisterType for plain data and assets.
 */
#include "engine/render/RenderRegistration.h"

#include "engine/render/Camera.h"
#include "engine/render/Presentation.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void RegisterRenderTypes(TypeRegistry& registry) {
    RegisterComponent<Camera>(registry);
    RegisterType<RenderTexture>(registry);
    // OrbitalFollow has two fields of this type, and it is registered ahead of that component.
    RegisterType<OrbitAxis>(registry);
    RegisterComponent<ParticleSystem>(registry);
    RegisterComponent<OrbitalFollow>(registry);
    RegisterComponent<ImpulseSource>(registry);
    RegisterType<Material>(registry);
    RegisterType<RenderPipelineAsset>(registry);
    RegisterComponent<Renderer>(registry);
    // Renderer itself goes in before the three types that name it as their second template
    // argument.
    RegisterComponent<MeshRenderer, Renderer>(registry);
    RegisterComponent<SkinnedMeshRenderer, Renderer>(registry);
    RegisterComponent<ParticleSystemRenderer, Renderer>(registry);
}

}  // namespace Engine
