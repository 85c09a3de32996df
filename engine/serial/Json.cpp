#include "engine/serial/Json.h"

#include <charconv>
#include <cstdlib>
#include <cctype>
#include <utility>
#include <vector>

namespace Engine::Serial {

namespace {
using ObjectBase = Json::object_t::Container;

// Builds the document as the library's own DOM builder does, but appends object members
// instead of looking each name up (ordered_json's lookup is linear, so that is quadratic).
// A parent is never appended to while one of its children is open, so the pointers on the
// stack stay valid.
class AppendingBuilder {
public:
    explicit AppendingBuilder(Json& root) : root_(root) {}

    bool null() { return Put(nullptr); }
    bool boolean(bool v) { return Put(v); }
    bool number_integer(Json::number_integer_t v) { return Put(v); }
    bool number_unsigned(Json::number_unsigned_t v) { return Put(v); }
    bool number_float(Json::number_float_t v, const Json::string_t&) { return Put(v); }
    bool string(Json::string_t& v) { return Put(std::move(v)); }
    bool binary(Json::binary_t& v) { return Put(Json::binary(std::move(v))); }
    bool start_object(std::size_t) {
        stack_.push_back(Place(Json::value_t::object));
        return true;
    }
    bool key(Json::string_t& name) {
        ObjectBase& members = *stack_.back()->get_ptr<Json::object_t*>();
        members.emplace_back(std::move(name), nullptr);
        member_ = &members.back().second;
        return true;
    }
    bool end_object() {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        stack_.push_back(Place(Json::value_t::array));
        return true;
    }
    bool end_array() {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        error_ = e.what();
        return false;
    }
    const std::string& error() const { return error_; }

private:
    template <class V>
    bool Put(V&& v) {
        Place(std::forward<V>(v));
        return true;
    }
    template <class V>
    Json* Place(V&& v) {
        if (stack_.empty()) {
            root_ = Json(std::forward<V>(v));
            return &root_;
        }
        Json& parent = *stack_.back();
        if (parent.is_array()) {
            auto& items = *parent.get_ptr<Json::array_t*>();
            items.emplace_back(std::forward<V>(v));
            return &items.back();
        }
        *member_ = Json(std::forward<V>(v));
        return member_;
    }

    Json& root_;
    std::vector<Json*> stack_;
    Json* member_ = nullptr;
    std::string error_;
};
}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
    Json root;
    AppendingBuilder builder(root);
    bool ok = false;
    try {
        ok = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, true, false);
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    if (!ok) {
        if (error) *error = builder.error().empty() ? std::string("the text is not JSON") : builder.error();
        return std::nullopt;
    }
    return root;
}

void AppendMember(Json& object, std::string name, Json value) {
    static_cast<ObjectBase&>(*object.get_ptr<Json::object_t*>()).emplace_back(std::move(name), std::move(value));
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
