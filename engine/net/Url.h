#pragma once
// URL parsing and encoding for web requests: http and https, host names, IPv4 and bracketed
// IPv6 literals, ports, paths, queries (a fragment is dropped).
#include <string>
#include <string_view>

#include "engine/core/Result.h"

namespace Engine {

struct ParsedUrl {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // lower case; an IPv6 literal without its brackets
    int port = 0;        // the scheme's default when the URL names none
    std::string target;  // path and query, at least "/", unsafe bytes percent-encoded
    bool ipv6 = false;

    // "scheme://host:port" (IPv6 hosts in brackets).
    std::string Origin() const;
};

namespace Url {

// The parts of an absolute http or https URL; else an error saying why.
Result<ParsedUrl> Parse(std::string_view url);

// application/x-www-form-urlencoded: letters, digits and "*-._" stay, space becomes "+",
// every other byte "%XX" (upper-case hex).
std::string FormEncode(std::string_view text);

// Percent-encodes every byte that may not appear in a URL (controls, space, non-ASCII,
// "\"<>\\^`{|}"); reserved characters and existing "%XX" escapes stay as they are.
std::string EscapeUnsafe(std::string_view text);

}  // namespace Url
}  // namespace Engine
