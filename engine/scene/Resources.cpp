/*
 * Loads JSON assets by path and caches one entry for each path. Find checks the path, answers from
 * the cache when the entry is still usable, and otherwise reads the file and builds either a
 * template tree or a data object. An entry enters the cache only after it has loaded completely,
 * so a failed load is tried again on the next request. Changing the root, Clear and the process
 * reset all empty the cache.
 */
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

// The cache owns the entries. Find hands out raw pointers to them, which end when the entry is
// erased or the cache is cleared.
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

// substr stops at the end of the text, so one shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Fills `e` only at the very end, so on an error the entry is left as it was.
Result<void> ReadDataAsset(const Json& doc, const std::string& label, Resources::Entry& e) {
    if (!doc.is_object())
        return Error{label + ": expected an object, found " + Serial::detail::JsonTypeName(doc)};
    // Refusing other members makes a misspelt "field" an error instead of an asset that silently
    // loads without its fields.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "type" && it.key() != "fields")
            return Error{label + ": unknown member '" + it.key() + "'"};
    auto typeIt = doc.find("type");
    if (typeIt == doc.end())
        return Error{label + ": expected \"objects\" (an object list) or \"type\" (a data asset)"};
    if (!typeIt->is_string())
        return Error{label + ": type: expected a text, found " + Serial::detail::JsonTypeName(*typeIt)};
    const std::string type = typeIt->get<std::string>();
    const TypeRecord* record = TypeRegistry::Main().Find(type);
    const FieldBinding* binding = record ? FieldsOf(*record) : nullptr;
    if (!binding || !binding->createData)
        return Error{label + ": type: '" + type + "' is not a registered data type"};
    const std::string where = label + ", type '" + type + "'";
    // An asset without "fields" is read as if it held an empty object.
    Json fields = Json::object();
    if (auto it = doc.find("fields"); it != doc.end()) {
        if (!it->is_object())
            return Error{where + ": fields: expected an object, found " + Serial::detail::JsonTypeName(*it)};
        fields = *it;
    }
    // Owned from the start, so the data is released if reading its fields fails.
    std::shared_ptr<void> data = binding->createData();
    Serial::ReadContext ctx(Serial::Profile::Scene);
    ctx.file = label;
    ctx.component = type;
    if (!binding->table->Read(binding->dataFields(data.get()), fields, ctx))
        return Error{where + ": " + ctx.error()};
    e.data = std::move(data);
    e.type = record;
    return {};
}
}  // namespace

void Resources::SetAssetsRoot(std::string dir) {
    State& s = S();
    // Setting the same root again keeps the cache and the pointers into it.
    if (s.root == dir) return;
    s.root = std::move(dir);
    // The same asset path now names another file, so the old entries must not answer for it.
    s.cache.clear();
}

const std::string& Resources::AssetsRoot() { return S().root; }

// With the default root, "prefabs/Door" becomes assets/prefabs/Door.json, joined with the
// platform's separator.
std::string Resources::FilePath(std::string_view assetPath) {
    return (std::filesystem::path(S().root) / (std::string(assetPath) + ".json")).string();
}

void Resources::Clear() { S().cache.clear(); }

Result<const Resources::Entry*> Resources::Find(std::string_view assetPath) {
    State& s = S();
    const std::string path(assetPath);
    // 8 and 10 are the lengths of the two prefixes, so a prefix with no name after it is refused.
    const bool prefab = StartsWith(path, "prefabs/") && path.size() > 8;
    const bool resource = StartsWith(path, "resources/") && path.size() > 10;
    if (!prefab && !resource) return Error{"'" + path + "': an asset path starts with prefabs/ or resources/"};
    if (auto it = s.cache.find(path); it != s.cache.end()) {
        // A data asset has no root and stays usable. For a prefab the shared life flag is asked,
        // so a destroyed root is never dereferenced.
        if (!it->second->root || it->second->life->alive.load()) return static_cast<const Entry*>(it->second.get());
        s.cache.erase(it);  // the template was destroyed: load it again
    }
    const std::string label = FileLabel(path);
    // If A contains B and B contains A, the inner request for A finds its path still in `loading`
    // and ends here instead of recursing without end.
    if (s.loading.count(path)) return Error{label + ": the prefab contains itself"};
    const Result<std::string> text = SceneData::ReadFileText(FilePath(path), label);
    // Only an absent file gets kMissing; other read failures get code 0, so a caller can tell the
    // two apart.
    if (!text) return Error{text.error(), text.code() == SceneData::kNoSuchFile ? kMissing : 0};
    Result<Json> parsed = SceneData::ParseDocument(*text, label);
    if (!parsed) return std::move(parsed).TakeError();
    Json& doc = *parsed;

    s.loading.insert(path);
    // Removes the path on every way out, errors included. A path left behind would make the next
    // attempt fail as a prefab that contains itself.
    struct Done {
        State& s;
        const std::string& path;
        ~Done() { s.loading.erase(path); }
    } done{s, path};

    auto entry = std::make_unique<Entry>();
    entry->path = path;
    entry->token = std::make_shared<int>(0);
    // Under prefabs/ the document is always read as an object list; under resources/ the presence
    // of "objects" decides.
    if (prefab || (doc.is_object() && doc.contains("objects"))) {
        SceneData::ReadOptions options;
        options.label = label;
        options.target = SceneData::Target::Template;
        options.singleRoot = true;
        const Result<std::vector<GameObject*>> objects = SceneData::ReadObjectList(doc, options);
        if (!objects) return Error{objects.error()};
        entry->root = objects->front();
        entry->life = entry->root->Life();
        // The document is moved only now because ReadObjectList above still needed it.
        entry->source = std::make_shared<const Json>(std::move(doc));
    } else if (Result<void> data = ReadDataAsset(doc, label, *entry); !data) {
        return std::move(data).TakeError();
    }
    // Taken before the move below, which leaves `entry` null; the object itself keeps its address.
    const Entry* raw = entry.get();
    s.cache[path] = std::move(entry);
    return raw;
}

Asset<GameObject> Resources::LoadPrefab(std::string_view path) { return LoadLogged<GameObject>("prefabs/" + std::string(path)); }

void Resources::LogLoadError(const std::string& error) { Log::Error(error); }

}  // namespace Engine
