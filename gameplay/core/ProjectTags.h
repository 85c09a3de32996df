/*
 * Keeps tag and layer names in two separate sets, since the same kind of object can have a
 * different text in each.
 */
#pragma once
// The tag and layer names gameplay compares.
namespace Palewick::Core {

struct ProjectTags {
    static constexpr const char* Default = "Untagged";
    static constexpr const char* Player = "Player";
    static constexpr const char* Enemy = "Enemy";
    static constexpr const char* Obstacle = "Obstacle";
    static constexpr const char* Projectile = "Projectile";
    static constexpr const char* Ground = "Ground";
    static constexpr const char* Grass = "Grass";
    static constexpr const char* Stone = "Stone";
};

struct ProjectLayers {
    static constexpr const char* Default = "Default";
    // Differs from the tag text, which is "Player", so the tag constant cannot be used where this
    // layer name is needed.
    static constexpr const char* Player = "Character";
    static constexpr const char* Enemy = "Enemy";
    static constexpr const char* Obstacle = "Obstacle";
    static constexpr const char* Projectile = "Projectile";
    static constexpr const char* Ground = "Ground";
    static constexpr const char* Ragdoll = "Ragdoll";
};

}  // namespace Palewick::Core
