/*
 * Keeps three process-wide tables: the layer names, the pairs of layers that collide, and the tag
 * names. Each sits behind an accessor that builds it on first use and registers a callback with
 * ProcessState to put the defaults back. The public static methods check their arguments and then
 * work on the table through its accessor, so a change is seen by every later call.
 */
#include "engine/serial/Layers.h"

#include <array>

#include "engine/core/ProcessState.h"

namespace Engine {

namespace {
std::array<std::string, Layers::kCount> Defaults() {
    // Entries not assigned below, such as 3, stay empty strings, which is how an unnamed layer is
    // stored.
    std::array<std::string, Layers::kCount> names;
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::array<std::string, Layers::kCount>& Names() {
    // The array is never deleted, so the pointer held by the reset callback stays valid. The
    // callback refills it in place, so references from Names() keep working after a reset.
    static auto* names = [] {
        auto* n = new std::array<std::string, Layers::kCount>(Defaults());
        ProcessState::Register("Engine.Layers", [n] { *n = Defaults(); });
        return n;
    }();
    return *names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers are stored as "", so without this check an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[static_cast<std::size_t>(layer)];
}

bool Layers::SetName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) return false;
    // Duplicate names are accepted here; NameToLayer then finds the lowest index.
    Names()[static_cast<std::size_t>(layer)] = std::move(name);
    return true;
}

void Layers::Reset() { Names() = Defaults(); }

namespace {
// Bit b of rows[a] is set when layers a and b collide. SetIgnored writes both halves, so the
// matrix stays symmetric and Collides needs to read only one row.
struct Matrix {
    unsigned rows[Layers::kCount];
    Matrix() { Clear(); }
    void Clear() {
        for (unsigned& r : rows) r = ~0u;
    }
};
Matrix& TheMatrix() {
    static auto* m = [] {
        auto* x = new Matrix();
        ProcessState::Register("Engine.LayerCollisionMatrix", [x] { x->Clear(); });
        return x;
    }();
    return *m;
}

std::vector<std::string> DefaultTags() {
    return {"Untagged", "Respawn", "Finish", "EditorOnly", "MainCamera", "Player", "GameController"};
}
std::vector<std::string>& TagNames() {
    static auto* tags = [] {
        auto* t = new std::vector<std::string>(DefaultTags());
        ProcessState::Register("Engine.Tags", [t] { *t = DefaultTags(); });
        return t;
    }();
    return *tags;
}
}  // namespace

bool LayerCollisionMatrix::Collides(int a, int b) {
    if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return false;
    // After SetIgnored(8, 9, true), bit 9 of rows[8] is clear, so Collides(8, 9) shifts by 9 and
    // gets 0.
    return (TheMatrix().rows[a] >> b) & 1u;
}

void LayerCollisionMatrix::SetIgnored(int a, int b, bool ignore) {
    if (a < 0 || a >= Layers::kCount || b < 0 || b >= Layers::kCount) return;
    auto& m = TheMatrix();
    if (ignore) {
        // With a equal to b both statements touch the same bit, which turns collisions within one
        // layer off.
        m.rows[a] &= ~(1u << b);
        m.rows[b] &= ~(1u << a);
    } else {
        m.rows[a] |= 1u << b;
        m.rows[b] |= 1u << a;
    }
}

void LayerCollisionMatrix::Reset() { TheMatrix().Clear(); }

bool Tags::IsDefined(std::string_view tag) {
    for (const auto& t : TagNames())
        if (t == tag) return true;
    return false;
}
void Tags::Add(std::string tag) {
    if (!tag.empty() && !IsDefined(tag)) TagNames().push_back(std::move(tag));
}
// This is the live list, not a copy: Add may reallocate it and Reset replaces its contents, so
// don't hold iterators or element references across either.
const std::vector<std::string>& Tags::Names() { return TagNames(); }
void Tags::Reset() { TagNames() = DefaultTags(); }

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned bits = 0;
    for (std::string_view n : names) {
        const int layer = Layers::NameToLayer(n);
        // "Default" and "UI" give 1 | 32 = 33. The bits are gathered unsigned because layer 31
        // uses the sign bit of an int.
        if (layer >= 0) bits |= 1u << layer;
    }
    return LayerMask(static_cast<int>(bits));
}

}  // namespace Engine
