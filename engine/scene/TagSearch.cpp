#include "engine/scene/TagSearch.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/WorldInternal.h"

namespace Engine {

void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    out.clear();
    WorldLifecycle::VisitActiveObjects([&out, tag](GameObject& o) {
        if (o.CompareTag(tag)) out.push_back(&o);
        return true;
    });
}

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    FindGameObjectsWithTag(tag, out);
    return out;
}

GameObject* FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    WorldLifecycle::VisitActiveObjects([&found, tag](GameObject& o) {
        if (!o.CompareTag(tag)) return true;
        found = &o;
        return false;
    });
    return found;
}

}  // namespace Engine
