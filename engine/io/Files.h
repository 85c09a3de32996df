#pragma once
// Whole-file I/O with atomic replacement, and the few folder operations callers need.
//
// WriteFileAtomic writes to a temporary file beside the target, named
//     "<file name>.tmp-<pid>-<counter>"      e.g. "preferences.json.tmp-4242-7"
// (pid of the writing process, counter per process), flushes it to disk, renames it over the
// target and flushes the folder. A crash before the rename leaves such a file behind; the app
// removes them at start with RemoveStaleTemporaryFiles, in the folders it writes and for the
// files it writes there only. A name that ends in ".tmp-<digits>-<digits>" has the pattern.
//
// Errors come back as a Result whose error names the operation, the path and the OS reason.
// Safe to call from any thread; writes of the same target from two threads race as renames do
// (the last rename wins, each file is whole).
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace Engine {

// Replaces `path` with `bytes` so that a reader sees either the old or the new content whole.
// On failure the temporary file is removed and the old target is left as it was (except when
// only the final folder flush fails: the file is then replaced, and the error says so).
// The folder must exist: no folders are created. The new file keeps the old one's permissions,
// with read and write for the owner added (a file we write must stay readable by us).
Result<void> WriteFileAtomic(const std::string& path, std::string_view bytes);

// The whole file as bytes.
Result<std::string> ReadFile(const std::string& path);

// True for a regular file (or a link to one); false for folders and missing paths.
bool FileExists(const std::string& path);

// Removes a file; a missing file is not an error, a folder is.
Result<void> RemoveFile(const std::string& path);

// Makes the folder and its missing parents; an existing folder is not an error.
Result<void> CreateDirectories(const std::string& path);

// Removes a folder and everything in it (or a single file); a missing path is not an error.
Result<void> RemoveTree(const std::string& path);

// Renames `from` to `to`, replacing a file at `to` (both in one file system).
Result<void> MoveFile(const std::string& from, const std::string& to);

// True when `fileName` (a name, not a path) has the temporary-file pattern above.
bool IsTemporaryFileName(std::string_view fileName);
// The name of the file a temporary was written for ("a.json" for "a.json.tmp-1-2"); "" when
// `fileName` does not have the pattern.
std::string TemporaryTarget(std::string_view fileName);

// Removes leftover temporary files directly in `folder` (no subfolders) whose target name
// `isOurs` accepts. Temporaries of writes in flight in this process are kept. Returns how many
// were removed and logs one plain line when that is more than zero; a file that cannot be
// removed is logged as a warning. A missing folder gives 0.
std::size_t RemoveStaleTemporaryFiles(const std::string& folder,
                                      const std::function<bool(std::string_view target)>& isOurs);

// Copies moved aside: "<base>-<n>" (n from 1; a plain "<base>" left by older builds counts as
// the oldest). A new copy never replaces an existing one.
struct AsideCopies {
    std::string next;                 // the name for a new copy: one above the highest in use
    std::vector<std::string> oldest;  // the existing copies, oldest first
};
AsideCopies PlanAside(const std::vector<std::string>& names, const std::string& base);
// Of `copies` (oldest first, the new one last), those to remove so that at most `keep` stay:
// oldest first, never the newest one that `precious` accepts.
std::vector<std::string> AsideCopiesToRemove(const std::vector<std::string>& copies, std::size_t keep,
                                             const std::function<bool(const std::string&)>& precious);

// Moves the file `path` aside to "<path><suffix>-<n>" (see PlanAside) and keeps at most `keep`
// copies (see AsideCopiesToRemove; `precious` gets full paths). The value is the new path.
Result<std::string> MoveAside(const std::string& path, const std::string& suffix, std::size_t keep,
                              const std::function<bool(const std::string&)>& precious);

// Fault injection for tests: while a hook is set, each read, write, move and remove asks it
// first, and a non-empty answer fails that operation with the answer as the OS reason.
enum class IoOperation { Read, Write, Move, Remove };
using IoFaultHook = std::function<std::string(IoOperation, const std::string& path)>;
void SetIoFaultHookForTests(IoFaultHook hook);

}  // namespace Engine
