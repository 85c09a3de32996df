#pragma once
// The wait protocol of routines. A routine suspends on a Wait; the scheduler polls Ready()
// in the wait's phase of each frame and resumes the routine when it returns true.
// Any type with `std::shared_ptr<Engine::Wait> MakeWait() const` can be awaited in a routine.
#include <memory>

namespace Engine {

enum class WaitPhase {
    Frame,       // polled with the due routines, after Tick (frame phase 10)
    EndOfFrame,  // frame phase 15
    FixedStep,   // after each fixed step's simulation (frame phase 6)
};

class Wait {
public:
    virtual ~Wait() = default;
    virtual WaitPhase Phase() const { return WaitPhase::Frame; }
    // Called once when a routine suspends on this wait (record start times here).
    virtual void Begin() {}
    // Polled in Phase(); true resumes the routine.
    virtual bool Ready() = 0;
};

template <class T>
concept Awaitable = requires(const T& t) {
    { t.MakeWait() } -> std::convertible_to<std::shared_ptr<Wait>>;
};

}  // namespace Engine
