#pragma once
// Loopback stand-in for the spreadsheet service's values interface:
//   GET /v4/spreadsheets/<document id>/values/<range>?key=<api key>
// answers a values range {"range":"Sheet1!A1:A100","majorDimension":"ROWS","values":[["a"],...]}
// with the configured rows that fall inside the range (the "values" member is left out when no
// cell does, as the service does). A missing or wrong key answers 403, another document id 404,
// a range it cannot read 400. Toggles: a fault, an error status, a real-time delay.
#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/LoopbackServer.h"

namespace Platform {

class SheetService {
public:
    SheetService();
    ~SheetService();

    // Starts with the API key that requests must carry.
    bool Start(std::string apiKey);
    void Stop() { server_.Stop(); }
    bool IsRunning() const { return server_.IsRunning(); }
    int Port() const { return server_.Port(); }
    std::string BaseUrl() const { return server_.BaseUrl(); }

    // The only document id answered; empty (the default) answers any.
    void SetDocumentId(std::string id);
    // Row by row, each row's cells from column A on.
    void SetRows(std::vector<std::vector<std::string>> rows);
    // One cell per row, in column A.
    void SetColumn(const std::vector<std::string>& cells);

    // The address of a values request (path and query), as a client builds it.
    std::string UrlFor(std::string_view documentId, std::string_view range, std::string_view apiKey) const;

    void SetFault(ServiceFault fault) { server_.SetFault(fault); }
    void SetErrorStatus(int status) { server_.SetErrorStatus(status); }
    void SetDelay(std::chrono::milliseconds delay) { server_.SetDelay(delay); }
    std::size_t RequestCount() const { return server_.RequestCount(); }

private:
    ServiceResponse Handle(const ServiceRequest& request);

    mutable std::mutex mutex_;
    std::string apiKey_;
    std::string documentId_;
    std::vector<std::vector<std::string>> rows_;
    LoopbackServer server_;  // last: stops before the members its handler reads go
};

}  // namespace Platform
