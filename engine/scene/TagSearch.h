#pragma once
// Active objects by tag: every live object active in the hierarchy whose tag equals `tag`, in
// scene order (persistent set first, then the scenes in load order), as World::ForEachObject walks.
#include <string_view>
#include <vector>

namespace Engine {

class GameObject;

std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
// The same into `out` (cleared first), so a caller that reuses its list does not allocate.
void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);
// The first of them, or null.
GameObject* FindWithTag(std::string_view tag);

}  // namespace Engine
