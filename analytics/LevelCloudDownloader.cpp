/*
 * Turns a level number or name into a Target, which holds the file name, server address and
 * resource name, and runs the downloads and local file operations on it. Downloads run as routines
 * started on this component and answer through a callback, while local and resource calls return
 * their result directly. The server address is taken from DefaultLevelJsonUrl when the Target is
 * built, so that field has to be right before a download is requested. File access passes through
 * GetLevelJsonPath, GetFullPathInPersistentData or ResourceFile, which refuse a path outside their
 * base folder.
 */
#include "analytics/LevelCloudDownloader.h"

#include <filesystem>
#include <system_error>

#include "core/extensions/APICallWebController.h"
#include "core/logger/VLogger.h"
#include "engine/core/Format.h"
#include "engine/io/DataPath.h"
#include "engine/io/Files.h"
#include "engine/scene/Resources.h"
#include "engine/serial/Json.h"

namespace Vankit::GameManager {

namespace fs = std::filesystem;
using Logger::VLogger;

namespace {
constexpr const char* kChannel = "LevelCloudDownloader";

void Info(const std::string& t) { VLogger::LogInfo(t, kChannel); }
void Warn(const std::string& t) { VLogger::LogWarning(t, kChannel); }
void Error(const std::string& t) { VLogger::LogError(t, kChannel); }

// The name as an escaped JSON text, for logging outside input safely.
std::string Quoted(const std::string& text) { return Engine::Serial::DumpCompact(Engine::Serial::Json(text)); }

// `path` made canonical when it lies inside `base` (also canonical); nullopt otherwise.
std::optional<fs::path> Inside(const fs::path& base, const fs::path& path) {
    std::error_code ec;
    // weakly_canonical also accepts a path whose last parts do not exist yet, which a first save
    // needs. Both sides are resolved the same way, so links and ".." are gone before they are
    // compared.
    const fs::path b = fs::weakly_canonical(base, ec);
    if (ec) return std::nullopt;
    const fs::path p = fs::weakly_canonical(path, ec);
    if (ec) return std::nullopt;
    const auto rel = p.lexically_relative(b);
    // For a base /data/LevelJson, the path /data/LevelJson/Level_3.json gives "Level_3.json" and
    // passes, /data/other.json gives "../other.json" and is refused, and the base itself gives "."
    // and is refused. An empty result means that no relative form exists.
    if (rel.empty() || rel == "." || *rel.begin() == "..") return std::nullopt;
    return p;
}

// A relative path whose every segment is an allowed name.
bool AllowedRelative(const std::string& path) {
    if (path.empty() || path.front() == '/') return false;
    std::size_t start = 0;
    // The bound includes path.size() so that a trailing slash is caught: for "a/", start becomes
    // 2, the segment is empty and the name check refuses it. For "a/b", the segments are "a" and
    // "b", then start is 4 and the loop ends.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        if (!LevelCloudDownloader::IsAllowedName(path.substr(start, end - start))) return false;
        start = end + 1;
    }
    return true;
}

// Puts a slash only between parts, so {"a", "b"} gives "a/b" with no leading slash that would make
// the path absolute. The result is not checked here; the callers pass it on to the path check.
std::string JoinSegments(const std::vector<std::string>& segments) {
    std::string out;
    for (const auto& s : segments) out += (out.empty() ? "" : "/") + s;
    return out;
}
}  // namespace

void LevelCloudDownloader::DeclareFields(Engine::Serial::TableBuilder<LevelCloudDownloader>& t) {
    using L = LevelCloudDownloader;
    t.Field("isCustomLevelJsonUrl", &L::isCustomLevelJsonUrl)
        .Field("DefaultLevelJsonUrl", &L::DefaultLevelJsonUrl)
        .Field("version", &L::version)
        .Field("platform", &L::platform)
        .Field("headerLevelJsonUrl", &L::headerLevelJsonUrl);
}

void LevelCloudDownloader::OnCreate() {
    // The base class runs first because IsDuplicate is asked right after it; a duplicate leaves
    // its fields as they are.
    SingletonComponent::OnCreate();
    if (IsDuplicate()) return;
    // Replaces whatever platform was set before this point, and has to come before the address is
    // built from it.
    platform = "Android";
    if (!isCustomLevelJsonUrl) UpdateDefaultLevelJsonUrl();
}

// Builds the address from the current fields; with platform "Android" and version "3" the part
// after the host is "/Android/Ver3/LevelJson/". The closing slash is needed because ById and
// ByName append the file name directly. The setters do not call this, so call it after changing
// version, platform or header. It overwrites a custom address too.
void LevelCloudDownloader::UpdateDefaultLevelJsonUrl() {
    DefaultLevelJsonUrl = "https://" + headerLevelJsonUrl + "/" + platform + "/Ver" + version + "/LevelJson/";
}

// Slashes, backslashes and colons are outside the set, so an allowed name is a single path
// segment. The explicit ranges accept ASCII only, whatever the locale. A lone "." passes here, and
// Inside refuses it where it would mean the base folder itself.
bool LevelCloudDownloader::IsAllowedName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos) return false;
    for (const char c : name)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
              c == '-'))
            return false;
    return true;
}

std::string LevelCloudDownloader::PercentEncode(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (const char ch : text) {
        // Without the unsigned type, a byte above 127 could be negative and the shift below would
        // index outside the hex table. The byte 0xC3 gives 12 and 3, hence "%C3"; a space, 0x20,
        // gives "%20".
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
            c == '-' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Needs no name check, as the text is built from a number. With 7, the file is "Level_7.json", the
// address ends in the same name, and the resource is "Level_7" without extension, because
// ResourceFile works with paths that leave it off.
LevelCloudDownloader::Target LevelCloudDownloader::ById(int levelId) const {
    Target t;
    t.ok = true;
    t.label = Engine::Format("Level {0}", levelId);
    t.fileName = Engine::Format("Level_{0}.json", levelId);
    t.url = Engine::Format("{0}Level_{1}.json", DefaultLevelJsonUrl, levelId);
    t.resourceName = Engine::Format("Level_{0}", levelId);
    return t;
}

LevelCloudDownloader::Target LevelCloudDownloader::ByName(const std::string& levelName) const {
    Target t;
    t.label = levelName;
    if (!IsAllowedName(levelName)) {
        Error("Level name " + Quoted(levelName) + " is not allowed (letters, digits, '_', '.', '-', no '..')");
        // `ok` is still false here and the error is already logged, so the operations that receive
        // this target stop without logging the refusal again.
        return t;
    }
    t.ok = true;
    // The length test comes first because size() - 5 would wrap around for a shorter name. The
    // match is case-sensitive. "boss" and "boss.json" both give the file name "boss.json" and so
    // share one local copy.
    const bool hasExtension = levelName.size() >= 5 && levelName.compare(levelName.size() - 5, 5, ".json") == 0;
    t.fileName = hasExtension ? levelName : levelName + ".json";
    // The server address always appends the extension.
    t.url = DefaultLevelJsonUrl + PercentEncode(levelName) + ".json";
    t.resourceName = levelName;
    return t;
}

// ---- downloads ----

void LevelCloudDownloader::Download(Target target, Callback callback) {
    // A refused target answers the callback at once, before this method returns, so a caller must
    // be ready for its callback to run inside the call.
    if (!target.ok) {
        if (callback) callback(false, std::nullopt);
        return;
    }
    Info("Downloading " + target.label);
    StartRoutine(Extensions::APICallWebController::DownloadFile(
        target.url,
        [callback](bool ok, std::optional<std::string> text) {
            // Only the callback is captured, not the component, since nothing is stored here. A
            // success is handed on as it came; a failure drops any text that came with it.
            if (!callback) return;
            if (ok) callback(true, std::move(text));
            else callback(false, std::nullopt);
        },
        kDownloadTimeoutSeconds));
}

void LevelCloudDownloader::DownloadAndSave(Target target, Callback callback) {
    if (!target.ok) {
        if (callback) callback(false, std::nullopt);
        return;
    }
    Info("Downloading and saving " + target.label);
    // The answer arrives later, when this component may be gone, so the callback finds it through
    // this reference instead of a raw pointer. If it is gone, nothing is saved and the caller's
    // callback is not run.
    Engine::Ref<LevelCloudDownloader> self(this);
    StartRoutine(Extensions::APICallWebController::DownloadFile(
        target.url,
        [self, target, callback](bool ok, std::optional<std::string> text) {
            auto* me = self.get();
            if (!me) return;
            // A success without text counts as a failure here, since there would be nothing to
            // write.
            if (!ok || !text) {
                Error("Failed to download " + target.label);
                if (callback) callback(false, std::nullopt);
            } else if (me->SaveLevelJsonToLocal(target.fileName, *text)) {
                Info(target.label + " saved successfully");
                // The text is moved out only after the save has read it. A failed save reports
                // false without the text, even though the download itself worked, so true means
                // that the file is on disk.
                if (callback) callback(true, std::move(text));
            } else {
                Error("Failed to save " + target.label);
                if (callback) callback(false, std::nullopt);
            }
        },
        kDownloadTimeoutSeconds));
}

// Tries the sources in order and stops at the first that yields text; the third callback argument
// names it: "server", "local", "resources" or "failed". The folder is taken by value because the
// download callback uses it after this call has returned.
void LevelCloudDownloader::Smart(Target target, SmartCallback callback, std::string resourceFolder) {
    if (!target.ok) {
        if (callback) callback(false, std::nullopt, "failed");
        return;
    }
    Info("Smart downloading " + target.label + " (Server -> Local -> Resources)");
    Engine::Ref<LevelCloudDownloader> self(this);
    StartRoutine(Extensions::APICallWebController::DownloadFile(
        target.url,
        [self, target, callback, resourceFolder](bool ok, std::optional<std::string> text) {
            auto* me = self.get();
            if (!me) return;
            if (ok && text) {
                // Saving is a bonus here: if it fails, the caller still gets the server text, and
                // only the copy for later offline use is not renewed.
                if (me->SaveLevelJsonToLocal(target.fileName, *text)) Info(target.label + " downloaded from server and saved");
                else Warn(target.label + " downloaded but failed to save locally");
                if (callback) callback(true, std::move(text), "server");
                return;
            }
            Warn("Failed to download " + target.label + ", checking local storage");
            const std::string local = me->GetLevelJsonPath(target.fileName);
            // Testing for the file first keeps LoadLocal from adding its own "not found" warning
            // to the one below.
            if (!local.empty() && Engine::FileExists(local)) {
                // An empty local file counts as missing, so the search goes on to the resources
                // instead of handing over an empty level.
                if (auto copy = me->LoadLocal(target); copy && !copy->empty()) {
                    Info(target.label + " loaded from local storage");
                    if (callback) callback(true, std::move(copy), "local");
                    return;
                }
            }
            Warn(target.label + " not found in local storage, checking resources");
            // An empty folder, or one with a segment that is not allowed, skips the resources and
            // ends in "failed". With folder "LevelJson" and level 7, the path asked for is
            // "LevelJson/Level_7".
            if (AllowedRelative(resourceFolder)) {
                if (auto res = LoadTextFromResources(resourceFolder + "/" + target.resourceName); res && !res->empty()) {
                    Info(target.label + " loaded from resources");
                    if (callback) callback(true, std::move(res), "resources");
                    return;
                }
            }
            Error(target.label + " not found in server, local storage, or resources");
            if (callback) callback(false, std::nullopt, "failed");
        },
        kDownloadTimeoutSeconds));
}

void LevelCloudDownloader::DownloadLevelJson(int levelId, Callback callback) { Download(ById(levelId), std::move(callback)); }
// The name overloads differ from the number ones only in going through ByName, which can refuse;
// the callback then gets false and no request is sent.
void LevelCloudDownloader::DownloadLevelJson(const std::string& levelName, Callback callback) {
    Download(ByName(levelName), std::move(callback));
}
void LevelCloudDownloader::DownloadAndSaveLevelJson(int levelId, Callback callback) {
    DownloadAndSave(ById(levelId), std::move(callback));
}
void LevelCloudDownloader::DownloadAndSaveLevelJson(const std::string& levelName, Callback callback) {
    DownloadAndSave(ByName(levelName), std::move(callback));
}
void LevelCloudDownloader::SmartDownloadLevelJson(int levelId, SmartCallback callback, const std::string& resourceFolder) {
    Smart(ById(levelId), std::move(callback), resourceFolder);
}
void LevelCloudDownloader::SmartDownloadLevelJson(const std::string& levelName, SmartCallback callback,
                                                  const std::string& resourceFolder) {
    Smart(ByName(levelName), std::move(callback), resourceFolder);
}

// ---- local files ----

std::string LevelCloudDownloader::GetLevelJsonDirectory() {
    return (fs::path(Engine::DataPath::PersistentDataPath()) / "LevelJson").string();
}

std::string LevelCloudDownloader::GetLevelJsonPath(const std::string& fileName) {
    // The name check has to come before the join, since joining an absolute path would replace the
    // folder. Inside then also catches a name that resolves elsewhere, for example through a link.
    const fs::path folder = GetLevelJsonDirectory();
    const auto path = IsAllowedName(fileName) ? Inside(folder, folder / fileName) : std::nullopt;
    if (!path) {
        Error("Level file name " + Quoted(fileName) + " is not allowed or leaves " + folder.string());
        return {};
    }
    return path->string();
}

bool LevelCloudDownloader::SaveLevelJsonToLocal(const std::string& fileName, const std::string& content) {
    // Checked again although targets carry vetted names, because this method is public and takes
    // any file name. It comes before the folder is created, so a refused name leaves the disk
    // unchanged.
    const std::string path = GetLevelJsonPath(fileName);
    if (path.empty()) return false;
    const std::string folder = GetLevelJsonDirectory();
    if (!fs::is_directory(folder)) {
        if (auto r = Engine::CreateDirectories(folder); !r) {
            Error("Error saving file " + fileName + ": " + r.error());
            return false;
        }
        Info("Created directory: " + folder);
    }
    if (auto r = Engine::WriteFileAtomic(path, content); !r) {
        Error("Error saving file " + fileName + ": " + r.error());
        return false;
    }
    return true;
}

// Gives the place where the copy belongs, whether or not it exists; CheckLevelJsonExists adds that
// test.
std::string LevelCloudDownloader::GetLevelJsonFilePath(int levelId) const { return GetLevelJsonPath(ById(levelId).fileName); }
std::string LevelCloudDownloader::GetLevelJsonFilePath(const std::string& levelName) const {
    const Target t = ByName(levelName);
    // ByName has already logged a refused name, so the empty path is returned without asking
    // GetLevelJsonPath, which would log again.
    return t.ok ? GetLevelJsonPath(t.fileName) : std::string();
}

bool LevelCloudDownloader::CheckLevelJsonExists(int levelId) const {
    const std::string p = GetLevelJsonFilePath(levelId);
    return !p.empty() && Engine::FileExists(p);
}
bool LevelCloudDownloader::CheckLevelJsonExists(const std::string& levelName) const {
    const std::string p = GetLevelJsonFilePath(levelName);
    return !p.empty() && Engine::FileExists(p);
}

// Gives nullopt for a refused name, a missing file or a failed read. An existing empty file gives
// an empty string instead, so callers that need content must test for that as Smart does.
std::optional<std::string> LevelCloudDownloader::LoadLocal(const Target& target) const {
    if (!target.ok) return std::nullopt;
    const std::string path = GetLevelJsonPath(target.fileName);
    if (path.empty()) return std::nullopt;
    if (!Engine::FileExists(path)) {
        Warn("Local level json not found: " + target.label);
        return std::nullopt;
    }
    Engine::Result<std::string> r = Engine::ReadFile(path);
    if (!r) {
        Error("Error loading local level json " + target.label + ": " + r.error());
        return std::nullopt;
    }
    Info("Loaded local level json: " + target.label);
    return std::move(*r);
}

std::optional<std::string> LevelCloudDownloader::LoadLocalLevelJson(int levelId) const { return LoadLocal(ById(levelId)); }
std::optional<std::string> LevelCloudDownloader::LoadLocalLevelJson(const std::string& levelName) const {
    return LoadLocal(ByName(levelName));
}

// Returns true only if a file was removed by this call; deleting the same level twice gives true,
// then false with a warning.
bool LevelCloudDownloader::DeleteLocal(const Target& target) {
    if (!target.ok) return false;
    const std::string path = GetLevelJsonPath(target.fileName);
    if (path.empty()) return false;
    if (!Engine::FileExists(path)) {
        Warn("Local level json not found for deletion: " + target.label);
        return false;
    }
    if (auto r = Engine::RemoveFile(path); !r) {
        Error("Error deleting local level json " + target.label + ": " + r.error());
        return false;
    }
    Info("Deleted local level json: " + target.label);
    return true;
}

bool LevelCloudDownloader::DeleteLocalLevelJson(int levelId) { return DeleteLocal(ById(levelId)); }
bool LevelCloudDownloader::DeleteLocalLevelJson(const std::string& levelName) { return DeleteLocal(ByName(levelName)); }

// ---- the data folder ----

std::string LevelCloudDownloader::GetFullPathInPersistentData(const std::string& relativePath) {
    const fs::path base = Engine::DataPath::PersistentDataPath();
    // An absolute path is ruled out first because joining it would discard the base. No name rule
    // applies here, only the final place counts: "a/../b.txt" resolves to "b.txt" in the data
    // folder and passes, "../b.txt" is refused.
    const auto path = fs::path(relativePath).is_relative() ? Inside(base, base / relativePath) : std::nullopt;
    if (!path) {
        Error("Path " + Quoted(relativePath) + " leaves the data folder");
        return {};
    }
    return path->string();
}

std::string LevelCloudDownloader::GetFullPathInPersistentData(const std::vector<std::string>& segments) {
    // Segments are not checked one by one; a ".." among them is judged by where the joined path
    // ends up.
    return GetFullPathInPersistentData(JoinSegments(segments));
}

// False means either a refused path or a missing file; only the log tells them apart.
bool LevelCloudDownloader::CheckFileExistsInPersistentData(const std::string& relativePath) {
    const std::string path = GetFullPathInPersistentData(relativePath);
    if (path.empty()) {
        Error("Error checking file existence for " + Quoted(relativePath) + ": the path leaves the data folder");
        return false;
    }
    if (Engine::FileExists(path)) {
        Info("File exists: " + path);
        return true;
    }
    Info("File not found: " + path);
    return false;
}

bool LevelCloudDownloader::CheckFileExistsInPersistentData(const std::vector<std::string>& segments) {
    return CheckFileExistsInPersistentData(JoinSegments(segments));
}

// ---- resources ----

std::optional<std::string> LevelCloudDownloader::ResourceFile(const std::string& path) {
    const fs::path base = fs::path(Engine::Resources::AssetsRoot()) / "resources";
    // Stricter than the data folder: each segment has to be an allowed name, so ".." is refused
    // even where it would stay inside. Inside then checks the resolved file against the resources
    // folder.
    const auto file = AllowedRelative(path) ? Inside(base, Engine::Resources::FilePath("resources/" + path))
                                            : std::nullopt;
    if (!file) {
        Error("Resource path " + Quoted(path) + " is not allowed or leaves the resources folder");
        return std::nullopt;
    }
    return file->string();
}

// Looks only for the file and does not read it, so true does not promise readable or non-empty
// text.
bool LevelCloudDownloader::CheckResourceExists(const std::string& path) {
    const auto file = ResourceFile(path);
    if (!file) return false;
    if (!Engine::FileExists(*file)) {
        Info("Resource not found: " + path);
        return false;
    }
    Info("Resource exists: " + path);
    return true;
}

// As with LoadLocal, nullopt stands for a refused path, a missing file or a failed read, while an
// empty file gives an empty string.
std::optional<std::string> LevelCloudDownloader::LoadTextFromResources(const std::string& path) {
    const auto file = ResourceFile(path);
    if (!file) return std::nullopt;
    if (!Engine::FileExists(*file)) {
        Warn("Resource not found: " + path);
        return std::nullopt;
    }
    Engine::Result<std::string> r = Engine::ReadFile(*file);
    if (!r) {
        Error("Error loading text from resources " + path + ": " + r.error());
        return std::nullopt;
    }
    Info("Loaded text from resources: " + path);
    return std::move(*r);
}

bool LevelCloudDownloader::CheckLevelJsonExistsInResources(int levelId, const std::string& folder) {
    // Folder "LevelJson" and level 7 ask for "LevelJson/Level_7". An empty folder leaves a leading
    // slash, which ResourceFile refuses.
    return CheckResourceExists(Engine::Format("{0}/Level_{1}", folder, levelId));
}
bool LevelCloudDownloader::CheckLevelJsonExistsInResources(const std::string& levelName, const std::string& folder) {
    // The name is not checked here, since ResourceFile checks the segments of the joined path. It
    // is used as given, so pass it without the extension.
    return CheckResourceExists(folder + "/" + levelName);
}
std::optional<std::string> LevelCloudDownloader::LoadLevelJsonFromResources(int levelId, const std::string& folder) {
    return LoadTextFromResources(Engine::Format("{0}/Level_{1}", folder, levelId));
}
std::optional<std::string> LevelCloudDownloader::LoadLevelJsonFromResources(const std::string& levelName,
                                                                            const std::string& folder) {
    return LoadTextFromResources(folder + "/" + levelName);
}

}  // namespace Vankit::GameManager
