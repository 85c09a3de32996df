/*
 * Tag lookups handed to the world's FindTagged: passing a list collects every active match,
 * passing null asks for just the first in scene order.
 */
#include "engine/scene/TagSearch.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) { World::Main().FindTagged(tag, &out); }

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    FindGameObjectsWithTag(tag, out);
    return out;
}

GameObject* FindWithTag(std::string_view tag) {
    return World::Main().FindTagged(tag, nullptr);
}

}  // namespace Engine
