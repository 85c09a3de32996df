#pragma once
// Start hooks: class operations that run once before any scene component exists, in two phases.
// CodeLoaded hooks run first (adapters register themselves), then BeforeFirstScene hooks (the
// services start). Each library fills the table in its RegisterHooks(Engine::HookTable&); the app
// and the test fixtures run it after type registration and before the first scene load.
// Within a phase hooks run in registration order, or shuffled with a seeded random source when a
// shuffle seed is set (tests use it to show that nothing depends on the order). Main thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

enum class HookPhase { CodeLoaded = 0, BeforeFirstScene = 1 };

class HookTable {
public:
    using Hook = std::function<void()>;

    // The process's table; ProcessState reset empties it and clears the shuffle seed.
    static HookTable& Main();

    // A second hook of the same name in the same phase is refused with a logged error; an empty
    // function is an argument error.
    void Add(HookPhase phase, std::string name, Hook hook);
    // Hook names of a phase in the order Run would call them (shuffle applied).
    std::vector<std::string> Order(HookPhase phase) const;
    // Runs CodeLoaded then BeforeFirstScene. Each hook runs once: a second Run calls only hooks
    // added since. A throwing hook is logged ("Start hook '<name>' failed: ...") and the rest run.
    void Run();
    // Names of the hooks run so far, in the order they ran.
    const std::vector<std::string>& Ran() const { return ran_; }
    void Clear();

    // Shuffles each phase with this seed from now on; nullopt restores registration order.
    static void SetShuffleSeed(std::optional<std::uint32_t> seed);
    static std::optional<std::uint32_t> ShuffleSeed();

private:
    struct Entry {
        std::string name;
        Hook hook;
        bool done = false;
    };
    std::vector<std::size_t> Indices(HookPhase phase) const;

    std::vector<Entry> phases_[2];
    std::vector<std::string> ran_;
};

}  // namespace Engine
