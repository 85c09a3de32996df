/*
 * Checks a downloader that takes level JSON from a server, a saved local copy or the bundled
 * resources, in that order. The fixture starts a service, writes one bundled level and points the
 * downloader at both. Answers arrive through callbacks while frames are stepped, so the tests step
 * until an answer is in or ten steps have passed. A server success leaves a local copy behind,
 * which later steps rely on, and names are checked before a path or a request is made from them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "analytics/LevelCloudDownloader.h"
#include "core/extensions/APICallWebController.h"
#include "engine/device/DeviceProfile.h"
#include "engine/io/DataPath.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "platform/services/LevelCloudService.h"
#include "tests/analytics/AnalyticsFixture.h"

namespace {
using namespace AnalyticsTests;
using Engine::LogType;
using Vankit::GameManager::LevelCloudDownloader;
namespace fs = std::filesystem;

class LevelCloudTest : public AnalyticsTest {
protected:
    LevelCloudTest() { withHooks = false; }
    void SetUp() override {
        AnalyticsTest::SetUp();
        // A fatal failure here ends SetUp and the test body is skipped, so the null downloader is
        // not used. TearDown still runs and calls Stop.
        ASSERT_TRUE(service.Start());
        resources = folder / "assets";
        fs::create_directories(resources / "resources" / "LevelJson");
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the loader reads it. Level 3 is the only bundled level.
        std::ofstream(resources / "resources" / "LevelJson" / "Level_3.json") << R"({"from":"resources"})";
        Engine::Resources::SetAssetsRoot(resources.string());
        // The game object owns the component; the fixture keeps just a plain pointer to it.
        downloader = &Engine::GameObject::Create("LevelCloudDownloader").AddComponent<LevelCloudDownloader>();
        downloader->SetIsCustomLevelJsonUrl(true);
        downloader->SetDefaultLevelJsonUrl(service.LevelJsonUrl());
    }
    void TearDown() override {
        service.Stop();
        AnalyticsTest::TearDown();
    }
    // The done flag tells a missing answer from a failed one, and the optional tells no text from
    // empty text.
    struct Result {
        bool done = false, ok = false;
        std::optional<std::string> text;
        std::string source;
    };
    Result Smart(int id) {
        Result r;
        downloader->SmartDownloadLevelJson(id, [&](bool ok, std::optional<std::string> t, std::string s) {
            r = {true, ok, std::move(t), std::move(s)};
        });
        // An answer given inside the call costs no frame. Without one after ten steps the result
        // keeps its initial values and the source stays empty, so the comparison in the test
        // fails.
        for (int i = 0; i < 10 && !r.done; ++i) Frames(1);
        return r;
    }
    Platform::LevelCloudService service;
    fs::path resources;
    LevelCloudDownloader* downloader = nullptr;
};

TEST_F(LevelCloudTest, SmartDownloadFallsBackFromServerToLocalToResources) {
    service.SetLevel("Level_3.json", R"({"from":"server"})");
    auto r = Smart(3);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.source, "server");
    EXPECT_EQ(*r.text, R"({"from":"server"})");
    // The download has saved its text, which is the copy the next step depends on.
    EXPECT_TRUE(downloader->CheckLevelJsonExists(3));

    // The service still holds level 3, so only the lost connection makes the downloader turn to
    // the saved copy. Its text names the server, which rules out the bundled file.
    Engine::Device::SetReachability("none");
    r = Smart(3);
    EXPECT_EQ(r.source, "local");
    EXPECT_EQ(*r.text, R"({"from":"server"})");

    // With the copy gone and the device still offline, the bundled file is the last source left.
    ASSERT_TRUE(downloader->DeleteLocalLevelJson(3));
    r = Smart(3);
    EXPECT_EQ(r.source, "resources");
    EXPECT_EQ(*r.text, R"({"from":"resources"})");

    // Level 4 exists in no source. The callback still has to come, with no text and the source
    // "failed".
    r = Smart(4);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.text);
    EXPECT_EQ(r.source, "failed");
    EXPECT_EQ(Count(LogType::Error, Line("Error", "Level 4 not found in server, local storage, or resources",
                                         "LevelCloudDownloader")),
              1u);

    // A saved copy whose text is empty counts as missing.
    ASSERT_TRUE(downloader->SaveLevelJsonToLocal("Level_3.json", ""));
    EXPECT_EQ(Smart(3).source, "resources");
}

TEST_F(LevelCloudTest, NamesAddressesAndTheDoubleExtensionOnTheServer) {
    // The path gets the extension only when the name lacks it, and the number 7 becomes "Level_7",
    // so all three forms lead to one file.
    EXPECT_EQ(downloader->GetLevelJsonFilePath("Level_7"), downloader->GetLevelJsonFilePath("Level_7.json"));
    EXPECT_EQ(downloader->GetLevelJsonFilePath(7), downloader->GetLevelJsonFilePath("Level_7"));
    bool done = false;
    // The request appends the extension without looking, unlike the local path. The service notes
    // the name it was asked for even though it has no such level.
    downloader->DownloadLevelJson("Level_7.json", [&](bool, std::optional<std::string>) { done = true; });
    for (int i = 0; i < 10 && !done; ++i) Frames(1);
    EXPECT_EQ(service.LastFileName(), "Level_7.json.json");

    auto& built = Engine::GameObject::Create("Second").AddComponent<LevelCloudDownloader>();
    (void)built;  // a duplicate destroys itself
    downloader->SetHeaderLevelJsonUrl("levels.palewick.example");
    downloader->SetVersion("3");
    // The address is put together here from header, platform, version and folder, so both setters
    // have to run first.
    downloader->UpdateDefaultLevelJsonUrl();
    EXPECT_EQ(downloader->GetDefaultLevelJsonUrl(), "https://levels.palewick.example/Android/Ver3/LevelJson/");
    // Encoding works on UTF-8 bytes, so the umlaut turns into two escapes. The slash is escaped
    // too, which keeps a name within one path segment.
    EXPECT_EQ(LevelCloudDownloader::PercentEncode("a b/ü"), "a%20b%2F%C3%BC");
}

TEST_F(LevelCloudTest, DownloadAndSaveReportsEachOutcome) {
    service.SetLevel("Level_1.json", R"({"level":1})");
    std::vector<std::pair<bool, std::optional<std::string>>> answers;
    const auto record = [&](bool ok, std::optional<std::string> t) { answers.emplace_back(ok, std::move(t)); };
    // Both requests are open at the same time, and the checks below expect the answers in the
    // order of the calls.
    downloader->DownloadAndSaveLevelJson(1, record);
    downloader->DownloadAndSaveLevelJson(9, record);
    for (int i = 0; i < 10 && answers.size() < 2; ++i) Frames(1);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[0].first);
    EXPECT_EQ(downloader->LoadLocalLevelJson(1), std::optional<std::string>(R"({"level":1})"));
    EXPECT_FALSE(answers[1].first);
    EXPECT_EQ(Count(LogType::Error, Line("Error", "Failed to download Level 9", "LevelCloudDownloader")), 1u);
}

TEST_F(LevelCloudTest, UnsafeNamesAndPathsTouchNothing) {
    const fs::path outside = folder / "outside.json";
    std::ofstream(outside) << "keep";
    // The names cover climbing, separators, an empty name, a blank, a line feed, an absolute path
    // and two dots in the middle.
    for (const char* name : {"../outside", "..", "a/b", "", "Level 1", "Level_1\n", "/etc/passwd", "Level..x"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(LevelCloudDownloader::IsAllowedName(name));
        EXPECT_EQ(downloader->GetLevelJsonFilePath(name), "");
        EXPECT_FALSE(downloader->DeleteLocalLevelJson(name));
        EXPECT_FALSE(downloader->SaveLevelJsonToLocal(name, "x"));
        // The flag starts as true, so the refusal must set it to false. No frame is stepped, which
        // means the answer has to come inside the call.
        bool answered = false, ok = true;
        downloader->DownloadLevelJson(std::string(name), [&](bool o, std::optional<std::string>) {
            answered = true;
            ok = o;
        });
        EXPECT_TRUE(answered);
        EXPECT_FALSE(ok);
    }
    EXPECT_EQ(service.RequestCount(), 0u);
    // The last path starts in the level folder but climbs two steps, ending one above the root it
    // started from.
    for (const char* rel : {"../outside.json", "/etc/passwd", "LevelJson/../../outside.json"}) {
        SCOPED_TRACE(rel);
        EXPECT_FALSE(LevelCloudDownloader::CheckFileExistsInPersistentData(rel));
        EXPECT_EQ(LevelCloudDownloader::GetFullPathInPersistentData(rel), "");
    }
    EXPECT_FALSE(LevelCloudDownloader::CheckFileExistsInPersistentData(std::vector<std::string>{"..", "outside.json"}));
    EXPECT_FALSE(LevelCloudDownloader::LoadTextFromResources("../../outside"));
    EXPECT_FALSE(LevelCloudDownloader::LoadLevelJsonFromResources("x", "../.."));
    // A valid lookup succeeds here, so the refusals around it do not come from a lookup that finds
    // nothing at all.
    EXPECT_TRUE(LevelCloudDownloader::CheckLevelJsonExistsInResources(3, "LevelJson"));
    EXPECT_FALSE(LevelCloudDownloader::CheckResourceExists<Engine::GameObject>("../outside"));
    EXPECT_FALSE(LevelCloudDownloader::CheckResourceExists<Engine::GameObject>("LevelJson/Missing"));
    EXPECT_TRUE(fs::exists(outside));
    std::ifstream in(outside);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "keep");
}

TEST_F(LevelCloudTest, ADownloadPastItsTimeOutFails) {
    // The downloader passes its own 30 s; a short one here shows the argument reaches the request.
    service.SetLevel("Level_1.json", "{}");
    // The reply takes 2.5 seconds while the last argument of the request allows 1 second.
    service.SetDelay(std::chrono::milliseconds(2500));
    // An empty optional means no answer yet, so a missing callback is not taken for a failure.
    std::optional<bool> ok;
    downloader->StartRoutine(Vankit::Extensions::APICallWebController::DownloadFile(
        service.LevelJsonUrl() + "Level_1.json", [&](bool o, std::optional<std::string>) { ok = o; }, 1));
    for (int i = 0; i < 10 && !ok; ++i) Frames(1);
    ASSERT_TRUE(ok);
    EXPECT_FALSE(*ok);
}

}  // namespace
