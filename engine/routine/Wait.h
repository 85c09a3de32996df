#pragma once
// The wait protocol of routines. A routine suspends on a Wait; the scheduler polls it in the
// wait's phase of each frame and resumes the routine when it is ready. Wait objects may be
// shared between routines: per-suspension data (start times) comes in WaitStart.
// Any type with `std::shared_ptr<Engine::Wait> MakeWait() const` can be awaited in a routine.
#include <concepts>
#include <cstdint>
#include <memory>

namespace Engine {

enum class WaitPhase {
    Frame,       // polled with the due routines, after Tick (frame phase 10), from the next frame on
    EndOfFrame,  // frame phase 15
    FixedStep,   // after each fixed step's simulation (frame phase 6)
};

// When the routine suspended.
struct WaitStart {
    double time = 0;          // scaled time
    double realtime = 0;      // engine-clock seconds since start
    std::int64_t frame = 0;
};

class Wait {
public:
    virtual ~Wait() = default;
    virtual WaitPhase Phase() const { return WaitPhase::Frame; }
    // Called once when a routine suspends on this wait.
    virtual void Begin() {}
    // Polled in Phase(); true resumes the routine.
    virtual bool Ready() { return true; }
    virtual bool ReadyAt(const WaitStart& /*start*/) { return Ready(); }
};

template <class T>
concept Awaitable = requires(const T& t) {
    { t.MakeWait() } -> std::convertible_to<std::shared_ptr<Wait>>;
};

}  // namespace Engine
