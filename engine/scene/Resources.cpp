#include "engine/scene/Resources.h"

#include <filesystem>
#include <map>
#include <set>

#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneFileReader.h"
#include "engine/scene/SceneCodecs.h"

namespace Engine {

using Serial::Json;

namespace {
constexpr const char* kDefaultRoot = "assets";

struct State {
    std::string root = kDefaultRoot;
    std::map<std::string, std::unique_ptr<Resources::Entry>, std::less<>> cache;
    std::set<std::string, std::less<>> loading;  // paths being loaded (a prefab that contains itself)
};

State& S() {
    static State* state = [] {
        auto* s = new State();
        ProcessState::Register("Engine.Resources", [s] {
            s->cache.clear();
            s->loading.clear();
            s->root = kDefaultRoot;
        });
        return s;
    }();
    return *state;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

bool ReadDataAsset(const Json& doc, const std::string& label, Resources::Entry& e, std::string& error) {
    if (!doc.is_object()) {
        error = label + ": expected an object, found " + Serial::detail::JsonTypeName(doc);
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "type" && it.key() != "fields") {
            error = label + ": unknown member '" + it.key() + "'";
            return false;
        }
    auto typeIt = doc.find("type");
    if (typeIt == doc.end()) {
        error = label + ": expected \"objects\" (an object list) or \"type\" (a data asset)";
        return false;
    }
    if (!typeIt->is_string()) {
        error = label + ": type: expected a text, found " + Serial::detail::JsonTypeName(*typeIt);
        return false;
    }
    const std::string type = typeIt->get<std::string>();
    const TypeRecord* record = TypeRegistry::Main().Find(type);
    const FieldBinding* binding = record ? FieldsOf(*record) : nullptr;
    if (!binding || !binding->createData) {
        error = label + ": type: '" + type + "' is not a registered data type";
        return false;
    }
    const std::string where = label + ", type '" + type + "'";
    Json fields = Json::object();
    if (auto it = doc.find("fields"); it != doc.end()) {
        if (!it->is_object()) {
            error = where + ": fields: expected an object, found " + Serial::detail::JsonTypeName(*it);
            return false;
        }
        fields = *it;
    }
    std::shared_ptr<void> data = binding->createData();
    Serial::ReadContext ctx(Serial::Profile::Scene);
    ctx.file = label;
    ctx.component = type;
    if (!binding->table->Read(binding->dataFields(data.get()), fields, ctx)) {
        error = where + ": " + ctx.error();
        return false;
    }
    e.data = std::move(data);
    e.type = record;
    return true;
}
}  // namespace

void Resources::SetAssetsRoot(std::string dir) {
    State& s = S();
    if (s.root == dir) return;
    s.root = std::move(dir);
    s.cache.clear();
}

const std::string& Resources::AssetsRoot() { return S().root; }

std::string Resources::FilePath(std::string_view assetPath) {
    return (std::filesystem::path(S().root) / (std::string(assetPath) + ".json")).string();
}

void Resources::Clear() { S().cache.clear(); }

const Resources::Entry* Resources::Find(std::string_view assetPath, std::string& error, bool* missing) {
    if (missing) *missing = false;
    State& s = S();
    const std::string path(assetPath);
    const bool prefab = StartsWith(path, "prefabs/") && path.size() > 8;
    const bool resource = StartsWith(path, "resources/") && path.size() > 10;
    if (!prefab && !resource) {
        error = "'" + path + "': an asset path starts with prefabs/ or resources/";
        return nullptr;
    }
    if (auto it = s.cache.find(path); it != s.cache.end()) {
        if (!it->second->root || it->second->life->alive.load()) return it->second.get();
        s.cache.erase(it);  // the template was destroyed: load it again
    }
    const std::string label = FileLabel(path);
    if (s.loading.count(path)) {
        error = label + ": the prefab contains itself";
        return nullptr;
    }
    std::string text;
    if (!SceneData::ReadFileText(FilePath(path), label, text, error, missing)) return nullptr;
    Json doc;
    if (!SceneData::ParseDocument(text, label, doc, error)) return nullptr;

    s.loading.insert(path);
    struct Done {
        State& s;
        const std::string& path;
        ~Done() { s.loading.erase(path); }
    } done{s, path};

    auto entry = std::make_unique<Entry>();
    entry->path = path;
    entry->token = std::make_shared<int>(0);
    if (prefab || (doc.is_object() && doc.contains("objects"))) {
        SceneData::ReadOptions options;
        options.label = label;
        options.target = SceneData::Target::Template;
        options.singleRoot = true;
        SceneData::ReadResult r = SceneData::ReadObjectList(doc, options);
        if (!r.ok) {
            error = r.error;
            return nullptr;
        }
        entry->root = r.objects.front();
        entry->life = entry->root->Life();
        entry->source = std::make_shared<const Json>(std::move(doc));
    } else if (!ReadDataAsset(doc, label, *entry, error)) {
        return nullptr;
    }
    Entry* raw = entry.get();
    s.cache[path] = std::move(entry);
    return raw;
}

Asset<GameObject> Resources::LoadPrefab(std::string_view path) {
    std::string error;
    bool missing = false;
    const Entry* e = Find("prefabs/" + std::string(path), error, &missing);
    if (!e) {
        if (!missing) LogLoadError(error);
        return {};
    }
    return As<GameObject>(*e, error);
}

void Resources::LogLoadError(const std::string& error) { Log::Error(error); }

}  // namespace Engine
