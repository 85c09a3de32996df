#pragma once
// Services a level scene needs when it is loaded on its own (tests, the course benchmark): when no
// audio service lives yet, the "Audio/AudioServer" prefab is added and kept across loads, before
// the scene's audio sub-server looks for it.
#include "engine/scene/Component.h"

namespace Palewick::GamePlay {

class LevelServices : public Engine::Component {
public:
    static constexpr const char* kTypeName = "LevelServices";
    static constexpr int kExecutionOrder = -500;
    void OnCreate() override;
};

}  // namespace Palewick::GamePlay
