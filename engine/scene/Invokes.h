#pragma once
// Delayed calls of named operations (Component::Invoke, InvokeRepeating, CancelInvoke,
// IsInvoking). An entry names an operation of the component's type record that takes nothing;
// it falls due on scaled time (Time::time of the frame) and runs in frame phase 10, before the
// due routines. Entries due in one pass run by due time, then in the order they were made; an
// entry made during a pass waits for the next one, and a repeating entry runs at most once per
// pass (its next due time is the previous one plus the rate, so a slow frame is caught up in the
// following frames). A cancel during a pass removes entries that have not run yet. Entries keep
// running while their component is disabled or its object inactive, and end with the component
// (a destroyed owner's entries are skipped and dropped). A due time is reached within 1 µs, so
// 1/60 s steps that sum to a hair under the delay still fire on time. Main thread only.
#include <cstddef>
#include <string_view>

namespace Engine {

class Component;

class Invokes {
public:
    // Schedules `op` on `owner` after `delay` seconds (negative counts as 0); with rate > 0 it then
    // repeats every `rate` seconds until cancelled. An operation the record lacks, or one that
    // takes an argument, logs "Trying to Invoke method: <Type>.<op> couldn't be called." and
    // schedules nothing; so does a negative or non-finite rate (rate 0 is a single call).
    static void Schedule(Component& owner, std::string_view op, float delay, float rate = 0.0f);
    // Removes the owner's entries for `op`; every entry of the owner when `op` is empty.
    static void Cancel(const Component& owner, std::string_view op = {});
    // True while the owner has an entry for `op` (any entry when `op` is empty). A single call is
    // no longer invoking while it runs; a repeating one still is.
    static bool IsInvoking(const Component& owner, std::string_view op = {});
    // Runs the due entries (the phase-10 hook calls this).
    static void RunDue();
    // Pending entries of live owners.
    static std::size_t Count();
};

}  // namespace Engine
