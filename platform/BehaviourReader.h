#pragma once
// Reads a stand-in's behaviour file: one JSON object naming only the members that differ from the
// defaults. Unknown members and wrong types are errors naming the member.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "engine/io/Files.h"
#include "engine/serial/Json.h"

namespace Platform {

class BehaviourReader {
public:
    using Json = Engine::Serial::Json;
    // Each reader takes the member's value and answers an error text ("" when it took it).
    using Member = std::function<std::string(const Json&)>;

    void Add(std::string name, Member member) { members_[std::move(name)] = std::move(member); }
    void Latency(std::string name, int& out);
    void Flag(std::string name, bool& out);
    void Text(std::string name, std::string& out);
    // One of the names; `out` gets its index.
    void Choice(std::string name, std::vector<std::string> names, int& out);

    // An error naming the first fault.
    Engine::Result<void> Read(std::string_view text) const;

private:
    std::map<std::string, Member, std::less<>> members_;
};

// What every stand-in keeps: its behaviour and the calls it recorded, under one lock.
template <class B>
struct RecordedService {
    mutable std::mutex mutex;
    B behaviour;
    std::vector<std::string> calls;

    void Configure(const B& b) {
        std::lock_guard lock(mutex);
        behaviour = b;
    }
    B Current() const {
        std::lock_guard lock(mutex);
        return behaviour;
    }
    std::vector<std::string> Calls() const {
        std::lock_guard lock(mutex);
        return calls;
    }
    // Records a call; answers the behaviour in force.
    B Record(std::string call) {
        std::lock_guard lock(mutex);
        calls.push_back(std::move(call));
        return behaviour;
    }
};

// Runs `fn` on the main thread after `latencyMs` of engine time (the timer service posts it).
void PostAfter(int latencyMs, std::function<void()> fn);

// B::FromJsonText over the file at `path`; faults name the file.
template <class B>
Engine::Result<B> LoadBehaviourFile(const std::string& path) {
    const Engine::Result<std::string> text = Engine::ReadFile(path);
    if (!text) return Engine::Error{text.error()};
    Engine::Result<B> b = B::FromJsonText(*text);
    if (!b) return Engine::Error{path + ": " + b.error()};
    return b;
}

}  // namespace Platform
