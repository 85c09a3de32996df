#pragma once
// The persistent data folder: where preferences and the game's files live (`--data-dir`).
// The app sets it once at start, before other threads run; reads from any thread after that.
// Before it is set (and after ProcessState::ResetForTests()) it is the absolute form of
// "./palewick-data", taken against the working folder at the time of the first read.
#include <string>

namespace Engine {

class DataPath {
public:
    // The app passes a canonical absolute path. A relative one is made absolute against the
    // working folder; the path is normalised lexically and kept without a trailing separator.
    static void SetPersistentDataPath(std::string absolutePath);
    static const std::string& PersistentDataPath();
};

}  // namespace Engine
