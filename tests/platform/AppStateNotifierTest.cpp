/*
 * Checks that app pause events turn into background and foreground notifications. Events are
 * queued on the frame hooks and raised when a frame runs, so each step queues first and then
 * advances. Handlers and their owners are covered as well.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/FrameHooks.h"
#include "platform/ads/AppStateNotifier.h"
#include "tests/support/EngineFixture.h"

namespace {

using Platform::Ads::AppState;
using Platform::Ads::AppStateNotifier;

class AppStateNotifierTest : public TestSupport::EngineTest {};

TEST_F(AppStateNotifierTest, ThePausesOfTheAppRaiseBackgroundAndForegroundOnceEach) {
    std::vector<AppState> seen;
    AppStateNotifier::AppStateChanged().Add([&](AppState s) { seen.push_back(s); });
    Engine::FrameHooks::Main().QueueBackground();
    Frames(1);
    EXPECT_EQ(seen, std::vector<AppState>{AppState::Background});
    // A repeated pause changes nothing; the way back raises Foreground.
    Engine::FrameHooks::Main().QueueAppEvent({Engine::AppEventKind::Pause, true});
    Frames(1);
    Engine::FrameHooks::Main().QueueForeground();
    Frames(3);
    EXPECT_EQ(seen, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
    // Focus alone is not a move to the background.
    Engine::FrameHooks::Main().QueueAppEvent({Engine::AppEventKind::Focus, false});
    Frames(1);
    EXPECT_EQ(seen.size(), 2u);
    // A direct raise reaches the handlers even though the state is already foreground; repeats are
    // filtered for queued pauses, not here.
    AppStateNotifier::Raise(AppState::Foreground);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(AppStateNotifierTest, AHandlerBoundToADeadOwnerIsDroppedAndTheResetClearsHandlers) {
    auto& go = world().CreateObject("Listener");
    int calls = 0;
    AppStateNotifier::AppStateChanged().Add(go, [&](AppState) { ++calls; });
    Engine::Destroy(go);
    // The frame lets the destruction take effect, after which the raise must skip the handler
    // bound to that object.
    Frames(1);
    AppStateNotifier::Raise(AppState::Background);
    EXPECT_EQ(calls, 0);
    AppStateNotifier::AppStateChanged().Add([&](AppState) { ++calls; });
    Engine::ProcessState::ResetForTests();
    // The handler added just before has no owner, so only the reset can remove it.
    EXPECT_EQ(AppStateNotifier::AppStateChanged().Count(), 0u);
}

}  // namespace
