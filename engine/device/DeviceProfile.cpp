/*
 * Converts device profiles to and from JSON through one table of members, and holds the
 * process-wide current profile. Each row of the table pairs a JSON name with a reader that checks
 * the value and a writer that may be absent. The readers store nothing when they refuse a value,
 * and FromJson turns a refusal into an error naming the member. Loading layers the default file
 * over the built-in values and the given file over that, then replaces the current profile in one
 * assignment.
 */
#include "engine/device/DeviceProfile.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
using nlohmann::json;

// Accepts JSON integers only, so 8.0 is refused because the parser holds it as a floating-point
// number. The range test runs on the wide type before the cast: 3000000000 is refused, not
// wrapped.
bool ReadInt(const json& v, int& out) {
    if (!v.is_number_integer()) return false;
    const auto x = v.get<long long>();
    if (x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(x);
    return true;
}
bool ReadFloat(const json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    // The limit is tested in double, because a value such as 1e39 is finite there but too large
    // for a float.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}
bool ReadPositive(const json& v, float& out) {
    float f = 0;
    // The test runs after the narrowing to float, so 1e-50, which becomes 0, is refused too. The
    // local keeps out unchanged on failure.
    if (!ReadFloat(v, f) || !(f > 0)) return false;
    out = f;
    return true;
}
bool ReadPositive(const json& v, int& out) {
    int i = 0;
    if (!ReadInt(v, i) || i <= 0) return false;
    out = i;
    return true;
}
bool ReadText(const json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get<std::string>();
    return true;
}
bool ReadBool(const json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

// One row of the member table. read returns false to refuse a value; write is null for a name that
// can be read but is not written back.
struct Member {
    const char* name;
    std::function<bool(const json&, DeviceProfile&)> read;
    std::function<json(const DeviceProfile&)> write;
};

// In these macros #m takes the JSON name from the field's own name, so renaming a field also
// renames its key in profile files.
#define PW_INT(m) {#m, [](const json& v, DeviceProfile& p) { return ReadInt(v, p.m); }, [](const DeviceProfile& p) { return json(p.m); }}
#define PW_FLOAT(m) {#m, [](const json& v, DeviceProfile& p) { return ReadFloat(v, p.m); }, [](const DeviceProfile& p) { return json(p.m); }}
#define PW_TEXT(m) {#m, [](const json& v, DeviceProfile& p) { return ReadText(v, p.m); }, [](const DeviceProfile& p) { return json(p.m); }}
#define PW_POSITIVE(m) {#m, [](const json& v, DeviceProfile& p) { return ReadPositive(v, p.m); }, [](const DeviceProfile& p) { return json(p.m); }}
#define PW_BOOL(m) {#m, [](const json& v, DeviceProfile& p) { return ReadBool(v, p.m); }, [](const DeviceProfile& p) { return json(p.m); }}

bool ReadReachability(const json& v, DeviceProfile& p) {
    std::string r;
    if (!ReadText(v, r) || (r != "none" && r != "carrier" && r != "wifi")) return false;
    p.reachability = r;
    return true;
}

const std::vector<Member>& Members() {
    static const std::vector<Member> members = {
        {"platform",
         [](const json& v, DeviceProfile& p) {
             std::string name;
             if (!ReadText(v, name) || (name != "Android" && name != "Editor" && name != "Linux")) return false;
             p.platform = name;
             return true;
         },
         [](const DeviceProfile& p) { return json(p.platform); }},
        PW_TEXT(operatingSystem), PW_INT(apiLevel), PW_TEXT(model), PW_INT(systemMemoryMB),
        PW_INT(graphicsMemoryMB), PW_INT(processorCount), PW_INT(processorFrequencyMHz), PW_TEXT(graphicsDeviceName),
        PW_TEXT(graphicsDeviceType), PW_BOOL(hasVibrator), PW_POSITIVE(screenWidth), PW_POSITIVE(screenHeight), PW_POSITIVE(dpi),
        {"safeArea",
         [](const json& v, DeviceProfile& p) {
             if (!v.is_object()) return false;
             // Starts from the area already in the profile, so a partial object changes just the
             // sides it names: {"height": 2200} over the built-in profile keeps width 1080. The
             // copy is stored only after every member has passed.
             SafeArea a = p.safeArea;
             for (auto& [k, x] : v.items()) {
                 const bool size = k == "width" || k == "height";
                 float* f = k == "x" ? &a.x : k == "y" ? &a.y : k == "width" ? &a.width : k == "height" ? &a.height : nullptr;
                 // The null test must come first, since the other terms dereference f. A key other
                 // than the four names leaves f null and refuses the whole object.
                 if (!f || !(size ? ReadPositive(x, *f) : ReadFloat(x, *f)) || *f < 0) return false;
             }
             p.safeArea = a;
             return true;
         },
         [](const DeviceProfile& p) {
             return json{{"x", p.safeArea.x}, {"y", p.safeArea.y}, {"width", p.safeArea.width}, {"height", p.safeArea.height}};
         }},
        {"orientation",
         [](const json& v, DeviceProfile& p) {
             std::string o;
             if (!ReadText(v, o) || (o != "Portrait" && o != "PortraitUpsideDown" && o != "LandscapeLeft" &&
                                     o != "LandscapeRight"))
                 return false;
             p.orientation = o;
             return true;
         },
         [](const DeviceProfile& p) { return json(p.orientation); }},
        PW_INT(smallestScreenWidthDp), PW_TEXT(appVersionName), PW_INT(appVersionCode), PW_TEXT(uniqueIdentifier),
        PW_TEXT(advertisingId), PW_TEXT(appSetId), PW_INT(appSetScope),
        {"reachability", ReadReachability, [](const DeviceProfile& p) { return json(p.reachability); }},
        {"online",
         [](const json& v, DeviceProfile& p) {
             bool on = false;
             if (!ReadBool(v, on)) return false;
             // This name is shorthand that writes reachability. The JSON library walks object keys
             // in sorted order, so when both are given reachability is read later and wins: online
             // false with reachability "carrier" ends as "carrier".
             p.reachability = on ? "wifi" : "none";
             return true;
         },
         nullptr},
        PW_INT(utcOffsetMinutes),
    };
    return members;
}
#undef PW_INT
#undef PW_FLOAT
#undef PW_POSITIVE
#undef PW_TEXT
#undef PW_BOOL

// What a member must hold, for the error text.
std::string ExpectedOf(const std::string& member) {
    // The text is appended straight after the refused value, hence the leading colon. Members
    // without a case here add nothing to the error.
    if (member == "dpi") return ": a finite number above 0";
    if (member == "screenWidth" || member == "screenHeight") return ": a whole number above 0";
    if (member == "safeArea") return ": x and y finite and not negative, width and height finite and above 0";
    if (member == "platform") return ": one of Android, Editor, Linux";
    return "";
}

// The reset assigns a fresh profile into the same object, so references handed out by Profile and
// MutableProfile stay valid and show the built-in values afterwards.
DeviceProfile& Current() {
    static DeviceProfile* p = [] {
        auto* profile = new DeviceProfile();
        ProcessState::Register("Engine.Device", [profile] { *profile = DeviceProfile{}; });
        return profile;
    }();
    return *p;
}
}  // namespace

// Stops at the first unknown or refused member and returns just the error, so a half-read profile
// never gets out. An empty object yields a copy of base.
Result<DeviceProfile> DeviceProfile::FromJson(const json& j, const DeviceProfile& base) {
    if (!j.is_object()) return Error{"a device profile must be a JSON object"};
    DeviceProfile p = base;
    for (auto& [key, value] : j.items()) {
        const Member* m = nullptr;
        for (auto& x : Members())
            if (key == x.name) m = &x;
        if (!m) return Error{"unknown member '" + key + "'"};
        if (!m->read(value, p))
            return Error{"member '" + key + "' has a wrong type or value (" + value.dump() + ")" + ExpectedOf(key)};
    }
    return p;
}

json DeviceProfile::ToJson() const {
    json j = json::object();
    // The name online has no writer; its effect is already held in reachability and is written
    // under that name.
    for (auto& m : Members())
        if (m.write) j[m.name] = m.write(*this);
    return j;
}

// The reference is to the one shared object, so a later load or setter changes what is seen
// through it. Copy the profile to keep a snapshot.
const DeviceProfile& Device::Profile() { return Current(); }
DeviceProfile& Device::MutableProfile() { return Current(); }
// Stores the profile as given; the checks made by the JSON readers do not run here.
void Device::SetProfile(const DeviceProfile& p) { Current() = p; }

Device::Loaded Device::LoadProfileFiles(const std::string& defaultFile, const std::string& file) {
    // The profile in `path` over `base`; the error is the line to log.
    auto read = [](const std::string& path, const DeviceProfile& base) -> Result<DeviceProfile> {
        std::ifstream in(path);
        if (!in) return Error{"Device profile '" + path + "' could not be opened."};
        std::stringstream ss;
        ss << in.rdbuf();
        if (in.bad()) return Error{"Device profile '" + path + "' could not be read."};
        // The last argument turns exceptions off, so bad text, an empty file included, comes back
        // as a discarded value that the next line tests.
        json j = json::parse(ss.str(), nullptr, false);
        if (j.is_discarded()) return Error{"Device profile '" + path + "' is not valid JSON."};
        Result<DeviceProfile> profile = DeviceProfile::FromJson(j, base);
        if (!profile) return Error{"Device profile '" + path + "': " + profile.error() + "."};
        return profile;
    };
    // Writes out only on success, and logs the error otherwise, so the caller needs to handle just
    // the flag.
    auto load = [&read](const std::string& path, const DeviceProfile& base, DeviceProfile& out) {
        Result<DeviceProfile> profile = read(path, base);
        if (!profile) {
            Log::Error(profile.error());
            return false;
        }
        out = std::move(*profile);
        return true;
    };
    Loaded result;
    DeviceProfile p;
    if (!defaultFile.empty()) {
        std::error_code ec;
        // Tells an absent default file from one that exists but does not load. The overload with
        // an error code does not throw; if the check itself fails it returns false, which counts
        // as missing.
        if (!std::filesystem::exists(defaultFile, ec)) {
            result.defaultMissing = true;
            Log::Error("Device profile '" + defaultFile + "' could not be opened.");
        } else if (DeviceProfile q; load(defaultFile, DeviceProfile{}, q)) {
            p = q;
            result.builtIn = false;
        } else {
            result.defaultFailed = true;
        }
    }
    if (!file.empty()) {
        // p now holds the default file's values, or the built-in ones if none were applied. With a
        // default file that sets dpi 300 and a file that sets only screenWidth 720, the result has
        // both, and the other members stay built-in.
        if (DeviceProfile q; load(file, p, q)) {
            p = q;
            result.builtIn = false;
        } else {
            result.fileFailed = true;
        }
    }
    // Runs even when both loads failed, so whatever profile was current before is replaced, by the
    // built-in one in that case. With both names empty no failure flag is set, so ok() is true
    // while builtIn also stays true.
    Current() = p;
    return result;
}

bool Device::LoadProfile(const std::string& defaultFile, const std::string& file) {
    return LoadProfileFiles(defaultFile, file).ok();
}

Reachability Device::InternetReachability() {
    const std::string& r = Current().reachability;
    if (r == "wifi") return Reachability::ViaLocalAreaNetwork;
    if (r == "carrier") return Reachability::ViaCarrierData;
    // Any text other than the two above, not just "none", counts as not reachable.
    return Reachability::NotReachable;
}

void Device::SetReachability(const std::string& value) {
    // Uses the same check as a profile file, on a copy, so an unknown value is logged and the
    // current profile keeps its old one.
    DeviceProfile p = Current();
    if (ReadReachability(json(value), p)) Current() = p;
    else Log::Error("Unknown reachability '" + value + "'.");
}

void Device::SetOrientation(const std::string& orientation) { Current().orientation = orientation; }

void Device::SetScreenSize(int width, int height) {
    // Only the two pixel counts change; dpi, safe area and orientation keep their values.
    Current().screenWidth = width;
    Current().screenHeight = height;
}

}  // namespace Engine
