#pragma once
// A handle to a loaded asset: a data asset, a template (prefab or resource) root, or a
// component of a template root. Assets are loaded once per path and shared, so two handles of
// one path point to the same object. Scene files write an asset as {"asset": "<path>"}, the
// path relative to the assets folder without ".json" ("prefabs/Enemy", "resources/Shop/Items").
#include <memory>
#include <string>

namespace Engine {

template <class T>
class Asset {
public:
    Asset() = default;
    Asset(std::nullptr_t) {}
    Asset(std::shared_ptr<T> object, std::string path) : object_(std::move(object)), path_(std::move(path)) {}

    T* get() const { return object_.get(); }
    T* operator->() const { return object_.get(); }
    T& operator*() const { return *object_; }
    explicit operator bool() const { return object_ != nullptr; }
    const std::string& path() const { return path_; }
    const std::shared_ptr<T>& shared() const { return object_; }

    template <class U>
    bool operator==(const Asset<U>& o) const { return get() == o.get(); }
    bool operator==(std::nullptr_t) const { return !object_; }

private:
    std::shared_ptr<T> object_;
    std::string path_;
};

}  // namespace Engine
