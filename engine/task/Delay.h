#pragma once
// Task delays on the engine clock.
#include "engine/task/Cancellation.h"
#include "engine/task/Task.h"

namespace Engine {

// Completes on the main thread, during the queue drain of the first frame whose pump time is at
// or after EngineClock().Monotonic() + milliseconds / 1000 (0: the next pump and drain; -1:
// never). Other negative values throw std::invalid_argument. A cancellation requested before the
// completion runs wins: the task ends canceled at once, on the cancelling thread, and its timer
// is removed. An already-cancelled token gives a canceled task.
Task<void> Delay(int milliseconds, CancellationToken token = {});

}  // namespace Engine
