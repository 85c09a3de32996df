#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <filesystem>
#include <unistd.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/SessionDriver.h"
#include "tests/support/EngineFixture.h"

namespace {

// Index of the first output line containing `text` at or after `from`; -1 when none does.
int LineOf(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i)
        if (lines[static_cast<std::size_t>(i)].find(text) != std::string::npos) return i;
    return -1;
}

// The one error line a session may show: no network adapter is built in yet, so the listed
// network admob is not registered.
bool UnregisteredAdmob(const std::string& line) {
    return line.find("[Mediation] [Error] [Vankit] Mediation admob") != std::string::npos;
}

std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// The whole headless session as `make run` starts it: the splash report, then the UI tour through
// a panel, the toasts and a covered load of the home scene.
TEST(SessionTest, SplashSessionRunsTheUiTourInOrderWithoutErrors) {
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("palewick-session-" + std::to_string(::getpid()));
    fs::remove_all(data);
    App::Options options;
    options.dataDir = data.string();
    options.assetsDir = TestSupport::AppAssetsRoot();
    options.frames = 400;

    testing::internal::CaptureStdout();
    const int code = App::SessionDriver(options).Run();
    const std::vector<std::string> lines = SplitLines(testing::internal::GetCapturedStdout());
    fs::remove_all(data);
    ASSERT_EQ(code, 0);

    for (const auto& line : lines) {
        if (UnregisteredAdmob(line)) continue;
        for (const char* mark : {"] Error: ", "] Exception: ", "] Warning: ", "[Error]", "[Exception]", "[Warning]"})
            EXPECT_EQ(line.find(mark), std::string::npos) << line;
    }
    // The ad start-up: the records reloaded, the manager waiting for them, then starting.
    const int records = LineOf(lines, "Ad records ready: 12 records, all defaults; the monitor reloaded them all");
    const int waiting = LineOf(lines, "Ads: [Mediation] [Info] [Vankit] AdManager WaitInitialization");
    const int factories = LineOf(lines, "Ads: [default] [Info] [Vankit] Using 0 registered adapter factories", waiting);
    EXPECT_GE(records, 0);
    EXPECT_GE(waiting, 0);
    EXPECT_GT(factories, waiting);
    EXPECT_GT(LineOf(lines, "Ads: [Mediation] [Error] [Vankit] Mediation admob", factories), factories);
    const int shown = LineOf(lines, "UI tour: panel 'SamplePopup' shown");
    const int hidden = LineOf(lines, "UI tour: panel 'SamplePopup' hidden", shown);
    const int first = LineOf(lines, "toast \"Daily reward ready\" on screen", hidden);
    const int firstGone = LineOf(lines, "toast \"Daily reward ready\" hidden", first);
    const int second = LineOf(lines, "toast \"New skin unlocked\" on screen");
    const int cover = LineOf(lines, "transition screen plays LoadingTransitionInType2");
    const int loaded = LineOf(lines, "Scene 'HomeScene' loaded", cover);
    const int uncover = LineOf(lines, "transition screen plays LoadingTransitionOutType2 (bar at 100%)", loaded);
    const int done = LineOf(lines, "UI tour: tour done", uncover);
    EXPECT_GE(shown, 0);
    EXPECT_GT(hidden, shown);
    EXPECT_GT(LineOf(lines, "toast \"Welcome back!\" on screen", hidden), hidden);
    EXPECT_GT(first, hidden);
    // The second queued toast waits for the first to hide.
    EXPECT_GT(firstGone, first);
    EXPECT_GT(second, firstGone);
    EXPECT_GT(loaded, cover);
    EXPECT_GT(uncover, loaded);
    EXPECT_GT(done, uncover);
}

// A script plays from the first frame: the app goes to the background and back, loses and regains
// the network, then quits before the frame limit.
TEST(SessionTest, AnInputScriptDrivesAppEventsAndQuits) {
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("palewick-script-" + std::to_string(::getpid()));
    fs::remove_all(data);
    App::Options options;
    options.dataDir = data.string();
    options.assetsDir = TestSupport::AppAssetsRoot();
    options.inputFile = TestSupport::AppAssetsRoot() + "/input/sample.json";
    options.frames = 2000;

    testing::internal::CaptureStdout();
    const int code = App::SessionDriver(options).Run();
    const std::vector<std::string> lines = SplitLines(testing::internal::GetCapturedStdout());
    fs::remove_all(data);
    ASSERT_EQ(code, 0);
    for (const auto& line : lines) {
        if (UnregisteredAdmob(line)) continue;
        for (const char* mark : {"] Error: ", "] Exception: ", "[Error]", "[Exception]"})
            EXPECT_EQ(line.find(mark), std::string::npos) << line;
    }
    const int loaded = LineOf(lines, "sample.json: 15 steps");
    EXPECT_GE(loaded, 0);
    // The script's own progress lines go to the engine log, which the first remote fetch switches
    // off on this device; the quit step, its last, shows in the report lines.
    // 1 + 2 + 1 + 1 s of waits and two frames: the quit lands in frame 303.
    EXPECT_GT(LineOf(lines, "Stopped after 303 frames", loaded), loaded);
}

// A broken script stops the run before the first frame, with the file and step named, and the
// data folder stays exactly as it was.
TEST(SessionTest, ABadInputScriptExitsNonZeroAndLeavesTheDataFolderAlone) {
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("palewick-badscript-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    const std::string saved = R"({"version":1,"entries":{"k":{"type":"int","value":7}}})";
    { std::ofstream(data / "preferences.json") << saved; }
    { std::ofstream(data / "GameData.bin") << "stored record"; }
    const fs::path script = data.parent_path() / ("palewick-badscript-" + std::to_string(::getpid()) + ".json");
    { std::ofstream(script) << R"({"steps": [{"wait": 1}, {"key": "W", "down": "yes"}]})"; }

    App::Options options;
    options.dataDir = data.string();
    options.assetsDir = TestSupport::AppAssetsRoot();
    options.inputFile = script.string();
    testing::internal::CaptureStdout();
    const int code = App::SessionDriver(options).Run();
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_NE(code, 0);
    EXPECT_NE(out.find("Input script rejected: " + script.string() +
                       ": steps[1] (key): member 'down': expected true or false, got \"yes\""),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("Stopped after"), std::string::npos) << "no frame ran";
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"GameData.bin", "preferences.json"}));
    std::ifstream in(data / "preferences.json");
    const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(now, saved);
    fs::remove_all(data);
    fs::remove(script);
}

// A project settings file that cannot be used stops the run before the data folder is touched:
// the error names the file, the exit code is not zero, no frame runs and the saved records stay
// exactly as they were.
TEST(SessionTest, BadProjectSettingsExitNonZeroBeforeTheDataFolderIsTouched) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        const char* text;  // null: the file is missing
        const char* error;
    };
    const Case cases[] = {
        {"not JSON", R"({"layers": {"8": "Character",)", ": not valid JSON ("},
        {"unknown layer in the matrix", R"({"layers": {"8": "Character"}, "collisionMatrix": {"ignore": [["Character", "Nope"]]}})",
         ": collisionMatrix: ignore[0]: unknown layer 'Nope'"},
        {"wrong type", R"({"tags": "Enemy"})", ": tags: "},
        {"missing", nullptr, ": no such file"},
    };
    const fs::path root = fs::temp_directory_path() / ("palewick-settings-" + std::to_string(::getpid()));
    const std::string saved = R"({"version":1,"entries":{"k":{"type":"int","value":7}}})";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root);
        const fs::path assets = root / "assets", data = root / "data";
        fs::create_directories(root);
        fs::copy(TestSupport::AppAssetsRoot(), assets, fs::copy_options::recursive);
        const fs::path settings = assets / "ProjectSettings.json";
        if (c.text) std::ofstream(settings, std::ios::trunc) << c.text;
        else fs::remove(settings);
        fs::create_directories(data / "main");
        { std::ofstream(data / "preferences.json") << saved; }
        { std::ofstream(data / "main" / "GameData.bin") << "stored record"; }
        const auto stamp = fs::last_write_time(data / "preferences.json");

        App::Options options;
        options.dataDir = data.string();
        options.assetsDir = assets.string();
        options.frames = 30;
        testing::internal::CaptureStdout();
        const int code = App::SessionDriver(options).Run();
        const std::string out = testing::internal::GetCapturedStdout();

        EXPECT_NE(code, 0);
        EXPECT_NE(out.find("Error: " + settings.string() + c.error), std::string::npos) << out;
        EXPECT_EQ(out.find("Stopped after"), std::string::npos) << "no frame ran";
        EXPECT_EQ(out.find("Data folder: "), std::string::npos) << out;
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(data)) names.push_back(fs::relative(e.path(), data).string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"main", "main/GameData.bin", "preferences.json"}));
        std::ifstream in(data / "preferences.json");
        const std::string now((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(now, saved);
        EXPECT_EQ(fs::last_write_time(data / "preferences.json"), stamp);
    }
    fs::remove_all(root);
}

struct SessionRun {
    int code = 0;
    std::vector<std::string> lines;
};

SessionRun RunSession(App::Options options) {
    options.assetsDir = TestSupport::AppAssetsRoot();
    if (!options.frames) options.frames = 30;
    testing::internal::CaptureStdout();
    SessionRun run;
    run.code = App::SessionDriver(options).Run();
    run.lines = SplitLines(testing::internal::GetCapturedStdout());
    return run;
}

// A session whose data folder takes no file (here /proc: it exists, nothing can be written in
// it) ends with code 1 and names what it could not save after the Quit line.
TEST(SessionTest, ASessionThatCouldNotSaveItsChangesExitsWithOne) {
    App::Options options;
    options.dataDir = "/proc";
    const SessionRun run = RunSession(options);
    EXPECT_EQ(run.code, 1);
    const int quit = LineOf(run.lines, "Quit: every component told");
    const int unsaved = LineOf(run.lines, "Changes to these could not be saved this session: ");
    ASSERT_GE(quit, 0);
    EXPECT_GT(unsaved, quit);
    EXPECT_NE(run.lines[static_cast<std::size_t>(unsaved)].find("preferences"), std::string::npos);
}

// A device profile file given on the command line that cannot be used stops the session with
// code 2 before any record is read, so no record is moved aside as another device's.
TEST(SessionTest, AnUnreadableGivenDeviceProfileStopsWithTwoAndTouchesNoRecord) {
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("palewick-device-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data / "main");
    std::ofstream(data / "main" / "AudioData.bin") << "scrambled bytes of another device";
    App::Options options;
    options.dataDir = data.string();
    options.deviceFile = (data / "devA.jsn").string();
    const SessionRun run = RunSession(options);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data / "main")) names.push_back(e.path().filename().string());
    fs::remove_all(data);
    EXPECT_EQ(run.code, 2);
    EXPECT_GE(LineOf(run.lines, "Device profile '" + options.deviceFile + "' could not be opened."), 0);
    EXPECT_GE(LineOf(run.lines, "could not be used; stopping (exit code 2)."), 0);
    EXPECT_EQ(LineOf(run.lines, "built-in Android phone profile"), -1) << "that is not what would run";
    EXPECT_EQ(names, std::vector<std::string>{"AudioData.bin"});
}

// Start-up removes the game's own stale temporaries only, in the folders it writes them.
TEST(SessionTest, StartUpRemovesOnlyTheGamesOwnTemporaries) {
    namespace fs = std::filesystem;
    const fs::path data = fs::temp_directory_path() / ("palewick-tmp-" + std::to_string(::getpid()));
    fs::remove_all(data);
    const std::vector<std::string> ours = {"preferences.json.tmp-12-34", "main/GameData.bin.tmp-1-2"};
    const std::vector<std::string> theirs = {"other/deep/photo.jpg.tmp-12-34", "photo.jpg.tmp-12-34",
                                             "main/notes.txt.tmp-3-4"};
    for (const auto& name : ours) {
        fs::create_directories((data / name).parent_path());
        std::ofstream(data / name) << "t";
    }
    for (const auto& name : theirs) {
        fs::create_directories((data / name).parent_path());
        std::ofstream(data / name) << "t";
    }
    App::Options options;
    options.dataDir = data.string();
    options.frames = 2;
    const SessionRun run = RunSession(options);
    std::vector<bool> oursLeft, theirsLeft;
    for (const auto& name : ours) oursLeft.push_back(fs::exists(data / name));
    for (const auto& name : theirs) theirsLeft.push_back(fs::exists(data / name));
    fs::remove_all(data);
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(oursLeft, std::vector<bool>(ours.size(), false));
    EXPECT_EQ(theirsLeft, std::vector<bool>(theirs.size(), true));
}

}  // namespace
