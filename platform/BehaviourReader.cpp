/*
 * Keeps a map from member name to a function that checks one JSON value and writes it to the
 * caller's variable; Read parses the text and runs these functions. Register the members before
 * calling Read, and keep the target variables alive as long as the reader, which holds them by
 * reference. A member absent from the text leaves its target unchanged. Read stops at the first
 * error, and targets written before it keep their new values.
 */
#include "platform/BehaviourReader.h"

#include "engine/task/TimerService.h"
#include "engine/time/Clock.h"

namespace Platform {

void BehaviourReader::Latency(std::string name, int& out) {
    Add(name, [name, &out](const Json& v) -> std::string {
        // The range is tested on 64 bits before the narrowing to int. A fraction such as 1.5 is
        // refused, not rounded.
        if (!v.is_number_integer() || v.get<std::int64_t>() < 0 || v.get<std::int64_t>() > 3600000)
            return "'" + name + "' must be a latency in milliseconds (0 to 3600000)";
        out = static_cast<int>(v.get<std::int64_t>());
        return {};
    });
}

void BehaviourReader::Flag(std::string name, bool& out) {
    Add(name, [name, &out](const Json& v) -> std::string {
        if (!v.is_boolean()) return "'" + name + "' must be true or false";
        out = v.get<bool>();
        return {};
    });
}

void BehaviourReader::Text(std::string name, std::string& out) {
    Add(name, [name, &out](const Json& v) -> std::string {
        if (!v.is_string()) return "'" + name + "' must be a text";
        out = v.get<std::string>();
        return {};
    });
}

void BehaviourReader::Choice(std::string name, std::vector<std::string> names, int& out) {
    Add(name, [name, names, &out](const Json& v) -> std::string {
        if (v.is_string())
            for (std::size_t i = 0; i < names.size(); ++i)
                if (names[i] == v.get<std::string>()) {
                    out = static_cast<int>(i);
                    return {};
                }
        // Reached for a non-string as well as an unknown name. Names a and b are listed as "a",
        // "b".
        std::string list;
        for (const auto& n : names) list += (list.empty() ? "\"" : ", \"") + n + "\"";
        return "'" + name + "' must be one of " + list;
    });
}

Engine::Result<void> BehaviourReader::Read(std::string_view text) const {
    const Engine::Result<Json> json = Engine::Serial::ParseJson(text);
    if (!json) return Engine::Error{"not JSON: " + json.error()};
    if (!json->is_object()) return Engine::Error{"the behaviour must be a JSON object"};
    for (auto it = json->begin(); it != json->end(); ++it) {
        const auto m = members_.find(it.key());
        if (m == members_.end()) return Engine::Error{"unknown member '" + it.key() + "'"};
        if (std::string error = m->second(it.value()); !error.empty()) return Engine::Error{std::move(error)};
    }
    return {};
}

void PostAfter(int latencyMs, std::function<void()> fn) {
    // Dividing by 1000.0 keeps the fraction: 250 ms becomes 0.25 s, where integer division would
    // give 0.
    Engine::TimerService::Main().Schedule(Engine::EngineClock().Monotonic() + latencyMs / 1000.0, std::move(fn));
}

}  // namespace Platform
