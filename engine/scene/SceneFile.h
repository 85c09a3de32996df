#pragma once
// Scene files: assets/scenes/<Name>.json in the object-list form (see SceneFileReader.h). Object
// order is the scene order (children after their parents, in sibling order). Loading fills a
// scene being built, so activation and the lifecycle stay World's. Reading is strict: unknown
// members, wrong types, unknown component types, duplicate or dangling ids fail the load with a
// text naming the file, the object path ("A/B/C"), the component type and the member, e.g.
//   scenes/Home.json: object 'Canvas/Play', component 'Button': interactable: expected a boolean, found a text
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/serial/Fwd.h"

namespace Engine {

class GameObject;
class Scene;

// Thrown by the file builders (a builder returns nothing, so a file error crosses it as an
// exception); SceneManager logs its text as an error and drops the load.
class SceneFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SceneFile {
public:
    // "scenes/<name>" (an asset path; the file is Resources::FilePath of it).
    static std::string AssetPathOf(std::string_view sceneName);
    static bool Exists(std::string_view sceneName);
    // Fills `scene` (being built) from its file. On failure the caller discards the scene
    // (World::DiscardScene).
    static Result<void> Load(Scene& scene, std::string_view sceneName);
    // The same from text; `label` names the file in error texts.
    static Result<void> LoadText(Scene& scene, std::string_view text, const std::string& label);
    // A SceneManager builder that loads the file; it throws SceneFileError on failure.
    static std::function<void(Scene&)> Builder(std::string sceneName);
    // The object-list form of the trees under `roots` (roots of the persistent set are marked
    // "keepAcrossLoads"); ids are "1", "2", ... in depth-first order.
    static Serial::Json Write(const std::vector<const GameObject*>& roots);
};

}  // namespace Engine
