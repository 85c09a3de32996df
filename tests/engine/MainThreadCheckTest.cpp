// Main-thread-only entry points stop a checked build at once when a worker calls them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/object/Event.h"
#include "engine/routine/Waits.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

struct Host : Component {};

Routine OneFrame() { co_await NextFrame{}; }

// Joins before returning, so fn and whatever it captured need to live only as long as this call.
void OnWorker(const std::function<void()>& fn) {
    std::thread worker(fn);
    worker.join();
}

class MainThreadDeathTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        // In this style GoogleTest runs the death test in a freshly started process instead of a
        // bare fork, which suits a test that creates threads.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        EngineTest::SetUp();
        // Gives the routine cases a live component to be called on.
        LoadScene("S", [this](Scene& s) { host = &s.CreateObject("Host").AddComponent<Host>(); });
    }
    Host* host = nullptr;
    Event<int> event;
    float value = 0;
};

TEST_F(MainThreadDeathTest, EntryPointsNameTheCallAndTheThread) {
#ifdef NDEBUG
    GTEST_SKIP() << "release builds compile the check away";
#endif
    struct Case {
        // Also the start of the expected message, so it must match the name the check prints
        // exactly.
        const char* call;
        std::function<void()> fn;
    };
    const std::vector<Case> cases = {
        {"RoutineScheduler::Start", [this] { host->StartRoutine(OneFrame()); }},
        {"RoutineScheduler::StopAll", [this] { host->StopAllRoutines(); }},
        {"RoutineScheduler::StopByName", [this] { host->StopRoutine("Any"); }},
        {"Event::Add", [this] { event.Add([](int) {}); }},
        {"Event::Raise", [this] { event.Raise(1); }},
        {"Tween::Create", [this] { Tween::To([this] { return value; }, [this](float v) { value = v; }, 1, 1); }},
        {"Tweens::KillAll", [] { Tweens::KillAll(); }},
    };
    // Each call works on the main thread.
    event.Add([](int) {});
    // Running all cases here first shows that the calls themselves work, which leaves the calling
    // thread as the only cause of the deaths below.
    for (const Case& c : cases) c.fn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // The thread numbers vary from run to run, so the pattern accepts any digits.
        EXPECT_DEATH(OnWorker(c.fn), std::string(c.call) + " called on thread [0-9]+, not on the main thread [0-9]+");
    }
}

}  // namespace
