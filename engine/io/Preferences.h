#pragma once
// The platform key-value store: int, float and string values under text keys.
//
// Set*, DeleteKey and DeleteAll change memory only; Save() writes the whole store atomically to
// <PersistentDataPath>/preferences.json (making the data folder when missing). The file is read
// lazily on the first call of any member. Keys are any text ('/' included). A get of a key that
// holds another type returns the default; a Set of another type replaces the value and its type.
//
// File format, one JSON object (keys sorted):
//   {"version":1,"entries":{"<key>":{"type":"int"|"float"|"string","value":<value>}}}
// - int: a JSON integer within the range of int.
// - float: a JSON number written from the shortest text that reads back to the same float
//   (0.1f is written 0.1); NaN and the infinities as the strings "NaN", "Infinity", "-Infinity".
// - string: a JSON string. Texts that are not valid UTF-8 (keys or values) are written with
//   U+FFFD in place of each invalid sequence.
// A file that cannot be read, is not JSON, or has another shape or version is logged as an
// error (path and reason), moved aside to "preferences.json.unreadable-<n>" (a new number each
// time, the newest kUnreadableKept kept; see Engine::MoveAside) and the store starts empty. If it
// cannot be moved aside, Save refuses (returns false) until Reload, so the unreadable file is
// never overwritten. An entry of unknown type or with a bad value is skipped with a warning; the
// other entries are kept.
//
// Main thread only: no locking.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace Engine {

class Preferences {
public:
    static constexpr std::size_t kUnreadableKept = 8;

    static void SetInt(const std::string& key, int value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the store; false (and an error logged) when it could not.
    static bool Save();
    // Saves from an Application quit handler named "Engine.Preferences".
    static void RegisterQuitSave();
    // Drops the store in memory (unsaved changes are lost) and reads the file again.
    static void Reload();

    // "<PersistentDataPath>/preferences.json" and the base name of the copies an unreadable file
    // is moved to (numbered "-1", "-2", ...).
    static std::string FilePath();
    static std::string UnreadablePath();
    // Every key, sorted.
    static std::vector<std::string> Keys();

    // The file's text form of the store, as Save writes it.
    static std::string Text();
    // Replaces the store with what `text` holds, read as the file is (bad entries skipped with a
    // warning naming `origin`). The reason on a file-level fault (the store is then empty);
    // nothing is read from or written to disk.
    static Result<void> ReadText(std::string_view text, const std::string& origin);
};

}  // namespace Engine
