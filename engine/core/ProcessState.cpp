/*
 * Keeps a mutex-guarded list of named release functions and runs them newest first, either from a
 * copy that leaves the list intact or after emptying it. The functions run outside the lock and
 * through Log::Guard, so one that throws is logged under its name and the rest still run.
 */
#include "engine/core/ProcessState.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace Engine {

namespace {
struct Entry {
    std::string name;
    ProcessState::Release release;
};
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::vector<Entry>& Entries() {
    static std::vector<Entry> v;
    return v;
}

void ReleaseAll() {
    std::vector<Entry> entries;
    {
        std::lock_guard lock(Mutex());
        // The swap empties the registry before anything runs, so a holder that registers again
        // during its release lands in the new list and is not visited by this pass.
        entries.swap(Entries());
    }
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->release) Log::Guard(it->release, it->name);
}
}  // namespace

void ProcessState::Register(const std::string& name, Release release) {
    std::lock_guard lock(Mutex());
    for (auto& e : Entries()) {
        if (e.name == name) {
            e.release = std::move(release);
            return;
        }
    }
    Entries().push_back({name, std::move(release)});
}

bool ProcessState::IsRegistered(const std::string& name) {
    std::lock_guard lock(Mutex());
    for (auto& e : Entries())
        if (e.name == name) return true;
    return false;
}

void ProcessState::ResetForTests() {
    // Holders reset in place and stay registered, so state made once per process
    // (function-local statics) is reset again by the next call.
    std::vector<Entry> entries;
    {
        std::lock_guard lock(Mutex());
        // A copy, since a release may call Register, which takes the same mutex and can change the
        // list.
        entries = Entries();
    }
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->release) Log::Guard(it->release, it->name);
}

void ProcessState::Shutdown() { ReleaseAll(); }

}  // namespace Engine
