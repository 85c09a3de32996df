#include "engine/scene/SceneFile.h"

#include <filesystem>

#include "engine/scene/Resources.h"
#include "engine/scene/SceneFileReader.h"
#include "engine/serial/Json.h"

namespace Engine {

std::string SceneFile::AssetPathOf(std::string_view sceneName) { return "scenes/" + std::string(sceneName); }

bool SceneFile::Exists(std::string_view sceneName) {
    std::error_code ec;
    return std::filesystem::is_regular_file(Resources::FilePath(AssetPathOf(sceneName)), ec);
}

bool SceneFile::Load(Scene& scene, std::string_view sceneName, std::string& error) {
    const std::string path = AssetPathOf(sceneName);
    const std::string label = Resources::FileLabel(path);
    std::string text;
    if (!SceneData::ReadFileText(Resources::FilePath(path), label, text, error)) return false;
    return LoadText(scene, text, label, error);
}

bool SceneFile::LoadText(Scene& scene, std::string_view text, const std::string& label, std::string& error) {
    Serial::Json doc;
    if (!SceneData::ParseDocument(text, label, doc, error)) return false;
    SceneData::ReadOptions options;
    options.label = label;
    options.target = SceneData::Target::Scene;
    options.scene = &scene;
    SceneData::ReadResult r = SceneData::ReadObjectList(doc, options);
    if (!r.ok) error = r.error;
    return r.ok;
}

std::function<void(Scene&)> SceneFile::Builder(std::string sceneName) {
    return [name = std::move(sceneName)](Scene& scene) {
        std::string error;
        if (!Load(scene, name, error)) throw SceneFileError(error);
    };
}

Serial::Json SceneFile::Write(const std::vector<const GameObject*>& roots) {
    return SceneData::WriteObjectList(roots);
}

}  // namespace Engine
