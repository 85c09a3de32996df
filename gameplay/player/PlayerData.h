/*
 * Plain numbers for health, movement, jumping and ground checks, which PlayerMovement mostly
 * copies and clamps on creation and on each reset.
 */
#pragma once
// The player's tuning values (a data asset).
#include "engine/serial/FieldTable.h"
#include "engine/serial/Layers.h"
#include "engine/scene/SceneCodecs.h"

namespace Palewick::GamePlay::Player {

struct PlayerData {
    static constexpr const char* kTypeName = "PlayerData";
    float maxHealth = 100;
    float moveSpeed = 6;
    float rotationSpeed = 720;
    // Values below 1 are raised to 1 when copied.
    std::int32_t maxJumpCount = 1;
    float jumpForce = 8;
    // Negative means down, as it is added to the vertical velocity.
    float gravity = -20;
    float gravityScale = 1;
    // Multiplies gravity while falling: -20 times 1.5 gives -30. Values below 1 count as 1, as for
    // the next field.
    float fallGravityMultiplier = 1.5f;
    float lowJumpMultiplier = 2;
    float groundCheckDistance = 0.3f;
    float groundCheckRadius = 0.2f;
    // All bits set, so every layer counts as ground.
    Engine::LayerMask groundLayer{-1};
    // A floor for vertical velocity, read straight from the asset; zero or above turns the limit
    // off.
    float maxFallSpeed = -30;

    static void DeclareFields(Engine::Serial::TableBuilder<PlayerData>& t) {
        t.Field("maxHealth", &PlayerData::maxHealth)
            .Field("moveSpeed", &PlayerData::moveSpeed)
            .Field("rotationSpeed", &PlayerData::rotationSpeed)
            .Field("maxJumpCount", &PlayerData::maxJumpCount)
            .Field("jumpForce", &PlayerData::jumpForce)
            .Field("gravity", &PlayerData::gravity)
            .Field("gravityScale", &PlayerData::gravityScale)
            .Field("fallGravityMultiplier", &PlayerData::fallGravityMultiplier)
            .Field("lowJumpMultiplier", &PlayerData::lowJumpMultiplier)
            .Field("groundCheckDistance", &PlayerData::groundCheckDistance)
            .Field("groundCheckRadius", &PlayerData::groundCheckRadius)
            .Field("groundLayer", &PlayerData::groundLayer)
            .Field("maxFallSpeed", &PlayerData::maxFallSpeed);
    }
};

}  // namespace Palewick::GamePlay::Player
