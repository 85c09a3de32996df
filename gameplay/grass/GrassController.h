#pragma once
// The grass field (global namespace, as the game names it): tufts scattered over a rectangle
// around the controller at creation, and each frame the positions of the tagged objects handed to
// the grass shader as the globals "_Positions" (four vectors) and "_PositionArray" (how many of
// them were written this frame). Beyond four tagged objects the first four are written and the
// count is 4 (the shader holds four). An empty template list with grassNumber > 0 makes no
// tufts and logs one error.
//
// Player: a minimal test mover, a rigid body pushed each physics step by the input axes
// "Horizontal" and "Vertical" times `speed` (not the game's player).
#include <array>
#include <string>
#include <vector>

#include "engine/math/Vector4.h"
#include "engine/object/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"

namespace Engine {
class Rigidbody;
}

class GrassController : public Engine::Component {
public:
    static constexpr const char* kTypeName = "GrassController";
    static constexpr int kMaxPositions = 4;

    std::vector<Engine::Asset<Engine::GameObject>> grassPrefabs;
    int grassNumber = 64;
    float grassAreaWidth = 5;
    float grassAreaHeight = 5;
    std::string interactionTag = "Player";
    std::vector<Engine::Vector4> grassInteractionPositions = std::vector<Engine::Vector4>(kMaxPositions);
    Engine::Ref<Engine::Transform> ground;
    std::vector<Engine::Ref<Engine::GameObject>> grass;

    void OnCreate() override;
    void Tick() override;
    static void DeclareFields(Engine::Serial::TableBuilder<GrassController>& t);

private:
    std::vector<Engine::GameObject*> found_;  // reused by the per-frame tag search
};

class Player : public Engine::Component {
public:
    static constexpr const char* kTypeName = "Player";

    float speed = 0;
    Engine::Ref<Engine::Rigidbody> rb;

    void OnStart() override;
    void FixedTick() override;
    static void DeclareFields(Engine::Serial::TableBuilder<Player>& t);
};
