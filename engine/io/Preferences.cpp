/*
 * Holds typed values in one process-wide store and converts them to and from JSON text. The
 * accessors go through Loaded(), which reads the file on first use, while Reload and ReadText take
 * the store directly and set its loaded flag themselves. Parsing fills a separate map that is
 * handed over only when the whole text was acceptable, so a file-level fault leaves the store
 * empty. Saving runs the other way, from Text to an atomic write, and each outcome is reported to
 * UnsavedChanges.
 */
#include "engine/io/Preferences.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <system_error>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/io/DataPath.h"
#include "engine/io/Files.h"
#include "engine/io/UnsavedChanges.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
using nlohmann::json;
using Value = std::variant<int, float, std::string>;

constexpr int kVersion = 1;

struct Store {
    bool loaded = false;
    // Set when an unreadable file could not be moved aside: saving would destroy it.
    std::string saveBlockedReason;
    std::map<std::string, Value> entries;
};

// Declared early because S registers it and its own body calls S.
void Reset();

// The store is allocated once and never deleted, so references to it stay valid even during static
// destruction. The reset callback is registered in the same one-time initializer.
Store& S() {
    static Store* s = [] {
        auto* store = new Store();
        ProcessState::Register("Engine.Preferences", [] { Reset(); });
        return store;
    }();
    return *s;
}

// Assigns in place, so references from S stay valid. The loaded flag returns to false, which makes
// the next access read the file again.
void Reset() { S() = Store{}; }

json FloatToJson(float f) {
    // JSON numbers cannot express NaN or the infinities, so these become strings.
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // A plain cast of 0.1f to double would be written as 0.10000000149011612. Going through the
    // shortest float text gives the double 0.1 instead.
    const auto written = std::to_chars(buf, buf + sizeof buf, f);
    double d = 0;
    std::from_chars(buf, written.ptr, d);  // the shortest float text, read as the double it names
    return d;
}

// Writes out only on success. Whole JSON numbers are accepted too, so 3 reads as 3.0f.
bool FloatFromJson(const json& v, float& out) {
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "NaN") out = std::numeric_limits<float>::quiet_NaN();
        else if (s == "Infinity") out = std::numeric_limits<float>::infinity();
        else if (s == "-Infinity") out = -std::numeric_limits<float>::infinity();
        else return false;
        return true;
    }
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // Shortest texts near the top of the range (FLT_MAX is "3.4028235e+38") read as doubles a
    // little above FLT_MAX; those below the midpoint to 2^128 round to FLT_MAX.
    constexpr double kMax = std::numeric_limits<float>::max();
    // The midpoint between FLT_MAX and 2^128, from which rounding to nearest would no longer give
    // a finite float.
    constexpr double kOverflow = 0x1.ffffffp127;
    if (!std::isfinite(d) || std::fabs(d) >= kOverflow) return false;
    // Converting a double beyond the float range is undefined behaviour, so the narrow band above
    // kMax is mapped to FLT_MAX with its sign kept.
    out = std::fabs(d) > kMax ? static_cast<float>(std::copysign(kMax, d)) : static_cast<float>(d);
    return true;
}

bool IntFromJson(const json& v, int& out) {
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for them
    // as well, so this case comes first. 3000000000 is refused here because it exceeds INT_MAX,
    // and 1.0 is refused below because it is stored as a floating-point number.
    if (v.is_number_unsigned()) {
        const auto x = v.get<std::uint64_t>();
        if (x > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(x);
        return true;
    }
    if (!v.is_number_integer()) return false;
    const auto x = v.get<std::int64_t>();
    if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(x);
    return true;
}

// One entry, or why it cannot be read.
Result<Value> ReadEntry(const json& e) {
    if (!e.is_object()) return Error{"not an object"};
    const auto type = e.find("type");
    const auto value = e.find("value");
    if (type == e.end() || !type->is_string()) return Error{"no type"};
    if (value == e.end()) return Error{"no value"};
    const auto& t = type->get_ref<const std::string&>();
    if (t == "int") {
        int i = 0;
        if (!IntFromJson(*value, i)) return Error{"value is not an int"};
        return Value{i};
    }
    if (t == "float") {
        float f = 0;
        if (!FloatFromJson(*value, f)) return Error{"value is not a float"};
        return Value{f};
    }
    if (t == "string") {
        if (!value->is_string()) return Error{"value is not a string"};
        return Value{value->get<std::string>()};
    }
    return Error{"unknown type '" + t + "'"};
}

using Entries = std::map<std::string, Value>;

// The entries of the file's text (bad ones skipped with a warning), or a file-level fault.
Result<Entries> Parse(std::string_view text, const std::string& path) {
    // The last argument turns exceptions off, so malformed text gives a discarded value to test
    // for.
    const json root = json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) return Error{"not valid JSON"};
    if (!root.is_object()) return Error{"not a JSON object"};
    const auto version = root.find("version");
    int v = 0;
    if (version == root.end() || !IntFromJson(*version, v)) return Error{"no version"};
    // Checked before the entries, so text of another version is refused whole instead of being
    // read in part.
    if (v != kVersion) return Error{"unsupported version " + std::to_string(v)};
    const auto list = root.find("entries");
    if (list == root.end() || !list->is_object()) return Error{"no entries object"};
    Entries entries;
    for (const auto& [key, e] : list->items()) {
        if (Result<Value> value = ReadEntry(e))
            entries[key] = std::move(*value);
        else
            Log::Warning("Preferences: skipped entry '" + key + "' in '" + path + "': " + value.error());
    }
    return entries;
}

void Load(Store& s) {
    // Set before the read, so a file that fails is not read again on each later access.
    s.loaded = true;
    s.entries.clear();
    s.saveBlockedReason.clear();
    const std::string path = Preferences::FilePath();
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone counts as present and
    // goes on to ReadFile.
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) return;  // first run

    std::string reason;
    if (const Result<std::string> text = ReadFile(path)) {
        Result<Entries> entries = Parse(*text, path);
        if (entries) {
            s.entries = std::move(*entries);
            return;
        }
        reason = "cannot read '" + path + "': " + entries.error();
    } else {
        reason = text.error();
    }

    // Frees the path, so a later Save does not replace the unreadable content.
    const Result<std::string> moved = MoveAside(path, ".unreadable", Preferences::kUnreadableKept, nullptr);
    if (moved) {
        Log::Error("Preferences: " + reason + "; moved it to '" + *moved + "' and started with empty preferences");
    } else {
        // Save refuses while this text is not empty. DeleteAll leaves it set, since it clears the
        // entries alone.
        s.saveBlockedReason = "the unreadable file '" + path + "' could not be moved aside (" + moved.error() + ")";
        Log::Error("Preferences: " + reason + "; " + s.saveBlockedReason +
                   "; started with empty preferences that will not be saved");
    }
}

Store& Loaded() {
    Store& s = S();
    if (!s.loaded) Load(s);
    return s;
}

// Gives null both for a missing key and for a value of another type. No conversion takes place: a
// stored float 2.0 makes GetInt return its default. The pointer leads into the map, so it must be
// used before the entry changes.
template <class T>
const T* Find(const std::string& key) {
    const auto& entries = Loaded().entries;
    const auto it = entries.find(key);
    return it == entries.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

std::string Preferences::FilePath() { return DataPath::PersistentDataPath() + "/preferences.json"; }
std::string Preferences::UnreadablePath() { return FilePath() + ".unreadable"; }

// The setters load first too. Otherwise a later first read would clear the value just set.
void Preferences::SetInt(const std::string& key, int value) { Loaded().entries[key] = value; }
void Preferences::SetFloat(const std::string& key, float value) { Loaded().entries[key] = value; }
void Preferences::SetString(const std::string& key, const std::string& value) { Loaded().entries[key] = value; }

int Preferences::GetInt(const std::string& key, int defaultValue) {
    const int* v = Find<int>(key);
    return v ? *v : defaultValue;
}
float Preferences::GetFloat(const std::string& key, float defaultValue) {
    const float* v = Find<float>(key);
    return v ? *v : defaultValue;
}
std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : defaultValue;
}

// True for a value of any type, so a typed getter may still return its default for this key.
bool Preferences::HasKey(const std::string& key) { return Loaded().entries.count(key) > 0; }
void Preferences::DeleteKey(const std::string& key) { Loaded().entries.erase(key); }
void Preferences::DeleteAll() { Loaded().entries.clear(); }

std::vector<std::string> Preferences::Keys() {
    std::vector<std::string> keys;
    for (const auto& [key, value] : Loaded().entries) keys.push_back(key);
    return keys;
}

Result<void> Preferences::ReadText(std::string_view text, const std::string& origin) {
    Store& s = S();
    // Marks the store as loaded, so the next access does not read the file over this text.
    s.loaded = true;
    s.saveBlockedReason.clear();
    s.entries.clear();
    Result<Entries> entries = Parse(text, origin);
    if (!entries) return std::move(entries).TakeError();
    s.entries = std::move(*entries);
    return {};
}

std::string Preferences::Text() {
    const Store& s = Loaded();
    // An explicit object makes an empty store write {}. A default json value would be null, which
    // Parse refuses as having no entries object.
    json entries = json::object();
    for (const auto& [key, value] : s.entries) {
        json e = json::object();
        if (const int* i = std::get_if<int>(&value)) {
            e["type"] = "int";
            e["value"] = *i;
        } else if (const float* f = std::get_if<float>(&value)) {
            e["type"] = "float";
            e["value"] = FloatToJson(*f);
        } else {
            // The remaining alternative is string. A type added to Value needs its own branch
            // above, or std::get throws here.
            e["type"] = "string";
            e["value"] = std::get<std::string>(value);
        }
        entries[key] = std::move(e);
    }
    const json root = {{"version", kVersion}, {"entries", std::move(entries)}};
    // The indent of -1 writes everything on one line. With the default error handler, dump would
    // throw on invalid UTF-8.
    return root.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
}

bool Preferences::Save() {
    Store& s = Loaded();
    const std::string path = FilePath();
    if (!s.saveBlockedReason.empty()) {
        Log::Error("Preferences: not saved to '" + path + "': " + s.saveBlockedReason);
        UnsavedChanges::Note("preferences", false);
        return false;
    }
    Result<void> written = CreateDirectories(DataPath::PersistentDataPath());
    // Runs only once the folder exists. If creating it failed, that error is kept and reported
    // below.
    if (written) written = WriteFileAtomic(path, Text());
    UnsavedChanges::Note("preferences", written.ok());
    if (!written) {
        Log::Error("Preferences: not saved: " + written.error());
        return false;
    }
    return true;
}

void Preferences::RegisterQuitSave() {
    // The result of Save is dropped here, but a failure still reaches the log and UnsavedChanges.
    Application::AddQuitHandler("Engine.Preferences", [] { Save(); });
}

// Reads at once instead of waiting for the next access.
void Preferences::Reload() {
    Store& s = S();
    s.loaded = false;
    Load(s);
}

}  // namespace Engine
