#pragma once
// The main thread: engine state (objects, scenes, routines, tweens, events) is touched there only.
// Checked builds (no NDEBUG) stop at the first call from another thread with a line naming the
// call and the thread; release builds compile the check away.
#include <thread>

namespace Engine::MainThread {

// Records the calling thread as the main thread. Until called, the main thread is the thread that
// ran static initialisation (the process's first thread).
void Mark();
bool IsCurrent();

// Writes "<call> called on thread <id>, not on the main thread <id>" to stderr and aborts.
[[noreturn]] void Violation(const char* call);

inline void Require([[maybe_unused]] const char* call) {
#ifndef NDEBUG
    if (!IsCurrent()) Violation(call);
#endif
}

}  // namespace Engine::MainThread
