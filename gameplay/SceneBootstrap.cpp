/*
 * Ensures that an audio service exists, instantiating the prefab only when both checks for an
 * existing one fail.
 */
#include "gameplay/SceneBootstrap.h"

#include "engine/scene/GameObject.h"
#include "core/audio/AudioServer.h"
#include "engine/core/Log.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

namespace Palewick::GamePlay {

void LevelServices::OnCreate() {
    // The scene is searched too, so a server object that is present but not yet the valid instance
    // still prevents a second one.
    if (Vankit::Audio::AudioServer::IsInstanceValid() ||
        Engine::World::Main().FindFirstOfType<Vankit::Audio::AudioServer>(true))
        return;
    const auto prefab = Engine::Resources::LoadPrefab("Audio/AudioServer");
    Engine::GameObject* server = Engine::Instantiate(prefab);
    if (!server) {
        Engine::Log::Error("[LevelServices] The prefab 'Audio/AudioServer' could not be added; the level plays without sound.");
        return;
    }
    server->SetName("AudioServer");
    Engine::DontDestroyOnLoad(*server);
}

}  // namespace Palewick::GamePlay
