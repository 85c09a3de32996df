#pragma once
// Reading a session's captured output: its lines, and where a text first shows.
#include <string>
#include <vector>

namespace TestSupport {

inline std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Index of the first line containing `text` at or after `from`; -1 when none does.
inline int LineOf(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
    for (int i = from < 0 ? 0 : from; i < static_cast<int>(lines.size()); ++i)
        if (lines[static_cast<std::size_t>(i)].find(text) != std::string::npos) return i;
    return -1;
}

// The one error line a session may show: no network adapter is built in yet, so the listed
// network admob is not registered.
inline bool UnregisteredAdmob(const std::string& line) {
    return line.find("[Mediation] [Error] [Vankit] Mediation admob") != std::string::npos;
}

}  // namespace TestSupport
