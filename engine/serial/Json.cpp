/*
 * Turns JSON text into an ordered document, turns values back into text, and scans text directly
 * when no document is wanted. Parsing feeds the library's SAX events into a builder that appends
 * each value to the innermost open container. The text writers produce the bytes the document
 * writer would, handing strings with unusual characters to it. The pull reader keeps a single
 * position that moves forward as tokens are taken; a false result can leave it part way through a
 * value, so the caller must start again from its own copy of the text rather than resume.
 */
#include "engine/serial/Json.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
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
    // Place returns the address of the new empty container, which becomes the parent of what
    // follows until the matching end event pops it.
    bool start_object(std::size_t) {
        stack_.push_back(Place(Json::value_t::object));
        return true;
    }
    // Adds the name with a null value and remembers that slot, which the next Place call fills.
    // Going through the underlying vector skips the search, so {"a":1,"a":2} keeps both entries.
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
    // Returning false makes the library stop and report failure without throwing; the message is
    // kept for ParseJson.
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
    // Puts a value where the grammar expects it: the root when nothing is open, the end of an open
    // array, or the slot left by key(). The returned pointer lets a container be pushed on the
    // stack.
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
    // Slot of the latest name. A nested object overwrites it, which does no harm because the outer
    // object gets a new key event before its next value.
    Json* member_ = nullptr;
    std::string error_;
};
}  // namespace

Result<Json> ParseJson(std::string_view text) {
    Json root;
    AppendingBuilder builder(root);
    bool ok = false;
    try {
        // The last two arguments are strict, so text left after the value is an error, and no
        // comment support. Empty text is an error too.
        ok = Json::sax_parse(text.begin(), text.end(), &builder, Json::input_format_t::json, true, false);
    } catch (const Json::exception& e) {
        return Error{e.what()};
    }
    if (!ok) return Error{builder.error().empty() ? std::string("the text is not JSON") : builder.error()};
    return root;
}

void AppendMember(Json& object, std::string name, Json value) {
    // The cast reaches the vector beneath the ordered map, whose own emplace would search for the
    // name first. A repeated name would therefore be stored twice.
    static_cast<ObjectBase&>(*object.get_ptr<Json::object_t*>()).emplace_back(std::move(name), std::move(value));
}

// An indent of -1 gives a single line. Valid non-ASCII text is written as it is, and the replace
// handler keeps invalid UTF-8 from throwing.
std::string DumpCompact(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }
std::string DumpPretty(const Json& j) { return j.dump(2, ' ', false, Json::error_handler_t::replace); }

// Goes through the shortest float text to pick the double: 0.1f gives "0.1", which is read back as
// the double 0.1. A direct cast would be dumped as 0.10000000149011612.
Json FloatToJson(float f) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return Json(static_cast<double>(f));
    double d = 0;
    if (std::from_chars(buf, end, d).ec != std::errc()) return Json(static_cast<double>(f));
    return Json(d);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because tolower is undefined for negative char values other than EOF.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The exact pass covers the whole object before case is ignored, so "Name" in {"name":1,"Name":2}
// finds 2. Within a pass the first match wins, also when a name is there twice. The pointer refers
// into `object` and lasts until its members change.
const Json* FindMember(const Json& object, std::string_view name) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(name);
    if (it != object.end()) return &*it;
    for (auto i = object.begin(); i != object.end(); ++i)
        if (EqualsIgnoreCase(i.key(), name)) return &*i;
    return nullptr;
}

namespace {
// Bytes a plain string holds as they are: printable ASCII but the quote and the backslash.
constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int c = 0x20; c < 0x7F; ++c) plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
    return plain;
}();
inline bool IsPlain(unsigned char c) { return kPlain[c]; }
}  // namespace

// One byte outside the plain set sends the whole string through the document writer, valid
// non-ASCII text included. Nothing has been appended at that point, so no partial output needs
// undoing.
void AppendJsonString(std::string& out, std::string_view s) {
    for (unsigned char c : s)
        if (!IsPlain(c)) {
            out += DumpCompact(Json(std::string(s)));  // escapes and U+FFFD as the DOM writes them
            return;
        }
    out += '"';
    out.append(s);
    out += '"';
}

void AppendJsonInteger(std::string& out, std::int64_t v) {
    // The longest int64 text, -9223372036854775808, has 20 characters, so the conversion cannot
    // run out of room and its error code needs no check.
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void AppendJsonUnsigned(std::string& out, std::uint64_t v) {
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

void AppendJsonDouble(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[64];
    // std::to_chars would write 3.0 as "3", while this one writes "3.0" as a dumped document does.
    // It requires a finite value, hence the test above.
    char* end = nlohmann::detail::to_chars(buf, buf + sizeof buf, v);  // the DOM writer's own
    out.append(buf, end);
}

bool TextReader::ConsumeNull() {
    SkipSpace();
    if (end_ - p_ >= 4 && std::string_view(p_, 4) == "null") {
        p_ += 4;
        return true;
    }
    return false;
}

bool TextReader::ReadPlainString(std::string_view& out) {
    SkipSpace();
    if (p_ == end_ || *p_ != '"') return false;
    const char* start = ++p_;
    // Eight plain bytes at a time: none below 0x20, none of 0x7F and up, no quote, no backslash.
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL, kHigh = 0x8080808080808080ULL;
    // The high bit of some byte ends up set exactly when v holds a zero byte. XOR with a repeated
    // character turns matching bytes into zero, so the same test finds that character.
    auto hasZero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHigh; };
    while (end_ - p_ >= 8) {
        std::uint64_t w = 0;
        std::memcpy(&w, p_, 8);
        const std::uint64_t odd = (w & kHigh) | ((w - kOnes * 0x20) & ~w & kHigh) | hasZero(w ^ (kOnes * 0x7F)) |
                                  hasZero(w ^ (kOnes * '"')) | hasZero(w ^ (kOnes * '\\'));
        // The word may reach past the closing quote, so a hit says just that one of these eight
        // bytes needs a look. The byte loop below finds which one, and also handles a tail shorter
        // than eight bytes.
        if (odd) break;
        p_ += 8;
    }
    while (p_ != end_ && IsPlain(static_cast<unsigned char>(*p_))) ++p_;
    // Stopping at anything but a quote means an escape, a control or non-ASCII byte, or the end of
    // the text. The position is then already inside the string.
    if (p_ == end_ || *p_ != '"') return false;
    out = std::string_view(start, static_cast<std::size_t>(p_ - start));
    ++p_;
    return true;
}

// Measures the token without moving the reader; callers skip white space first and advance
// themselves. "-12.5e3" is one token with integral false, and "1." is refused.
bool TextReader::NumberToken(const char*& tokenEnd, bool& integral) const {
    const char* q = p_;
    auto digit = [&](const char* at) { return at != end_ && *at >= '0' && *at <= '9'; };
    if (q != end_ && *q == '-') ++q;
    if (!digit(q)) return false;
    // A leading zero ends the integer part: "012" yields the token "0", and the "12" left behind
    // fails the caller's next separator or end check.
    if (*q == '0') ++q;
    else
        while (digit(q)) ++q;
    integral = true;
    if (q != end_ && *q == '.') {
        ++q;
        if (!digit(q)) return false;
        while (digit(q)) ++q;
        integral = false;
    }
    if (q != end_ && (*q == 'e' || *q == 'E')) {
        ++q;
        if (q != end_ && (*q == '+' || *q == '-')) ++q;
        if (!digit(q)) return false;
        while (digit(q)) ++q;
        integral = false;
    }
    tokenEnd = q;
    return true;
}

bool TextReader::ReadInteger(std::int64_t& out) {
    SkipSpace();
    // Up to 18 digits directly (no overflow); longer or unusual tokens by the grammar below.
    {
        const char* q = p_;
        const bool negative = q != end_ && *q == '-';
        if (negative) ++q;
        const char* digits = q;
        std::int64_t value = 0;
        while (q != end_ && *q >= '0' && *q <= '9' && q - digits < 18) value = value * 10 + (*q++ - '0');
        // A digit still waiting after 18 means a longer number, and a dot or exponent means it is
        // not a plain integer; both go to the grammar below. Eighteen digits stay under 10^18,
        // well within int64.
        const bool ends = q == end_ || (*q != '.' && *q != 'e' && *q != 'E' && (*q < '0' || *q > '9'));
        if (q != digits && ends && (*digits != '0' || q - digits == 1)) {
            out = negative ? -value : value;
            p_ = q;
            return true;
        }
    }
    const char* tokenEnd = nullptr;
    bool integral = false;
    if (!NumberToken(tokenEnd, integral) || !integral) return false;
    // Checks the range of longer tokens: 9223372036854775807 is read, 9223372036854775808 is out
    // of range and returns false.
    auto r = std::from_chars(p_, tokenEnd, out);
    if (r.ec != std::errc() || r.ptr != tokenEnd) return false;
    p_ = tokenEnd;
    return true;
}

bool TextReader::ReadDouble(double& out) {
    SkipSpace();
    const char* tokenEnd = nullptr;
    bool integral = false;
    if (!NumberToken(tokenEnd, integral)) return false;
    auto r = std::from_chars(p_, tokenEnd, out);
    // A token can be valid JSON and still not fit a double: 1e999 is reported as out of range and
    // refused.
    if (r.ec != std::errc() || r.ptr != tokenEnd || !std::isfinite(out)) return false;
    p_ = tokenEnd;
    return true;
}

bool TextReader::ReadBool(bool& out) {
    SkipSpace();
    const std::string_view rest(p_, static_cast<std::size_t>(end_ - p_));
    if (rest.substr(0, 4) == "true") {
        out = true;
        p_ += 4;
        return true;
    }
    if (rest.substr(0, 5) == "false") {
        out = false;
        p_ += 5;
        return true;
    }
    return false;
}

// Walks nested values with a loop and a bit stack instead of recursion. For {"a":[1,2]} it opens
// the object, takes the name, opens the array, reads 1, a comma and 2, then closes both levels.
// The span excludes white space around the value.
bool TextReader::SkipValue(std::string_view* span) {
    SkipSpace();
    const char* start = p_;
    // Open containers as a bit per level: 1 for an object (a name before each value).
    std::uint64_t kinds[kMaxDepth / 64] = {};
    int depth = 0;
    auto inObject = [&] { return (kinds[(depth - 1) / 64] >> ((depth - 1) % 64)) & 1u; };
    for (;;) {
        // One value.
        SkipSpace();
        if (p_ == end_) return false;
        const char c = *p_;
        if (c == '{' || c == '[') {
            // The bit array has room for kMaxDepth levels, so this check also keeps the write
            // below in bounds.
            if (depth == kMaxDepth) return false;
            ++p_;
            const std::uint64_t bit = std::uint64_t{1} << (depth % 64);
            // The bit is set or cleared explicitly because a closed sibling at the same depth may
            // have left its own, as in [{},[1]].
            if (c == '{') kinds[depth / 64] |= bit;
            else kinds[depth / 64] &= ~bit;
            ++depth;
            // An empty container is a finished value and falls through to the loop below.
            // Otherwise its first value is read next, after the name if it is an object.
            if (Consume(c == '{' ? '}' : ']')) {
                --depth;
            } else {
                if (c == '{') {
                    std::string_view name;
                    if (!ReadPlainString(name) || !Consume(':')) return false;
                }
                continue;
            }
        } else if (c == '"') {
            std::string_view s;
            if (!ReadPlainString(s)) return false;
        } else if (c == 't' || c == 'f') {
            bool b = false;
            if (!ReadBool(b)) return false;
        } else if (c == 'n') {
            if (!ConsumeNull()) return false;
        } else {
            const char* tokenEnd = nullptr;
            bool integral = false;
            if (!NumberToken(tokenEnd, integral)) return false;
            p_ = tokenEnd;
        }
        // After a value: the next one of the open container, or its end.
        for (;;) {
            if (depth == 0) {
                if (span) *span = std::string_view(start, static_cast<std::size_t>(p_ - start));
                return true;
            }
            const bool object = inObject();
            if (Consume(',')) {
                if (object) {
                    std::string_view name;
                    if (!ReadPlainString(name) || !Consume(':')) return false;
                }
                // After a comma a value must follow, so "[1,]" fails when the outer loop finds the
                // bracket where a value should start.
                break;
            }
            if (!Consume(object ? '}' : ']')) return false;
            // The container just closed is itself a finished value, so the inner loop runs again
            // for its parent.
            --depth;
        }
    }
}

}  // namespace Engine::Serial
