#pragma once
// Tree tests: layer lookups and a still player the trees can see and hit.
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "engine/serial/Layers.h"
#include "gameplay/player/PlayerController.h"

namespace TestSupport {

inline int Layer(const char* name) { return Engine::Layers::NameToLayer(name); }
inline int Mask(const char* name) { return 1 << Layer(name); }

// A kinematic player tagged "Player" on the "Character" layer at `at`, its capsule raised to the
// body's middle.
inline Palewick::GamePlay::Player::PlayerController& MakeKinematicPlayer(const Engine::Vector3& at) {
    Engine::GameObject& o = Engine::World::Main().CreateObject("Player");
    o.SetTag("Player");
    o.SetLayer(Layer("Character"));
    o.transform().SetLocalPosition(at);
    auto& rb = o.AddComponent<Engine::Rigidbody>();
    rb.SetIsKinematic(true);
    o.AddComponent<Engine::CapsuleCollider>().SetCenter({0, 0.9f, 0});
    auto& p = o.AddComponent<Palewick::GamePlay::Player::PlayerController>();
    p.SetRigidbody(&rb);
    return p;
}

}  // namespace TestSupport
