#pragma once
// The build list and the scenes the app boots, built in code.
namespace Engine {
class SceneManager;
}

namespace App {

void RegisterBootScenes(Engine::SceneManager& scenes);

}  // namespace App
