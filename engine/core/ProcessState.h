#pragma once
// Registry of process-wide state (bus, stores, registries, singletons, statics).
// Each holder registers a release function the first time its state is made.
// ResetForTests() calls them in reverse registration order (holders reset in place and stay
// registered); Shutdown() calls them the same way and forgets them.
#include <functional>
#include <string>

namespace Engine {

class ProcessState {
public:
    using Release = std::function<void()>;
    // Registering a name again replaces its function and keeps its place.
    static void Register(const std::string& name, Release release);
    static bool IsRegistered(const std::string& name);
    static void ResetForTests();
    // Releases every holder at exit, before static destructors run.
    static void Shutdown();
};

}  // namespace Engine
