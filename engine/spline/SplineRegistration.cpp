/*
 * Registers four spline component types with the type registry the caller passes in, through one
 * RegisterComponent call per type, in a fixed order.
 */
#include "engine/spline/SplineRegistration.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/spline/SplineComputer.h"
#include "engine/spline/SplineMesh.h"

namespace Engine {

void RegisterSplineTypes(TypeRegistry& registry) {
    RegisterComponent<SplineComputer>(registry);
    RegisterComponent<SplineMesh>(registry);
    RegisterComponent<SplinePositioner>(registry);
    RegisterComponent<SplineFollower>(registry);
}

}  // namespace Engine
