#include <cstdlib>
#include <filesystem>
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
        for (const char* mark : {"] Error: ", "] Exception: ", "] Warning: ", "[Error]", "[Exception]", "[Warning]"})
            EXPECT_EQ(line.find(mark), std::string::npos) << line;
    }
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

}  // namespace
