/*
 * Connects scene names to the object-list reader and writer. Load turns a name into an asset path,
 * reads the file's text and passes it to LoadText, which parses it and fills the given scene.
 * Errors pass upward as Result values until Builder, which throws them.
 */
#include "engine/scene/SceneFile.h"

#include <filesystem>

#include "engine/scene/Resources.h"
#include "engine/scene/SceneFileReader.h"
#include "engine/serial/Json.h"

namespace Engine {

std::string SceneFile::AssetPathOf(std::string_view sceneName) { return "scenes/" + std::string(sceneName); }

bool SceneFile::Exists(std::string_view sceneName) {
    std::error_code ec;
    // The error_code overload does not throw, so a path that cannot be examined counts as absent.
    return std::filesystem::is_regular_file(Resources::FilePath(AssetPathOf(sceneName)), ec);
}

Result<void> SceneFile::Load(Scene& scene, std::string_view sceneName) {
    const std::string path = AssetPathOf(sceneName);
    const std::string label = Resources::FileLabel(path);
    const Result<std::string> text = SceneData::ReadFileText(Resources::FilePath(path), label);
    if (!text) return Error{text.error()};
    return LoadText(scene, *text, label);
}

Result<void> SceneFile::LoadText(Scene& scene, std::string_view text, const std::string& label) {
    const Result<Serial::Json> doc = SceneData::ParseDocument(text, label);
    if (!doc) return Error{doc.error()};
    SceneData::ReadOptions options;
    options.label = label;
    options.target = SceneData::Target::Scene;
    options.scene = &scene;
    // The created objects are not needed here, since the scene already owns them.
    if (const auto objects = SceneData::ReadObjectList(*doc, options); !objects) return Error{objects.error()};
    return {};
}

std::function<void(Scene&)> SceneFile::Builder(std::string sceneName) {
    // The lambda owns its name, and the file is read anew on each call.
    return [name = std::move(sceneName)](Scene& scene) {
        if (const Result<void> loaded = Load(scene, name); !loaded) throw SceneFileError(loaded.error());
    };
}

Serial::Json SceneFile::Write(const std::vector<const GameObject*>& roots) {
    return SceneData::WriteObjectList(roots);
}

}  // namespace Engine
