#pragma once
// What the session changed and could not save: the stores note each save attempt under a name
// (a record key, "preferences"); a name is listed while its latest save failed. The app exits
// with code 1 when the list is not empty at the end. Main thread only.
#include <string>
#include <vector>

namespace Engine {

class UnsavedChanges {
public:
    static void Note(const std::string& name, bool saved);
    // The names whose latest save failed, in the order they first failed.
    static std::vector<std::string> Names();
};

}  // namespace Engine
