/*
 * Turns the JSON text of an input script into a list of InputStep values, or into one error that
 * names the file, the step and the member. Load reads the file and passes its text to Parse, which
 * checks the outer object, finds the kind of each step by its member name and lets a StepReader
 * check and store the values. The first failure ends the reading, so a caller gets a whole script
 * or none. Range and type checks happen here, and InputScriptPlayer uses the stored values without
 * checking them again.
 */
#include "engine/input/InputScript.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/io/Files.h"
#include "engine/serial/Json.h"

namespace Engine {

namespace {
using Serial::Json;

// Serves both directions: Parse looks up these names as members of a step, and InputStepKindName
// turns a kind back into text for messages. A new kind needs a row here, the array size raised,
// and a case in StepReader::Read.
constexpr std::array<std::pair<InputStepKind, std::string_view>, 10> kKinds{{
    {InputStepKind::Wait, "wait"},
    {InputStepKind::Frames, "frames"},
    {InputStepKind::Key, "key"},
    {InputStepKind::Tap, "tap"},
    {InputStepKind::Stick, "stick"},
    {InputStepKind::Steer, "steer"},
    {InputStepKind::Until, "until"},
    {InputStepKind::Touch, "touch"},
    {InputStepKind::App, "app"},
    {InputStepKind::Device, "device"},
}};

// The error texts below spell out the limits for seconds, frames, finger and screen as literal
// numbers, so a changed limit needs its message changed too. Number builds its message from the
// bounds it is given.
constexpr double kMaxSeconds = 1.0e7;        // beyond any run
constexpr std::int64_t kMaxFrames = 1000000000;
constexpr int kMaxFinger = 255;
constexpr int kMaxScreen = 16384;
constexpr float kMaxCoordinate = 1.0e7f;

// A failure: the member path inside the step and what is wrong.
struct Failure {
    // Nested members are written with a dot, as in "until.near" or "device.online"; Parse puts the
    // file, step and kind in front.
    std::string member;
    std::string message;
};

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

// The object case is what remains after the other JSON types are ruled out, so the order of the
// tests matters only in that it comes last.
std::string TypeOf(const Json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "a boolean";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a text";
    if (j.is_array()) return "an array";
    return "an object";
}

// Fills one InputStep in place from one JSON object. The step may be half filled when Read fails;
// Parse then returns the error and drops it.
class StepReader {
public:
    explicit StepReader(InputStep& step) : step_(step) {}

    // The object must hold the member that names the kind, because the cases fetch it with at()
    // and no test; Parse guarantees this by choosing the kind from the members present. Each case
    // sets allowed_ and the check for unknown members comes last, so in {"key": "W", "down": 1,
    // "foo": 2} the error is about 'down', not 'foo'.
    std::optional<Failure> Read(const Json& j, InputStepKind kind) {
        step_.kind = kind;
        switch (kind) {
            case InputStepKind::Wait:
                allowed_ = {"wait"};
                if (auto f = Seconds(j, "wait", step_.seconds, false)) return f;
                break;
            case InputStepKind::Frames: {
                allowed_ = {"frames"};
                const Json& v = j.at("frames");
                // Whole numbers only: 3 passes, while 3.0 is stored as a floating value and is
                // refused, as is -1. The unsigned comparison tests a huge positive value at full
                // width rather than after conversion to a signed one.
                if (!v.is_number_integer() || v.get<std::int64_t>() < 0 ||
                    (v.is_number_unsigned() && v.get<std::uint64_t>() > static_cast<std::uint64_t>(kMaxFrames)) ||
                    v.get<std::int64_t>() > kMaxFrames)
                    return Failure{"frames", "expected a whole number of frames from 0 to 1000000000, got " + Shown(v)};
                step_.frames = v.get<std::int64_t>();
                break;
            }
            case InputStepKind::Key:
                allowed_ = {"key", "down"};
                if (auto f = Key(j, "key")) return f;
                // The member is required even though the field has a default, so {"key": "W"}
                // alone is an error and not a release.
                if (auto f = Bool(j, "down", step_.down)) return f;
                break;
            case InputStepKind::Tap:
                allowed_ = {"tap"};
                if (auto f = Key(j, "tap")) return f;
                break;
            case InputStepKind::Stick:
                allowed_ = {"stick", "x", "y"};
                if (auto f = Name(j, "stick", step_.name)) return f;
                // Both axes are required and are checked separately. The pair is not normalized,
                // so x 1 with y 1 is accepted with a length of about 1.41.
                if (auto f = Number(j, "x", step_.value.x, -1.0f, 1.0f)) return f;
                if (auto f = Number(j, "y", step_.value.y, -1.0f, 1.0f)) return f;
                break;
            case InputStepKind::Steer: {
                allowed_ = {"steer", "stick"};
                // The default goes in first and is replaced only when the step names a stick.
                step_.name = "PlayerMove";
                if (j.contains("stick"))
                    if (auto f = Name(j, "stick", step_.name)) return f;
                const Json& v = j.at("steer");
                // A null target leaves the point empty, which InputScriptPlayer::Begin takes as
                // the order to stop steering.
                if (!v.is_null()) {
                    Vector3 p;
                    if (auto f = Point(v, "steer", p)) return f;
                    step_.point = p;
                }
                break;
            }
            case InputStepKind::Until: {
                allowed_ = {"until", "timeout"};
                const Json& u = j.at("until");
                if (!u.is_object()) return Failure{"until", "expected {\"near\": [x, y, z], \"within\": r} or {\"event\": NAME}, got " + TypeOf(u)};
                // "near" is tested first, so an object with both "near" and "event" fails with
                // 'until.event' as an unknown member. That keeps the two conditions exclusive: the
                // player treats a step with a point as a distance test and one without as an event
                // wait.
                if (u.contains("near")) {
                    if (auto f = Only(u, {"near", "within"}, "until.")) return f;
                    Vector3 p;
                    if (auto f = Point(u.at("near"), "until.near", p)) return f;
                    step_.point = p;
                    // Tested here to give the missing distance a message of its own; 0 is allowed
                    // and demands an exact hit.
                    if (!u.contains("within")) return Failure{"until.within", "missing (the distance in metres)"};
                    if (auto f = Number(u, "within", step_.within, 0.0f, kMaxCoordinate, "until.")) return f;
                } else if (u.contains("event")) {
                    if (auto f = Only(u, {"event"}, "until.")) return f;
                    if (auto f = Name(u, "event", step_.name, "until.")) return f;
                } else {
                    return Failure{"until", "expected a \"near\" or an \"event\" member"};
                }
                // Seconds fetches its member without testing for it, so the presence test has to
                // come first. The timeout must be above 0, which means that no until step can wait
                // without end.
                if (!j.contains("timeout")) return Failure{"timeout", "missing (seconds to wait at most)"};
                if (auto f = Seconds(j, "timeout", step_.timeout, true)) return f;
                break;
            }
            case InputStepKind::Touch: {
                allowed_ = {"touch"};
                const Json& t = j.at("touch");
                if (!t.is_object()) return Failure{"touch", "expected {\"finger\", \"phase\", \"x\", \"y\"}, got " + TypeOf(t)};
                if (auto f = Only(t, {"finger", "phase", "x", "y"}, "touch.")) return f;
                if (!t.contains("finger")) return Failure{"touch.finger", "missing (a finger index from 0 to 255)"};
                const Json& finger = t.at("finger");
                // The bounds are checked on the 64-bit value before the cast to int, so a large
                // number cannot wrap into the valid range.
                if (!finger.is_number_integer() || finger.get<std::int64_t>() < 0 || finger.get<std::int64_t>() > kMaxFinger)
                    return Failure{"touch.finger", "expected a finger index from 0 to 255, got " + Shown(finger)};
                step_.finger = static_cast<int>(finger.get<std::int64_t>());
                if (!t.contains("phase") || !t.at("phase").is_string())
                    return Failure{"touch.phase", "expected one of began, moved, stationary, ended, canceled"};
                auto phase = EnumFromString<TouchPhase>(t.at("phase").get<std::string>(), true);
                if (!phase)
                    return Failure{"touch.phase", "unknown phase " + Quote(t.at("phase").get<std::string>()) +
                                                      " (began, moved, stationary, ended, canceled)"};
                step_.phase = *phase;
                // Positions are not limited to the screen; negative coordinates and points beyond
                // the edges are accepted up to the coordinate limit.
                if (auto f = Number(t, "x", step_.position.x, -kMaxCoordinate, kMaxCoordinate, "touch.")) return f;
                if (auto f = Number(t, "y", step_.position.y, -kMaxCoordinate, kMaxCoordinate, "touch.")) return f;
                break;
            }
            case InputStepKind::App: {
                allowed_ = {"app", "value"};
                const Json& a = j.at("app");
                // A value that is not a text matches none of the three names and so ends in the
                // same error as an unknown name.
                const std::string which = a.is_string() ? a.get<std::string>() : std::string();
                if (which == "focus") step_.app = AppEventKind::Focus;
                else if (which == "pause") step_.app = AppEventKind::Pause;
                else if (which == "quit") step_.app = AppEventKind::Quit;
                else return Failure{"app", "expected \"focus\", \"pause\" or \"quit\", got " + Shown(a)};
                // A quit may leave out "value" or give true, while focus and pause require a
                // boolean. {"app": "quit", "value": false} is refused.
                if (step_.app == AppEventKind::Quit) {
                    if (j.contains("value") && j.at("value") != Json(true))
                        return Failure{"value", "a quit takes no value (or true), got " + Shown(j.at("value"))};
                } else if (auto f = Bool(j, "value", step_.appValue)) {
                    return f;
                }
                break;
            }
            case InputStepKind::Device: {
                allowed_ = {"device"};
                const Json& d = j.at("device");
                // An empty object is refused because such a step would change nothing.
                if (!d.is_object() || d.empty())
                    return Failure{"device", "expected an object with reachability, online, orientation, screenWidth or screenHeight"};
                if (auto f = Only(d, {"reachability", "online", "orientation", "screenWidth", "screenHeight"}, "device.")) return f;
                // Both members end up in step_.reachability, so with both present one would
                // silently overwrite the other.
                if (d.contains("reachability") && d.contains("online"))
                    return Failure{"device.online", "give reachability or online, not both"};
                if (d.contains("reachability")) {
                    const Json& r = d.at("reachability");
                    if (!r.is_string() || (r != "none" && r != "carrier" && r != "wifi"))
                        return Failure{"device.reachability", "expected \"none\", \"carrier\" or \"wifi\", got " + Shown(r)};
                    step_.reachability = r.get<std::string>();
                }
                if (d.contains("online")) {
                    bool online = false;
                    if (auto f = Bool(d, "online", online, "device.")) return f;
                    // "online" is a shorthand: true becomes "wifi" and false becomes "none".
                    // "carrier" can be given only through "reachability".
                    step_.reachability = online ? "wifi" : "none";
                }
                if (d.contains("orientation")) {
                    static constexpr std::array<std::string_view, 6> kOrientations{
                        "Portrait", "PortraitUpsideDown", "LandscapeLeft", "LandscapeRight", "Landscape", "AutoRotation"};
                    const Json& o = d.at("orientation");
                    // The comparison is exact, including case, so "portrait" is refused.
                    bool known = false;
                    if (o.is_string())
                        for (auto name : kOrientations) known = known || o.get<std::string>() == name;
                    if (!known)
                        return Failure{"device.orientation",
                                       "expected Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight or AutoRotation, got " + Shown(o)};
                    step_.orientation = o.get<std::string>();
                }
                // The two sizes share one check and the conditional below picks the field to
                // write. Either may be left out; the player then keeps the current value of the
                // other dimension.
                for (const char* m : {"screenWidth", "screenHeight"}) {
                    if (!d.contains(m)) continue;
                    const Json& v = d.at(m);
                    if (!v.is_number_integer() || v.get<std::int64_t>() < 1 || v.get<std::int64_t>() > kMaxScreen)
                        return Failure{std::string("device.") + m, "expected a whole number of pixels from 1 to 16384, got " + Shown(v)};
                    (std::string_view(m) == "screenWidth" ? step_.screenWidth : step_.screenHeight) =
                        static_cast<int>(v.get<std::int64_t>());
                }
                break;
            }
        }
        // Reached only when the values were accepted; it catches leftovers such as a "down" beside
        // "tap".
        return Only(j, allowed_, "");
    }

private:
    // Keeps messages short: arrays and objects are named by type, other values are printed as JSON
    // and cut after 40 characters. A text of 50 letters is 52 with its quotes, so it shows the
    // opening quote, 39 letters and "...".
    static std::string Shown(const Json& v) {
        if (v.is_object() || v.is_array()) return TypeOf(v);
        std::string text = Serial::DumpCompact(v);
        if (text.size() > 40) text = text.substr(0, 40) + "...";
        return text;
    }

    // Lets the nested checks pass a braced list; it copies the list into a vector for the overload
    // below.
    static std::optional<Failure> Only(const Json& j, std::initializer_list<std::string_view> allowed, const std::string& prefix) {
        return Only(j, std::vector<std::string_view>(allowed), prefix);
    }
    // Returns the first member that is not in the list, in the object's own iteration order. The
    // prefix is the path of the nested object with its dot, or empty for the step itself.
    static std::optional<Failure> Only(const Json& j, const std::vector<std::string_view>& allowed, const std::string& prefix) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool ok = false;
            for (auto a : allowed) ok = ok || it.key() == a;
            if (!ok) return Failure{prefix + it.key(), "unknown member"};
        }
        return std::nullopt;
    }

    // Shared by key and tap, which differ only in the member that holds the name. The member must
    // exist.
    std::optional<Failure> Key(const Json& j, const char* member) {
        const Json& v = j.at(member);
        if (!v.is_string()) return Failure{member, "expected a key name such as \"W\" or \"Space\", got " + Shown(v)};
        auto key = KeyCodeFromName(v.get<std::string>());
        if (!key) return Failure{member, "unknown key " + Quote(v.get<std::string>())};
        step_.key = *key;
        return std::nullopt;
    }

    // Tests for presence itself, so callers need not. There is no conversion: 1 and "true" are
    // refused, and out keeps its value on failure.
    static std::optional<Failure> Bool(const Json& j, const char* member, bool& out, const std::string& prefix = "") {
        if (!j.contains(member)) return Failure{prefix + member, "missing (true or false)"};
        const Json& v = j.at(member);
        if (!v.is_boolean()) return Failure{prefix + member, "expected true or false, got " + Shown(v)};
        out = v.get<bool>();
        return std::nullopt;
    }

    // Expects the member to exist. Callers either checked with contains or were chosen by that
    // very member.
    static std::optional<Failure> Name(const Json& j, const char* member, std::string& out, const std::string& prefix = "") {
        const Json& v = j.at(member);
        if (!v.is_string() || v.get<std::string>().empty())
            return Failure{prefix + member, "expected a non-empty name, got " + Shown(v)};
        out = v.get<std::string>();
        return std::nullopt;
    }

    // Both bounds are inclusive, and the test is made on the double before it is narrowed to
    // float.
    static std::optional<Failure> Number(const Json& j, const char* member, float& out, float lo, float hi,
                                         const std::string& prefix = "") {
        if (!j.contains(member)) return Failure{prefix + member, "missing (a number)"};
        const Json& v = j.at(member);
        // A value that is not a number becomes NaN, for which both comparisons below are false.
        // The negated form of the test therefore refuses wrong types and wrong ranges together;
        // rewritten as d < lo || d > hi it would let NaN through.
        const double d = v.is_number() ? v.get<double>() : std::numeric_limits<double>::quiet_NaN();
        if (!(d >= lo && d <= hi))
            return Failure{prefix + member, "expected a number from " + Serial::DumpCompact(Serial::FloatToJson(lo)) + " to " +
                                                Serial::DumpCompact(Serial::FloatToJson(hi)) + ", got " + Shown(v)};
        out = static_cast<float>(d);
        return std::nullopt;
    }

    // The flag decides whether 0 is allowed: a wait of 0 is valid and ends at once, a timeout of 0
    // is not. NaN stands for a wrong type here as well, so the tests must stay negated.
    static std::optional<Failure> Seconds(const Json& j, const char* member, double& out, bool positive) {
        const Json& v = j.at(member);
        const double d = v.is_number() ? v.get<double>() : std::numeric_limits<double>::quiet_NaN();
        if (!(positive ? d > 0 : d >= 0) || !(d <= kMaxSeconds))
            return Failure{member, std::string("expected a number of seconds ") + (positive ? "above 0" : "from 0") +
                                       " up to 10000000, got " + Shown(v)};
        out = d;
        return std::nullopt;
    }

    // Takes the value itself and not its parent, so the caller passes the full member path for the
    // message. For [1, "a", 3] the message ends with: got "a" at 1.
    static std::optional<Failure> Point(const Json& v, const std::string& member, Vector3& out) {
        if (!v.is_array() || v.size() != 3)
            return Failure{member, "expected a point [x, y, z], got " + Shown(v)};
        // Collected in a local array so that out is written only when all three coordinates are
        // good.
        float c[3];
        for (std::size_t i = 0; i < 3; ++i) {
            const double d = v[i].is_number() ? v[i].get<double>() : std::numeric_limits<double>::quiet_NaN();
            if (!(std::fabs(d) <= kMaxCoordinate))
                return Failure{member, "expected a point [x, y, z] of numbers, got " + Shown(v[i]) + " at " + std::to_string(i)};
            c[i] = static_cast<float>(d);
        }
        out = {c[0], c[1], c[2]};
        return std::nullopt;
    }

    // A reference, so the step must outlive the reader; in Parse the reader is a temporary used
    // within one statement.
    InputStep& step_;
    // The views point at string literals, so they stay valid after the case that set them.
    std::vector<std::string_view> allowed_;
};
}  // namespace

// A kind without a row in kKinds gives "?" instead of failing, since the result is used in
// messages.
std::string_view InputStepKindName(InputStepKind kind) {
    for (const auto& [k, name] : kKinds)
        if (k == kind) return name;
    return "?";
}

// The index counts from 0, matching the positions Parse reports, so the fourth step reads
// "steps[3] (key)".
std::string InputStep::Describe(std::size_t index) const {
    return "steps[" + std::to_string(index) + "] (" + std::string(InputStepKindName(kind)) + ")";
}

// The file name is used for messages and kept in the script; nothing is opened here, so a test can
// pass any label. An empty steps array is valid and gives a script with no steps.
Result<InputScript> InputScript::Parse(std::string_view text, const std::string& file) {
    const Result<Json> json = Serial::ParseJson(text);
    if (!json) return Error{file + ": not JSON: " + json.error()};
    if (!json->is_object()) return Error{file + ": expected an object {\"steps\": [...]}"};
    for (auto it = json->begin(); it != json->end(); ++it)
        if (it.key() != "steps")
            return Error{file + ": member '" + it.key() + "': unknown member (a script holds only \"steps\")"};
    if (!json->contains("steps") || !json->at("steps").is_array())
        return Error{file + ": member 'steps': expected an array of steps"};
    InputScript script;
    script.file = file;
    const Json& steps = json->at("steps");
    script.steps.reserve(steps.size());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Json& s = steps[i];
        const std::string where = file + ": steps[" + std::to_string(i) + "]";
        if (!s.is_object()) return Error{where + ": expected a step object, got " + TypeOf(s)};
        // The loop runs through the whole table instead of stopping at the first match, because a
        // second match is an error: {"key": "W", "tap": "Space"} is reported as holding both 'key'
        // and 'tap'.
        std::optional<InputStepKind> kind;
        for (const auto& [k, name] : kKinds) {
            if (!s.contains(name)) continue;
            // A steer step may name its stick.
            if (k == InputStepKind::Stick && s.contains("steer")) continue;
            if (kind)
                return Error{where + ": one step holds both '" + std::string(InputStepKindName(*kind)) + "' and '" +
                             std::string(name) + "'"};
            kind = k;
        }
        // No known name was found, so the message shows the object's first member as the likely
        // step name.
        if (!kind)
            return Error{where + ": unknown step" +
                         (s.empty() ? std::string(" (empty object)") : " '" + s.begin().key() + "'")};
        // A fresh step for each object, so members that a kind does not set keep their defaults
        // and nothing carries over from the step before.
        InputStep step;
        if (auto failure = StepReader(step).Read(s, *kind))
            return Error{where + " (" + std::string(InputStepKindName(*kind)) + "): member '" + failure->member +
                         "': " + failure->message};
        script.steps.push_back(std::move(step));
    }
    return script;
}

// The path doubles as the file label, so read errors and parse errors both start with it.
Result<InputScript> InputScript::Load(const std::string& path) {
    const Result<std::string> text = ReadFile(path);
    if (!text) return Error{path + ": cannot be read: " + text.error()};
    return Parse(*text, path);
}

}  // namespace Engine
