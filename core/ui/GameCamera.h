#pragma once
// Hands a scene's camera to the scene's UISystem when enabled: _sceneCamera, else the camera on
// its own object.
#include "engine/object/Ref.h"
#include "engine/render/Camera.h"
#include "engine/scene/Component.h"
#include "engine/serial/Fwd.h"

namespace Vankit::UISystem {

class GameCamera : public Engine::Component {
public:
    static constexpr const char* kTypeName = "GameCamera";

    Engine::Ref<Engine::Camera> _sceneCamera;

    void OnActivated() override;

    static void DeclareFields(Engine::Serial::TableBuilder<GameCamera>& t);
};

}  // namespace Vankit::UISystem
