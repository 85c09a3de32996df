/*
 * Enters the audio types in the engine's type registry, AudioSO and AudioAssets as plain types and
 * the four others as scene components.
 */
#include "core/audio/AudioRegistration.h"

#include "core/audio/AudioAssets.h"
#include "core/audio/AudioObjectController.h"
#include "core/audio/AudioSO.h"
#include "core/audio/AudioServer.h"
#include "core/audio/AudioSubServer.h"
#include "core/audio/MixerAudioManager.h"
#include "engine/scene/ComponentRegistry.h"

namespace Vankit::Audio {

void RegisterTypes(Engine::TypeRegistry& registry) {
    Engine::RegisterType<AudioSO>(registry);
    Engine::RegisterType<AudioAssets>(registry);
    // Classes that sit on scene objects need RegisterComponent; a data asset such as AudioSO takes
    // RegisterType.
    Engine::RegisterComponent<MixerAudioManager>(registry);
    Engine::RegisterComponent<AudioServer>(registry);
    Engine::RegisterComponent<AudioSubServer>(registry);
    Engine::RegisterComponent<AudioObjectController>(registry);
}

}  // namespace Vankit::Audio
