// libFuzzer target: the preferences reader on arbitrary file bytes, in memory. What reads must
// write text that reads back to the same store and writes the same text again.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/io/Preferences.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (Engine::Log::SetEnabled(false), true);
    (void)ready;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (!Engine::Preferences::ReadText(input, "fuzz")) return 0;
    const std::string first = Engine::Preferences::Text();
    if (const Engine::Result<void> back = Engine::Preferences::ReadText(first, "fuzz"); !back) {
        std::fprintf(stderr, "written text does not read back: %s\n%s\n", back.error().c_str(), first.c_str());
        std::abort();
    }
    const std::string second = Engine::Preferences::Text();
    if (second != first) {
        std::fprintf(stderr, "round trip changed the text:\n%s\n%s\n", first.c_str(), second.c_str());
        std::abort();
    }
    return 0;
}
