#include "platform/BehaviourReader.h"

#include "engine/task/TimerService.h"
#include "engine/time/Clock.h"

namespace Platform {

void BehaviourReader::Latency(std::string name, int& out) {
    Add(name, [name, &out](const Json& v) -> std::string {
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
        std::string list;
        for (const auto& n : names) list += (list.empty() ? "\"" : ", \"") + n + "\"";
        return "'" + name + "' must be one of " + list;
    });
}

bool BehaviourReader::Read(std::string_view text, std::string& error) const {
    std::string parseError;
    const auto json = Engine::Serial::ParseJson(text, &parseError);
    if (!json) {
        error = "not JSON: " + parseError;
        return false;
    }
    if (!json->is_object()) {
        error = "the behaviour must be a JSON object";
        return false;
    }
    for (auto it = json->begin(); it != json->end(); ++it) {
        const auto m = members_.find(it.key());
        if (m == members_.end()) {
            error = "unknown member '" + it.key() + "'";
            return false;
        }
        error = m->second(it.value());
        if (!error.empty()) return false;
    }
    return true;
}

void PostAfter(int latencyMs, std::function<void()> fn) {
    Engine::TimerService::Main().Schedule(Engine::EngineClock().Monotonic() + latencyMs / 1000.0, std::move(fn));
}

}  // namespace Platform
