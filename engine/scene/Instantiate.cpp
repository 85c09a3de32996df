/*
 * Copies an object tree by writing it to an in-memory document and reading that document back as
 * new objects. The functions here end in Copy, which checks its inputs, runs both halves and hands
 * a run-time copy to the world for its lifecycle. Two local tables link the halves: the objects
 * referenced from outside the tree and the type records. The component form copies the whole
 * object, then finds the matching component by counting.
 */
#include "engine/scene/Instantiate.h"

#include <map>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/SceneFileReader.h"
#include "engine/scene/World.h"
#include "engine/serial/Json.h"

namespace Engine {

namespace {
struct Pose {
    Vector3 position;
    Quaternion rotation;
};

GameObject* Copy(const GameObject& source, Transform* parent, const Pose* pose) {
    if (!source.alive()) {
        Log::Error("Instantiate: the object to copy has been destroyed.");
        return nullptr;
    }
    if (parent && !parent->gameObject().alive()) {
        Log::Error("Instantiate: the parent of the copy has been destroyed.", source.name());
        return nullptr;
    }
    // Outside references are written as "~<n>" and resolved back to the same objects.
    std::vector<GameObject*> outside;
    // The reader looks type names up only in this map, through findType below, so a name that was
    // not put in during the write resolves to null.
    std::map<std::string, const TypeRecord*, std::less<>> types;
    SceneData::WriteOptions w;
    w.markKept = false;
    w.types = &types;
    // The number is the position in `outside`: the third call returns "~2", and reading "~2" gives
    // back outside[2]. An object met twice may hold two positions, and both lead to it.
    w.external = [&outside](const GameObject& o) {
        outside.push_back(const_cast<GameObject*>(&o));
        std::string id = "~";  // built in steps: GCC 12 warns falsely on "~" + to_string(n)
        id += std::to_string(outside.size() - 1);
        return id;
    };
    Serial::Json doc = SceneData::WriteObjectList({&source}, w);
    Serial::Json& root = doc["objects"][0];
    // Renamed in the document, so the source keeps its own name.
    root["name"] = source.name() + "(Clone)";

    SceneData::ReadOptions r;
    r.label = "Instantiate of '" + source.name() + "'";
    r.parent = parent ? &parent->gameObject() : nullptr;
    r.target = parent && parent->gameObject().isTemplate() ? SceneData::Target::Template : SceneData::Target::RunTime;
    r.singleRoot = true;
    r.findType = [&types](std::string_view name) -> const TypeRecord* {
        auto it = types.find(name);
        return it == types.end() ? nullptr : it->second;
    };
    r.external = [&outside](const std::string& id) -> GameObject* {
        // A lone "~" is refused here because std::stoul throws on empty text.
        if (id.size() < 2 || id[0] != '~') return nullptr;
        const std::size_t i = std::stoul(id.substr(1));
        return i < outside.size() ? outside[i] : nullptr;
    };
    const Result<std::vector<GameObject*>> objects = SceneData::ReadObjectList(doc, r);
    if (!objects) {
        Log::Error(objects.error(), source.name());
        return nullptr;
    }
    // The pose is the copy's world placement before any of its steps run.
    if (pose) objects->front()->transform().SetPositionAndRotation(pose->position, pose->rotation);
    // Copies under a template parent skip this, so none of their lifecycle steps are started here.
    if (r.target == SceneData::Target::RunTime) World::Main().RunCreationBatch(*objects);
    return objects->front();
}
}  // namespace

GameObject* Instantiate(const GameObject& source, Transform* parent) { return Copy(source, parent, nullptr); }

GameObject* Instantiate(const GameObject& source, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    const Pose pose{position, rotation};
    return Copy(source, parent, &pose);
}

namespace detail {
Component* InstantiateComponent(const Component& component, Transform* parent) {
    if (!component.alive()) {
        Log::Error("Instantiate: the component to copy has been destroyed.");
        return nullptr;
    }
    const GameObject& source = component.gameObject();
    // Dead components are left out of the count. With a dead A followed by live B and C, copying C
    // gives index 1, and the second live component of the copy is its C.
    std::size_t index = 0;  // among the live components, as they are written
    for (const auto& c : source.components()) {
        if (c.get() == &component) break;
        if (c->alive()) ++index;
    }
    GameObject* copy = Instantiate(source, parent);
    if (!copy) return nullptr;
    std::size_t i = 0;
    for (const auto& c : copy->components()) {
        if (!c->alive()) continue;
        if (i++ == index) return c.get();
    }
    return nullptr;
}
}  // namespace detail

}  // namespace Engine
