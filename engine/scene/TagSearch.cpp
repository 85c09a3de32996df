#include "engine/scene/TagSearch.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    out.clear();
    World::Main().FindFirstObject([&out, tag](GameObject& o) {
        if (o.CompareTag(tag)) out.push_back(&o);
        return false;
    });
}

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    FindGameObjectsWithTag(tag, out);
    return out;
}

GameObject* FindWithTag(std::string_view tag) {
    return World::Main().FindFirstObject([tag](GameObject& o) { return o.CompareTag(tag); });
}

}  // namespace Engine
