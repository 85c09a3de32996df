/*
 * Keeps an ordered list of names without duplicates in one process-wide vector, emptied through a
 * ProcessState callback.
 */
#include "engine/io/UnsavedChanges.h"

#include <algorithm>

#include "engine/core/ProcessState.h"

namespace Engine {

namespace {
std::vector<std::string>& Failed() {
    static std::vector<std::string>* failed = [] {
        auto* v = new std::vector<std::string>();
        ProcessState::Register("Engine.UnsavedChanges", [v] { v->clear(); });
        return v;
    }();
    return *failed;
}
}  // namespace

void UnsavedChanges::Note(const std::string& name, bool saved) {
    auto& failed = Failed();
    const auto it = std::find(failed.begin(), failed.end(), name);
    // A repeated failure keeps the name's place, while one after a successful save puts it at the
    // end.
    if (saved && it != failed.end()) failed.erase(it);
    if (!saved && it == failed.end()) failed.push_back(name);
}

std::vector<std::string> UnsavedChanges::Names() { return Failed(); }

}  // namespace Engine
