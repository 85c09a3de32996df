#pragma once
// The object-list form shared by scene files, prefabs, object resources and Instantiate:
//   {"objects": [{"id", "name", "tag", "layer", "active", "keepAcrossLoads", "parent",
//                 "position", "rotation", "scale", "components": [{"type", "enabled", "fields"}],
//                 "prefab", "overrides"}, ...]}
// ReadObjectList builds the objects (first pass: objects and components; second pass: the
// component fields, so references may point forward), WriteObjectList writes trees back.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/core/TypeRecord.h"
#include "engine/serial/Fwd.h"

namespace Engine {

class GameObject;
class Scene;

namespace SceneData {

enum class Target {
    Scene,     // a scene being built (Scene::CreateObject)
    Template,  // inert templates (World::CreateTemplate)
    RunTime,   // run-time objects that wait for World::RunCreationBatch
};

struct ReadOptions {
    std::string label;  // the file, as error texts name it ("scenes/Home.json")
    Target target = Target::Scene;
    Scene* scene = nullptr;        // Target::Scene
    GameObject* parent = nullptr;  // parent of the list's roots (Template, RunTime)
    bool singleRoot = false;       // the first object is the only root
    // Component types by name; default: TypeRegistry::Main().
    std::function<const TypeRecord*(std::string_view)> findType;
    // Objects for ids that the list does not define (Instantiate keeps outside references so).
    std::function<GameObject*(const std::string&)> external;
};

// The objects made, in list order (prefab instances expanded); never empty on success.
Result<std::vector<GameObject*>> ReadObjectList(const Serial::Json& document, const ReadOptions& options);

struct WriteOptions {
    // Roots in the persistent set are written with "keepAcrossLoads": true.
    bool markKept = true;
    // Id for a referenced object outside the written trees; "" writes the reference as null.
    std::function<std::string(const GameObject&)> external;
    // Filled with the records of the written component types, by name.
    std::map<std::string, const TypeRecord*, std::less<>>* types = nullptr;
};

// Trees under `roots`, depth-first; ids are "1", "2", ... in that order.
Serial::Json WriteObjectList(const std::vector<const GameObject*>& roots, const WriteOptions& options = {});

// Parses a file's text; the error is "<label>: not valid JSON (line L, column C)".
Result<Serial::Json> ParseDocument(std::string_view text, const std::string& label);
// The error code of ReadFileText for a file that does not exist.
inline constexpr int kNoSuchFile = 1;
// Reads a whole file; the error is "<label>: no such file" (code kNoSuchFile) or
// "<label>: cannot read the file".
Result<std::string> ReadFileText(const std::string& path, const std::string& label);

}  // namespace SceneData
}  // namespace Engine
