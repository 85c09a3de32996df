#pragma once
// Vocabulary shared by web requests and their transport.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Engine {

enum class WebRequestResult {
    InProgress,           // not sent, or not completed yet
    Success,              // a response with a status below 400
    ConnectionError,      // refused, unreachable, DNS, time-out, TLS failure
    ProtocolError,        // a response with a status of 400 or more (its body is still there)
    DataProcessingError,  // the request or the response could not be processed
};

// Header name/value pairs in order; names compare ignoring ASCII case.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

bool HeaderNameEquals(std::string_view a, std::string_view b);

// The received body.
struct DownloadHandler {
    std::string text;
    std::span<const std::uint8_t> data() const {
        return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
    }
};

}  // namespace Engine
