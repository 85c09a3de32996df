/*
 * Exercises the file helpers against real folders on disk: atomic writes, reads, moves, removals,
 * cleanup of leftover temporaries, and numbered copies set aside. Tests that touch the disk share
 * a fixture which gives each one its own scratch folder under the system temp path and resets the
 * process state before and after. They mostly check three things: the returned Result, the text of
 * its error, and the exact set of names left in the folder, so a forgotten temporary fails a test.
 * The name-pattern and copy-planning tests work on plain strings and need no folder. Error texts
 * are matched against the POSIX wording of the system errors.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/ProcessState.h"
#include "engine/io/DataPath.h"
#include "engine/io/Files.h"
#include "engine/core/Log.h"

namespace {
namespace fs = std::filesystem;
using namespace Engine;

// Owns one scratch folder per test. Paths go through P(), so nothing is written outside that
// folder, and the static helpers put and get whole files without newline translation.
class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ProcessState::ResetForTests();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and the process id are both in the folder name, so test processes running
        // side by side do not share files. A folder left by an earlier run with the same id is
        // removed first, because several tests compare the complete list of names.
        dir = fs::temp_directory_path() /
              ("palewick-files-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        // A test may have taken rights away, so the owner's are added back before the removal. The
        // error_code overloads keep a failure here from throwing out of TearDown.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(dir, ec);
        ProcessState::ResetForTests();
    }
    std::string P(const std::string& name) const { return (dir / name).string(); }
    static void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    static std::string Get(const std::string& path) {
        // A failed read is recorded as a test failure and then yields "". Without that record, a
        // comparison with "" would also pass for a file that could not be read.
        Result<std::string> read = ReadFile(path);
        EXPECT_TRUE(read) << path;
        return std::move(read).value_or("");
    }
    // Returns the bare names of the direct entries, folders included. A set makes the comparison
    // independent of the order in which the directory is iterated, which is unspecified.
    std::set<std::string> Names(const fs::path& folder) const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
        return names;
    }

    fs::path dir;
};

TEST_F(FilesTest, AtomicWriteReplacesContentWithAllBytes) {
    const std::string target = P("save.bin");
    ASSERT_TRUE(WriteFileAtomic(target, "old content that is longer"));
    // The size is 3145745 bytes, 17 past a whole number of mebibytes, so a write done in round
    // blocks ends on a partial one. Since 31 is odd, i * 31 + 7 runs through all 256 byte values
    // in every 256 steps, NUL and newline among them.
    std::string big(3 * 1024 * 1024 + 17, '\0');
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 31 + 7);
    const Result<void> r = WriteFileAtomic(target, big);
    ASSERT_TRUE(r) << r.error();
    EXPECT_TRUE(r.error().empty());
    EXPECT_EQ(Get(target), big);
    // The target shrinks from 3 MiB to nothing, so bytes of the former content would show if the
    // file were overwritten in place without truncation.
    ASSERT_TRUE(WriteFileAtomic(target, ""));
    EXPECT_EQ(Get(target), "");
    EXPECT_EQ(Names(dir), std::set<std::string>{"save.bin"});
}

TEST_F(FilesTest, AtomicWriteKeepsThePermissionsOfTheReplacedFile) {
    const std::string target = P("private.json");
    Put(target, "a");
    // Owner read and write only, which is narrower than what a new file gets under a common umask.
    // A replacement created with default rights would therefore differ in the check below.
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(WriteFileAtomic(target, "b"));
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FilesTest, FailedWriteLeavesTheOldTargetAndNoTemporary) {
    // Missing folder: nothing is created, the error names the path and the OS reason.
    const std::string missing = P("nowhere/file.json");
    Result<void> r = WriteFileAtomic(missing, "x");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error().find(missing), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("No such file or directory"), std::string::npos) << r.error();
    EXPECT_FALSE(fs::exists(dir / "nowhere"));

    // The rename fails after the temporary was written (the target is a folder): it is removed.
    fs::create_directories(dir / "taken" / "inside");
    r = WriteFileAtomic(P("taken"), "x");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error().find("rename failed"), std::string::npos) << r.error();
    EXPECT_TRUE(fs::is_directory(dir / "taken" / "inside"));
    EXPECT_EQ(Names(dir), std::set<std::string>{"taken"});

    // No path of a file at all.
    EXPECT_FALSE(WriteFileAtomic(P("") + "/", "x"));
}

TEST_F(FilesTest, FailedWriteInReadOnlyFolderLeavesTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    const std::string target = P("ro/file.json");
    fs::create_directories(dir / "ro");
    Put(target, "old");
    // Without the write right no entry can be created or renamed in the folder, while read and
    // execute still let it be listed and its file opened. That is why Get and Names work below
    // without restoring the rights.
    fs::permissions(dir / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    const Result<void> r = WriteFileAtomic(target, "new");
    EXPECT_FALSE(r);
    EXPECT_NE(r.error().find("Permission denied"), std::string::npos) << r.error();
    EXPECT_EQ(Get(target), "old");
    EXPECT_EQ(Names(dir / "ro"), std::set<std::string>{"file.json"});
}

TEST_F(FilesTest, ReadFileIsBinaryAndReportsErrors) {
    // The explicit length of 6 is needed: built from the literal alone, the string would end at
    // the NUL after "a". The bytes also cover CR LF and 0xFF, which a text-mode or signed-char
    // mistake would alter.
    const std::string bytes("a\0b\r\n\xff", 6);
    Put(P("b.bin"), bytes);
    EXPECT_EQ(Get(P("b.bin")), bytes);

    Result<std::string> r = ReadFile(P("absent"));
    EXPECT_FALSE(r);
    EXPECT_THROW((void)r.value(), BadResultAccess) << "a failed read has no content";
    EXPECT_NE(r.error().find(P("absent")), std::string::npos) << r.error();
    EXPECT_NE(r.error().find("No such file or directory"), std::string::npos) << r.error();
    // A folder can be opened for reading on Linux and fails only when it is read, so this reaches
    // a different error than the absent file above.
    r = ReadFile(dir.string());
    EXPECT_FALSE(r);
    EXPECT_NE(r.error().find("Is a directory"), std::string::npos) << r.error();
}

TEST_F(FilesTest, FolderAndFileOperations) {
    const std::string nested = P("a/b/c");
    ASSERT_TRUE(CreateDirectories(nested));
    // Creating folders that already exist counts as success, whereas a file at the path, or at a
    // parent of it, is an error.
    EXPECT_TRUE(CreateDirectories(nested));
    EXPECT_FALSE(FileExists(nested));
    Put(P("a/f"), "1");
    EXPECT_TRUE(FileExists(P("a/f")));
    EXPECT_FALSE(CreateDirectories(P("a/f")));
    EXPECT_FALSE(CreateDirectories(P("a/f/g")));

    Put(P("a/g"), "2");
    // The target exists with "1" and is replaced by the move, so "2" is read back.
    ASSERT_TRUE(MoveFile(P("a/g"), P("a/f")));
    EXPECT_EQ(Get(P("a/f")), "2");
    EXPECT_FALSE(FileExists(P("a/g")));
    // The source went away with the move above; the error must name it.
    const Result<void> moved = MoveFile(P("a/g"), P("a/h"));
    EXPECT_FALSE(moved);
    EXPECT_NE(moved.error().find(P("a/g")), std::string::npos) << moved.error();

    EXPECT_TRUE(RemoveFile(P("a/f")));
    EXPECT_FALSE(FileExists(P("a/f")));
    EXPECT_TRUE(RemoveFile(P("a/f")));  // already gone
    EXPECT_FALSE(RemoveFile(nested));   // a folder
    EXPECT_TRUE(fs::is_directory(nested));

    // The tree still holds b/c, so the removal has to be recursive. Repeating it on the missing
    // path succeeds, as RemoveFile does.
    ASSERT_TRUE(RemoveTree(P("a")));
    EXPECT_FALSE(fs::exists(dir / "a"));
    EXPECT_TRUE(RemoveTree(P("a")));
}

TEST(TemporaryFileName, Pattern) {
    // A temporary is a non-empty target name, then ".tmp-", digits, "-" and digits up to the end.
    // In "x.tmp-1-2.tmp-3-4" the last suffix counts and the rest is the target, while ".tmp-1-2"
    // has no target and "a.tmp-1-2-3" has one number too many.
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

TEST_F(FilesTest, StaleTemporariesAreRemovedOnlyForOurFilesInTheFolderGiven) {
    fs::create_directories(dir / "other/deep");
    for (const char* name : {"save.json.tmp-123-4", "save.json.tmp-123-5", "photo.jpg.tmp-12-34", "other/deep/save.json.tmp-1-0",
                             "save.json", "keep.tmp-12", "save.json.tmp-x-1"})
        Put(P(name), "t");
    // Receives the name with the temporary suffix cut off: "save.json.tmp-123-4" arrives as
    // "save.json" and is accepted, "photo.jpg.tmp-12-34" arrives as "photo.jpg" and is left alone.
    // Names that do not fit the pattern, such as "keep.tmp-12", stay as well.
    auto ours = [](std::string_view target) { return target == "save.json"; };
    {
        LogCapture cap;
        EXPECT_EQ(RemoveStaleTemporaryFiles(dir.string(), ours), 2u);
        EXPECT_TRUE(cap.Has(LogType::Log, "Removed 2 stale temporary files from '" + dir.string() + "'"));
    }
    EXPECT_EQ(Names(dir), (std::set<std::string>{"save.json", "keep.tmp-12", "save.json.tmp-x-1", "photo.jpg.tmp-12-34",
                                                 "other"}))
        << "another program's temporary stays";
    EXPECT_EQ(Names(dir / "other/deep"), std::set<std::string>{"save.json.tmp-1-0"}) << "subfolders are not walked";

    LogCapture cap;
    Put(P("save.json.tmp-9-9"), "t");
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.string(), ours), 1u);
    EXPECT_TRUE(cap.Has(LogType::Log, "Removed 1 stale temporary file from '" + dir.string() + "'"));
    // Dropping the earlier line lets the last check prove that a run which removes nothing, even
    // on a missing folder, logs nothing.
    cap.Clear();
    EXPECT_EQ(RemoveStaleTemporaryFiles(dir.string(), ours), 0u);
    EXPECT_EQ(RemoveStaleTemporaryFiles(P("missing"), ours), 0u);
    EXPECT_TRUE(cap.Lines().empty());
    EXPECT_EQ(TemporaryTarget("a.json.tmp-1-2"), "a.json");
    EXPECT_EQ(TemporaryTarget("a.json"), "");
}

TEST(AsideCopies, NewCopiesTakeTheNextNumberAndTheOldestGoFirstButNeverTheNewestPrecious) {
    // The numbers present are 2 and 10, so the next is 11; the "-99" belongs to another file, and
    // "-x" and "-" carry no number. The unnumbered copy counts as the oldest, and 10 sorts after 2
    // because numbers are compared, not text.
    const AsideCopies plan = PlanAside({"a.bin", "a.bin.unreadable-2", "a.bin.unreadable", "a.bin.unreadable-10",
                                        "a.bin.unreadable-x", "b.bin.unreadable-99", "a.bin.unreadable-"},
                                       "a.bin.unreadable");
    EXPECT_EQ(plan.next, "a.bin.unreadable-11");
    EXPECT_EQ(plan.oldest, (std::vector<std::string>{"a.bin.unreadable", "a.bin.unreadable-2", "a.bin.unreadable-10"}));
    EXPECT_EQ(PlanAside({}, "p").next, "p-1");

    // Copies are listed oldest first. With four copies and a bound of 2, two must go: if "1" is
    // the newest precious copy it is skipped and "2" and "3" go. If both "1" and "2" are precious,
    // only "2" is protected, so "1" and "3" go.
    struct Case {
        const char* name;
        std::vector<std::string> copies;
        std::size_t keep;
        std::string precious;
        std::vector<std::string> removed;
    } cases[] = {
        {"within the bound", {"1", "2"}, 3, "", {}},
        {"oldest first", {"1", "2", "3", "4"}, 2, "", {"1", "2"}},
        {"the newest precious one stays", {"1", "2", "3", "4"}, 2, "1", {"2", "3"}},
        {"only the newest precious one", {"1", "2", "3", "4"}, 2, "12", {"1", "3"}},
    };
    for (const Case& c : cases) {
        // Each character of the case's string marks one copy as precious, so "12" marks "1" and
        // "2", and "" marks none.
        auto precious = [&](const std::string& copy) { return c.precious.find(copy) != std::string::npos; };
        EXPECT_EQ(AsideCopiesToRemove(c.copies, c.keep, precious), c.removed) << c.name;
    }
}

TEST_F(FilesTest, MoveAsideNeverReplacesACopyAndKeepsTheBound) {
    // Four moves against a bound of 3: the fourth creates "-4" and drops "-1". Numbers are not
    // reused, so "-2" still holds "v1" from the second pass.
    for (int i = 0; i < 4; ++i) {
        Put(P("r.bin"), "v" + std::to_string(i));
        const Result<std::string> to = MoveAside(P("r.bin"), ".unreadable", 3, nullptr);
        ASSERT_TRUE(to) << to.error();
        EXPECT_EQ(*to, P("r.bin.unreadable-" + std::to_string(i + 1)));
    }
    EXPECT_EQ(Names(dir), (std::set<std::string>{"r.bin.unreadable-2", "r.bin.unreadable-3", "r.bin.unreadable-4"}));
    EXPECT_EQ(Get(P("r.bin.unreadable-2")), "v1");

    // A failed move leaves the file where it was.
    Put(P("r.bin"), "last");
    // A non-empty text returned by the hook makes the operation fail with that text; an empty one
    // lets it proceed. Only moves are failed here.
    SetIoFaultHookForTests([](IoOperation op, const std::string&) {
        return op == IoOperation::Move ? std::string("Read-only file system") : std::string();
    });
    const Result<std::string> r = MoveAside(P("r.bin"), ".unreadable", 3, nullptr);
    // Cleared before the checks, since a hook left in place would fail later moves too.
    SetIoFaultHookForTests(nullptr);
    EXPECT_FALSE(r);
    EXPECT_NE(r.error().find("Read-only file system"), std::string::npos) << r.error();
    EXPECT_EQ(Get(P("r.bin")), "last");
}

TEST_F(FilesTest, AReplacedFileStaysReadableAndWritableByItsOwner) {
    Put(P("locked"), "old");
    // Keeping this mode as it is would leave a file that an ordinary owner cannot open, so owner
    // read and write are added to the kept rights. The old mode does not block the write, because
    // a rename depends on the rights of the folder.
    fs::permissions(P("locked"), fs::perms::none);
    ASSERT_TRUE(WriteFileAtomic(P("locked"), "new"));
    const auto perms = fs::status(P("locked")).permissions();
    EXPECT_NE(perms & fs::perms::owner_read, fs::perms::none);
    EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(perms & fs::perms::others_read, fs::perms::none) << "nothing else is opened up";
}

TEST_F(FilesTest, ThreadedCleanupSparesWritesInFlight) {
    std::atomic<bool> done{false};
    // The predicate accepts every target, so only the helper's own knowledge of writes in flight
    // keeps it from deleting the temporary of the loop below.
    std::thread cleaner([&] {
        while (!done.load()) RemoveStaleTemporaryFiles(dir.string(), [](std::string_view) { return true; });
    });
    // Failures are counted instead of asserted inside the loop: an early return would destroy a
    // joinable thread, which terminates the process.
    int failures = 0;
    for (int i = 0; i < 300; ++i)
        if (!WriteFileAtomic(P("busy.json"), std::string(4096, static_cast<char>('a' + i % 26)))) ++failures;
    done = true;
    cleaner.join();
    EXPECT_EQ(failures, 0);
    // The last pass has i = 299, and 299 % 26 is 13, so the file is filled with 'n'.
    EXPECT_EQ(Get(P("busy.json")), std::string(4096, static_cast<char>('a' + 299 % 26)));
}

TEST_F(FilesTest, DataPathDefaultsToAbsolutePalewickDataAndResets) {
    const std::string def = (fs::current_path() / "palewick-data").string();
    EXPECT_EQ(DataPath::PersistentDataPath(), def);
    // The folder "x" does not exist, so ".." has to be resolved on the text of the path; the
    // trailing separator goes too.
    DataPath::SetPersistentDataPath(dir.string() + "/x/../data/");
    EXPECT_EQ(DataPath::PersistentDataPath(), (dir / "data").string());
    ProcessState::ResetForTests();
    EXPECT_EQ(DataPath::PersistentDataPath(), def);
}

}  // namespace
