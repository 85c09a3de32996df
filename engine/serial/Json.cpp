#include "engine/serial/Json.h"

#include <charconv>
#include <cstdlib>
#include <cctype>

namespace Engine::Serial {

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    try {
        Json j = Json::parse(text.begin(), text.end(), nullptr, true, false);
        return j;
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}

std::string DumpCompact(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }
std::string DumpPretty(const Json& j) { return j.dump(2, ' ', false, Json::error_handler_t::replace); }

Json FloatToJson(float f) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return Json(static_cast<double>(f));
    *end = '\0';
    return Json(std::strtod(buf, nullptr));
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

const Json* FindMember(const Json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(name);
    if (it != object.end()) return &*it;
    for (auto i = object.begin(); i != object.end(); ++i)
        if (EqualsIgnoreCase(i.key(), name)) return &*i;
    return nullptr;
}

}  // namespace Engine::Serial
