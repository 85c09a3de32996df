#pragma once
// Whole-file I/O with atomic replacement, and the few folder operations callers need.
//
// WriteFileAtomic writes to a temporary file beside the target, named
//     "<file name>.tmp-<pid>-<counter>"      e.g. "preferences.json.tmp-4242-7"
// (pid of the writing process, counter per process), flushes it to disk, renames it over the
// target and flushes the folder. A crash before the rename leaves such a file behind; the app
// removes them at start with RemoveStaleTemporaryFiles on the data folder. Any file whose name
// ends in ".tmp-<digits>-<digits>" counts as one of them.
//
// Errors come back as an IoResult whose text names the operation, the path and the OS reason.
// Safe to call from any thread; writes of the same target from two threads race as renames do
// (the last rename wins, each file is whole).
#include <cstddef>
#include <string>
#include <string_view>

namespace Engine {

struct IoResult {
    bool ok = false;
    std::string error;  // empty when ok
    explicit operator bool() const { return ok; }
};

// Replaces `path` with `bytes` so that a reader sees either the old or the new content whole.
// On failure the temporary file is removed and the old target is left as it was (except when
// only the final folder flush fails: the file is then replaced, and the error says so).
// The folder must exist: no folders are created. The new file keeps the old one's permissions.
IoResult WriteFileAtomic(const std::string& path, std::string_view bytes);

// Reads the whole file as bytes. On failure `out` is left empty.
IoResult ReadFile(const std::string& path, std::string& out);

// True for a regular file (or a link to one); false for folders and missing paths.
bool FileExists(const std::string& path);

// Removes a file; a missing file is not an error, a folder is.
IoResult RemoveFile(const std::string& path);

// Makes the folder and its missing parents; an existing folder is not an error.
IoResult CreateDirectories(const std::string& path);

// Removes a folder and everything in it (or a single file); a missing path is not an error.
IoResult RemoveTree(const std::string& path);

// Renames `from` to `to`, replacing a file at `to` (both in one file system).
IoResult MoveFile(const std::string& from, const std::string& to);

// True when `fileName` (a name, not a path) has the temporary-file pattern above.
bool IsTemporaryFileName(std::string_view fileName);

// Removes leftover temporary files in `folder` (and its subfolders when `recursive`; links to
// folders are not followed). Temporaries of writes in flight in this process are kept.
// Returns how many were removed and logs one plain line when that is more than zero;
// a file that cannot be removed is logged as a warning. A missing folder gives 0.
std::size_t RemoveStaleTemporaryFiles(const std::string& folder, bool recursive = true);

}  // namespace Engine
