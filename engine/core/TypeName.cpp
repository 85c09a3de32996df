/*
 * Demangles a typeid name through the C++ ABI, falls back to the name as given when that fails,
 * and trims the result to its last component.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine {

std::string DemangledSimpleName(const char* mangledName) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> buf(abi::__cxa_demangle(mangledName, nullptr, nullptr, &status), std::free);
    std::string full = (status == 0 && buf) ? std::string(buf.get()) : std::string(mangledName);
    // Drop template arguments (outermost <...>), then keep the last scope component.
    std::string noArgs;
    int depth = 0;
    for (char c : full) {
        if (c == '<') { ++depth; continue; }
        if (c == '>') { --depth; continue; }
        if (depth == 0) noArgs += c;
    }
    // Arguments are dropped first because they can contain "::" themselves: a::Box<b::C> becomes
    // a::Box, then Box.
    auto pos = noArgs.rfind("::");
    return pos == std::string::npos ? noArgs : noArgs.substr(pos + 2);
}

}  // namespace Engine
