// Sessions of the level run (--mode): mode_1 from the splash to victory as `make run` plays it (with
// its death to the meadow whip tree and the revive),
// the resume of mode_2 at check point 1 over three sessions on one data folder, and a broken
// course that stops the boot before the data folder is touched.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "app/SessionDriver.h"
#include "engine/core/ProcessState.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/OutputLines.h"

namespace {

using TestSupport::LineOf;
using TestSupport::SplitLines;

namespace fs = std::filesystem;

// What one finished run leaves to check: the exit code and its standard output split into lines.
// The tests judge a session by these two and by what remains in the data folder.
struct Session {
    int code = 0;
    std::vector<std::string> lines;
};

// Runs one complete session and returns after it has ended. An empty `assets` means the shared
// test assets; a caller that passes its own folder changes the assets only, since the script still
// comes from the shared input folder.
Session RunSession(const fs::path& data, int mode, const std::string& script, const std::string& assets = "") {
    App::Options options;
    options.dataDir = data.string();
    options.assetsDir = assets.empty() ? TestSupport::AppAssetsRoot() : assets;
    options.inputFile = TestSupport::AppAssetsRoot() + "/input/" + script;
    options.mode = mode;
    options.frames = 3000;
    Engine::ProcessState::ResetForTests();  // each session as a process of its own
    // Capture begins before the driver is constructed, so lines printed during construction count
    // too. Each capture has to be closed by GetCapturedStdout before the next one starts, because
    // gtest allows one stdout capturer at a time.
    testing::internal::CaptureStdout();
    Session s;
    s.code = App::SessionDriver(options).Run();
    s.lines = SplitLines(testing::internal::GetCapturedStdout());
    return s;
}

// Returns a path that does not exist yet: leftovers are deleted and nothing is created. The
// process id keeps parallel test processes apart, for example palewick-level-4711, while `what`
// has to differ between folders that one test uses together.
fs::path TempFolder(const char* what) {
    const fs::path p = fs::temp_directory_path() / (std::string("palewick-") + what + "-" + std::to_string(::getpid()));
    fs::remove_all(p);
    return p;
}

// Fails once for each error mark found in a line and prints that line. Warnings pass, and so does
// the admob line that the helper recognises.
void ExpectNoErrors(const Session& s) {
    for (const auto& line : s.lines) {
        if (TestSupport::UnregisteredAdmob(line)) continue;
        // Two spellings are searched because log lines write the type as "] Error: " while the ad
        // lines carry it in brackets, as in "[Mediation] [Error]".
        for (const char* mark : {"] Error: ", "] Exception: ", "[Error]", "[Exception]"})
            EXPECT_EQ(line.find(mark), std::string::npos) << line;
    }
}

TEST(LevelSessionTest, ModeOnePlaysFromTheSplashToVictoryInOrder) {
    const fs::path data = TempFolder("level");
    const Session s = RunSession(data, 1, "course.json");
    // Deleted before the checks, because a failing ASSERT_EQ leaves the test at once and the
    // folder would stay behind.
    fs::remove_all(data);
    ASSERT_EQ(s.code, 0);
    ExpectNoErrors(s);
    int at = 0;
    // The steps are fragments of output lines in the order they must appear. Positions cut off
    // after the point, such as "51.", leave the decimals open, so a small shift in the frame where
    // the player is picked up does not fail the test.
    for (const char* step : {"Play mode_1: level 1 saved", "Scene 'GamePlayScene' loaded",
                             "Tracking: level_start mode_1 level 1 (play_index 1, lose_index 0)",
                             "Tracking: level_end mode_1 level 1 win", "Check point 0 reached", "Speed zone: in (speed x1.5)",
                             "Tree Emerge Tree_0 rises from the ground to (1.50, 0.00, 14.50)",
                             "Speed zone: out", "Tree Whip Tree_0 triggered (volume 0)", "Tree Whip Tree_0 strikes",
                             "Hit by Whip Tree_0: 25 damage (health 75)", "lose_by Whip Tree_0)",
                             "Revive at check point 0", "Tree Whip Tree_0 reset after the revive",
                             "Tree Ball Tree_0 drops ball Ball0", "Tree Ball Tree_0 drops bomb ball Ball1",
                             "Tree Fall Tree_0 falls over", "Tree Shooting Tree_0 shoots",
                             "Hit by Shooting Tree_0: 10 damage", "Tree Dart Tree_0 darts and lands at (5.00, 1.00, 22.00)",
                             "Tree Boxing Tree_0 triggered (volume 0)", "Check point 1 reached",
                             "Tree Moving Tree_0 glides out", "Tree Moving Tree_0 picks the player up at (-1.50, 3.76, 51.",
                             "Tree Ball Tree_0: bomb ball Ball1 explodes",
                             "Tree Moving Tree_0 sets the player down at (-1.50, 3.76, 55.", "Check point 2 reached",
                             "Tree Moving Tree_0 glides back",
                             "Tracking: level_end mode_1 level 4 win", "Victory in ", "Interstitial requested (location none)",
                             "Interstitial: no ad", "Popup 'PopupVictory' shown", "App sent to the background",
                             "App back in the foreground",
                             "Ads: [Mediation] [Info] [Vankit] AppOpenControl: can show, AppOpenID:app_resume",
                             "Ads: app-open answer: no ad", "Tracking: level_end mode_1 level 1 quit",
                             "Quit:"}) {
        // The search starts at the last match, not after it, so two fragments may sit on the same
        // line. A missing step gives -1 and fails the check below, but `at` stays where it was and
        // the later steps are still looked for.
        const int next = LineOf(s.lines, step, at);
        EXPECT_GE(next, at) << step;
        if (next >= 0) at = next;
    }
    EXPECT_EQ(LineOf(s.lines, "UI tour:"), -1) << "with --mode the tour does not run";
}

TEST(LevelSessionTest, ModeTwoResumesAtCheckPointOneInTheNextSession) {
    const fs::path data = TempFolder("resume");
    // This script has to end between check point 1 and the victory. The two checks on the first
    // session's lines below prove that, since otherwise the second session would have nothing to
    // resume.
    const Session first = RunSession(data, 2, "course-to-cp1.json");
    ASSERT_EQ(first.code, 0);
    ExpectNoErrors(first);
    EXPECT_GE(LineOf(first.lines, "Check point 1 reached"), 0);
    EXPECT_EQ(LineOf(first.lines, "Victory in "), -1);

    // Same data folder as before: the saved progress in it is the one thing that links the two
    // sessions, so it is deleted only after this run.
    const Session second = RunSession(data, 2, "course-cp1.json");
    fs::remove_all(data);
    ASSERT_EQ(second.code, 0);
    ExpectNoErrors(second);
    const int start = LineOf(second.lines, "Level starts at check point 1");
    EXPECT_GE(start, 0);
    // Level 3 follows from the check point: in the mode_1 run level 1 is won as check point 0 is
    // reached, so a start at check point 1 has levels 1 and 2 behind it.
    EXPECT_GE(LineOf(second.lines, "Tracking: level_start mode_2 level 3"), 0);
    // The player starts beyond check point 0, so reaching it here would mean that the run began at
    // the start of the course.
    EXPECT_EQ(LineOf(second.lines, "Check point 0 reached"), -1);
    // The raft carries the player over the trench from the ledge's edge to the landing.
    const int pickUp = LineOf(second.lines, "Tree Moving Tree_0 picks the player up at (-1.", start);
    EXPECT_GT(pickUp, start);
    EXPECT_GT(LineOf(second.lines, "Tree Moving Tree_0 sets the player down at (-1.", pickUp), pickUp);
    EXPECT_GT(LineOf(second.lines, "Victory in ", start), start);
}

TEST(LevelSessionTest, ABrokenCourseStopsTheBootAndLeavesTheDataFolderAlone) {
    // The whole asset tree is copied so that the damage below stays out of the assets shared with
    // other tests.
    const fs::path assets = TempFolder("badcourse-assets");
    fs::copy(TestSupport::AppAssetsRoot(), assets, fs::copy_options::recursive);
    {
        std::ifstream in(assets / "resources/Player/PlayerAnimator.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // 14 is the length of the searched text: 6 for "name" with its quotes, 2 for the colon and
        // space, 6 for "Jump" with its quotes. If the text is no longer in the file, find gives
        // npos and replace throws, so the test cannot pass with an undamaged course.
        text.replace(text.find("\"name\": \"Jump\""), 14, "\"name\": \"Leap\"");
        // Truncating is possible because `text` already holds the whole file. The temporary stream
        // closes at the end of this statement, so the session reads the finished file.
        std::ofstream(assets / "resources/Player/PlayerAnimator.json", std::ios::trunc) << text;
    }
    const fs::path data = TempFolder("badcourse");
    // Created here with a single file in it, so that anything the boot adds or removes shows in
    // the listing at the end.
    fs::create_directories(data);
    { std::ofstream(data / "preferences.json") << "{}"; }
    const Session s = RunSession(data, 1, "course.json", assets.string());
    EXPECT_EQ(s.code, 1);
    // The message fragments may be spread over several lines, so they are searched in the joined
    // output, which also serves as the failure text.
    const std::string joined = [&] {
        std::string j;
        for (const auto& l : s.lines) j += l + "\n";
        return j;
    }();
    EXPECT_NE(joined.find("The level run cannot start: "), std::string::npos) << joined;
    EXPECT_NE(joined.find("scenes/GamePlayScene.json"), std::string::npos) << joined;
    EXPECT_NE(joined.find("'Jump'"), std::string::npos) << joined;
    // That report belongs to a session that ran its frames; its absence shows that the boot
    // stopped earlier.
    EXPECT_EQ(joined.find("Stopped after"), std::string::npos);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data)) names.push_back(e.path().filename().string());
    // One comparison catches both an added and a deleted entry. It covers names only, not the
    // content of the file.
    EXPECT_EQ(names, std::vector<std::string>{"preferences.json"});
    fs::remove_all(data);
    fs::remove_all(assets);
}

}  // namespace

// Pickups collected in one session stay gone in the next on the same data folder (per level: see
// tests/gameplay/PickupsTest); the tier, chosen from the device profile, is stored on the first run.
// Two sessions at most per process: a session's shutdown releases the process state for good.
TEST(LevelSessionTest, PickupsStayGoneInTheNextSessionAndTheTierIsKept) {
    const fs::path data = TempFolder("pickups");
    const Session first = RunSession(data, 1, "course.json");
    ASSERT_EQ(first.code, 0);
    ExpectNoErrors(first);
    const int tier = LineOf(first.lines, "Quality tier Low for the device (RAM: 7680MB");
    EXPECT_GE(tier, 0);
    // Searching from `tier` itself lets the pipeline text stand on the same line as the tier.
    EXPECT_GE(LineOf(first.lines, "pipeline URP_Low (render scale 0.75), quality level Low, 30 FPS, vSync 0", tier), tier);
    EXPECT_GE(LineOf(first.lines, "[QualityManager] Auto-detected tier: Low"), 0);
    int at = 0;
    // Pickups, culling and victory must come in this order, walked with the same moving start as
    // in the mode_1 test.
    for (const char* step : {"Pickups in the level: 3 (0 collected in earlier runs, hidden)",
                             "Pickup 'Coin1' collected: Coin x1, saved for level 1", "Culling: FlowerBed1 MeshRenderer off (out of view)",
                             "Pickup 'Coin2' collected", "Pickup 'Gem' collected: Item x5, saved for level 1",
                             "Culling: Banner MeshRenderer off (out of view)", "Victory in "}) {
        const int next = LineOf(first.lines, step, at);
        EXPECT_GE(next, at) << step;
        if (next >= 0) at = next;
    }
    // Searched from the first line, because this report has no fixed place among the steps above.
    EXPECT_GE(LineOf(first.lines, "at the view's edge: off and back on at alternate checks"), 0);

    // The same script takes the same route again, so a pickup that had come back would be
    // collected a second time.
    const Session second = RunSession(data, 1, "course.json");
    fs::remove_all(data);
    ASSERT_EQ(second.code, 0);
    ExpectNoErrors(second);
    EXPECT_GE(LineOf(second.lines, "Pickups in the level: 3 (3 collected in earlier runs, hidden)"), 0);
    // The quote matters: "Pickup '" matches the collection lines but not the summary "Pickups in
    // the level".
    EXPECT_EQ(LineOf(second.lines, "Pickup '"), -1);
    // The first session printed "Auto-detected"; this wording shows that the tier came from the
    // stored value.
    EXPECT_GE(LineOf(second.lines, "[QualityManager] Loaded saved tier: Low"), 0);
    EXPECT_GE(LineOf(second.lines, "Victory in "), 0);
}
