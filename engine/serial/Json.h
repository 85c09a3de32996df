#pragma once
// JSON helpers over nlohmann-json: parsing without exceptions, compact dumping that replaces
// invalid UTF-8, and the shortest float text.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"
#include "engine/serial/Fwd.h"

namespace Engine::Serial {

// Parses `text`; an error describing the fault when it is not JSON. Members keep the
// order of the text and are appended as read, without a search for an earlier one of the same
// name: a name given twice is there twice (readers that assign members in order let the later
// one win, as a de-duplicating parse would).
Result<Json> ParseJson(std::string_view text);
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

// Text writing without a document, byte for byte as DumpCompact writes the same value.
// A string as a JSON string (quoted, escaped; invalid UTF-8 becomes U+FFFD).
void AppendJsonString(std::string& out, std::string_view s);
// A number as the DOM writes it (integers in decimal, doubles as the shortest text that reads
// back, with ".0" when integral; non-finite doubles as null).
void AppendJsonInteger(std::string& out, std::int64_t v);
void AppendJsonUnsigned(std::string& out, std::uint64_t v);
void AppendJsonDouble(std::string& out, double v);

// A strict pull reader over JSON text for the common case of the record codecs: plain ASCII
// strings without escapes, numbers by the JSON grammar, no nesting past kMaxDepth. Every method
// returns false when the text is not of that plain form (or not JSON); the caller then reads the
// text through the document instead, which decides, reports and reads the unusual cases.
class TextReader {
public:
    static constexpr int kMaxDepth = 256;
    explicit TextReader(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    // Consumes `c` (after white space) when it comes next.
    bool Consume(char c) {
        SkipSpace();
        if (p_ != end_ && *p_ == c) {
            ++p_;
            return true;
        }
        return false;
    }
    // Consumes `text` (after white space) when it comes next, byte for byte (member names: eight
    // bytes at a time, inline).
    bool ConsumeText(std::string_view text) {
        SkipSpace();
        const std::size_t n = text.size();
        if (static_cast<std::size_t>(end_ - p_) < n) return false;
        if (n > 64) {
            if (std::memcmp(p_, text.data(), n) != 0) return false;
            p_ += n;
            return true;
        }
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            std::uint64_t a, b;
            std::memcpy(&a, p_ + i, 8);
            std::memcpy(&b, text.data() + i, 8);
            if (a != b) return false;
        }
        for (; i < n; ++i)
            if (p_[i] != text[i]) return false;
        p_ += n;
        return true;
    }
    // Consumes the literal null when it comes next.
    bool ConsumeNull();
    // Where the next value starts (white space skipped).
    const char* Here() {
        SkipSpace();
        return p_;
    }
    // Only white space is left.
    bool AtEnd() {
        SkipSpace();
        return p_ == end_;
    }
    // A string of printable ASCII without escapes; the view points into the text.
    bool ReadPlainString(std::string_view& out);
    // An integer token (no fraction, no exponent) that fits an int64.
    bool ReadInteger(std::int64_t& out);
    // Any number token, read as the DOM reads it into a double (finite only).
    bool ReadDouble(double& out);
    bool ReadBool(bool& out);
    // Reads past one value of the plain form; its text in `span` when given.
    bool SkipValue(std::string_view* span = nullptr);

private:
    void SkipSpace() {
        while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    // The extent of a number token at p_ by the JSON grammar; false when there is none.
    bool NumberToken(const char*& tokenEnd, bool& integral) const;

    const char* p_;
    const char* end_;
};

}  // namespace Engine::Serial
