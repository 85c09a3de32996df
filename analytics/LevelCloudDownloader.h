#pragma once
// Fetches level documents from a web server, keeps copies in the data folder ("LevelJson") and,
// in its smart download, falls back from the server to the local copy, then to an app resource.
// Level names match [A-Za-z0-9_.-]+ without ".."; every local and resource path must stay inside
// its base folder once made canonical, else an error and nothing is touched. Downloads time out
// after 30 s. Lines on the channel "LevelCloudDownloader".
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/logger/VLogger.h"
#include "core/base/Singleton.h"
#include "engine/core/TypeName.h"
#include "engine/scene/Resources.h"
#include "engine/serial/FieldTable.h"

namespace Vankit::GameManager {

class LevelCloudDownloader : public Core::SingletonComponent<LevelCloudDownloader> {
public:
    static constexpr const char* kTypeName = "LevelCloudDownloader";
    static constexpr int kDownloadTimeoutSeconds = 30;
    using Callback = std::function<void(bool, std::optional<std::string>)>;
    using SmartCallback = std::function<void(bool, std::optional<std::string>, std::string)>;

    bool isCustomLevelJsonUrl = false;
    std::string DefaultLevelJsonUrl;
    std::string version;
    std::string platform = "Android";
    std::string headerLevelJsonUrl;

    void SetIsCustomLevelJsonUrl(bool value) { isCustomLevelJsonUrl = value; }
    void SetPlatform(std::string value) { platform = std::move(value); }
    void SetVersion(std::string value) { version = std::move(value); }
    void SetHeaderLevelJsonUrl(std::string value) { headerLevelJsonUrl = std::move(value); }
    void SetDefaultLevelJsonUrl(std::string value) { DefaultLevelJsonUrl = std::move(value); }
    const std::string& GetDefaultLevelJsonUrl() const { return DefaultLevelJsonUrl; }
    void UpdateDefaultLevelJsonUrl();

    void DownloadLevelJson(int levelId, Callback callback = {});
    void DownloadLevelJson(const std::string& levelName, Callback callback = {});
    void DownloadAndSaveLevelJson(int levelId, Callback callback = {});
    void DownloadAndSaveLevelJson(const std::string& levelName, Callback callback = {});
    void SmartDownloadLevelJson(int levelId, SmartCallback callback = {}, const std::string& resourceFolder = "LevelJson");
    void SmartDownloadLevelJson(const std::string& levelName, SmartCallback callback = {},
                                const std::string& resourceFolder = "LevelJson");

    bool SaveLevelJsonToLocal(const std::string& fileName, const std::string& content);
    static std::string GetLevelJsonDirectory();
    // "" (with an error) for a file name that is not allowed.
    static std::string GetLevelJsonPath(const std::string& fileName);
    bool CheckLevelJsonExists(int levelId) const;
    bool CheckLevelJsonExists(const std::string& levelName) const;
    std::optional<std::string> LoadLocalLevelJson(int levelId) const;
    std::optional<std::string> LoadLocalLevelJson(const std::string& levelName) const;
    bool DeleteLocalLevelJson(int levelId);
    bool DeleteLocalLevelJson(const std::string& levelName);
    std::string GetLevelJsonFilePath(int levelId) const;
    std::string GetLevelJsonFilePath(const std::string& levelName) const;

    static bool CheckFileExistsInPersistentData(const std::string& relativePath);
    static bool CheckFileExistsInPersistentData(const std::vector<std::string>& segments);
    // "" (with an error) for a path that leaves the data folder.
    static std::string GetFullPathInPersistentData(const std::string& relativePath);
    static std::string GetFullPathInPersistentData(const std::vector<std::string>& segments);

    // Resources: text documents at resources/<path>.json.
    static bool CheckResourceExists(const std::string& path);
    // The typed form: the resource loads as T (a component of a template root, a data type).
    template <class T>
    static bool CheckResourceExists(const std::string& path) {
        if (!ResourceFile(path)) return false;
        const std::string type = Engine::TypeName<T>();
        if (!Engine::Resources::Load<T>(path)) {
            Logger::VLogger::LogInfo("Resource not found with type " + type + ": " + path, "LevelCloudDownloader");
            return false;
        }
        Logger::VLogger::LogInfo("Resource exists with type " + type + ": " + path, "LevelCloudDownloader");
        return true;
    }
    static std::optional<std::string> LoadTextFromResources(const std::string& path);
    static bool CheckLevelJsonExistsInResources(int levelId, const std::string& folder);
    static bool CheckLevelJsonExistsInResources(const std::string& levelName, const std::string& folder);
    static std::optional<std::string> LoadLevelJsonFromResources(int levelId, const std::string& folder);
    static std::optional<std::string> LoadLevelJsonFromResources(const std::string& levelName, const std::string& folder);

    // [A-Za-z0-9_.-]+ without "..".
    static bool IsAllowedName(const std::string& name);
    // Every byte outside [A-Za-z0-9_.~-] as %XX.
    static std::string PercentEncode(const std::string& text);

    void OnCreate() override;
    static void DeclareFields(Engine::Serial::TableBuilder<LevelCloudDownloader>& t);

private:
    // The file of resources/<path>.json when the path is allowed and stays inside (else logged).
    static std::optional<std::string> ResourceFile(const std::string& path);
    // A level as the operations see it: its log label, local file name, server address and
    // resource name; `ok` false for a name that is not allowed (logged).
    struct Target {
        bool ok = false;
        std::string label, fileName, url, resourceName;
    };
    Target ById(int levelId) const;
    Target ByName(const std::string& levelName) const;
    void Download(Target target, Callback callback);
    void DownloadAndSave(Target target, Callback callback);
    void Smart(Target target, SmartCallback callback, std::string resourceFolder);
    std::optional<std::string> LoadLocal(const Target& target) const;
    bool DeleteLocal(const Target& target);
};

}  // namespace Vankit::GameManager
