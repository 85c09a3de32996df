// The course under its input scripts: each mode wins and keeps its own record.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "core/data/GameLevelData.h"
#include "core/events/EventDispatcher.h"
#include "engine/core/Application.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/scene/World.h"
#include "gameplay/GameManager.h"
#include "gameplay/player/PlayerController.h"
#include "analytics/TrackingManager.h"
#include "tests/support/LevelFixture.h"

namespace {

using namespace Palewick::GamePlay;

// Runs the course with recorded input and keeps the player's path, so that a failed run can show
// where it went wrong.
class ScriptedRunTest : public TestSupport::LevelTest {
protected:
    // Plays `script` on the course until it quits or `maxFrames` pass; the frames run.
    int Play(const std::string& script, int maxFrames = 3000) {
        auto loaded = Engine::InputScript::Load(TestSupport::AppAssetsRoot() + "/input/" + script);
        EXPECT_TRUE(loaded) << loaded.error();
        // EXPECT_TRUE records the failure but does not stop, and the ASSERT macros cannot be used
        // in a function that returns a value, so the method leaves by hand with 0 frames.
        if (!loaded) return 0;
        Engine::InputScriptPlayer player(std::move(*loaded));
        // The script player is told about each dispatched event by name. The observer and Start
        // come before LoadCourse, so events sent during the load reach it as well.
        Vankit::Core::EventDispatcher::Instance().SetDispatchObserver(
            [&player](std::string_view name) { player.NotifyEvent(name); });
        player.Start();
        LoadCourse();
        int frames = 0;
        while (frames < maxFrames && !Engine::Application::QuitRequested()) {
            Frames(1);
            ++frames;
            if (auto* p = world().FindFirstOfType<Player::PlayerController>()) {
                // Taken after the first frame of each Play, so a second call replaces it. The
                // trace is not cleared and grows over several calls, with the frame numbers
                // starting again.
                if (frames == 1) start = p->transform().position();
                if (frames % 30 == 0)
                    trace.push_back(fmt::format("{} {:.2f} {:.2f} {:.2f}", frames, p->transform().position().x,
                                                p->transform().position().y, p->transform().position().z));
            }
        }
        // The observer refers to the local `player`, so it must be removed before this method
        // returns.
        Vankit::Core::EventDispatcher::Instance().SetDispatchObserver(nullptr);
        return frames;
    }
    std::string Trace() const {
        std::string s;
        for (const auto& t : trace) s += t + "\n";
        return s;
    }
    std::vector<std::string> trace;
    Engine::Vector3 start;
};

TEST_F(ScriptedRunTest, TheCourseScriptWins) {
    GameTreeManager::gameMode = TrackingParamCustom::GameModeName::mode_1;
    Play("course.json");
    auto manager = GameTreeManager::I();
    EXPECT_EQ(manager->gameplayStatus, Vantor::Manager::eGamePlayState::victory) << Trace();
    // Any line other than a plain log entry, such as a warning or an error, fails the test with
    // its own text.
    for (const auto& l : log->Lines())
        if (l.type != Engine::LogType::Log) ADD_FAILURE() << l.text;
    // The script waits in the meadow whip tree's reach until it dies; the tree is reset on the revive.
    int deaths = 0;
    // A death is a tracking line that begins with level_end_game and contains False as a separate
    // word. Each one must also name the tree that caused it.
    for (const auto& l : tracking.lines)
        if (l.rfind("level_end_game", 0) == 0 && l.find(" False ") != std::string::npos) {
            ++deaths;
            EXPECT_NE(l.find("Whip Tree_0"), std::string::npos) << l;
        }
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(log->Count(Engine::LogType::Log, "AddToResetListener"), 8u)
        << "meadow whip, ball, boxing, punch, emerging, dart, fall and moving trees";
}

// What the home screen's play button writes before the level loads.
void ChooseMode(int mode) {
    // The mode number is also the level id, so mode 3 plays and saves as level 3.
    GameTreeManager::gameMode = static_cast<TrackingParamCustom::GameModeName>(mode);
    Vankit::Core::GameLevelData::Instance().SetCurrentLevel(mode);
}

// Puts a level's record into one string, so that records can be compared before and after a run
// and searched for a part such as "cp 1 ". The space after the number keeps 1 from matching 10.
std::string RecordOf(int level) {
    auto entry = Vankit::Core::GameLevelData::Instance().GetLevelPlayInfoData(level, false);
    if (!entry) return "none";
    return fmt::format("play {} victory {} dead {} cp {} time {:.2f}", entry->playCount, entry->victoryCount,
                       entry->deadCount, entry->checkPointIndex, entry->completeTime);
}

TEST_F(ScriptedRunTest, EachModeWinsUnderItsNameAndChangesOnlyItsRecord) {
    for (int mode = 1; mode <= 4; ++mode) {
        SCOPED_TRACE(mode);
        // Each pass ends by quitting the world, so the later modes need a fresh start of the app.
        if (mode > 1) RestartApp();
        std::vector<std::string> before;
        // Level n is kept at index n - 1. The snapshot includes the wins of earlier modes, which
        // this run must leave as they are.
        for (int other = 1; other <= 4; ++other) before.push_back(RecordOf(other));
        ChooseMode(mode);
        Play("course.json");
        EXPECT_EQ(GameTreeManager::I()->gameplayStatus, Vantor::Manager::eGamePlayState::victory) << Trace();
        EXPECT_EQ(Vankit::Analytics::TrackingManager::I().PlayMode, fmt::format("mode_{}", mode));
        EXPECT_EQ(Vankit::Analytics::TrackingManager::I().Level, mode);
        ASSERT_FALSE(tracking.lines.empty());
        for (int other = 1; other <= 4; ++other) {
            if (other == mode) continue;
            EXPECT_EQ(RecordOf(other), before[other - 1]) << "level " << other;
        }
        auto entry = Vankit::Core::GameLevelData::Instance().GetLevelPlayInfoData(mode, false);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->victoryCount, 1);
        // After a win no check point remains saved; -1 stands for none.
        EXPECT_EQ(entry->checkPointIndex, -1);
        EXPECT_GT(entry->completeTime, 5.0f);
        world().Quit();
    }
}

TEST_F(ScriptedRunTest, AModeSavedAtCheckPointOneResumesThere) {
    ChooseMode(2);
    Play("course-to-cp1.json");
    // The record is read after quitting, and the restart below then has to resume from what was
    // saved.
    world().Quit();
    ASSERT_NE(RecordOf(2).find("cp 1 "), std::string::npos) << RecordOf(2);
    RestartApp();
    // The mode is chosen again after the restart, as the play button would do it, before the
    // second script loads the level.
    ChooseMode(2);
    Play("course-cp1.json");
    EXPECT_EQ(GameTreeManager::I()->gameplayStatus, Vantor::Manager::eGamePlayState::victory) << Trace();
    // Placed 1 m from check point 1 in a random direction, 0.5 m above it.
    EXPECT_NEAR(Engine::Vector3::Distance(start, {-1.5f, 3.9641f, 48}), 1.0f, 0.05f) << start.x << " " << start.y << " " << start.z;
    EXPECT_NE(RecordOf(2).find("victory 1"), std::string::npos) << RecordOf(2);
    // Mode 2 was the only one played, so level 1 must not even have an entry.
    EXPECT_EQ(RecordOf(1), "none");
}

}  // namespace
