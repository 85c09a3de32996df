/*
 * Runs the example component for one frame and compares its log with the full expected story, then
 * destroys it and checks that its event keys have no listeners left.
 */
#include <gtest/gtest.h>

#include "core/events/EventDispatcher.h"
#include "core/events/examples/EventDispatcherExample.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;

namespace {

class EventDispatcherExampleTest : public TestSupport::EngineTest {};

TEST_F(EventDispatcherExampleTest, TellsItsStoryAndCleansUp) {
    auto& ex = GameObject::Create("Example").AddComponent<Vankit::Core::Examples::EventDispatcherExample>();
    Frames(1);
    std::vector<std::string> lines;
    // Keeps plain log entries only; the warning about the duplicate registration is checked
    // separately. That refused duplicate is why the story ends with a listener count of 1.
    for (auto& l : log->Lines())
        if (l.type == LogType::Log) lines.push_back(l.text);
    const std::vector<std::string> expected = {
        "Game started!", "Score changed to: 100", "Collected 5 Coin(s)", "Player died! Lives remaining: 3",
        "Level 1 completed with 98.5% completion!", "Game paused!", "Game resumed!", "Game ended!", "Game started!",
        "Has game start listeners: True", "Game start listener count: 1"};
    EXPECT_EQ(lines, expected);
    EXPECT_TRUE(log->Has(LogType::Warning, "EventDispatcher: Listener already registered for event 'GameStart'."));
    Destroy(ex);
    // Steps one more frame after Destroy, so the component's cleanup has run before the keys are
    // checked.
    Frames(1);
    for (const char* key : {"GameStart", "ScoreChanged", "ItemCollected", "LevelCompleted", "GameEnd"})
        EXPECT_FALSE(Vankit::Core::EventDispatcher::Instance().HasListeners(key)) << key;
}

}  // namespace
