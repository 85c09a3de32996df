#pragma once
// The fuzz targets' record check: a record that read must write text that reads back without a
// warning and writes the same text again; anything else aborts with both texts.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/data/SerializeFieldContractResolver.h"

namespace FuzzSupport {

template <class T>
void CheckWritesBack(T& record) {
    using Vankit::Core::SerializeFieldContractResolver;
    const std::string first = SerializeFieldContractResolver::Serialize(record);
    std::vector<std::string> warnings;
    auto again = SerializeFieldContractResolver::Deserialize<T>(first, &warnings);
    if (!again || !*again) {
        std::fprintf(stderr, "written text does not read back: %s\n%s\n", again.error().c_str(), first.c_str());
        std::abort();
    }
    if (!warnings.empty()) {
        std::fprintf(stderr, "written text reads back with a warning: %s\n%s\n", warnings[0].c_str(), first.c_str());
        std::abort();
    }
    const std::string second = SerializeFieldContractResolver::Serialize(**again);
    if (second != first) {
        std::fprintf(stderr, "round trip changed the text:\n%s\n%s\n", first.c_str(), second.c_str());
        std::abort();
    }
}

}  // namespace FuzzSupport
