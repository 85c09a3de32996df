/*
 * Exercises Preferences against real files: values are set, saved and reloaded, and then either
 * the values or the raw bytes on disk are compared. The fixture gives each test its own folder,
 * points DataPath at it and resets the process state on both sides, since the store is static and
 * would otherwise carry over between tests. Put and Get reach the file without going through the
 * store, which lets a test plant broken content or see exactly what was written. A Reload before
 * the checks is what proves persistence, because without it the gets would be answered from
 * memory. Failures are provoked through unreadable content, an impossible folder and an I/O fault
 * hook, and are then checked in the captured log.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/ProcessState.h"
#include "engine/io/Files.h"
#include "engine/io/DataPath.h"
#include "engine/io/Preferences.h"
#include "engine/core/Log.h"

namespace {
namespace fs = std::filesystem;
using namespace Engine;

class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes before the path is set, so the path chosen below is the one in force
        // when the test body starts.
        ProcessState::ResetForTests();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Test name plus process id keeps test processes running side by side out of each other's
        // folders. The remove_all clears what an earlier run with the same id may have left
        // behind.
        dir = fs::temp_directory_path() /
              ("palewick-prefs-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        DataPath::SetPersistentDataPath(dir.string());
    }
    void TearDown() override {
        // The error_code overload reports a failed removal in ec instead of throwing out of
        // TearDown; ec is ignored, so a leftover folder does not fail the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
        ProcessState::ResetForTests();
    }
    // The temporary stream is closed at the end of the statement, so the whole text is on disk
    // when Put returns. Binary mode keeps the bytes free of newline translation, which the byte
    // comparisons rely on.
    static void Put(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    // Returns the raw bytes. A file that cannot be opened reads as an empty string, just like an
    // empty file, so use fs::exists where the difference matters.
    static std::string Get(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    fs::path File() const { return dir / "preferences.json"; }
    // The name expected for the n-th rejected file in this folder, counted from 1.
    fs::path Aside(int n = 1) const { return dir / ("preferences.json.unreadable-" + std::to_string(n)); }

    fs::path dir;
};

TEST_F(PreferencesTest, ValuesSurviveSaveAndReload) {
    const float inf = std::numeric_limits<float>::infinity();
    // The edges of the float range: 1e-45f rounds to the smallest subnormal, and min() is the
    // smallest normal value. They are compared with EXPECT_EQ below, so the saved text must read
    // back to exactly the same float.
    const float floats[] = {0.1f, -2.5f, 1e-45f, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(), std::numeric_limits<float>::min(), inf, -inf};
    Preferences::SetInt("int", -42);
    Preferences::SetInt("min", std::numeric_limits<int>::min());
    Preferences::SetInt("max", std::numeric_limits<int>::max());
    for (std::size_t i = 0; i < std::size(floats); ++i) Preferences::SetFloat("f" + std::to_string(i), floats[i]);
    // NaN is kept out of the array because it never equals itself; it needs the isnan check below.
    Preferences::SetFloat("nan", std::nanf(""));
    Preferences::SetString("levels/world 1/best.dat", "Grüße, 世界 🎮");
    Preferences::SetString("", "empty key");
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();

    EXPECT_EQ(Preferences::GetInt("int"), -42);
    EXPECT_EQ(Preferences::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(Preferences::GetInt("max"), std::numeric_limits<int>::max());
    for (std::size_t i = 0; i < std::size(floats); ++i) EXPECT_EQ(Preferences::GetFloat("f" + std::to_string(i)), floats[i]) << i;
    // The default passed here is 1, so an entry lost on the way would return a number and fail.
    EXPECT_TRUE(std::isnan(Preferences::GetFloat("nan", 1.0f)));
    EXPECT_EQ(Preferences::GetString("levels/world 1/best.dat"), "Grüße, 世界 🎮");
    EXPECT_EQ(Preferences::GetString(""), "empty key");

    // Floats are written as their shortest text.
    const std::string text = Get(File());
    // 0.1f widened to double would print as 0.10000000149..., and a fixed six-digit format as
    // 0.100000. The second check rules out both.
    EXPECT_NE(text.find(R"("f0":{"type":"float","value":0.1})"), std::string::npos) << text;
    EXPECT_EQ(text.find("0.100000"), std::string::npos) << text;
}

TEST_F(PreferencesTest, GetOfAnotherTypeReturnsTheDefault) {
    Preferences::SetInt("n", 5);
    Preferences::SetFloat("f", 1.5f);
    Preferences::SetString("s", "7");
    // Nothing is converted between types: the int 5 read as a float gives the default 2.5, and the
    // string "7" read as an int gives 9, not 7.
    EXPECT_EQ(Preferences::GetFloat("n", 2.5f), 2.5f);
    EXPECT_EQ(Preferences::GetString("n", "d"), "d");
    EXPECT_EQ(Preferences::GetInt("f", 9), 9);
    EXPECT_EQ(Preferences::GetInt("s", 9), 9);
    EXPECT_EQ(Preferences::GetInt("absent", 3), 3);
    EXPECT_EQ(Preferences::GetString("absent"), "");
    // A set of another type replaces the value and its type.
    Preferences::SetString("n", "text");
    EXPECT_EQ(Preferences::GetInt("n", -1), -1);
    EXPECT_EQ(Preferences::GetString("n"), "text");
}

TEST_F(PreferencesTest, ChangesStayInMemoryUntilSave) {
    Preferences::SetInt("kept", 1);
    Preferences::SetInt("other", 2);
    ASSERT_TRUE(Preferences::Save());

    // One unsaved addition and one unsaved deletion. Reload goes back to the file, so both must be
    // undone.
    Preferences::SetInt("lost", 3);
    Preferences::DeleteKey("kept");
    EXPECT_FALSE(Preferences::HasKey("kept"));
    Preferences::Reload();
    EXPECT_TRUE(Preferences::HasKey("kept"));
    EXPECT_FALSE(Preferences::HasKey("lost"));

    // DeleteAll is also just a change in memory: without a Save, the reload brings "other" back.
    // The same call followed by Save, further down, makes it permanent.
    Preferences::DeleteAll();
    EXPECT_FALSE(Preferences::HasKey("other"));
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("other"), 2);

    Preferences::DeleteAll();
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("kept"));
    EXPECT_FALSE(Preferences::HasKey("other"));
}

TEST_F(PreferencesTest, ResetDropsMemoryWithoutSaving) {
    Preferences::SetInt("a", 1);
    ProcessState::ResetForTests();
    // The path is set again so the lookup goes to the same folder; had the reset saved anything,
    // "a" would be found there.
    DataPath::SetPersistentDataPath(dir.string());
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(PreferencesTest, ReadsAHandWrittenFileLazily) {
    // The file is planted after SetUp and no Reload follows, so the first get has to load it.
    // Nothing may touch the store before this line. The float 2 has no decimal point, and minus
    // infinity is a string because JSON has no number for it.
    Put(File(), R"({"version":1,"entries":{"a/b":{"type":"int","value":7},"f":{"type":"float","value":2},)"
                R"("s":{"type":"string","value":"x"},"ni":{"type":"float","value":"-Infinity"}}})");
    EXPECT_EQ(Preferences::GetInt("a/b"), 7);
    EXPECT_EQ(Preferences::GetFloat("f"), 2.0f);
    EXPECT_EQ(Preferences::GetString("s"), "x");
    EXPECT_EQ(Preferences::GetFloat("ni"), -std::numeric_limits<float>::infinity());
}

TEST_F(PreferencesTest, SaveMakesTheDataFolderAndQuitSaves) {
    DataPath::SetPersistentDataPath((dir / "new" / "data").string());
    Preferences::RegisterQuitSave();
    Preferences::SetInt("level", 4);
    // The test never calls Save itself, so the file can come only from the registered quit
    // handler. Two folder levels, "new" and "data", have to be created on the way.
    Application::RunQuitHandlers();
    ASSERT_TRUE(fs::exists(dir / "new" / "data" / "preferences.json"));
    Preferences::Reload();
    EXPECT_EQ(Preferences::GetInt("level"), 4);
}

TEST_F(PreferencesTest, SaveFailureReturnsFalseAndLogsThePath) {
    // A plain file sits where a parent folder is needed, so creating "plain/data" fails whatever
    // permissions the test runs with.
    Put(dir / "plain", "a file, not a folder");
    DataPath::SetPersistentDataPath((dir / "plain" / "data").string());
    Preferences::SetInt("a", 1);
    LogCapture cap;
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(cap.CountContaining(LogType::Error, "Preferences: not saved: cannot create folder '" +
                                                      (dir / "plain" / "data").string() + "'"),
              1u);
}

TEST_F(PreferencesTest, UnreadableFileIsMovedAsideAndTheStoreStartsEmpty) {
    // In order: not JSON, JSON cut off, nothing at all, an array as the root, entries as an array,
    // version as a string, version 2, and no version. The last one holds a well-formed "a", so
    // HasKey("a") being false shows the file is refused as a whole.
    const char* bad[] = {
        "garbage \x01\x02",
        R"({"version":1,"entries":{"a":{"type":"int","val)",
        "",
        R"([1,2])",
        R"({"version":1,"entries":[1]})",
        R"({"version":"1","entries":{}})",
        R"({"version":2,"entries":{}})",
        R"({"entries":{"a":{"type":"int","value":1}}})",
    };
    int n = 0;
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        ++n;
        Put(File(), text);
        LogCapture cap;
        Preferences::Reload();
        EXPECT_FALSE(Preferences::HasKey("a"));
        EXPECT_FALSE(fs::exists(File()));
        // One file is rejected per round, so the round number is also the number of its copy: the
        // third text must end up in unreadable-3.
        const int newest = n;
        EXPECT_EQ(Get(Aside(newest)), text);  // a new copy each time, never over an older one
        const auto lines = cap.Lines();
        // One error per rejected file, even though HasKey ran after the reload. This is an ASSERT
        // because lines.back() below needs a line to exist.
        ASSERT_EQ(cap.CountOfType(LogType::Error), 1u);
        const std::string& error = lines.back().text;
        EXPECT_NE(error.find("cannot read '" + File().string() + "'"), std::string::npos) << error;
        EXPECT_NE(error.find("moved it to '" + Aside(newest).string() + "'"), std::string::npos) << error;

        // The emptied store must be usable again. This save writes a fresh file, which the next
        // round replaces with its own bad text, and the copy set aside must not change.
        Preferences::SetInt("b", 1);
        ASSERT_TRUE(Preferences::Save());
        EXPECT_EQ(Get(Aside(newest)), text);
    }
    // The newest copies are kept, the oldest removed first.
    int kept = 0;
    for (int i = 1; i <= n; ++i) kept += fs::exists(Aside(i)) ? 1 : 0;
    EXPECT_EQ(kept, static_cast<int>(std::min<std::size_t>(Preferences::kUnreadableKept, n)));
    // Holds while kUnreadableKept is at least the number of cases, now 8. With a lower bound, or
    // more cases than the bound, copy 1 would be removed first and this would read an empty
    // string.
    EXPECT_EQ(Get(Aside(1)), bad[0]) << "within the bound every copy stays";
}

TEST_F(PreferencesTest, FileThatCannotBeMovedAsideIsNeverOverwritten) {
    const std::string text = "not json";
    Put(File(), text);
    // A non-empty string makes the operation fail with that message, and an empty one lets it
    // through. Only moves fail here, so writing would still work and the refused Save is the
    // store's own decision.
    SetIoFaultHookForTests([](IoOperation op, const std::string&) {
        return op == IoOperation::Move ? std::string("Read-only file system") : std::string();
    });
    LogCapture cap;
    // The first access loads the file, so the failed move is already logged by this set, before
    // any Save.
    Preferences::SetInt("a", 1);
    EXPECT_EQ(cap.CountContaining(LogType::Error, "could not be moved aside"), 1u);
    EXPECT_FALSE(Preferences::Save());
    EXPECT_EQ(Get(File()), text);

    // With moves working again, Reload retries: the old text lands in the first copy, and saving
    // is allowed from then on.
    SetIoFaultHookForTests(nullptr);
    Preferences::Reload();
    EXPECT_EQ(Get(Aside()), text);
    Preferences::SetInt("a", 2);
    EXPECT_TRUE(Preferences::Save());
}

TEST_F(PreferencesTest, BadEntriesAreSkippedWithAWarning) {
    // The pieces join into one document with valid entries first and last. Of the others,
    // 3000000000 and -2147483649 lie outside a 32-bit int, 1e300 is beyond the largest float
    // (about 3.4e38), and the rest have a wrong type, an unknown type, no value or no object.
    Put(File(), R"({"version":1,"entries":{)"
                R"("good":{"type":"int","value":1},)"
                R"("big":{"type":"int","value":3000000000},)"
                R"("neg":{"type":"int","value":-2147483649},)"
                R"("frac":{"type":"int","value":1.5},)"
                R"("huge":{"type":"float","value":1e300},)"
                R"("word":{"type":"float","value":"abc"},)"
                R"("num":{"type":"string","value":5},)"
                R"("bool":{"type":"bool","value":true},)"
                R"("novalue":{"type":"int"},)"
                R"("flat":3,)"
                R"("also":{"type":"string","value":"ok"}}})");
    LogCapture cap;
    EXPECT_EQ(Preferences::GetInt("good"), 1);
    EXPECT_EQ(Preferences::GetString("also"), "ok");
    for (const char* key : {"big", "neg", "frac", "huge", "word", "num", "bool", "novalue", "flat"}) {
        EXPECT_FALSE(Preferences::HasKey(key)) << key;
        EXPECT_EQ(cap.CountContaining(LogType::Warning, std::string("skipped entry '") + key + "' in '" + File().string()), 1u)
            << key;
    }
    // Bad entries do not condemn the file: it stays in place and no error is logged, unlike a file
    // whose structure is wrong.
    EXPECT_EQ(cap.CountOfType(LogType::Error), 0u);
    EXPECT_TRUE(fs::exists(File()));
}

TEST_F(PreferencesTest, InvalidUtf8SavesWithReplacementCharacters) {
    // The literal is split because c and d are hex digits and would be read as part of the \xfe
    // escape.
    Preferences::SetString("name", "ab\xff\xfe" "cd");
    Preferences::SetInt("key\xc3", 1);
    ASSERT_TRUE(Preferences::Save());
    Preferences::Reload();
    // Each of the two invalid bytes becomes its own U+FFFD, which is EF BF BD in UTF-8. Keys get
    // the same treatment, so after the reload the int is found under the replaced key.
    EXPECT_EQ(Preferences::GetString("name"), "ab\xEF\xBF\xBD\xEF\xBF\xBD" "cd");
    EXPECT_EQ(Preferences::GetInt("key\xEF\xBF\xBD"), 1);
}

}  // namespace
