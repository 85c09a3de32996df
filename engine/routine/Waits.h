#pragma once
// The wait kinds a routine can await:
//   co_await NextFrame{};                 co_await EndOfFrame{};      co_await NextFixedStep{};
//   co_await WaitForSeconds{1.5f};        (scaled time; time scale 0 holds it)
//   co_await WaitForSecondsRealtime{2};   (engine clock, ignores the time scale)
//   co_await WaitUntil{predicate};        co_await WaitWhile{predicate};
// Each MakeWait() returns a shared immutable wait, so one wait object may serve many routines.
#include <functional>
#include <memory>

#include "engine/routine/Wait.h"

namespace Engine {

struct NextFrame {
    std::shared_ptr<Wait> MakeWait() const;
};
struct EndOfFrame {
    std::shared_ptr<Wait> MakeWait() const;
};
struct NextFixedStep {
    std::shared_ptr<Wait> MakeWait() const;
};
struct WaitForSeconds {
    float seconds = 0;
    std::shared_ptr<Wait> MakeWait() const;
};
struct WaitForSecondsRealtime {
    float seconds = 0;
    std::shared_ptr<Wait> MakeWait() const;
};
struct WaitUntil {
    std::function<bool()> predicate;
    std::shared_ptr<Wait> MakeWait() const;
};
struct WaitWhile {
    std::function<bool()> predicate;
    std::shared_ptr<Wait> MakeWait() const;
};

}  // namespace Engine
