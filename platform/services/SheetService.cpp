/*
 * Answers spreadsheet range queries over HTTP from one in-memory grid of text cells; the sheet
 * name is echoed but selects nothing. Handle checks the path, then the key, the document id and
 * the range, so the first failure picks the error. ParseRange and ParseCell turn the range text
 * into 0-based corners, and the cells between them become JSON rows. The setters and Handle, which
 * runs on server threads, share key, id and grid under one mutex.
 */
#include "platform/services/SheetService.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

namespace Platform {

namespace {
constexpr std::string_view kPrefix = "/v4/spreadsheets/";
constexpr std::string_view kValues = "/values/";

// A cell reference: column letters then a row number ("A1", "BC12"); 0-based.
struct Cell {
    int column = 0;
    int row = 0;
};

// Reads the letters as base-26 digits from 1 to 26, with no zero: BC12 gives 2 * 26 + 3 = 55 and
// row 12, returned as column 54, row 11. The bounds in both loops stop before an int could
// overflow. Leftover characters, a missing part or row 0 give nullopt.
std::optional<Cell> ParseCell(std::string_view s) {
    std::size_t i = 0;
    int column = 0;
    while (i < s.size() && s[i] >= 'A' && s[i] <= 'Z' && column < 100000) column = column * 26 + (s[i++] - 'A' + 1);
    int row = 0;
    const std::size_t digits = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && row < 10000000) row = row * 10 + (s[i++] - '0');
    if (column == 0 || i == digits || i != s.size() || row == 0) return std::nullopt;
    return Cell{column - 1, row - 1};
}

struct Range {
    std::string sheet = "Sheet1";
    Cell first, last;
};

// Without a colon the one cell is both corners. Each corner needs letters and a row number, so A:B
// is refused, and so is a reversed range such as B2:A1.
std::optional<Range> ParseRange(std::string_view text) {
    Range r;
    if (const auto bang = text.find('!'); bang != std::string_view::npos) {
        r.sheet = std::string(text.substr(0, bang));
        text = text.substr(bang + 1);
    }
    const auto colon = text.find(':');
    auto first = ParseCell(text.substr(0, colon));
    auto last = colon == std::string_view::npos ? first : ParseCell(text.substr(colon + 1));
    if (!first || !last || last->row < first->row || last->column < first->column) return std::nullopt;
    r.first = *first;
    r.last = *last;
    return r;
}

ServiceResponse ErrorAnswer(int code, const std::string& message, const char* status) {
    nlohmann::json j = {{"error", {{"code", code}, {"message", message}, {"status", status}}}};
    // The replace handler swaps invalid UTF-8 for U+FFFD where dump would otherwise throw; the
    // message can hold text taken from the request path.
    return {code, j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), "application/json"};
}
}  // namespace

SheetService::SheetService() : server_([this](const ServiceRequest& r) { return Handle(r); }) {}

SheetService::~SheetService() { server_.Stop(); }

bool SheetService::Start(std::string apiKey) {
    {
        std::lock_guard lock(mutex_);
        apiKey_ = std::move(apiKey);
    }
    return server_.Start();
}

void SheetService::SetDocumentId(std::string id) {
    std::lock_guard lock(mutex_);
    documentId_ = std::move(id);
}

void SheetService::SetRows(std::vector<std::vector<std::string>> rows) {
    std::lock_guard lock(mutex_);
    rows_ = std::move(rows);
}

void SheetService::SetColumn(const std::vector<std::string>& cells) {
    std::vector<std::vector<std::string>> rows;
    rows.reserve(cells.size());
    for (const auto& c : cells) rows.push_back({c});
    SetRows(std::move(rows));
}

std::string SheetService::UrlFor(std::string_view documentId, std::string_view range, std::string_view apiKey) const {
    return BaseUrl() + std::string(kPrefix) + std::string(documentId) + std::string(kValues) + std::string(range) +
           "?key=" + std::string(apiKey);
}

ServiceResponse SheetService::Handle(const ServiceRequest& request) {
    const std::string_view path = request.path;
    const auto valuesAt = path.find(kValues, kPrefix.size());
    if (request.method != "GET" || path.substr(0, kPrefix.size()) != kPrefix || valuesAt == std::string_view::npos)
        return ErrorAnswer(404, "Requested entity was not found.", "NOT_FOUND");
    const std::string_view document = path.substr(kPrefix.size(), valuesAt - kPrefix.size());
    const std::string_view rangeText = path.substr(valuesAt + kValues.size());

    std::lock_guard lock(mutex_);
    // Param gives "" for an absent key, which would match an empty apiKey_; HasParam keeps the two
    // apart.
    if (!request.HasParam("key") || request.Param("key") != apiKey_)
        return ErrorAnswer(403, "The request is missing a valid API key.", "PERMISSION_DENIED");
    if (document.empty() || document.find('/') != std::string_view::npos ||
        (!documentId_.empty() && document != documentId_))
        return ErrorAnswer(404, "Requested entity was not found.", "NOT_FOUND");
    const auto range = ParseRange(rangeText);
    if (!range) return ErrorAnswer(400, "Unable to parse range: " + std::string(rangeText), "INVALID_ARGUMENT");

    // Cells inside the range; trailing empty cells and rows are left out.
    nlohmann::ordered_json values = nlohmann::ordered_json::array();
    // Length of values up to its last non-empty row. Rows a, empty, b, empty give four entries and
    // kept = 3: the inner gap stays as an empty array, so b keeps its position, and the fourth
    // entry is erased.
    std::size_t kept = 0;
    for (int r = range->first.row; r <= range->last.row && r < static_cast<int>(rows_.size()); ++r) {
        const auto& row = rows_[static_cast<std::size_t>(r)];
        nlohmann::ordered_json cells = nlohmann::ordered_json::array();
        // Exclusive end column. For columns B to D and a row of x, y, empty, empty it goes from 4
        // down to 2, leaving just y. A row that ends before the first column yields an empty
        // array.
        int end = std::min(range->last.column + 1, static_cast<int>(row.size()));
        while (end > range->first.column && row[static_cast<std::size_t>(end - 1)].empty()) --end;
        for (int c = range->first.column; c < end; ++c) cells.push_back(row[static_cast<std::size_t>(c)]);
        values.push_back(std::move(cells));
        if (!values.back().empty()) kept = values.size();
    }
    nlohmann::ordered_json answer;
    const auto bang = rangeText.find('!');
    answer["range"] = range->sheet + "!" + std::string(bang == std::string_view::npos ? rangeText : rangeText.substr(bang + 1));
    answer["majorDimension"] = "ROWS";
    if (kept > 0) {
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(kept), values.end());
        answer["values"] = std::move(values);
    }
    return {200, answer.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace), "application/json"};
}

}  // namespace Platform
