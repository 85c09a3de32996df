/*
 * Reads, writes, probes and deletes records, as XOR-scrambled ".bin" files or as plain preferences
 * entries, with one joined path naming a record in both modes. A load gets text, absence or a read
 * error from Fetch, and a record that cannot be read goes on to ReportUnreadable, which moves it
 * aside or blocks its path for the session. A save enters through WriteStored, which looks up that
 * blocked path first and then lets WriteRecord do the work. The static calls use a second copy of
 * the settings, which takes on the configured mode and profile only when Setup has run.
 */
#include "core/data/FileDataHandler.h"

#include <cstdint>
#include <cstring>

#include <cctype>
#include <filesystem>
#include <map>
#include <system_error>

#include "core/data/DataBase.h"
#include "engine/core/Format.h"
#include "engine/core/ProcessState.h"
#include "engine/device/DeviceProfile.h"
#include "engine/io/DataPath.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"
#include "engine/io/UnsavedChanges.h"
#include "engine/serial/Json.h"

namespace Vankit::Core {

using Vankit::Logger::VLogger;

namespace {
constexpr const char* kChannel = "FileDataHandler";
constexpr const char* kUnreadable = ".unreadable";
constexpr const char* kEmptyIdentifier =
    "The device's unique identifier is empty, so the data cannot be scrambled or unscrambled.";

// "a/b/c" gives "a/b" and "/x" gives "/". A path without a slash gives "", which the callers take
// to mean that there is no folder to create.
std::string ParentOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return {};
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Per session: records whose saves are refused (record path -> why), and whether the empty
// device identifier has been reported.
struct SessionState {
    std::map<std::string, std::string> blocked;
    bool emptyIdentifierReported = false;
};

// The state is made on first use and never freed. The registered callback assigns a fresh value
// into the same object, so references handed out earlier stay usable, while the blocked paths and
// the reported flag are cleared together.
SessionState& Session() {
    static SessionState* s = [] {
        auto* state = new SessionState();
        Engine::ProcessState::Register("Vankit.FileDataHandler.Session", [state] { *state = SessionState{}; });
        return state;
    }();
    return *s;
}

// XOR undoes itself, so one function serves both directions: 0x41 ^ 0x20 = 0x61, and 0x61 ^ 0x20 =
// 0x41. Empty input succeeds even without an identifier. `ascii` is written only when there were
// bytes to change, so the caller must set it beforehand.
Engine::Result<void> Scramble(std::string& bytes, bool* ascii = nullptr) {
    if (bytes.empty()) return {};
    const std::string& id = Engine::Device::Profile().uniqueIdentifier;
    if (id.empty()) return Engine::Error{kEmptyIdentifier};
    // Byte i is XORed with byte i % n of the identifier. The identifier repeated eight times is a
    // whole number of 8-byte words: runs of that many bytes go a word at a time, then the rest.
    // The high bits of the result are gathered on the way (an ASCII text needs no UTF-8 check).
    const std::size_t n = id.size();
    const std::size_t size = bytes.size();
    const std::size_t run = n * 8;
    std::string repeated;
    repeated.reserve(run);
    for (int r = 0; r < 8; ++r) repeated += id;
    char* out = bytes.data();
    std::uint64_t high = 0;
    std::size_t i = 0;
    // With n = 5 a run is 40 bytes, so 100 bytes take two runs and leave 20 for the loop below.
    // `i` is a multiple of n at each step, so repeated[k] is the identifier byte that belongs to
    // position i + k.
    for (; i + run <= size; i += run)
        for (std::size_t k = 0; k < run; k += 8) {
            // Copying through memcpy avoids unaligned access, since neither buffer offset has to
            // sit on an 8-byte boundary. XOR works on each byte separately, so the machine's byte
            // order does not change the result.
            std::uint64_t word, key;
            std::memcpy(&word, out + i + k, 8);
            std::memcpy(&key, repeated.data() + k, 8);
            word ^= key;
            high |= word;
            std::memcpy(out + i + k, &word, 8);
        }
    for (std::size_t k = 0; i + k < size; ++k) {
        out[i + k] = static_cast<char>(out[i + k] ^ repeated[k]);
        high |= static_cast<unsigned char>(out[i + k]);
    }
    // The word loop gathers high bits in all eight byte positions and the tail loop in the lowest
    // one. The mask covers both, so a single byte of 0x80 or more anywhere makes this false.
    if (ascii) *ascii = (high & 0x8080808080808080ULL) == 0;
    return {};
}

// Logs the empty identifier once per session, naming the record that met it first; the records
// left unsaved are named at the end of the session (Engine::UnsavedChanges).
void ReportEmptyIdentifier(const std::string& what) {
    auto& session = Session();
    if (session.emptyIdentifierReported) return;
    session.emptyIdentifierReported = true;
    Engine::Log::Error(std::string(kEmptyIdentifier) + " First met by " + what +
                       "; no record is read or saved this session (reported once).");
}

// A failure gives "", the same as an empty input, so a caller that must tell the two apart has to
// check the identifier first, as Fetch does.
std::string Unscramble(std::string bytes) {
    bool ascii = false;
    if (const Engine::Result<void> unscrambled = Scramble(bytes, &ascii); !unscrambled) {
        Engine::Log::Error(unscrambled.error());
        return {};
    }
    if (ascii || FileDataHandler::IsValidUtf8(bytes)) return bytes;  // the usual case: no copy
    return FileDataHandler::ToValidUtf8(bytes);
}

std::string NameOf(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A name the store writes a record under: letters, digits and '_' only.
bool IsRecordKey(std::string_view name) {
    if (name.empty()) return false;
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold for bytes from 0x80 up.
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

std::string LoadError(const std::string& path, const std::string& description) {
    return "Error occured when trying to load file at path: " + path + "\n" + description;
}

std::string SaveError(const std::string& path, const std::string& description) {
    return "Error occured when trying to save data to file: " + path + "\n" + description;
}

std::string PreferencesNotWritten() {
    return "The preferences store could not be written to " + Engine::Preferences::FilePath();
}
}  // namespace

// Only the folder is passed on to the static settings here; their mode, profile and debug flag
// stay as they are until Setup copies the whole set.
FileDataHandler::FileDataHandler() {
    settings_.dataDirPath = Engine::DataPath::PersistentDataPath();
    StaticMutable().dataDirPath = settings_.dataDirPath;
}

// Until a handler is constructed the static folder is "", and Join then gives relative paths such
// as "main/Key". The reset callback returns to that state in the same object, so the pointer it
// captured stays good.
FileDataHandler::Settings& FileDataHandler::StaticMutable() {
    static Settings* s = [] {
        auto* settings = new Settings();
        settings->dataDirPath = "";
        Engine::ProcessState::Register("Vankit.FileDataHandler.Static", [settings] {
            *settings = Settings();
            settings->dataDirPath = "";
        });
        return settings;
    }();
    return *s;
}

const FileDataHandler::Settings& FileDataHandler::StaticSettings() { return StaticMutable(); }

void FileDataHandler::Setup(const std::string& profileId, const std::string& dataDirPath, bool debug,
                            DataSaveType saveType) {
    VLogger::LogInfo(Engine::Format("Setup: {0}, {1}, {2}, {3}", profileId, dataDirPath, debug, saveType), kChannel);
    if (profileId != "main")
        VLogger::LogWarning("Setup: profile '" + profileId +
                                "' is used to probe and delete records only; records are always saved under 'main'",
                            kChannel);
    const auto& cached = DataBase::CachedRecordTypes();
    // Both comparisons need the old settings, so they must come before the assignments at the end
    // of the method. Setup does not reload cached records; it only names them in the warning when
    // the place they were read from changes.
    const bool modeChanges = saveType != settings_.saveType;
    const bool folderChanges = dataDirPath != settings_.dataDirPath;
    if (!cached.empty() && (modeChanges || folderChanges)) {
        std::string names;
        for (const auto& key : cached) names += (names.empty() ? "" : ", ") + key;
        std::string change;
        if (modeChanges)
            change = "the store mode changes from " + Engine::EnumToString(settings_.saveType) + " to " +
                     Engine::EnumToString(saveType);
        if (folderChanges)
            change += (change.empty() ? "the" : " and the") + std::string(" store folder changes from ") +
                      settings_.dataDirPath + " to " + dataDirPath;
        VLogger::LogWarning("Setup: " + change + " after these records were read: " + names +
                                ". They stay as they were read until they are loaded again.",
                            kChannel);
    }
    settings_.profileId = profileId;
    settings_.dataDirPath = dataDirPath;
    settings_.isDebug = debug;
    settings_.saveType = saveType;
    StaticMutable() = settings_;
}

std::string FileDataHandler::Join(const std::string& a, const std::string& b, const std::string& c) {
    std::string out;
    for (const std::string* part : {&a, &b, &c}) {
        if (part->empty()) continue;
        // A slash is added only where the text so far does not end in one: "/d/", "main", "K"
        // gives "/d/main/K". An empty last part adds nothing, so "/d", "main", "" gives "/d/main"
        // without a trailing slash.
        if (!out.empty() && out.back() != '/') out += '/';
        out += *part;
    }
    return out;
}

std::string FileDataHandler::RecordPath(const std::string& key, const std::string& profileId) const {
    return Join(settings_.dataDirPath, profileId, key);
}

bool FileDataHandler::IsValidUtf8(std::string_view s) {
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        // Eight ASCII bytes at a time.
        if (i + 8 <= n) {
            std::uint64_t word = 0;
            std::memcpy(&word, s.data() + i, 8);
            // The mask picks the top bit of each of the eight bytes. If one is set, the code below
            // steps through single bytes until it reaches the multi-byte sequence.
            if ((word & 0x8080808080808080ULL) == 0) {
                i += 8;
                continue;
            }
        }
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        // A multi-byte sequence: valid exactly when ToValidUtf8 keeps it.
        std::size_t end = i + 1;
        while (end < n && end < i + 4 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
        // The slice holds the lead byte and at most three continuation bytes. E2 82 AC comes back
        // unchanged and is skipped whole. C3 A9 A9 comes back with its last byte replaced, so the
        // text is reported as invalid. Leaving the check to ToValidUtf8 keeps the two functions in
        // agreement.
        const std::string_view sequence = s.substr(i, end - i);
        if (ToValidUtf8(sequence) != sequence) return false;
        i = end;
    }
    return true;
}

std::string FileDataHandler::ToValidUtf8(std::string_view s) {
    static constexpr const char* kReplacement = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(s.size());
    const std::size_t n = s.size();
    std::size_t i = 0;
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    while (i < n) {
        const unsigned char b = at(i);
        if (b < 0x80) {
            std::size_t end = i + 1;
            while (end < n && at(end) < 0x80) ++end;
            out.append(s.substr(i, end - i));
            i = end;
            continue;
        }
        std::size_t length = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
        // The narrowed second-byte ranges shut out what the length alone would let through:
        // overlong forms after E0 and F0, surrogates after ED, and values above U+10FFFF after F4.
        // C0, C1, F5 and above, and stray continuation bytes match no case and keep length 0.
        if (b >= 0xC2 && b <= 0xDF) length = 2;
        else if (b == 0xE0) length = 3, lo = 0xA0;
        else if (b >= 0xE1 && b <= 0xEC) length = 3;
        else if (b == 0xED) length = 3, hi = 0x9F;
        else if (b >= 0xEE && b <= 0xEF) length = 3;
        else if (b == 0xF0) length = 4, lo = 0x90;
        else if (b >= 0xF1 && b <= 0xF3) length = 4;
        else if (b == 0xF4) length = 4, hi = 0x8F;
        if (length == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        std::size_t k = i + 1;
        bool whole = true;
        // The loop stops at the first byte that does not fit, and that byte is not consumed. E2 82
        // 41 therefore gives one U+FFFD for the first two bytes, and 41 is then read afresh as
        // "A". Running past the end of the input counts as not fitting, so a sequence cut short is
        // replaced too.
        for (; k < i + length; ++k) {
            const unsigned char lower = (k == i + 1) ? lo : 0x80;
            const unsigned char upper = (k == i + 1) ? hi : 0xBF;
            if (k >= n || at(k) < lower || at(k) > upper) {
                whole = false;
                break;
            }
        }
        if (whole) {
            out.append(s.substr(i, length));
        } else {
            out += kReplacement;
        }
        i = k;
    }
    return out;
}

Engine::Result<void> FileDataHandler::SimpleEncrypt(std::string& bytes) const { return Scramble(bytes); }
std::string FileDataHandler::SimpleDecrypt(std::string bytes) const { return Unscramble(std::move(bytes)); }
Engine::Result<void> FileDataHandler::StaticSimpleEncrypt(std::string& bytes) { return Scramble(bytes); }
std::string FileDataHandler::StaticSimpleDecrypt(std::string bytes) { return Unscramble(std::move(bytes)); }

FileDataHandler::Fetched FileDataHandler::Fetch(const Settings& s, const std::string& key,
                                                const std::string& profileId) {
    Fetched f;
    // An empty profile is read as "main" here, while IsExist answers false for one. The state
    // starts as Absent, so the early returns for a missing file or entry need not set it.
    f.path = Join(s.dataDirPath, profileId.empty() ? std::string("main") : profileId, key);
    switch (s.saveType) {
        case DataSaveType::File: {
            const std::string file = f.path + ".bin";
            if (!Engine::FileExists(file)) return f;
            Engine::Result<std::string> read = Engine::ReadFile(file);
            if (!read) {
                // Failed is kept apart from Absent because LoadWith passes a failed read to
                // ReportUnreadable, while an absent record simply becomes a new one.
                f.error = read.error();
                f.state = Fetched::State::Failed;
                return f;
            }
            std::string bytes = std::move(*read);
            // This check has to come before Unscramble, which would return "" and make the file
            // look like a stored empty text. A file of zero bytes needs no identifier and passes
            // through as empty text.
            if (!bytes.empty() && Engine::Device::Profile().uniqueIdentifier.empty()) {
                // Nothing can be unscrambled: the file stays, as it is, and saves of it are refused.
                ReportEmptyIdentifier(key);
                f.text.clear();
                f.state = Fetched::State::Absent;
                return f;
            }
            f.text = Unscramble(std::move(bytes));
            f.state = Fetched::State::Text;
            return f;
        }
        case DataSaveType::Preferences:
            if (!Engine::Preferences::HasKey(f.path)) return f;
            // Entries are stored unscrambled, so this mode works without a device identifier and
            // only invalid UTF-8 has to be mended.
            f.text = ToValidUtf8(Engine::Preferences::GetString(f.path));
            f.state = Fetched::State::Text;
            return f;
    }
    return f;
}

std::string FileDataHandler::SaveBlockedReason(const std::string& path) {
    const auto& blocked = Session().blocked;
    const auto it = blocked.find(path);
    return it == blocked.end() ? std::string() : it->second;
}

void FileDataHandler::ReportUnreadable(const Settings& s, const Fetched& f, const std::string& error) {
    std::string message = LoadError(f.path, error);
    std::string blockedBecause;
    if (s.saveType == DataSaveType::File) {
        const std::string from = f.path + ".bin";
        // The newest copy that this device can read as JSON is kept whatever the count.
        auto readsHere = [](const std::string& copy) {
            // The test asks only whether the unscrambled bytes parse as JSON, not whether they fit
            // the record type. A copy that cannot be read, is empty or cannot be unscrambled
            // counts as not readable here.
            Engine::Result<std::string> bytes = Engine::ReadFile(copy);
            if (!bytes || bytes->empty() || !Scramble(*bytes)) return false;
            return Engine::Serial::ParseJson(ToValidUtf8(*bytes)).ok();
        };
        if (const auto to = Engine::MoveAside(from, kUnreadable, kAsideKept, readsHere)) {
            message += "\nThe unreadable file was moved to " + *to;
        } else {
            message += "\nThe unreadable file could not be moved aside: " + to.error();
            blockedBecause = "the unreadable file " + from + " could not be moved aside (" + to.error() + ")";
        }
    } else {
        // The text is written under the new name before the old entry is deleted, so it is present
        // under at least one name throughout.
        const Engine::AsideCopies plan = Engine::PlanAside(Engine::Preferences::Keys(), f.path + kUnreadable);
        Engine::Preferences::SetString(plan.next, Engine::Preferences::GetString(f.path));
        Engine::Preferences::DeleteKey(f.path);
        std::vector<std::string> copies = plan.oldest;
        // The new copy joins the list before the surplus is worked out, so it counts towards
        // kAsideKept. No readability test is passed here, unlike for files.
        copies.push_back(plan.next);
        for (const std::string& old : Engine::AsideCopiesToRemove(copies, kAsideKept, nullptr))
            Engine::Preferences::DeleteKey(old);
        message += "\nThe unreadable entry was moved to " + plan.next;
        // One flush covers the copy, the deletion and the removal of old copies.
        if (!Engine::Preferences::Save()) message += "\n" + PreferencesNotWritten();
    }
    if (!blockedBecause.empty()) {
        // The key is the record path without ".bin", the form in which WriteStored looks it up.
        // The entry lasts until the session state is reset, as nothing else here removes it.
        Session().blocked[f.path] = blockedBecause;
        message += "\nSaves of " + NameOf(f.path) + " are refused for this session, so the file stays as it is.";
    }
    Engine::Log::Error(message);
}

void FileDataHandler::ReportWarnings(const Fetched& f, const std::vector<std::string>& warnings) {
    for (const std::string& w : warnings) Engine::Log::Warning("Record " + NameOf(f.path) + " (" + f.path + "): " + w);
}

std::size_t FileDataHandler::RemoveStaleTemporaries(const std::string& dataDir) {
    return Engine::RemoveStaleTemporaryFiles(Join(dataDir, "main", ""), [](std::string_view target) {
        // The strict size comparison rejects a bare ".bin", which would leave an empty record
        // name. "Level_1.bin" is accepted, because "Level_1" passes IsRecordKey, while
        // "my-notes.bin" is left alone because of the hyphen.
        for (std::string_view suffix : {std::string_view(".bin"), std::string_view(".bin.json")})
            if (target.size() > suffix.size() && target.substr(target.size() - suffix.size()) == suffix)
                return IsRecordKey(target.substr(0, target.size() - suffix.size()));
        return false;
    });
}

void FileDataHandler::DebugLoad(const std::string& key, const std::string& path, bool isStatic) {
    // Static loads are logged but not counted; only loads through the instance reach the
    // statistics.
    if (isStatic) {
        VLogger::LogInfo("LoadStatic: " + path, kChannel);
        return;
    }
    DataMonitorInfo::Instance().TrackLoad(key);
    VLogger::LogInfo("Load: " + path, kChannel);
}

void FileDataHandler::WriteStored(const std::string& key, const std::string& path, const SerializeFn& serialize) {
    // The block is checked before anything is serialized or written, because a write would replace
    // the unreadable file that could not be moved away. The refused save is still noted, so the
    // record is listed as unsaved.
    if (const std::string blocked = SaveBlockedReason(path); !blocked.empty()) {
        Engine::Log::Error(SaveError(path, "saves of this record are refused for this session: " + blocked));
        Engine::UnsavedChanges::Note(key, false);
        return;
    }
    if (settings_.saveType == DataSaveType::File && ParentOf(path).empty()) {
        Engine::Log::Error("Directory path is null or empty for: " + path);
        return;
    }
    const Engine::Result<void> written = WriteRecord(key, path, serialize);
    Engine::UnsavedChanges::Note(key, written.ok());
    // An empty error text means that ReportEmptyIdentifier has dealt with the message, so nothing
    // more is logged, although the record was noted as unsaved above.
    if (!written && !written.error().empty()) Engine::Log::Error(written.error());
}

Engine::Result<void> FileDataHandler::WriteRecord(const std::string& key, const std::string& path,
                                                  const SerializeFn& serialize) {
    const bool toFile = settings_.saveType == DataSaveType::File;
    if (toFile)
        if (Engine::Result<void> folder = Engine::CreateDirectories(ParentOf(path)); !folder)
            return Engine::Error{SaveError(path, folder.error())};
    // Serializing, checking and scrambling all happen on a local text before the file is touched,
    // so a failure in one of these steps leaves the stored record as it was. `serialize` also
    // reads the text back, so a record that its own reader would reject stops here.
    Engine::Result<std::string> text = serialize();
    if (!text) return Engine::Error{SaveError(path, text.error())};
    if (text->empty()) return Engine::Error{"Failed to serialize data for key: " + key};
    if (!toFile) {
        Engine::Preferences::SetString(path, *text);
        if (!Engine::Preferences::Save()) return Engine::Error{SaveError(path, PreferencesNotWritten())};
        return {};
    }
    // The text is scrambled in place, so from here on it no longer holds JSON. The empty error
    // returned below tells WriteStored that the cause has been reported separately.
    if (!Scramble(*text)) {
        ReportEmptyIdentifier(key);  // once per session
        return Engine::Error{std::string()};
    }
    if (Engine::Result<void> w = Engine::WriteFileAtomic(path + ".bin", *text); !w)
        return Engine::Error{SaveError(path, w.error())};
    return {};
}

void FileDataHandler::DebugSave(const std::string& key, std::int64_t lastSavedTicks, const std::string& path,
                                const SerializeFn& serialize) {
    DataMonitorInfo::Instance().TrackSave(key, lastSavedTicks);
    const std::string parent = ParentOf(path);
    // The folder is created here as well because WriteRecord does so only in File mode, while the
    // plain text copy is written in both modes. The record is serialized a second time, since
    // WriteRecord keeps its text to itself.
    if (!parent.empty()) {
        Engine::Result<void> written = Engine::CreateDirectories(parent);
        if (written) {
            const Engine::Result<std::string> text = serialize();
            written = text ? Engine::WriteFileAtomic(path + ".json", *text) : Engine::Error{text.error()};
        }
        if (!written) Engine::Log::Error(SaveError(path + ".json", written.error()));
    }
    VLogger::LogInfo("Save: " + path, kChannel);
}

void FileDataHandler::DeleteRecord(const std::string& key) {
    if (settings_.profileId.empty()) return;
    if (key.empty()) {
        Engine::Log::Error("Delete: key is null or empty");
        return;
    }
    const std::string path = Join(settings_.dataDirPath, settings_.profileId, key);
    // Both modes put their cause here, so one message at the end serves them both. A missing file
    // is not a failure: it gets a warning and returns early.
    std::string failure;
    switch (settings_.saveType) {
        case DataSaveType::File: {
            const std::string file = path + ".bin";
            if (!Engine::FileExists(file)) {
                Engine::Log::Warning("Tried to delete profile data, but data was not found at path: " + file);
                return;
            }
            if (const Engine::Result<void> removed = Engine::RemoveFile(file); !removed) failure = removed.error();
            break;
        }
        case DataSaveType::Preferences:
            Engine::Preferences::DeleteKey(path);
            if (!Engine::Preferences::Save()) failure = PreferencesNotWritten();
            break;
    }
    if (!failure.empty())
        Engine::Log::Error("Failed to delete profile data for profileId: " + settings_.profileId + " at path: " + path +
                           "\n" + failure);
}

bool FileDataHandler::IsExist(const std::string& key) const { return IsExist(key, settings_.profileId); }

bool FileDataHandler::IsExist(const std::string& key, const std::string& profileId) const {
    // Join skips empty parts, so without this check an empty profile would probe "/d/Key" instead
    // of "/d/main/Key", and an empty key would probe the profile's own path.
    if (key.empty() || profileId.empty()) return false;
    const std::string path = Join(settings_.dataDirPath, profileId, key);
    switch (settings_.saveType) {
        case DataSaveType::File: return Engine::FileExists(path + ".bin");
        case DataSaveType::Preferences: return Engine::Preferences::HasKey(path);
    }
    return false;
}

bool FileDataHandler::IsExistStatic(const std::string& key, const std::string& profileId) {
    // Reads the static settings, so the answer follows the last Setup of a handler, and before
    // that the default mode.
    const Settings& s = StaticSettings();
    if (key.empty() || profileId.empty()) return false;
    const std::string path = Join(s.dataDirPath, profileId, key);
    switch (s.saveType) {
        case DataSaveType::File: return Engine::FileExists(path + ".bin");
        case DataSaveType::Preferences: return Engine::Preferences::HasKey(path);
    }
    return false;
}

void FileDataHandler::DeleteProfile(const std::string& profileId) {
    // The preferences are cleared before the profile is looked at, so the entries of every profile
    // go, whatever the store mode, and they go even when the id is empty.
    Engine::Preferences::DeleteAll();
    Engine::Preferences::Save();
    Engine::Log::Info("Deleted all preferences");
    if (profileId.empty()) {
        // join(folder, "") would be the whole data folder.
        Engine::Log::Error("DeleteProfile: profileId is null or empty");
        return;
    }
    const std::string folder = Join(settings_.dataDirPath, profileId, "");
    std::error_code ec;
    // The overload with an error code does not throw; a missing or inaccessible folder gives false
    // and ends in the warning.
    if (!std::filesystem::is_directory(folder, ec)) {
        Engine::Log::Warning("Data file not found at path: " + folder);
        return;
    }
    if (const Engine::Result<void> removed = Engine::RemoveTree(folder); !removed) {
        Engine::Log::Error("Failed to delete profile data for profileId: " + profileId + " at path: " + folder + "\n" +
                           removed.error());
        return;
    }
    Engine::Log::Info("Deleted All Data File: " + folder);
}

void FileDataHandler::ConvertData(DataSaveType from, DataSaveType to, const std::string& key,
                                  const std::string& profileId) {
    if (from == to) return;
    const std::string path = Join(settings_.dataDirPath, profileId, key);
    // Starts out as success, and each later step runs only while it still is, so the first error
    // is the one logged and the target is not written after it. The source is left in place in
    // both directions, and a missing source returns without a message.
    Engine::Result<void> converted;
    if (from == DataSaveType::Preferences && to == DataSaveType::File) {
        if (!Engine::Preferences::HasKey(path)) return;
        std::string bytes = Engine::Preferences::GetString(path);
        const std::string parent = ParentOf(path);
        if (parent.empty()) converted = Engine::Error{"Directory path is null or empty for: " + path};
        else converted = Engine::CreateDirectories(parent);
        // Scrambles the local copy of the text; the preferences entry itself keeps its plain JSON.
        if (converted) converted = Scramble(bytes);
        if (converted) converted = Engine::WriteFileAtomic(path + ".bin", bytes);
    } else if (from == DataSaveType::File && to == DataSaveType::Preferences) {
        const std::string file = path + ".bin";
        if (!Engine::FileExists(file)) return;
        Engine::Result<std::string> bytes = Engine::ReadFile(file);
        if (!bytes) converted = Engine::Error{bytes.error()};
        else converted = Scramble(*bytes);
        if (converted) {
            Engine::Preferences::SetString(path, ToValidUtf8(*bytes));
            if (!Engine::Preferences::Save()) converted = Engine::Error{PreferencesNotWritten()};
        }
    }
    if (!converted)
        Engine::Log::Error("Error occured when trying to convert data at path: " + path + "\n" + converted.error());
}

}  // namespace Vankit::Core
