#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>

#include "engine/core/ProcessState.h"
#include "engine/io/DataPath.h"
#include "engine/io/Files.h"
#include "engine/log/Log.h"

namespace {
namespace fs = std::filesystem;
using namespace Engine;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessState::ResetForTests();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("palewick-files-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
        ProcessState::ResetForTests();
    }
    std::string P(const std::string& name) const { return (dir / name).string(); }
    static void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::string Get(const std::string& path) {
        std::string out;
        EXPECT_TRUE(ReadFile(path, out).ok) << path;
        return out;
    }
    std::set<std::string> Names(const fs::path& folder) const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    }

    fs::path dir;
};

TEST_F(FilesTest, AtomicWriteReplacesContentWithAllBytes) {
    const std::string target = P("save.bin");
    ASSERT_TRUE(WriteFileAtomic(target, "old content that is longer").ok);
    std::string big(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 + 7);
    const IoResult r = WriteFileAtomic(target, big);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_TRUE(r.error.empty());
    EXPECT_EQ(Get(target), big);
    ASSERT_TRUE(WriteFileAtomic(target, "").ok);
    EXPECT_EQ(Get(target), "");
    EXPECT_EQ(Names(dir), std::set<std::string>{"save.bin"});
}

TEST_F(FilesTest, AtomicWriteKeepsThePermissionsOfTheReplacedFile) {
    const std::string target = P("private.json");
    Put(target, "a");
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteFileAtomic(target, "b").ok);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FilesTest, FailedWriteLeavesTheOldTargetAndNoTemporary) {
    // Missing folder: nothing is created, the error names the path and the OS reason.
    const std::string missing = P("nowhere/file.json");
    IoResult r = WriteFileAtomic(missing, "x");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(missing), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("No such file or directory"), std::string::npos) << r.error;
    EXPECT_FALSE(fs::exists(dir / "nowhere"));

    // The rename fails after the temporary was written (the target is a folder): it is removed.
    fs::create_directories(dir / "taken" / "inside");
    r = WriteFileAtomic(P("taken"), "x");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("rename failed"), std::string::npos) << r.error;
    EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));
    EXPECT_EQ(Names(dir), std::set<std::string>{"taken"});

    // No path of a file at all.
    EXPECT_FALSE(WriteFileAtomic(P("") + "/", "x").ok);
}

TEST_F(FilesTest, FailedWriteInReadOnlyFolderLeavesTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const std::string target = P("ro/file.json");
    fs::create_directories(dir / "ro");
    Put(target, "old");
    fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    const IoResult r = WriteFileAtomic(target, "new");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("Permission denied"), std::string::npos) << r.error;
    EXPECT_EQ(Get(target), "old");
    EXPECT_EQ(Names(dir / "ro"), std::set<std::string>{"file.json"});
}

TEST_F(FilesTest, ReadFileIsBinaryAndReportsErrors) {
    const std::string bytes("a\0b\r\n\xff", 6);
    Put(P("b.bin"), bytes);
    EXPECT_EQ(Get(P("b.bin")), bytes);

    std::string out = "stale";
    IoResult r = ReadFile(P("absent"), out);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(out.empty());
    EXPECT_NE(r.error.find(P("absent")), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("No such file or directory"), std::string::npos) << r.error;
    r = ReadFile(dir.string(), out);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("Is a directory"), std::string::npos) << r.error;
}

TEST_F(FilesTest, FolderAndFileOperations) {
    const std::string nested = P("a/b/c");
    ASSERT_TRUE(CreateDirectories(nested).ok);
    EXPECT_TRUE(CreateDirectories(nested).ok);
    EXPECT_FALSE(FileExists(nested));
    Put(P("a/f"), "1");
    EXPECT_TRUE(FileExists(P("a/f")));
    EXPECT_FALSE(CreateDirectories(P("a/f")).ok);
    EXPECT_FALSE(CreateDirectories(P("a/f/g")).ok);

    Put(P("a/g"), "2");
    ASSERT_TRUE(MoveFile(P("a/g"), P("a/f")).ok);
    EXPECT_EQ(Get(P("a/f")), "2");
    EXPECT_FALSE(FileExists(P("a/g")));
    const IoResult moved = MoveFile(P("a/g"), P("a/h"));
    EXPECT_FALSE(moved.ok);
    EXPECT_NE(moved.error.find(P("a/g")), std::string::npos) << moved.error;

    EXPECT_TRUE(RemoveFile(P("a/f")).ok);
    EXPECT_FALSE(FileExists(P("a/f")));
    EXPECT_TRUE(RemoveFile(P("a/f")).ok);  // already gone
    EXPECT_FALSE(RemoveFile(nested).ok);   // a folder
    EXPECT_TRUE(fs::is_directory(nested));

    ASSERT_TRUE(RemoveTree(P("a")).ok);
    EXPECT_FALSE(fs::exists(dir / "a"));
    EXPECT_TRUE(RemoveTree(P("a")).ok);
}

TEST(TemporaryFileName, Pattern) {
    struct Case {
        const char* name;
        bool temporary;
    } cases[] = {
        {"preferences.json.tmp-4242-7", true}, {"a.tmp-1-0", true},       {"x.tmp-1-2.tmp-3-4", true},
        {"preferences.json", false},           {".tmp-1-2", false},       {"a.tmp-", false},
        {"a.tmp-12", false},                   {"a.tmp-12-", false},      {"a.tmp--3", false},
        {"a.tmp-x-1", false},                  {"a.tmp-1-2.bak", false},  {"a.tmp-1-2-3", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsTemporaryFileName(c.name), c.temporary) << c.name;
}

TEST_F(FilesTest, StaleTemporaryFilesAreRemoved) {
    fs::create_directories(dir / "sub");
    for (const char* name : {"save.json.tmp-123-4", "sub/b.tmp-1-0", "save.json", "keep.tmp-12", "sub/keep.tmp-x-1"})
        Put(P(name), "t");
    {
        LogCapture cap;
        EXPECT_EQ(RemoveStaleTemporaryFiles(dir.string(), false), 1u);
        EXPECT_TRUE(cap.Has(LogType::Log, "Removed 1 stale temporary file from '" + dir.string() + "'"));
    }
    Put(P("save.json.tmp-123-5"), "t");
    LogCapture cap;
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.string()), 2u);
    EXPECT_TRUE(cap.Has(LogType::Log, "Removed 2 stale temporary files from '" + dir.string() + "'"));
    EXPECT_EQ(Names(dir), (std::set<std::string>{"save.json", "keep.tmp-12", "sub"}));
    EXPECT_EQ(Names(dir / "sub"), std::set<std::string>{"keep.tmp-x-1"});

    cap.Clear();
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.string()), 0u);
    EXPECT_EQ(RemoveStaleTemporaryFiles(P("missing")), 0u);
    EXPECT_TRUE(cap.Lines().empty());
}

TEST_F(FilesTest, ThreadedCleanupSparesWritesInFlight) {
    std::atomic<bool> done{false};
    std::thread cleaner([&] {
        while (!done.load()) RemoveStaleTemporaryFiles(dir.string());
    });
    int failures = 0;
    for (int i = 0; i < 300; ++i)
        if (!WriteFileAtomic(P("busy.json"), std::string(4096, static_cast<char>('a' + i % 26))).ok) ++failures;
    done = true;
    cleaner.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(Get(P("busy.json")), std::string(4096, static_cast<char>('a' + 299 % 26)));
}

TEST_F(FilesTest, DataPathDefaultsToAbsolutePalewickDataAndResets) {
    const std::string def = (fs::current_path() / "palewick-data").string();
    EXPECT_EQ(DataPath::PersistentDataPath(), def);
    DataPath::SetPersistentDataPath(dir.string() + "/x/../data/");
    EXPECT_EQ(DataPath::PersistentDataPath(), (dir / "data").string());
    ProcessState::ResetForTests();
    EXPECT_EQ(DataPath::PersistentDataPath(), def);
}

}  // namespace
