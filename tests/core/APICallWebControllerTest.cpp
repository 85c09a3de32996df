/*
 * Exercises the request coroutines of APICallWebController against a local HTTP server. Each test
 * starts a routine on a scene component, steps the engine two frames, then checks what the
 * callback received and what went into the captured log. The fixture supplies the shared pieces:
 * the server with its fixed answers, the component that runs the routines, and the log. Callbacks
 * capture test locals by reference, so a routine has to finish within those frames, before the
 * test returns.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/extensions/APICallWebController.h"
#include "engine/net/WebRequests.h"
#include "engine/texture/Png.h"
#include "platform/services/LoopbackServer.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using Vankit::Extensions::APICallWebController;

namespace {

// Gives the tests a component of their own to call StartRoutine on.
struct Host : Component {};

class APICallWebControllerThreadedTest : public TestSupport::EngineTest {
protected:
    // The base fixture comes first because loading the scene needs a running engine. If the server
    // fails to start, ASSERT_TRUE returns here, host stays null and the test body is not run.
    void SetUp() override {
        EngineTest::SetUp();
        WebRequests::Install();
        ASSERT_TRUE(server.Start());
        LoadScene("S", [this](Scene& s) { host = &s.CreateObject("Host").AddComponent<Host>(); });
    }
    // Undoes SetUp in reverse: the engine side goes down first and the server stops last.
    void TearDown() override {
        EngineTest::TearDown();
        server.Stop();
    }
    // Chooses the answer by path alone. A path without a branch of its own gets 200 and a small
    // JSON body, which is why /v1/users/list, /v1/ and /data.json succeed without being named
    // here.
    static Platform::ServiceResponse Answer(const Platform::ServiceRequest& r) {
        if (r.path == "/missing") return {404, "{\"error\":\"none\"}"};
        // Returns method, body and token joined by spaces, so the caller can see exactly what was
        // sent. Without a token the text ends in a space.
        if (r.path == "/echo") return {200, r.method + " " + r.body + " " + r.Param("token"), "text/plain"};
        if (r.path == "/image.png") {
            // PNG is lossless, so the one pixel encoded here must come back with the same four
            // bytes after decoding.
            Texture2D t;
            t.width = 1;
            t.height = 1;
            t.rgba = {1, 2, 3, 4};
            const auto png = EncodePng(t);
            return {200, std::string(png.begin(), png.end()), "image/png"};
        }
        return {200, "{\"ok\":true}"};
    }
    std::string Url(const std::string& path) { return server.BaseUrl() + path; }
    Platform::LoopbackServer server{Answer};
    Host* host = nullptr;
};

TEST_F(APICallWebControllerThreadedTest, GetLogsTheLastSegmentWithoutItsQuery) {
    bool ok = false;
    // The name in the log line is the part after the last slash with the query cut off, here
    // "list". The zero count of "secret" below checks that the token is in no log line.
    host->StartRoutine(APICallWebController::GetRequest(Url("/v1/users/list?token=secret"),
                                                        [&](bool s, WebRequest& r) { ok = s && r.responseCode() == 200; }));
    Frames(2);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(log->Has(LogType::Log, "[APICallWebController] [Info] GetRequest Success: list"));
    EXPECT_EQ(log->CountContaining(LogType::Log, "secret"), 0u);
    // With a trailing slash nothing follows the last slash, so the logged name is empty. The null
    // callback must be accepted too.
    host->StartRoutine(APICallWebController::GetRequest(Url("/v1/"), nullptr));
    Frames(2);
    EXPECT_TRUE(log->Has(LogType::Log, "[APICallWebController] [Info] GetRequest Success: "));
}

TEST_F(APICallWebControllerThreadedTest, ErrorKindsGiveTheirLinesAndTheCallbackSeesTheStatus) {
    long status = 0;
    // Starts as true so that the later EXPECT_FALSE also proves that the callback ran.
    bool success = true;
    host->StartRoutine(APICallWebController::GetRequest(Url("/missing"), [&](bool s, WebRequest& r) {
        success = s;
        status = r.responseCode();
    }));
    Frames(2);
    EXPECT_FALSE(success);
    EXPECT_EQ(status, 404);
    EXPECT_EQ(log->CountContaining(LogType::Error, "[APICallWebController] [Error] GetRequest Error: missing HTTP Error: "),
              1u);
    // Nothing is expected to listen on this port, so the request ends without an HTTP status and
    // gets the connection line instead of the HTTP one. This overload also takes one header name
    // and value.
    host->StartRoutine(APICallWebController::GetRequest("http://127.0.0.1:1/closed", "X-Key", "v", nullptr));
    Frames(2);
    EXPECT_EQ(log->CountContaining(LogType::Error, "GetRequest Connection Error: closed Error: "), 1u);
}

TEST_F(APICallWebControllerThreadedTest, PostFormsAndTheHeaderlessFormLogsOnlyTheSize) {
    std::string echoed;
    // A plain string body is sent form-encoded: the space becomes "+" and "&" becomes "%26". The
    // expected text ends in a space because no token was sent.
    host->StartRoutine(APICallWebController::PostRequest(Url("/echo"), std::string("a b&c"), [&](bool, WebRequest& r) {
        echoed = r.downloadHandler().text;
    }));
    Frames(2);
    EXPECT_EQ(echoed, "POST a+b%26c ");
    WebForm form;
    form.AddField("name", "value");
    host->StartRoutine(APICallWebController::PostRequest(Url("/echo"), form, nullptr));
    Frames(2);
    // The echoed text is "POST name=value ", which is 4 + 1 + 10 + 1 = 16 bytes. The log line
    // gives that size in place of the text.
    EXPECT_TRUE(log->Has(LogType::Log, "echo:\nReceived: 16 bytes"));
    // A line break is not allowed inside a header name, so this request must end in an error line
    // rather than a success.
    host->StartRoutine(APICallWebController::PostRequest(Url("/echo"), "Bad\nHeader", "v", form, nullptr));
    Frames(2);
    EXPECT_EQ(log->CountContaining(LogType::Error, "PostRequest Error: echo Error: "), 1u);
}

// The callback and the DownloadFile lines in the one order they happened: the callback comes
// after "Completed" and before the success or error line.
TEST_F(APICallWebControllerThreadedTest, DownloadFileCallsBackBeforeItsSuccessOrErrorLine) {
    struct Case {
        const char* what;
        std::string url;
        std::string callback;
        std::string last;  // the closing line, or its start for errors
    };
    const std::vector<Case> cases = {
        {"success", Url("/data.json"), "callback true {\"ok\":true}", "[APICallWebController] [Info] DownloadFile Success"},
        {"protocol error", Url("/missing"), "callback false none", "[APICallWebController] [Error] DownloadFile Error: "},
        {"connection error", "http://127.0.0.1:1/closed", "callback false none",
         "[APICallWebController] [Error] DownloadFile Error: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log->Clear();
        // Holds log lines and callback entries in one list, so their relative order can be
        // compared. The index seen marks the first log line not yet copied.
        std::vector<std::string> sequence;
        std::size_t seen = 0;
        auto takeLines = [&] {
            const auto lines = log->Lines();
            for (; seen < lines.size(); ++seen)
                if (lines[seen].text.find("DownloadFile") != std::string::npos) sequence.push_back(lines[seen].text);
        };
        host->StartRoutine(APICallWebController::DownloadFile(c.url, [&](bool ok, std::optional<std::string> text) {
            // Copies the lines logged so far before adding the callback's own entry. Without this
            // call the callback would appear ahead of "Starting" and "Completed".
            takeLines();
            sequence.push_back(std::string("callback ") + (ok ? "true " : "false ") + (text ? *text : "none"));
        }));
        Frames(2);
        // Picks up the closing line, which is logged after the callback has returned.
        takeLines();
        ASSERT_EQ(sequence.size(), 4u);
        EXPECT_EQ(sequence[0], "[APICallWebController] [Info] Starting DownloadFile");
        EXPECT_EQ(sequence[1], "[APICallWebController] [Info] DownloadFile Completed");
        EXPECT_EQ(sequence[2], c.callback);
        // Compares only the start, because the error text that follows the prefix depends on the
        // kind of failure.
        EXPECT_EQ(sequence[3].substr(0, c.last.size()), c.last);
    }
    // Without a callback the lines are the same.
    log->Clear();
    host->StartRoutine(APICallWebController::DownloadFile(Url("/missing"), nullptr));
    Frames(2);
    EXPECT_EQ(log->CountContaining(LogType::Error, "[APICallWebController] [Error] DownloadFile Error: "), 1u);
}

TEST_F(APICallWebControllerThreadedTest, TexturesDecodePngAndRejectOtherData) {
    std::shared_ptr<const Texture2D> tex;
    host->StartRoutine(APICallWebController::GetTexture(Url("/image.png"), [&](bool, auto t) { tex = t; }));
    // The server answers this path with status 200 and JSON, so the single error expected below
    // comes from data that is not an image, not from the transfer. Both routines run during the
    // same two frames.
    host->StartRoutine(APICallWebController::GetTexture(Url("/data.json"), nullptr));
    Frames(2);
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->rgba, (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(log->CountContaining(LogType::Error, "[APICallWebController] [Error] GetTexture Error: "), 1u);
}

}  // namespace
