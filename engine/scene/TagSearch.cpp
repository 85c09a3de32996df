#include "engine/scene/TagSearch.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {

void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    out.clear();
    World::Main().ForEachObject([&out, tag](GameObject& o) {
        if (o.alive() && o.CompareTag(tag)) out.push_back(&o);
    });
}

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    FindGameObjectsWithTag(tag, out);
    return out;
}

GameObject* FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    World::Main().ForEachObject([&found, tag](GameObject& o) {
        if (!found && o.alive() && o.CompareTag(tag)) found = &o;
    });
    return found;
}

}  // namespace Engine
