#pragma once
// JSON helpers over nlohmann-json: parsing without exceptions, compact dumping that replaces
// invalid UTF-8, and the shortest float text.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine::Serial {

using Json = nlohmann::ordered_json;  // keeps member order

// Parses `text`; nullopt (with a description in `error`) when it is not JSON. Members keep the
// order of the text and are appended as read, without a search for an earlier one of the same
// name: a name given twice is there twice (readers that assign members in order let the later
// one win, as a de-duplicating parse would).
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);
// Appends a member to an object without searching for one of the same name: for writers whose
// names are unique (map keys). `object` must be an object.
void AppendMember(Json& object, std::string name, Json value);
// Compact text; invalid UTF-8 in strings becomes U+FFFD.
std::string DumpCompact(const Json& j);
std::string DumpPretty(const Json& j);
// A JSON number holding the shortest decimal that reads back to `f` (0.1f is written 0.1).
Json FloatToJson(float f);
// Member lookup: exact name first, then ignoring ASCII case. Null when absent.
const Json* FindMember(const Json& object, std::string_view name);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

}  // namespace Engine::Serial
