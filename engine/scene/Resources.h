#pragma once
// Assets by path under the assets folder: prefabs (assets/prefabs/<path>.json) and resources
// (assets/resources/<path>.json). Each path is loaded once and shared. Object lists load as inert
// templates (World::CreateTemplate: in no scene, no lifecycle; GetComponent works on them); a
// resource of the form {"type": "<TypeName>", "fields": {...}} loads as one shared value of that
// registered data type. Asset paths name the folder and drop ".json": "prefabs/Enemy",
// "resources/Shop/Items". Main thread only.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Result.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldBinding.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Asset.h"
#include "engine/serial/Fwd.h"

namespace Engine {

class Resources {
public:
    // The assets folder (default "assets"); changing it empties the cache.
    static void SetAssetsRoot(std::string dir);
    static const std::string& AssetsRoot();
    // "<root>/<assetPath>.json".
    static std::string FilePath(std::string_view assetPath);

    // resources/<path>: T is GameObject (the template root), a component type (that component of
    // the root) or a registered data type. Empty when there is no such file; empty with an error
    // logged when the file is broken or holds something else.
    template <class T>
    static Asset<T> Load(std::string_view path);
    // prefabs/<path>, the same way.
    static Asset<GameObject> LoadPrefab(std::string_view path);
    // Any asset path, never empty on success; nothing is logged (a missing file is an error, with
    // the code kMissing).
    template <class T>
    static Result<Asset<T>> LoadAsset(std::string_view assetPath);
    // Forgets every loaded asset (templates already made stay inert).
    static void Clear();

    // What an asset path holds (used by the scene reader and the typed loaders above).
    struct Entry {
        std::string path;                          // asset path
        GameObject* root = nullptr;                // templates
        std::shared_ptr<ObjectLife> life;          // the root's liveness
        std::shared_ptr<const Serial::Json> source;  // templates: the file's document
        std::shared_ptr<void> data;                // data assets, held as `type`
        const TypeRecord* type = nullptr;
        std::shared_ptr<void> token;               // control block shared by template handles
    };
    // Loads or finds `assetPath` (never null on success); a missing file is the code kMissing.
    static Result<const Entry*> Find(std::string_view assetPath);
    static constexpr int kMissing = 1;
    static std::string FileLabel(std::string_view assetPath) { return std::string(assetPath) + ".json"; }

private:
    template <class T>
    static Result<Asset<T>> As(const Entry& e);
    // The asset, or empty with the error logged unless the file is missing.
    template <class T>
    static Asset<T> LoadLogged(const std::string& assetPath);
    static void LogLoadError(const std::string& error);
};

template <class T>
Result<Asset<T>> Resources::As(const Entry& e) {
    const std::string label = FileLabel(e.path);
    if constexpr (std::is_same_v<T, GameObject>) {
        if (!e.root) return Error{label + ": holds a " + e.type->name + " data asset, not an object"};
        return Asset<T>(std::shared_ptr<T>(e.token, e.root), e.path);
    } else if constexpr (std::is_base_of_v<Component, T>) {
        if (!e.root) return Error{label + ": holds a " + e.type->name + " data asset, not an object"};
        T* c = e.root->GetComponent<T>();
        if (!c) return Error{label + ": the root object '" + e.root->name() + "' has no " + TypeName<T>()};
        return Asset<T>(std::shared_ptr<T>(e.token, c), e.path);
    } else {
        if (!e.data) return Error{label + ": holds an object, not a " + TypeName<T>() + " data asset"};
        const FieldBinding* b = FieldsOf(*e.type);
        std::shared_ptr<void> p = b && b->upcast ? b->upcast(e.data, RecordOf<T>()) : nullptr;
        if (!p) return Error{label + ": holds a " + e.type->name + ", not a " + TypeName<T>()};
        return Asset<T>(std::static_pointer_cast<T>(p), e.path);
    }
}

template <class T>
Result<Asset<T>> Resources::LoadAsset(std::string_view assetPath) {
    const Result<const Entry*> e = Find(assetPath);
    if (!e) return Error{e.error(), e.code()};
    return As<T>(**e);
}

template <class T>
Asset<T> Resources::LoadLogged(const std::string& assetPath) {
    Result<Asset<T>> a = LoadAsset<T>(assetPath);
    if (a) return std::move(*a);
    if (a.code() != kMissing) LogLoadError(a.error());
    return {};
}

template <class T>
Asset<T> Resources::Load(std::string_view path) {
    return LoadLogged<T>("resources/" + std::string(path));
}

}  // namespace Engine
