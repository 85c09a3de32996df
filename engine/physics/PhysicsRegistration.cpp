/*
 * Enters the mesh asset type and the physics components into the given type registry in one call.
 */
#include "engine/physics/Collider.h"
#include "engine/physics/Mesh.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"

namespace Engine {

void RegisterPhysicsTypes(TypeRegistry& registry) {
    RegisterType<Mesh>(registry);
    // Collider goes in ahead of the four shapes that name it as their base.
    RegisterComponent<Collider>(registry);
    RegisterComponent<BoxCollider, Collider>(registry);
    RegisterComponent<SphereCollider, Collider>(registry);
    RegisterComponent<CapsuleCollider, Collider>(registry);
    RegisterComponent<MeshCollider, Collider>(registry);
    RegisterComponent<Rigidbody>(registry);
}

}  // namespace Engine
