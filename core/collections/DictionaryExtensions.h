#pragma once
// Typed access to dictionaries from text keys to loosely typed values (std::any).
//
//   ObjectDictionary bag;
//   DictionaryExtensions::Set(bag, "level", 3);
//   int level = DictionaryExtensions::Get<int>(bag, "level");
#include <any>
#include <cstdint>
#include <typeinfo>
#include <string>
#include <type_traits>
#include <unordered_map>

#include "core/collections/CollectionExceptions.h"
#include "engine/core/TypeName.h"

namespace Vankit::Core {

using ObjectDictionary = std::unordered_map<std::string, std::any>;

class DictionaryExtensions {
public:
    DictionaryExtensions() = delete;

    // The value under `key` as a T: KeyNotFoundException when the key is absent,
    // InvalidCastException when the value is not a T.
    template <class T, class Map>
        requires std::is_same_v<typename Map::mapped_type, std::any>
    static T Get(const Map& dictionary, const std::string& key) {
        const auto it = dictionary.find(key);
        if (it == dictionary.end())
            throw KeyNotFoundException("The given key '" + key + "' was not present in the dictionary.");
        if (const T* value = std::any_cast<T>(&it->second)) return *value;
        const std::string held = it->second.has_value() ? HeldTypeName(it->second.type()) : "null";
        throw InvalidCastException("Unable to cast object of type '" + held + "' to type '" + Engine::TypeName<T>() + "'.");
    }
    // Stores `value` under `key`, adding the key or replacing its value.
    template <class T, class Map>
        requires std::is_same_v<typename Map::mapped_type, std::any>
    static void Set(Map& dictionary, const std::string& key, T value) {
        if constexpr (std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>)
            dictionary[key] = std::any(std::string(value ? value : ""));  // texts are held as std::string
        else
            dictionary[key] = std::any(std::move(value));
    }

private:
    // The system's name of a held value's type ("Int32", "String", ...).
    static std::string HeldTypeName(const std::type_info& type) {
        if (type == typeid(bool)) return Engine::TypeName<bool>();
        if (type == typeid(std::int32_t)) return Engine::TypeName<std::int32_t>();
        if (type == typeid(std::int64_t)) return Engine::TypeName<std::int64_t>();
        if (type == typeid(float)) return Engine::TypeName<float>();
        if (type == typeid(double)) return Engine::TypeName<double>();
        if (type == typeid(std::string)) return Engine::TypeName<std::string>();
        return Engine::DemangledSimpleName(type.name());
    }
};

}  // namespace Vankit::Core
