/*
 * Draws instance ids from one atomic counter that starts at 1, and marks the liveness record dead
 * on destruction too.
 */
#include "engine/object/Object.h"

#include "engine/core/TypeName.h"

namespace Engine {

namespace {
std::atomic<std::uint64_t> g_nextId{1};
}

Object::Object() : id_(g_nextId.fetch_add(1, std::memory_order_relaxed)), life_(std::make_shared<ObjectLife>()) {}

Object::~Object() { MarkDead(); }

std::string Object::TypeNameOf() const { return DemangledSimpleName(typeid(*this).name()); }

}  // namespace Engine
