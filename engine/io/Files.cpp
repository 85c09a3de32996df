#include "engine/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <set>
#include <string>
#include <system_error>
#include <utility>

#include "engine/log/Log.h"

namespace Engine {

namespace {
namespace fs = std::filesystem;

std::string Reason(int err) { return std::generic_category().message(err); }

IoResult Ok() { return {true, {}}; }

IoResult Fail(std::string_view what, const std::string& path, const std::string& reason) {
    IoResult r;
    r.error.append(what).append(" '").append(path).append("': ").append(reason);
    return r;
}

// Names of temporaries being written by this process; the cleanup leaves them alone.
// The pid and counter make each name unique within the process, so names suffice.
std::mutex& InFlightMutex() {
    static std::mutex m;
    return m;
}
std::set<std::string>& InFlight() {
    static std::set<std::string>* s = new std::set<std::string>();
    return *s;
}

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
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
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

bool AllDigits(std::string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
}  // namespace

bool IsTemporaryFileName(std::string_view name) {
    constexpr std::string_view kMark = ".tmp-";
    const std::size_t at = name.rfind(kMark);
    if (at == std::string_view::npos || at == 0) return false;
    const std::string_view tail = name.substr(at + kMark.size());
    const std::size_t dash = tail.find('-');
    if (dash == std::string_view::npos) return false;
    return AllDigits(tail.substr(0, dash)) && AllDigits(tail.substr(dash + 1));
}

IoResult WriteFileAtomic(const std::string& path, std::string_view bytes) {
    static std::atomic<std::uint64_t> counter{0};
    const fs::path target(path);
    const std::string fileName = target.filename().string();
    if (fileName.empty() || fileName == "." || fileName == "..") return Fail("cannot write", path, "not a file path");
    const fs::path parent = target.parent_path();
    const std::string folder = parent.empty() ? std::string(".") : parent.string();

    const std::string tmpName = fileName + ".tmp-" + std::to_string(::getpid()) + "-" +
                                std::to_string(counter.fetch_add(1, std::memory_order_relaxed));
    const std::string tmpPath = (parent / tmpName).string();
    InFlightName inFlight(tmpName);

    const int fd = OpenRetry(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return Fail("cannot write", path, "cannot create temporary file '" + tmpPath + "': " + Reason(errno));

    // Keep the permissions of the file being replaced.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) (void)::fchmod(fd, old.st_mode & 07777);

    auto abandon = [&](int fdToClose, const std::string& reason) {
        if (fdToClose >= 0) (void)::close(fdToClose);
        (void)::unlink(tmpPath.c_str());
        return Fail("cannot write", path, reason);
    };

    if (const int err = WriteAll(fd, bytes)) return abandon(fd, "write failed: " + Reason(err));
    if (FsyncRetry(fd) != 0) return abandon(fd, "flush failed: " + Reason(errno));
    if (const int err = CloseChecked(fd)) return abandon(-1, "close failed: " + Reason(err));
    if (::rename(tmpPath.c_str(), path.c_str()) != 0) return abandon(-1, "rename failed: " + Reason(errno));

    // The rename is durable once the folder entry is on disk.
    const int dfd = OpenRetry(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd < 0) return Fail("cannot write", path, "file replaced but its folder was not flushed: " + Reason(errno));
    int err = 0;
    if (FsyncRetry(dfd) != 0 && errno != EINVAL && errno != ENOTSUP) err = errno;  // some file systems refuse
    (void)::close(dfd);
    if (err) return Fail("cannot write", path, "file replaced but its folder was not flushed: " + Reason(err));
    return Ok();
}

IoResult ReadFile(const std::string& path, std::string& out) {
    out.clear();
    const int fd = OpenRetry(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Fail("cannot read", path, Reason(errno));
    std::string data;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) data.reserve(static_cast<std::size_t>(st.st_size));
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            const int e = errno;
            (void)::close(fd);
            return Fail("cannot read", path, Reason(e));
        }
        if (n == 0) break;
        data.append(buf, static_cast<std::size_t>(n));
    }
    (void)::close(fd);
    out.swap(data);
    return Ok();
}

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

IoResult RemoveFile(const std::string& path) {
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(path, ec);
    if (st.type() == fs::file_type::not_found) return Ok();
    if (ec) return Fail("cannot remove", path, ec.message());
    if (st.type() == fs::file_type::directory) return Fail("cannot remove", path, "it is a folder");
    if (!fs::remove(path, ec) && ec) return Fail("cannot remove", path, ec.message());
    return Ok();
}

IoResult CreateDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    if (ec) return Fail("cannot create folder", path, ec.message());
    if (!fs::is_directory(path, ec)) return Fail("cannot create folder", path, "a file of that name exists");
    return Ok();
}

IoResult RemoveTree(const std::string& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
    if (ec) return Fail("cannot remove", path, ec.message());
    return Ok();
}

IoResult MoveFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) return Fail("cannot move", from, "to '" + to + "': " + ec.message());
    return Ok();
}

std::size_t RemoveStaleTemporaryFiles(const std::string& folder, bool recursive) {
    std::size_t removed = 0;
    auto consider = [&](const fs::directory_entry& entry) {
        std::error_code ec;
        if (!entry.is_regular_file(ec) || entry.is_symlink(ec)) return;
        const std::string name = entry.path().filename().string();
        if (!IsTemporaryFileName(name) || IsInFlight(name)) return;
        if (fs::remove(entry.path(), ec))
            ++removed;
        else if (ec)
            Log::Warning("Cannot remove stale temporary file '" + entry.path().string() + "': " + ec.message());
    };

    std::error_code ec;
    const auto options = fs::directory_options::skip_permission_denied;
    if (recursive) {
        fs::recursive_directory_iterator it(folder, options, ec), end;
        for (; !ec && it != end; it.increment(ec)) consider(*it);
    } else {
        fs::directory_iterator it(folder, options, ec), end;
        for (; !ec && it != end; it.increment(ec)) consider(*it);
    }
    if (ec && ec != std::errc::no_such_file_or_directory)
        Log::Warning("Cannot list folder '" + folder + "' for stale temporary files: " + ec.message());
    if (removed > 0)
        Log::Info("Removed " + std::to_string(removed) + " stale temporary file" + (removed == 1 ? "" : "s") + " from '" +
                  folder + "'");
    return removed;
}

}  // namespace Engine
