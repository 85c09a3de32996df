/*
 * Holds one atomic thread id, compares callers with it, and ends the process with a line on stderr
 * when a caller must not go on.
 */
#include "engine/core/MainThread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace Engine::MainThread {

namespace {
// A function-local static, so the id exists even when another static initialiser asks first; that
// first call records its own thread.
std::atomic<std::thread::id>& MainId() {
    static std::atomic<std::thread::id> id{std::this_thread::get_id()};
    return id;
}
// Fixes the default main thread during static initialisation.
[[maybe_unused]] const bool kMainThreadRecorded = (MainId(), true);
}  // namespace

void Mark() { MainId().store(std::this_thread::get_id()); }

bool IsCurrent() { return MainId().load() == std::this_thread::get_id(); }

void Violation(const char* call) {
    std::ostringstream line;
    line << call << " called on thread " << std::this_thread::get_id() << ", not on the main thread "
         << MainId().load() << '\n';
    std::fputs(line.str().c_str(), stderr);
    std::fflush(stderr);
    std::abort();
}

}  // namespace Engine::MainThread
