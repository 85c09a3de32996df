#pragma once
// Layers (index <-> name, 32 of them) and layer masks. The default names are "Default" 0,
// "TransparentFX" 1, "Ignore Raycast" 2, "Water" 4 and "UI" 5; data may name more. Main thread only.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Layers {
public:
    static constexpr int kCount = 32;
    // -1 when no layer has that name (exact match).
    static int NameToLayer(std::string_view name);
    // "" for an unnamed layer or an index out of range.
    static std::string LayerToName(int layer);
    // Names (or, with "", unnames) a layer; false for an index out of range.
    static bool SetName(int layer, std::string name);
    // Back to the default names.
    static void Reset();
};

// Which layer pairs collide (physics reads it for contacts and triggers); every pair by default.
class LayerCollisionMatrix {
public:
    static bool Collides(int a, int b);
    static void SetIgnored(int a, int b, bool ignore);
    // Every pair collides again.
    static void Reset();
};

// The project's tag names. "Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player" and
// "GameController" exist by default; project settings add the rest.
class Tags {
public:
    static bool IsDefined(std::string_view tag);
    static void Add(std::string tag);
    static const std::vector<std::string>& Names();
    static void Reset();
};

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(int bits) : value(bits) {}

    // The mask of the named layers; unknown names add nothing.
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    static constexpr LayerMask Of(int layer) { return LayerMask(layer >= 0 && layer < 32 ? int(1u << layer) : 0); }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(value) & (1u << layer)) != 0;
    }
    friend constexpr bool operator==(const LayerMask&, const LayerMask&) = default;
};

}  // namespace Engine
