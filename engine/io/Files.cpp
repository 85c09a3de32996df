/*
 * Reads, replaces, removes and moves whole files through POSIX calls and std::filesystem, and
 * turns failures into Results. An atomic write keeps its temporary's name in a mutex-guarded set
 * while it runs, and the stale-file cleanup consults that set before deleting. Moving a file aside
 * lists the folder, plans a free numbered name, renames, and only then prunes older copies. A test
 * hook, guarded by its own mutex, can make reads, writes, moves and single-file removals fail.
 */
#include "engine/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "engine/core/ProcessState.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
namespace fs = std::filesystem;

std::string Reason(int err) { return std::generic_category().message(err); }

Error Fail(std::string_view what, const std::string& path, const std::string& reason) {
    std::string text;
    text.append(what).append(" '").append(path).append("': ").append(reason);
    return Error{std::move(text)};
}

// Names of temporaries being written by this process; the cleanup leaves them alone.
// The pid and counter make each name unique within the process, so names suffice.
std::mutex& InFlightMutex() {
    static std::mutex m;
    return m;
}
std::set<std::string>& InFlight() {
    // Allocated once and not freed, so the set outlives static destruction.
    static std::set<std::string>* s = new std::set<std::string>();
    return *s;
}

// Keeps a name in the set for the object's lifetime, so each return path of a write takes it out
// again. Copying is disabled because a copy's destructor would erase the name while the first
// object still needs it.
class InFlightName {
public:
    explicit InFlightName(std::string name) : name_(std::move(name)) {
        std::lock_guard lock(InFlightMutex());
        InFlight().insert(name_);
    }
    ~InFlightName() {
        std::lock_guard lock(InFlightMutex());
        InFlight().erase(name_);
    }
    InFlightName(const InFlightName&) = delete;
    InFlightName& operator=(const InFlightName&) = delete;

private:
    std::string name_;
};

bool IsInFlight(const std::string& name) {
    std::lock_guard lock(InFlightMutex());
    return InFlight().count(name) > 0;
}

// Repeats the call when a signal interrupts it. On failure errno is left as open set it, for the
// caller to read.
int OpenRetry(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do fd = ::open(path, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

int FsyncRetry(int fd) {
    int r;
    do r = ::fsync(fd);
    while (r != 0 && errno == EINTR);
    return r;
}

// Writes every byte, resuming after short writes and interruptions. Returns 0 or an errno.
int WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // The kernel may take fewer bytes than asked: if 4 of 10 are written, p moves on by 4 and
        // the next round asks for the remaining 6.
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        // No progress without an error would loop forever, so it is reported as an I/O error.
        if (n == 0) return EIO;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return 0;
}

// Closes once (close is not retried on EINTR: on Linux the descriptor is gone either way).
int CloseChecked(int fd) {
    if (::close(fd) != 0 && errno != EINTR) return errno;
    return 0;
}

std::mutex& FaultMutex() {
    static std::mutex m;
    return m;
}
IoFaultHook& FaultHook() {
    static IoFaultHook* hook = new IoFaultHook();
    return *hook;
}
// The injected reason for `op` on `path`; "" when no hook is set or it lets the call through.
std::string InjectedFault(IoOperation op, const std::string& path) {
    IoFaultHook hook;
    {
        // The hook is copied under the lock and called after its release, so a hook that itself
        // does file I/O or sets another hook does not deadlock on this non-recursive mutex.
        std::lock_guard lock(FaultMutex());
        hook = FaultHook();
    }
    return hook ? hook(op, path) : std::string();
}

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace

// For "a.json.tmp-42-7" the tail is "42-7", split at its first dash into "42" and "7". The last
// mark counts, so "a.tmp-1-2.tmp-3-4" is a temporary of "a.tmp-1-2". A name that starts with the
// mark is refused because no target name would be left.
bool IsTemporaryFileName(std::string_view name) {
    constexpr std::string_view kMark = ".tmp-";
    const std::size_t at = name.rfind(kMark);
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view tail = name.substr(at + kMark.size());
    const std::size_t dash = tail.find('-');
    if (dash == std::string_view::npos) return false;
    return AllDigits(tail.substr(0, dash)) && AllDigits(tail.substr(dash + 1));
}

std::string TemporaryTarget(std::string_view name) {
    if (!IsTemporaryFileName(name)) return {};
    return std::string(name.substr(0, name.rfind(".tmp-")));
}

void SetIoFaultHookForTests(IoFaultHook hook) {
    // The static initialiser runs once, so repeated calls register a single reset callback.
    static const bool registered = [] {
        ProcessState::Register("Engine.IoFaultHook", [] {
            std::lock_guard lock(FaultMutex());
            FaultHook() = nullptr;
        });
        return true;
    }();
    (void)registered;
    std::lock_guard lock(FaultMutex());
    FaultHook() = std::move(hook);
}

Result<void> WriteFileAtomic(const std::string& path, std::string_view bytes) {
    // Shared by all threads. Relaxed order is enough because only distinct values matter, not
    // their order relative to other memory.
    static std::atomic<std::uint64_t> counter{0};
    if (std::string why = InjectedFault(IoOperation::Write, path); !why.empty()) return Fail("cannot write", path, why);
    const fs::path target(path);
    const std::string fileName = target.filename().string();
    // A path such as "dir/" has an empty file name and is refused here, before anything is
    // created.
    if (fileName.empty() || fileName == "." || fileName == "..") return Fail("cannot write", path, "not a file path");
    const fs::path parent = target.parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();

    const std::string tmpName = fileName + ".tmp-" + std::to_string(::getpid()) + "-" +
                                std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
    const std::string tmpPath = (parent / tmpName).string();
    // Must come before the file is created; otherwise a cleanup on another thread could see the
    // temporary while its name is not yet in the set.
    InFlightName inFlight(tmpName);

    // O_EXCL makes the call fail if the name already exists, instead of writing into that file.
    // The temporary lies in the target's own folder, so the later rename stays within one
    // directory.
    const int fd = OpenRetry(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return Fail("cannot write", path, "cannot create temporary file '" + tmpPath + "': " + Reason(errno));

    // Keep the permissions of the file being replaced, readable and writable by us.
    struct stat old {};
    // An old mode of 0444 becomes 0644. With no regular file at the path, the mode given to open
    // stands, reduced by the umask. A failing fchmod does not stop the write.
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        (void)::fchmod(fd, (old.st_mode & 07777) | S_IRUSR | S_IWUSR);

    // Shared exit for failures between creation and rename. Callers build the reason from errno as
    // an argument, so it is read before close and unlink can change it. Pass -1 once the
    // descriptor has been closed, since its number may already belong to another thread's file.
    auto abandon = [&](int fdToClose, const std::string& reason) -> Result<void> {
        if (fdToClose >= 0) (void)::close(fdToClose);
        (void)::unlink(tmpPath.c_str());
        return Fail("cannot write", path, reason);
    };

    if (const int err = WriteAll(fd, bytes)) return abandon(fd, "write failed: " + Reason(err));
    // The data must reach the disk before the rename; otherwise a crash could leave the target's
    // name pointing at incomplete content.
    if (FsyncRetry(fd) != 0) return abandon(fd, "flush failed: " + Reason(errno));
    if (const int err = CloseChecked(fd)) return abandon(-1, "close failed: " + Reason(err));
    if (::rename(tmpPath.c_str(), path.c_str()) != 0) return abandon(-1, "rename failed: " + Reason(errno));

    // The rename is durable once the folder entry is on disk.
    const int dfd = OpenRetry(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // From here on the temporary has become the target, so failures return directly rather than
    // through abandon.
    if (dfd < 0) return Fail("cannot write", path, "file replaced but its folder was not flushed: " + Reason(errno));
    int err = 0;
    if (FsyncRetry(dfd) != 0 && errno != EINVAL && errno != ENOTSUP) err = errno;  // some file systems refuse
    (void)::close(dfd);
    if (err) return Fail("cannot write", path, "file replaced but its folder was not flushed: " + Reason(err));
    return {};
}

Result<std::string> ReadFile(const std::string& path) {
    if (std::string why = InjectedFault(IoOperation::Read, path); !why.empty()) return Fail("cannot read", path, why);
    const int fd = OpenRetry(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fail("cannot read", path, Reason(errno));
    std::string data;
    struct stat st {};
    // The size is only a hint for the allocation. The loop below reads until end of file, so a
    // file that grows meanwhile, or one that reports size 0, is still read to its end.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Saved first because close may overwrite errno.
            const int e = errno;
            (void)::close(fd);
            return Fail("cannot read", path, Reason(e));
        }
        if (n == 0) break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    (void)::close(fd);
    return data;
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

Result<void> RemoveFile(const std::string& path) {
    std::error_code ec;
    // Does not follow links: a link to a folder is removed as a link, and a dangling link is not
    // mistaken for a missing file.
    const fs::file_status st = fs::symlink_status(path, ec);
    // Tested before ec, because a missing path can set ec as well. A missing file therefore
    // succeeds without the fault hook being asked.
    if (st.type() == fs::file_type::not_found) return {};
    if (ec) return Fail("cannot remove", path, ec.message());
    if (st.type() == fs::file_type::directory) return Fail("cannot remove", path, "it is a folder");
    if (std::string why = InjectedFault(IoOperation::Remove, path); !why.empty()) return Fail("cannot remove", path, why);
    // False with no error means that the file vanished since the check, which counts as success.
    if (!fs::remove(path, ec) && ec) return Fail("cannot remove", path, ec.message());
    return {};
}

Result<void> CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return Fail("cannot create folder", path, ec.message());
    if (!fs::is_directory(path, ec)) return Fail("cannot create folder", path, "a file of that name exists");
    return {};
}

Result<void> RemoveTree(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) return Fail("cannot remove", path, ec.message());
    return {};
}

Result<void> MoveFile(const std::string& from, const std::string& to) {
    // The hook is asked about the source path only; the destination appears just in the error
    // text.
    if (std::string why = InjectedFault(IoOperation::Move, from); !why.empty())
        return Fail("cannot move", from, "to '" + to + "': " + why);
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) return Fail("cannot move", from, "to '" + to + "': " + ec.message());
    return {};
}

std::size_t RemoveStaleTemporaryFiles(const std::string& folder,
                                      const std::function<bool(std::string_view target)>& isOurs) {
    std::size_t removed = 0;
    std::error_code ec;
    fs::directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // Kept apart from ec, so trouble with one entry skips that entry and does not end the
        // listing.
        std::error_code entryError;
        // is_regular_file follows links, so links need their own test to be left alone.
        if (!it->is_regular_file(entryError) || it->is_symlink(entryError)) continue;
        const std::string name = it->path().filename().string();
        const std::string target = TemporaryTarget(name);
        // An empty isOurs accepts nothing, so no file is removed without the caller's consent.
        if (target.empty() || !isOurs || !isOurs(target) || IsInFlight(name)) continue;
        if (fs::remove(it->path(), entryError))
            ++removed;
        else if (entryError)
            Log::Warning("Cannot remove stale temporary file '" + it->path().string() + "': " + entryError.message());
    }
    // A listing that breaks off midway is logged, and the files removed up to then still count.
    if (ec && ec != std::errc::no_such_file_or_directory)
        Log::Warning("Cannot list folder '" + folder + "' for stale temporary files: " + ec.message());
    if (removed > 0)
        Log::Info("Removed " + std::to_string(removed) + " stale temporary file" + (removed == 1 ? "" : "s") + " from '" +
                  folder + "'");
    return removed;
}

// With base "a.bad" and names "a.bad-10", "a.bad" and "a.bad-2", the numbers are 10, 0 and 2.
// Oldest becomes "a.bad", "a.bad-2", "a.bad-10", and next is "a.bad-11". Sorting by number
// matters, since as text "-10" would come before "-2". With no matching names, next is "a.bad-1".
AsideCopies PlanAside(const std::vector<std::string>& names, const std::string& base) {
    std::vector<std::pair<std::uint64_t, std::string>> found;
    std::uint64_t highest = 0;
    for (const std::string& name : names) {
        std::uint64_t n = 0;
        if (name == base) {
            n = 0;
        } else if (name.size() > base.size() + 1 && name.compare(0, base.size(), base) == 0 &&
                   name[base.size()] == '-' && AllDigits(std::string_view(name).substr(base.size() + 1)) &&
                   name.size() - base.size() - 1 <= 18) {
            // The limit of 18 digits above keeps the value within 64 bits, so stoull cannot throw
            // for range and highest + 1 cannot overflow.
            n = std::stoull(name.substr(base.size() + 1));
            // Zero is reserved for the plain base name, so "<base>-0" is not treated as a copy.
            if (n == 0) continue;
        } else {
            continue;
        }
        found.emplace_back(n, name);
        highest = std::max(highest, n);
    }
    std::sort(found.begin(), found.end());
    AsideCopies out;
    out.next = base + "-" + std::to_string(highest + 1);
    for (auto& [n, name] : found) out.oldest.push_back(std::move(name));
    return out;
}

// With five copies, keep 3 and only the first one precious, the excess is 2: index 0 is skipped, 1
// and 2 are removed, and 0, 3 and 4 stay.
std::vector<std::string> AsideCopiesToRemove(const std::vector<std::string>& copies, std::size_t keep,
                                             const std::function<bool(const std::string&)>& precious) {
    std::vector<std::string> remove;
    if (copies.size() <= keep) return remove;
    // The size is no valid index, so when precious is empty or accepts nothing, no copy is
    // skipped. The search runs from the back and stops at the first one accepted.
    std::size_t spared = copies.size();  // index of the newest precious copy
    if (precious)
        for (std::size_t i = copies.size(); i-- > 0;)
            if (precious(copies[i])) {
                spared = i;
                break;
            }
    std::size_t excess = copies.size() - keep;
    for (std::size_t i = 0; i < copies.size() && excess > 0; ++i) {
        if (i == spared) continue;
        remove.push_back(copies[i]);
        --excess;
    }
    return remove;
}

// With suffix ".bad", "/d/a.json" has the base "a.json.bad" and first moves to "/d/a.json.bad-1".
Result<std::string> MoveAside(const std::string& path, const std::string& suffix, std::size_t keep,
                              const std::function<bool(const std::string&)>& precious) {
    const fs::path target(path);
    const fs::path parent = target.parent_path();
    const std::string base = target.filename().string() + suffix;
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(parent.empty() ? fs::path(".") : parent, ec), end;
    for (; !ec && it != end; it.increment(ec)) names.push_back(it->path().filename().string());
    // An incomplete listing could hide a number in use, so the move is given up before anything
    // changes.
    if (ec) return Fail("cannot move aside", path, "cannot list its folder: " + ec.message());
    const AsideCopies plan = PlanAside(names, base);
    const std::string to = (parent / plan.next).string();
    // The rename replaces a file at `to`: the name must be free (PlanAside picked an unused one).
    if (fs::exists(fs::symlink_status(to, ec))) return Fail("cannot move aside", path, "'" + to + "' exists");
    if (Result<void> moved = MoveFile(path, to); !moved) return std::move(moved).TakeError();
    // Pruning starts only after the move has succeeded, so a failed move costs no older copy. The
    // new copy goes last to keep the order from oldest to newest.
    std::vector<std::string> copies;
    for (const std::string& name : plan.oldest) copies.push_back((parent / name).string());
    copies.push_back(to);
    // A copy that cannot be removed is only logged: the file has already been moved, and the
    // caller still gets its new path.
    for (const std::string& old : AsideCopiesToRemove(copies, keep, precious))
        if (Result<void> removed = RemoveFile(old); !removed) Log::Warning("Cannot remove an old copy: " + removed.error());
    return to;
}

}  // namespace Engine
