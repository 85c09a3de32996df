#pragma once
// The save store: reads, writes, deletes and probes records in one of two modes.
// - File: <folder>/<profile>/<Key>.bin holds the record's UTF-8 JSON text, each byte XOR-ed with
//   the device's unique identifier repeated from its start (readable only on that device).
//   Writes replace the file atomically, so an interrupted save keeps the previous record.
// - Preferences: the preferences entry named "<folder>/<profile>/<Key>" holds the JSON text.
// A stored record that cannot be read (the file cannot be read, its text does not parse or read)
// is moved aside at once (File: "<Key>.bin.unreadable-<n>", Preferences: the entry
// "<name>.unreadable-<n>"), so the next save writes a fresh record. A copy is never replaced: each
// gets the next number, the newest kAsideKept are kept (oldest removed first) and the newest copy
// that reads as JSON with this device's identifier is never removed. When the record cannot be
// moved aside, saves of it are refused for the session (an error line each), so the bytes stay.
// A save is checked with the reader's rules first and refused when the text would not read back.
// A record read with warnings (unknown members, mended values) loads; each warning is logged
// naming the record. Debug mode also writes "<path>.json" (plain text) after each save. Every
// save is noted in Engine::UnsavedChanges under the record's key. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/DataMonitorInfo.h"
#include "core/data/DataSaveType.h"
#include "core/data/SerializeFieldContractResolver.h"
#include "core/base/Singleton.h"
#include "engine/core/Log.h"

namespace Vankit::Core {

// Added to the load error of a File-mode record whose unscrambled text is not JSON.
inline constexpr const char* kAnotherDeviceHint =
    "\nThe file may have been written on another device: it is unscrambled with this device's identifier.";

class FileDataHandler : public Singleton<FileDataHandler> {
public:
    static constexpr const char* kTypeName = "FileDataHandler";
    static constexpr std::size_t kAsideKept = 8;

    // Removes stale temporaries of the record files (and their debug copies) in the records'
    // folder <dataDir>/main, leaving every other file alone.
    static std::size_t RemoveStaleTemporaries(const std::string& dataDir);

    struct Settings {
        std::string dataDirPath;
        bool isDebug = false;
        std::string profileId = "main";
        DataSaveType saveType = DataSaveType::File;
    };

    // The defaults: the persistent data folder, profile "main", File mode, no debug.
    FileDataHandler();

    // Logs "Setup: <profile>, <folder>, <True|False>, <mode>" (channel "FileDataHandler"), then sets
    // the settings and their static twins. Warns when the profile is not "main" (records are
    // always saved under "main") and when the mode or folder changes after records were cached.
    void Setup(const std::string& profileId, const std::string& dataDirPath, bool debug, DataSaveType saveType);

    // The stored record of `key` under `profileId` ("main" when empty): a new T when nothing is
    // stored or it cannot be read (logged, moved aside); null when the stored text is empty or null.
    template <class T>
    std::shared_ptr<T> Load(const std::string& key, const std::string& profileId);
    // The same with the static settings; an empty key logs an error and gives a new T.
    template <class T>
    static std::shared_ptr<T> LoadStatic(const std::string& key, const std::string& profileId);
    // Writes the whole record under `profileId`; failures are logged, the stored form stays as it was.
    template <class T>
    void Save(T* data, const std::string& profileId);
    // Deletes the stored record of `key` under the configured profile.
    template <class T>
    void Delete(const std::string& key) {
        DeleteRecord(key);
    }

    // Whether `key` is stored under the configured profile (false for an empty key or profile).
    bool IsExist(const std::string& key) const;
    // Whether `key` is stored under `profileId` (where Save with that profile writes).
    bool IsExist(const std::string& key, const std::string& profileId) const;
    static bool IsExistStatic(const std::string& key, const std::string& profileId);
    // Deletes every preferences entry (flushed) and the folder <folder>/<profileId>.
    void DeleteProfile(const std::string& profileId);
    // Rewrites one stored record from the form of `from` into the form of `to` at the same path.
    void ConvertData(DataSaveType from, DataSaveType to, const std::string& key, const std::string& profileId);

    // XOR with the device identifier, in place. An error (bytes unchanged) when the identifier is
    // empty and there are bytes to change.
    Engine::Result<void> SimpleEncrypt(std::string& bytes) const;
    // The unscrambled bytes as UTF-8 text (invalid sequences become U+FFFD); "" with the failure
    // logged as an error when they cannot be unscrambled.
    std::string SimpleDecrypt(std::string bytes) const;
    static Engine::Result<void> StaticSimpleEncrypt(std::string& bytes);
    static std::string StaticSimpleDecrypt(std::string bytes);

    const Settings& Current() const { return settings_; }
    static const Settings& StaticSettings();
    // join(folder, profile, key) with "/", empty parts skipped.
    std::string RecordPath(const std::string& key, const std::string& profileId) const;
    static std::string Join(const std::string& a, const std::string& b, const std::string& c);
    // Replaces invalid UTF-8 sequences with U+FFFD (each maximal invalid part once).
    static std::string ToValidUtf8(std::string_view bytes);
    // Whether ToValidUtf8 would give the bytes back unchanged.
    static bool IsValidUtf8(std::string_view bytes);

private:
    struct Fetched {
        enum class State { Absent, Text, Failed } state = State::Absent;
        std::string path;  // the record path (without ".bin")
        std::string text;
        std::string error;  // why the stored form could not be read (Failed)
    };
    // The record's text, or why it is not written.
    using SerializeFn = std::function<Engine::Result<std::string>()>;

    static Settings& StaticMutable();
    static Fetched Fetch(const Settings& s, const std::string& key, const std::string& profileId);
    // Moves the stored form aside with the load error logged; when that fails, saves of the
    // record are refused for the session.
    static void ReportUnreadable(const Settings& s, const Fetched& f, const std::string& error);
    static void ReportWarnings(const Fetched& f, const std::vector<std::string>& warnings);
    // Why saves to `path` are refused this session ("" when they are not).
    static std::string SaveBlockedReason(const std::string& path);
    // Text of the record checked with the reader's rules; an error when it would not read back.
    template <class T>
    static Engine::Result<std::string> CheckedText(T& record);
    static void DebugLoad(const std::string& key, const std::string& path, bool isStatic);
    // Saves with the failure logged and noted in Engine::UnsavedChanges.
    void WriteStored(const std::string& key, const std::string& path, const SerializeFn& serialize);
    // The write itself; the error is the line to log ("" when the failure was reported already).
    Engine::Result<void> WriteRecord(const std::string& key, const std::string& path, const SerializeFn& serialize);
    void DebugSave(const std::string& key, std::int64_t lastSavedTicks, const std::string& path,
                   const SerializeFn& serialize);
    void DeleteRecord(const std::string& key);

    template <class T>
    static std::shared_ptr<T> LoadWith(const Settings& s, const std::string& key, const std::string& profileId,
                                       bool isStatic);

    Settings settings_;
};

template <class T>
std::shared_ptr<T> FileDataHandler::LoadWith(const Settings& s, const std::string& key, const std::string& profileId,
                                             bool isStatic) {
    const Fetched f = Fetch(s, key, profileId);
    bool absent = true;
    std::shared_ptr<T> record;
    if (f.state == Fetched::State::Text) {
        std::vector<std::string> warnings;
        auto read = SerializeFieldContractResolver::Deserialize<T>(f.text, &warnings);
        if (!read) {
            std::string error = read.error();
            if (read.code() == SerializeFieldContractResolver::kNotJson && s.saveType == DataSaveType::File)
                error += kAnotherDeviceHint;
            ReportUnreadable(s, f, error);
        } else {
            ReportWarnings(f, warnings);
            absent = false;
            record = std::move(*read);
        }
    } else if (f.state == Fetched::State::Failed) {
        ReportUnreadable(s, f, f.error);
    }
    if (s.isDebug) DebugLoad(key, f.path, isStatic);
    if (absent) return std::make_shared<T>();
    return record;
}

template <class T>
Engine::Result<std::string> FileDataHandler::CheckedText(T& record) {
    std::string text;
    try {  // before-write hooks are record code
        text = SerializeFieldContractResolver::Serialize<T>(record);
    } catch (const std::exception& e) {
        return Engine::Error{e.what()};
    }
    if (auto back = SerializeFieldContractResolver::Deserialize<T>(text); !back)
        return Engine::Error{"the record would not read back (" + back.error() + "), so it was not written"};
    return text;
}

template <class T>
std::shared_ptr<T> FileDataHandler::Load(const std::string& key, const std::string& profileId) {
    return LoadWith<T>(settings_, key, profileId, false);
}

template <class T>
std::shared_ptr<T> FileDataHandler::LoadStatic(const std::string& key, const std::string& profileId) {
    if (key.empty()) {
        Engine::Log::Error("LoadStatic: key is null or empty");
        return std::make_shared<T>();
    }
    return LoadWith<T>(StaticSettings(), key, profileId, true);
}

template <class T>
void FileDataHandler::Save(T* data, const std::string& profileId) {
    if (!data) {
        Engine::Log::Error("Save data is null");
        return;
    }
    const std::string key = data->Key();
    if (key.empty()) {
        Engine::Log::Error("Save data key is null or empty");
        return;
    }
    const std::string path = Join(settings_.dataDirPath, profileId, key);
    const SerializeFn serialize = [data] { return CheckedText<T>(*data); };
    WriteStored(key, path, serialize);
    if (settings_.isDebug) DebugSave(key, data->GetLastSavedTime(), path, serialize);
}

}  // namespace Vankit::Core
