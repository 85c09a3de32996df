/*
 * Turns save text that the direct reader could not take into a JSON document, or into an error
 * that gives the reason.
 */
#include "core/data/SerializeFieldContractResolver.h"

namespace Vankit::Core {

bool SerializeFieldContractResolver::IsBlank(std::string_view text) {
    // Empty text finds nothing either, so it counts as blank and Read gives a null record.
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

Engine::Error SerializeFieldContractResolver::Incomplete(const Engine::Serial::ReadContext& ctx) {
    return Engine::Error{ctx.failed() ? ctx.error() : std::string("the record is incomplete")};
}

Engine::Result<Engine::Serial::Json> SerializeFieldContractResolver::Parse(std::string_view text) {
    Engine::Result<Engine::Serial::Json> json = Engine::Serial::ParseJson(text);
    if (json) return json;
    std::string why = json.error();
    // "[json.exception.parse_error.101] parse error at ..." -> "parse error at ..."
    if (!why.empty() && why[0] == '[') {
        // Cuts through the bracket and the space; a message without that pair stays whole.
        const auto close = why.find("] ");
        if (close != std::string::npos) why.erase(0, close + 2);
    }
    return Engine::Error{why.empty() ? "the text is not JSON" : why, kNotJson};
}

}  // namespace Vankit::Core
