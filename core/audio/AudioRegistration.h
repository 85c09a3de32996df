#pragma once
// Registers the audio service's component and data types with the type registry (after
// Engine::RegisterAudioTypes, whose types they hold).
namespace Engine {
class TypeRegistry;
}

namespace Vankit::Audio {

void RegisterTypes(Engine::TypeRegistry& registry);

}  // namespace Vankit::Audio
