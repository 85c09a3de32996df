/*
 * Turns a JSON document into layer names, ignored collision pairs and tags. Load reads and parses
 * the text and hands the result to Apply, which checks each section into local lists and touches
 * the global tables only after the last check. The layers section is read before the collision
 * matrix because the pairs refer to layers by name. At the end each table is reset and then
 * filled, so the result does not depend on what was applied earlier.
 */
#include "engine/serial/ProjectSettings.h"

#include <charconv>
#include <utility>
#include <vector>

#include "engine/io/Files.h"
#include "engine/serial/Json.h"
#include "engine/serial/Layers.h"

namespace Engine::ProjectSettings {

namespace {
const char* TypeOf(const Serial::Json& j) { return j.type_name(); }

// These indices must match the ones given a default name in Layers.cpp: Apply takes the expected
// built-in names from Layers for exactly these.
bool IsBuiltIn(int layer) { return layer == 0 || layer == 1 || layer == 2 || layer == 4 || layer == 5; }
}  // namespace

Result<void> Load(const std::string& path, const std::string& label) {
    if (!FileExists(path)) return Error{label + ": no such file"};
    const Result<std::string> text = ReadFile(path);
    if (!text) return Error{label + ": " + text.error()};
    const Result<Serial::Json> doc = Serial::ParseJson(*text);
    if (!doc) return Error{label + ": not valid JSON (" + doc.error() + ")"};
    return Apply(*doc, label);
}

Result<void> Apply(const Serial::Json& doc, const std::string& label) {
    // Builds the "<label>: <where>: <why>" text for every error in Apply, for example "<label>:
    // layers: 8: expected a layer name".
    auto fail = [&](const std::string& where, const std::string& why) {
        return Error{label + ": " + where + ": " + why};
    };
    if (!doc.is_object()) return fail("document", std::string("expected an object, found ") + TypeOf(doc));
    // Unknown members are errors, so a misspelled section name is reported instead of being
    // silently skipped.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "layers" && it.key() != "collisionMatrix" && it.key() != "tags")
            return fail(it.key(), "unknown member");

    // Layers: validated against the built-in names, applied at the end.
    std::vector<std::pair<int, std::string>> layers;
    // A working copy of the names as they will be after applying. It starts with the built-ins
    // only: custom names from an earlier document are left out because the reset at the end drops
    // them too.
    std::string names[Layers::kCount];
    for (int i = 0; i < Layers::kCount; ++i) names[i] = IsBuiltIn(i) ? Layers::LayerToName(i) : std::string();
    if (const Serial::Json* l = doc.contains("layers") ? &doc["layers"] : nullptr) {
        if (!l->is_object()) return fail("layers", std::string("expected an object, found ") + TypeOf(*l));
        for (auto it = l->begin(); it != l->end(); ++it) {
            const std::string& key = it.key();
            int index = -1;
            auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), index);
            // The whole key must be a number in range. "8x" stops before the end of the key, ""
            // and "x" set ec, and "40" fails the range check.
            if (ec != std::errc() || end != key.data() + key.size() || index < 0 || index >= Layers::kCount)
                return fail("layers: " + key, "expected a layer index from 0 to 31");
            if (!it.value().is_string() || it.value().get<std::string>().empty())
                return fail("layers: " + key, "expected a layer name");
            const std::string name = it.value().get<std::string>();
            if (IsBuiltIn(index)) {
                // A document may list a built-in layer as long as it repeats the same name; there
                // is then nothing to apply.
                if (name != names[index]) return fail("layers: " + key, "layer " + key + " is the built-in '" + names[index] + "'");
                continue;
            }
            // Names must be unique, since NameToLayer can return only one index. {"8": "Water"}
            // fails because the built-in layer 4 already has that name.
            for (int i = 0; i < Layers::kCount; ++i)
                if (i != index && names[i] == name) return fail("layers: " + key, "the name '" + name + "' is taken by layer " + std::to_string(i));
            names[index] = name;
            layers.emplace_back(index, name);
        }
    }
    // Looks names up in the working copy. Layers::NameToLayer would still answer with the old
    // names, as nothing has been applied yet.
    auto layerOf = [&](const std::string& name) {
        for (int i = 0; i < Layers::kCount; ++i)
            if (names[i] == name) return i;
        return -1;
    };

    // Holds index pairs, not names, so applying them later needs no further lookup and cannot
    // fail.
    std::vector<std::pair<int, int>> ignored;
    if (doc.contains("collisionMatrix")) {
        const Serial::Json& m = doc["collisionMatrix"];
        if (!m.is_object()) return fail("collisionMatrix", std::string("expected an object, found ") + TypeOf(m));
        for (auto it = m.begin(); it != m.end(); ++it)
            if (it.key() != "ignore") return fail("collisionMatrix: " + it.key(), "unknown member");
        if (m.contains("ignore")) {
            const Serial::Json& list = m["ignore"];
            if (!list.is_array()) return fail("collisionMatrix: ignore", "expected a list of layer-name pairs");
            for (std::size_t i = 0; i < list.size(); ++i) {
                const std::string where = "collisionMatrix: ignore[" + std::to_string(i) + "]";
                const Serial::Json& p = list[i];
                // The size test comes before p[0] and p[1] are read, so a short list gives an
                // error instead of an access past its end.
                if (!p.is_array() || p.size() != 2 || !p[0].is_string() || !p[1].is_string())
                    return fail(where, "expected a pair of layer names");
                const int a = layerOf(p[0].get<std::string>()), b = layerOf(p[1].get<std::string>());
                if (a < 0) return fail(where, "unknown layer '" + p[0].get<std::string>() + "'");
                if (b < 0) return fail(where, "unknown layer '" + p[1].get<std::string>() + "'");
                ignored.emplace_back(a, b);
            }
        }
    }

    std::vector<std::string> tags;
    if (doc.contains("tags")) {
        const Serial::Json& t = doc["tags"];
        if (!t.is_array()) return fail("tags", std::string("expected a list of tag names, found ") + TypeOf(t));
        for (std::size_t i = 0; i < t.size(); ++i) {
            if (!t[i].is_string() || t[i].get<std::string>().empty())
                return fail("tags[" + std::to_string(i) + "]", "expected a tag name");
            // Repeated tags and built-in ones are let through here; Tags::Add skips those already
            // defined.
            tags.push_back(t[i].get<std::string>());
        }
    }

    // From here on there is no error return. Keep new checks above this line, or a rejected
    // document would leave the settings half applied.
    Layers::Reset();
    for (auto& [index, name] : layers) Layers::SetName(index, name);
    LayerCollisionMatrix::Reset();
    // The pair order does not matter, as SetIgnored clears the bit in both rows.
    for (auto [a, b] : ignored) LayerCollisionMatrix::SetIgnored(a, b, true);
    Tags::Reset();
    for (auto& tag : tags) Tags::Add(tag);
    return {};
}

}  // namespace Engine::ProjectSettings
