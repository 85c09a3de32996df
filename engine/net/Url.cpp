#include "engine/net/Url.h"

#include <cctype>
#include <charconv>

namespace Engine {

namespace {
constexpr char kHex[] = "0123456789ABCDEF";

// Takes an unsigned char so that a byte of 0x80 or more shifts to an index from 8 to 15; 0xE9
// becomes "%E9".
void AppendEscaped(std::string& out, unsigned char c) {
    out.push_back('%');
    out.push_back(kHex[c >> 4]);
    out.push_back(kHex[c & 0x0f]);
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The inner cast is needed because std::tolower is undefined for negative values other than
    // EOF.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
}  // namespace

std::string ParsedUrl::Origin() const {
    std::string out = scheme + "://";
    if (ipv6) {
        out += '[' + host + ']';
    } else {
        out += host;
    }
    out += ':' + std::to_string(port);
    return out;
}

namespace Url {

Result<ParsedUrl> Parse(std::string_view url) {
    ParsedUrl p;
    const auto sep = url.find("://");
    if (sep == std::string_view::npos || sep == 0) return Error{"Malformed URL"};
    p.scheme = Lower(url.substr(0, sep));
    if (p.scheme == "http") p.port = 80;
    else if (p.scheme == "https") p.port = 443;
    else return Error{"Unsupported protocol"};
    std::string_view rest = url.substr(sep + 3);
    const auto authorityEnd = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view tail = authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    if (authority.find('@') != std::string_view::npos)
        return Error{"Malformed URL: user information is not supported"};
    std::string_view portText;
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return Error{"Malformed URL"};
        p.host = Lower(authority.substr(1, close - 1));
        p.ipv6 = true;
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return Error{"Malformed URL"};
            portText = after.substr(1);
            if (portText.empty()) return Error{"Malformed URL: empty port"};
        }
        for (char c : p.host)
            if (!std::isxdigit(static_cast<unsigned char>(c)) && c != ':' && c != '.')
                return Error{"Malformed URL: bad IPv6 address"};
    } else {
        // Splits at the first colon, so an unbracketed "::1" leaves the host empty and is rejected
        // below.
        const auto colon = authority.find(':');
        p.host = Lower(authority.substr(0, colon));
        if (colon != std::string_view::npos) {
            portText = authority.substr(colon + 1);
            if (portText.empty()) return Error{"Malformed URL: empty port"};
        }
        for (char c : p.host) {
            const auto u = static_cast<unsigned char>(c);
            // Bytes outside ASCII are refused, so an internationalized name must arrive in its
            // ASCII form.
            if (u <= 0x20 || u >= 0x7f || c == '%' || c == '[' || c == ']' || c == '\\')
                return Error{"Malformed URL: bad host name"};
        }
    }
    if (p.host.empty()) return Error{"Malformed URL: no host"};
    if (!portText.empty()) {
        int port = 0;
        auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        // The end check rejects trailing text such as "80a", ec catches numbers too large for int,
        // and the range test catches 0, -1 and 65536.
        if (ec != std::errc() || end != portText.data() + portText.size() || port < 1 || port > 65535)
            return Error{"Malformed URL: bad port"};
        p.port = port;
    }
    if (const auto hash = tail.find('#'); hash != std::string_view::npos) tail = tail.substr(0, hash);
    p.target = EscapeUnsafe(tail);
    // A request target must start with a slash: "" becomes "/" and "?x=1" becomes "/?x=1".
    if (p.target.empty() || p.target.front() == '?') p.target.insert(p.target.begin(), '/');
    return p;
}

std::string FormEncode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // Works byte by byte, so UTF-8 text yields one escape per byte; "a b&c" becomes "a+b%26c".
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '*' || c == '-' || c == '.' || c == '_') {
            out.push_back(ch);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            AppendEscaped(out, c);
        }
    }
    return out;
}

std::string EscapeUnsafe(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool escape = c <= 0x20 || c >= 0x7f || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' ||
                            c == '`' || c == '{' || c == '|' || c == '}';
        if (c == '%') {
            // Both hex digits must lie within the text. "%2F" passes through, while "100%" becomes
            // "100%25" and "%zz" becomes "%25zz". Escaping a result again therefore changes
            // nothing.
            const bool valid = i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
                               std::isxdigit(static_cast<unsigned char>(text[i + 2]));
            if (valid) {
                out.push_back('%');
            } else {
                AppendEscaped(out, c);
            }
        } else if (escape) {
            AppendEscaped(out, c);
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

}  // namespace Url
}  // namespace Engine
