#include "core/data/SerializeFieldContractResolver.h"

namespace Vankit::Core {

bool SerializeFieldContractResolver::IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

std::optional<Engine::Serial::Json> SerializeFieldContractResolver::Parse(std::string_view text, std::string& error) {
    std::string why;
    auto json = Engine::Serial::ParseJson(text, &why);
    if (json) return json;
    // "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
    if (!why.empty() && why[0] == '[') {
        const auto close = why.find("] ");
        if (close != std::string::npos) why.erase(0, close + 2);
    }
    error = why.empty() ? "the text is not JSON" : why;
    return std::nullopt;
}

}  // namespace Vankit::Core
