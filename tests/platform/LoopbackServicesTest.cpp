#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "engine/net/WebRequest.h"
#include "engine/net/WebRequests.h"
#include "platform/services/SheetService.h"
#include "platform/services/TimeService.h"
#include "tests/support/EngineFixture.h"

using namespace std::chrono_literals;
using nlohmann::json;
using Platform::ServiceFault;
using Platform::SheetService;
using Platform::TimeAnswerShape;
using Platform::TimeService;

namespace {

struct Answer {
    int status = 0;  // 0: no answer
    std::string body;
};

Answer Fetch(int port, const std::string& target, int timeoutSeconds = 5) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(timeoutSeconds, 0);
    client.set_read_timeout(timeoutSeconds, 0);
    client.set_url_encode(false);
    auto res = client.Get(target);
    if (!res) return {};
    return {res->status, res->body};
}

json Parse(const std::string& body) { return json::parse(body, nullptr, false); }

class LoopbackServicesThreadedTest : public TestSupport::EngineTest {};

// ---- time service ----

TEST_F(LoopbackServicesThreadedTest, TimeServiceAnswersEachShapeWithTheEngineClock) {
    TimeService service;
    ASSERT_TRUE(service.Start());
    EXPECT_GT(service.Port(), 0);
    EXPECT_EQ(service.BaseUrl(), "http://127.0.0.1:" + std::to_string(service.Port()));
    clock->Advance(61.25);  // 2026-01-01T09:01:01.25Z, a Thursday

    const json parts = Parse(Fetch(service.Port(), TimeService::PathFor(TimeAnswerShape::DateParts)).body);
    EXPECT_EQ(parts, json::parse(R"({"year":2026,"month":1,"day":1,"hour":9,"minute":1,"seconds":1,
        "milliSeconds":250,"dateTime":"2026-01-01T09:01:01.2500000","date":"01/01/2026","time":"09:01",
        "timeZone":"UTC","dayOfWeek":"Thursday","dstActive":false})"));

    const json iso = Parse(Fetch(service.Port(), TimeService::PathFor(TimeAnswerShape::IsoWithUnixTime)).body);
    EXPECT_EQ(iso, json::parse(R"({"datetime":"2026-01-01T09:01:01.250000+00:00","unixtime":1767258061,
        "utc_datetime":"2026-01-01T09:01:01.250000+00:00"})"));

    const json now = Parse(Fetch(service.Port(), TimeService::PathFor(TimeAnswerShape::CurrentDateTime)).body);
    // File time: 100 ns units since 1601-01-01.
    EXPECT_EQ(now, json::parse(R"({"currentDateTime":"2026-01-01T09:01Z","currentFileTime":"134117316612500000"})"));

    EXPECT_EQ(Fetch(service.Port(), "/api/Time/current/zone").status, 400);  // no time zone
    EXPECT_EQ(Fetch(service.Port(), "/api/Time/current/zone?timeZone=Europe/Paris").status, 400);
    EXPECT_EQ(Fetch(service.Port(), "/elsewhere").status, 404);
    EXPECT_EQ(service.RequestCount(), 6u);
}

TEST_F(LoopbackServicesThreadedTest, TimeServiceTogglesFaultsBodiesAndDelay) {
    TimeService service;
    ASSERT_TRUE(service.Start());
    const std::string first = TimeService::PathFor(TimeAnswerShape::DateParts);
    const std::string second = TimeService::PathFor(TimeAnswerShape::IsoWithUnixTime);

    service.SetFault(TimeAnswerShape::DateParts, ServiceFault::Garbage);
    Answer garbage = Fetch(service.Port(), first);
    EXPECT_EQ(garbage.status, 200);
    EXPECT_TRUE(Parse(garbage.body).is_discarded());
    EXPECT_EQ(Fetch(service.Port(), second).status, 200);  // the other kind still answers
    EXPECT_TRUE(Parse(Fetch(service.Port(), second).body).contains("unixtime"));

    service.SetErrorStatus(500);
    service.SetFault(ServiceFault::ErrorStatus);  // every kind
    EXPECT_EQ(Fetch(service.Port(), first).status, 500);
    EXPECT_EQ(Fetch(service.Port(), second).status, 500);
    service.SetFault(ServiceFault::None);
    service.SetFault(TimeAnswerShape::DateParts, ServiceFault::None);

    service.SetBody(TimeAnswerShape::DateParts, R"({"dateTime":"","datetime":"2026-05-05T10:00:00Z"})");
    EXPECT_EQ(Fetch(service.Port(), first).body, R"({"dateTime":"","datetime":"2026-05-05T10:00:00Z"})");
    service.SetBody(TimeAnswerShape::DateParts, std::nullopt);
    EXPECT_TRUE(Parse(Fetch(service.Port(), first).body).contains("dayOfWeek"));

    // A delay longer than the client's time-out: no answer; Stop cuts the delay short.
    service.SetDelay(3s);
    EXPECT_EQ(Fetch(service.Port(), first, 1).status, 0);
    const auto start = std::chrono::steady_clock::now();
    service.Stop();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
    EXPECT_FALSE(service.IsRunning());
    EXPECT_EQ(service.Port(), 0);
}

// ---- spreadsheet service ----

TEST_F(LoopbackServicesThreadedTest, SheetServiceAnswersValuesRangesForTheRightKey) {
    SheetService sheet;
    ASSERT_TRUE(sheet.Start("dummy-key"));
    sheet.SetDocumentId("doc-1");
    sheet.SetColumn({"id-1", "id-2", "id-3"});
    const int port = sheet.Port();

    const Answer ok = Fetch(port, "/v4/spreadsheets/doc-1/values/A1:A100?key=dummy-key");
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(Parse(ok.body),
              json::parse(R"({"range":"Sheet1!A1:A100","majorDimension":"ROWS","values":[["id-1"],["id-2"],["id-3"]]})"));
    EXPECT_EQ(Parse(Fetch(port, "/v4/spreadsheets/doc-1/values/A2:A3?key=dummy-key").body)["values"],
              json::parse(R"([["id-2"],["id-3"]])"));

    struct Case {
        const char* target;
        int status;
    } cases[] = {
        {"/v4/spreadsheets/doc-1/values/A1:A100", 403},
        {"/v4/spreadsheets/doc-1/values/A1:A100?key=other", 403},
        {"/v4/spreadsheets/doc-2/values/A1:A100?key=dummy-key", 404},
        {"/v4/spreadsheets/doc-1/values/1A:?key=dummy-key", 400},
        {"/v3/elsewhere?key=dummy-key", 404},
    };
    for (const Case& c : cases) EXPECT_EQ(Fetch(port, c.target).status, c.status) << c.target;

    sheet.SetRows({});
    const json empty = Parse(Fetch(port, "/v4/spreadsheets/doc-1/values/A1:A100?key=dummy-key").body);
    EXPECT_FALSE(empty.contains("values"));
    EXPECT_EQ(empty["range"], "Sheet1!A1:A100");

    sheet.SetFault(ServiceFault::Garbage);
    EXPECT_TRUE(Parse(Fetch(port, "/v4/spreadsheets/doc-1/values/A1:A100?key=dummy-key").body).is_discarded());
}

// The engine's web requests reach the stand-ins, each completing on the next frame.
TEST_F(LoopbackServicesThreadedTest, WebRequestsReachTheStandIns) {
    Engine::WebRequests::Install();
    TimeService time;
    SheetService sheet;
    ASSERT_TRUE(time.Start());
    ASSERT_TRUE(sheet.Start("k"));
    sheet.SetColumn({"a", "b"});
    auto clockRequest = Engine::WebRequest::Get(time.UrlFor(TimeAnswerShape::CurrentDateTime));
    auto sheetRequest = Engine::WebRequest::Get(sheet.UrlFor("doc", "A1:A100", "k"));
    clockRequest->SetTimeout(5);
    clockRequest->Send();
    sheetRequest->Send();
    Frames(1);
    ASSERT_EQ(clockRequest->result(), Engine::WebRequestResult::Success) << clockRequest->error();
    EXPECT_EQ(Parse(clockRequest->downloadHandler().text)["currentDateTime"], "2026-01-01T09:00Z");
    ASSERT_EQ(sheetRequest->result(), Engine::WebRequestResult::Success) << sheetRequest->error();
    EXPECT_EQ(Parse(sheetRequest->downloadHandler().text)["values"], json::parse(R"([["a"],["b"]])"));
}

}  // namespace
