/*
 * Holds the process's data folder as normalised text, fixed either by the setter or by the first
 * read, whichever comes first.
 */
#include "engine/io/DataPath.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "engine/core/ProcessState.h"

namespace Engine {

namespace {
namespace fs = std::filesystem;

std::string Normalise(const std::string& path) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec);
    // Without an absolute form the path is normalised as given, so a relative one stays relative.
    if (ec) p = fs::path(path);
    p = p.lexically_normal();
    // Normalising keeps a final slash, so "/a/b/" is trimmed to "/a/b"; the size test preserves
    // the root "/".
    std::string text = p.string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

struct State {
    bool set = false;
    std::string path;
};

State& S() {
    static State* s = [] {
        auto* state = new State();
        ProcessState::Register("Engine.DataPath", [] { S() = State{}; });
        return state;
    }();
    return *s;
}
}  // namespace

void DataPath::SetPersistentDataPath(std::string absolutePath) {
    State& s = S();
    s.path = Normalise(absolutePath);
    s.set = true;
}

const std::string& DataPath::PersistentDataPath() {
    State& s = S();
    if (!s.set) {
        s.path = Normalise("./palewick-data");
        s.set = true;
    }
    return s.path;
}

}  // namespace Engine
