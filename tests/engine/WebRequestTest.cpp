/*
 * Runs the engine's web requests against a real HTTP server on the loopback interface, and checks
 * the cases that must fail without a transfer. The usual path is to build a request, send it, run
 * frames through the fixture, then compare result, status, error text and body with what the
 * server's routes are known to answer. Under the fixture's manual clock one frame is enough,
 * because the frame waits for the exchange; tests that install the system clock poll over many
 * frames or look at the state directly. The transfer counters are shared engine state, so the
 * no-transfer tests read them last.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include "engine/core/ProcessState.h"
#include "engine/device/DeviceProfile.h"
#include "engine/net/Url.h"
#include "engine/net/WebForm.h"
#include "engine/net/WebRequest.h"
#include "engine/net/WebRequests.h"
#include "engine/scene/Component.h"
#include "engine/texture/Png.h"
#include "engine/time/Time.h"
#include "tests/support/EngineFixture.h"

using namespace Engine;
using namespace std::chrono_literals;
using namespace std::string_literals;
using TestSupport::Journal;

namespace {

// A cpp-httplib server on 127.0.0.1 at an ephemeral port.
class TestServer {
public:
    // With no argument the object creates and owns a plain server; otherwise it borrows the given
    // one, which must outlive this object because the destructor still stops it. Binding happens
    // before the thread starts, so port_ is already known when the constructor returns. Routes are
    // registered first, so no request can arrive ahead of its handler.
    explicit TestServer(httplib::Server* server = nullptr) : owned_(server ? nullptr : new httplib::Server()) {
        svr_ = server ? server : owned_.get();
        Routes();
        port_ = svr_->bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { svr_->listen_after_bind(); });
        // Listening begins on the other thread, so poll for it, for roughly five seconds at most.
        // Giving up is silent; running() tells whether the server came up.
        for (int i = 0; i < 5000 && !svr_->is_running(); ++i) std::this_thread::sleep_for(1ms);
    }
    // The order matters. Release lets a handler parked in /slow return, otherwise the join could
    // last until that handler's own limit runs out. The thread must be joined before its member is
    // destroyed, since destroying a joinable std::thread terminates the process.
    ~TestServer() {
        Release();
        svr_->stop();
        thread_.join();
    }
    // Ends the waits of /slow.
    void Release() {
        {
            // The flag changes under the same mutex the waiter uses for its check, so the wake-up
            // can't fall between a handler seeing false and going to sleep.
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        wake_.notify_all();
    }
    bool running() const { return svr_->is_running(); }
    int port() const { return port_; }
    std::string Url(const std::string& path, const char* scheme = "http") const {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(port_) + path;
    }

private:
    void Routes() {
        svr_->Get("/text", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Reply", "yes");
            res.set_content("hello", "text/plain");
        });
        // Sends the delay back as the body, so a test can tell which of several replies it holds.
        // The ms parameter is required, because stoi throws on an empty or non-numeric value.
        svr_->Get("/sleep", [](const httplib::Request& req, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(req.get_param_value("ms"))));
            res.set_content(req.get_param_value("ms"), "text/plain");
        });
        svr_->Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            // The predicate covers both spurious wake-ups and a Release that came earlier, in
            // which case the reply goes out at once. The mutex is given up during the wait, so
            // several requests can be parked here together. The ten seconds exceed the one-second
            // time-outs used by the tests, so there the client gives up first.
            wake_.wait_for(lock, 10s, [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        svr_->Get("/headers", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("X-Custom") + "|" + req.get_header_value("Accept"), "text/plain");
        });
        svr_->Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        svr_->Get("/png", [](const httplib::Request&, httplib::Response& res) {
            // Two pixels of four bytes each. The texture test compares the decoded image with this
            // same literal, so change both together.
            Texture2D t{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}};
            auto bytes = EncodePng(t);
            res.set_content(std::string(bytes.begin(), bytes.end()), "image/png");
        });
        // Describes what arrived: content type, then the parsed fields or the raw body.
        svr_->Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            const std::string type = req.get_header_value("Content-Type");
            // Cutting at the semicolon drops parameters such as the multipart boundary, which a
            // test can't predict. Without a semicolon find returns npos and substr keeps the whole
            // type.
            std::string out = type.substr(0, type.find(';')) + "\n";
            // Multipart is tested first, then parsed fields, and the raw body is the fallback.
            // Both field containers are ordered by name, so the output is sorted whatever order
            // was sent: b, a, c comes back as a, b, c.
            if (req.is_multipart_form_data()) {
                for (const auto& [name, part] : req.files)
                    out += name + "=" + part.content + " [" + part.filename + "|" + part.content_type + "]\n";
            } else if (!req.params.empty()) {
                for (const auto& [name, value] : req.params) out += name + "=" + value + "\n";
            } else {
                out += "body:" + req.body + "\n";
            }
            res.set_content(out, "text/plain");
        });
    }

    // Empty when the server is borrowed; svr_ is the pointer to use in both cases.
    std::unique_ptr<httplib::Server> owned_;
    httplib::Server* svr_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    // Guarded by mutex_. It never goes back to false, so after Release the /slow route no longer
    // waits.
    bool released_ = false;
};

// A port with nothing listening on it: bound, read back, closed.
int ClosedPort() {
    // The address keeps port zero from its zero initialisation, which asks the system to pick a
    // free port; getsockname then reads the choice back. If either call fails the result stays 0,
    // so callers must check for a positive port.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// Installs the request system after the base fixture is set up, so each test starts with it in
// place.
class WebRequestTest : public TestSupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WebRequests::Install();
    }
};

// The server is a member, so each test gets a fresh one: it is already listening when SetUp runs,
// and it is stopped after TearDown.
class WebRequestThreadedTest : public WebRequestTest {
protected:
    // Frames until the request completes (real-clock runs), at most ~15 s.
    void FramesUntilDone(const WebRequest& r) {
        for (int i = 0; i < 1500 && !r.isDone(); ++i) {
            Frames(1);
            // The second check skips the pause on the frame that finished the request. Running out
            // of rounds is not reported here, so callers assert isDone themselves.
            if (!r.isDone()) std::this_thread::sleep_for(10ms);
        }
    }
    TestServer server;
};

// ---- without a transfer ----

TEST_F(WebRequestTest, OfflineRequestsFailOnTheNextFrameWithoutAWorker) {
    Device::SetReachability("none");
    auto request = WebRequest::Get("http://127.0.0.1:9/never");
    request->Send();
    // The outcome is already settled by the missing network, yet Send must not report it:
    // completion is delivered by the frame loop, so callers see the same order as for a real
    // transfer.
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->result(), WebRequestResult::InProgress);
    Frames(1);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->error(), "Cannot connect to destination host: network unreachable");
    EXPECT_EQ(request->responseCode(), 0);
    EXPECT_EQ(WebRequests::TransfersStarted(), 0u);
}

// Covers a carriage return or line feed in the value and in the name. The refusal has two parts:
// SetRequestHeader returns false, and the request is then spoiled, so sending it fails even though
// another header was accepted.
TEST_F(WebRequestTest, HeadersWithLineBreaksAreRejectedBeforeAnyTransfer) {
    struct Case {
        std::string name, value;
    } cases[] = {
        {"X-Test", "a\r\nInjected: 1"},
        {"X-Test", "line\nbreak"},
        {"X-Te\rst", "value"},
        {"X-Test\n", "value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto request = WebRequest::Get("http://127.0.0.1:9/never");
        EXPECT_TRUE(request->SetRequestHeader("X-Fine", "ok"));
        EXPECT_FALSE(request->SetRequestHeader(c.name, c.value));
        request->Send();
        Frames(1);
        ASSERT_TRUE(request->isDone());
        EXPECT_EQ(request->result(), WebRequestResult::DataProcessingError);
        EXPECT_NE(request->error().find("CR and LF are not allowed"), std::string::npos) << request->error();
        // The shortest name prefix shared by all the cases, as the third name has its carriage
        // return right after "X-Te".
        EXPECT_NE(request->error().find("X-Te"), std::string::npos) << request->error();
    }
    EXPECT_EQ(WebRequests::TransfersStarted(), 0u);
}

// Each address breaks a different rule: a scheme other than http or https, no scheme at all, a
// port above 65535, and an empty host. They surface through the request's result after a frame,
// not as an exception from Get or Send.
TEST_F(WebRequestTest, BadAddressesFailAsConnectionErrors) {
    struct Case {
        const char* url;
        const char* error;
    } cases[] = {
        {"ftp://127.0.0.1/file", "Unsupported protocol"},
        {"127.0.0.1/path", "Malformed URL"},
        {"http://127.0.0.1:99999/", "Malformed URL: bad port"},
        {"http:///path", "Malformed URL: no host"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto request = WebRequest::Get(c.url);
        request->Send();
        Frames(1);
        ASSERT_TRUE(request->isDone());
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request->error(), c.error);
    }
    EXPECT_EQ(WebRequests::TransfersStarted(), 0u);
}

// No frame runs between the calls, so the second Send is refused while the first is still in
// progress. Being offline means no server is needed.
TEST_F(WebRequestTest, SendingTwiceOrChangingHeadersAfterSendingThrows) {
    Device::SetReachability("none");
    auto request = WebRequest::Get("http://127.0.0.1:9/");
    request->Send();
    EXPECT_THROW(request->Send(), std::logic_error);
    EXPECT_THROW(request->SetRequestHeader("X-A", "b"), std::logic_error);
}

TEST(UrlTest, ParsesAndEscapesAddresses) {
    // The rows show the normalisation: scheme and host become lower case, the scheme's default
    // port is filled in, an empty path becomes "/", and the fragment is dropped. Escaping leaves
    // valid sequences alone, so "%20" stays, while the percent of the invalid "%zz" is itself
    // escaped to "%25zz". Bytes above ASCII are escaped one by one.
    struct Case {
        const char* url;
        const char* origin;
        const char* target;
    } cases[] = {
        {"http://Example.TEST:8080/a/b?q=1&r=x y#frag", "http://example.test:8080", "/a/b?q=1&r=x%20y"},
        {"https://host.test", "https://host.test:443", "/"},
        {"HTTP://host.test?x=1", "http://host.test:80", "/?x=1"},
        {"http://[::1]:81/p%20q/%zz", "http://[::1]:81", "/p%20q/%25zz"},
        {"http://h.test/\xC3\xA9", "http://h.test:80", "/%C3%A9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        auto parsed = Url::Parse(c.url);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->Origin(), c.origin);
        EXPECT_EQ(parsed->target, c.target);
    }
    // In turn: empty text, no host, port zero, a port that isn't a number, user information before
    // the host, an unclosed IPv6 bracket, and an unsupported scheme.
    for (const char* bad : {"", "http://", "http://h:0/", "http://h:x/", "http://u@h/", "http://[::1/", "gopher://h/"})
        EXPECT_FALSE(Url::Parse(bad)) << bad;
    // Form encoding differs from the target escaping above: a space becomes "+" rather than "%20",
    // and the tilde is escaped while "*-._" pass through.
    EXPECT_EQ(Url::FormEncode("a b&c=d/\xC3\xA9*-._~"), "a+b%26c%3Dd%2F%C3%A9*-._%7E");
}

// ---- transfers ----

TEST_F(WebRequestThreadedTest, GetReturnsBodyStatusAndHeaders) {
    ASSERT_TRUE(server.running());
    auto request = WebRequest::Get(server.Url("/text"));
    request->Send();
    Frames(1);
    ASSERT_TRUE(request->isDone());
    EXPECT_EQ(request->result(), WebRequestResult::Success);
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->error(), "");
    EXPECT_EQ(request->downloadHandler().text, "hello");
    // Asserted rather than expected, because the next check indexes into the data.
    ASSERT_EQ(request->downloadHandler().data().size(), 5u);
    EXPECT_EQ(request->downloadHandler().data()[0], 'h');
    // The server sent this as X-Reply, so the lookup must ignore case.
    EXPECT_EQ(request->GetResponseHeader("x-reply"), "yes");
    EXPECT_EQ(request->GetResponseHeader("Content-Type"), "text/plain");
    EXPECT_EQ(WebRequests::TransfersStarted(), 1u);
    EXPECT_EQ(WebRequests::InFlight(), 0u);
}

TEST_F(WebRequestThreadedTest, WithTheManualClockEachRequestCompletesOnTheNextFrameInSendOrder) {
    std::vector<std::string> order;
    std::vector<std::shared_ptr<WebRequest>> requests;
    // The longest delay goes first, so replies become ready in a different order from the sends.
    // Callbacks run in arrival order would give 0, 100, 300 and fail the comparison below.
    for (const char* ms : {"300", "0", "100"}) {
        auto request = WebRequest::Get(server.Url(std::string("/sleep?ms=") + ms));
        request->Send().OnCompleted([&order](WebRequest& r) { order.push_back(r.downloadHandler().text); });
        requests.push_back(request);
    }
    const auto frame = Time::frameCount();
    Frames(1);
    EXPECT_EQ(Time::frameCount(), frame + 1);
    for (const auto& r : requests) EXPECT_TRUE(r->isDone());
    EXPECT_EQ(order, (std::vector<std::string>{"300", "0", "100"}));

    // A request sent from a completion callback completes on the frame after.
    std::shared_ptr<WebRequest> second;
    auto first = WebRequest::Get(server.Url("/text"));
    first->Send().OnCompleted([&](WebRequest&) {
        // This callback runs inside the frame that completes the first request. If that same frame
        // also picked up new sends, a chain of callbacks could keep it from ending.
        second = WebRequest::Get(server.Url("/sleep?ms=50"));
        second->Send();
    });
    Frames(1);
    ASSERT_TRUE(second);
    EXPECT_FALSE(second->isDone());
    Frames(1);
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(second->result(), WebRequestResult::Success);
}

TEST_F(WebRequestThreadedTest, PostBodiesArriveInTheirEncodings) {
    WebForm textForm;
    textForm.AddField("name", "Ann Lee");
    textForm.AddField("x", "1&2");
    WebForm fileForm;
    fileForm.AddField("note", "hi");
    // The explicit length of 6 is needed because the data holds a zero byte; without it the string
    // would stop after four bytes.
    fileForm.AddBinaryData("upload", std::string("\x89PNG\0\x01", 6), "pic.png", "image/png");
    // Expected texts follow the format of /echo, with fields sorted by name and not in sending
    // order. The multipart row carries a line break followed by dashes, to show that content
    // resembling a delimiter survives. The last row needs the s suffix, since a plain literal
    // would be cut at its zero byte.
    struct Case {
        const char* what;
        std::shared_ptr<WebRequest> request;
        std::string expected;
    } cases[] = {
        {"text", WebRequest::Post(server.Url("/echo"), "{\"a\":1}", "application/json"),
         "application/json\nbody:{\"a\":1}\n"},
        {"form fields", WebRequest::PostForm(server.Url("/echo"), {{"b", "x y"}, {"a", "1=2&3"}, {"c", "\xC3\xA9"}}),
         "application/x-www-form-urlencoded\na=1=2&3\nb=x y\nc=\xC3\xA9\n"},
        {"multipart", WebRequest::PostMultipart(server.Url("/echo"), {{"field", "v a l", "", ""}, {"file", "bytes\r\n--x", "a.bin", "application/x-thing"}}),
         "multipart/form-data\nfield=v a l [|]\nfile=bytes\r\n--x [a.bin|application/x-thing]\n"},
        {"form without files", WebRequest::Post(server.Url("/echo"), textForm),
         "application/x-www-form-urlencoded\nname=Ann Lee\nx=1&2\n"},
        {"form with a file", WebRequest::Post(server.Url("/echo"), fileForm),
         "multipart/form-data\nnote=hi [|]\nupload=\x89PNG\0\x01 [pic.png|image/png]\n"s},
    };
    // All the requests are sent before the single frame, so that one frame has to finish the whole
    // batch.
    for (auto& c : cases) c.request->Send();
    Frames(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.request->isDone());
        EXPECT_EQ(c.request->result(), WebRequestResult::Success) << c.request->error();
        EXPECT_EQ(c.request->downloadHandler().text, c.expected);
    }
}

TEST_F(WebRequestThreadedTest, CustomHeadersArrive) {
    auto request = WebRequest::Get(server.Url("/headers"));
    EXPECT_TRUE(request->SetRequestHeader("X-Custom", "first"));
    // Same header in another case: the later value replaces the earlier one instead of adding a
    // second header. The colon in the value must not be taken for a separator.
    EXPECT_TRUE(request->SetRequestHeader("x-custom", "second: with colon"));
    EXPECT_TRUE(request->SetRequestHeader("Accept", "text/plain"));
    EXPECT_EQ(request->GetRequestHeader("X-CUSTOM"), "second: with colon");
    auto csv = WebRequest::Post(server.Url("/echo"), "a,b", "text/plain");
    EXPECT_TRUE(csv->SetRequestHeader("content-type", "text/csv"));  // replaces the body's type
    request->Send();
    csv->Send();
    Frames(1);
    EXPECT_EQ(request->downloadHandler().text, "second: with colon|text/plain");
    EXPECT_EQ(csv->downloadHandler().text, "text/csv\nbody:a,b\n");
}

TEST_F(WebRequestThreadedTest, ErrorStatusIsAProtocolErrorWithItsBody) {
    auto request = WebRequest::Get(server.Url("/missing"));
    request->Send();
    Frames(1);
    EXPECT_EQ(request->result(), WebRequestResult::ProtocolError);
    EXPECT_EQ(request->responseCode(), 404);
    // An HTTP error still counts as a finished exchange: the error text is the status line, and
    // the body stays readable.
    EXPECT_EQ(request->error(), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(request->downloadHandler().text, "not here");
}

TEST_F(WebRequestThreadedTest, ClosedPortIsAConnectionError) {
    const int port = ClosedPort();
    // Stops here if no port could be obtained, as ClosedPort then returns 0.
    ASSERT_GT(port, 0);
    auto request = WebRequest::Get("http://127.0.0.1:" + std::to_string(port) + "/text");
    request->Send();
    Frames(1);
    EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->error(), "Cannot connect to destination host");
    EXPECT_EQ(request->responseCode(), 0);
}

// Both paths: the frame-loop wait interrupts at the time-out (manual clock), and the transport's
// own time-outs end it (real clock).
TEST_F(WebRequestThreadedTest, ServerSlowerThanTheTimeoutIsAConnectionError) {
    // The manual pass must come first, because the system clock installed in the second pass
    // replaces the clock for the rest of the test. Both passes must end with the same result and
    // text, so a caller can't tell which mechanism cut the wait.
    for (bool realClock : {false, true}) {
        SCOPED_TRACE(realClock ? "real clock" : "manual clock");
        if (realClock) SetEngineClock(std::make_shared<SystemClock>());
        auto request = WebRequest::Get(server.Url("/slow"));
        request->SetTimeout(1);
        request->Send();
        FramesUntilDone(*request);
        ASSERT_TRUE(request->isDone());
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request->error(), "Request timeout");
    }
}

TEST_F(WebRequestThreadedTest, TimeoutZeroUsesTheTransportDefault) {
    WebRequest::SetDefaultTimeoutSeconds(0);  // refused
    // The refused value leaves the previous default in force and logs exactly one warning.
    EXPECT_EQ(WebRequest::DefaultTimeoutSeconds(), 60);
    EXPECT_EQ(log->CountOfType(LogType::Warning), 1u);
    // Neither request below sets its own time-out, so this one-second default governs both: a 20
    // ms reply fits within it, and /slow does not.
    WebRequest::SetDefaultTimeoutSeconds(1);
    auto fast = WebRequest::Get(server.Url("/sleep?ms=20"));  // 0 is never "immediately"
    auto slow = WebRequest::Get(server.Url("/slow"));
    fast->Send();
    slow->Send();
    Frames(1);
    EXPECT_EQ(fast->result(), WebRequestResult::Success);
    EXPECT_EQ(slow->result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(slow->error(), "Request timeout");
}

// Takes the shared pointer by value, so the coroutine itself keeps the request alive while
// suspended. The journal records the frame numbers on either side of the wait.
Routine FetchText(std::shared_ptr<WebRequest> request) {
    WebRequestOperation op = request->Send();
    Journal().push_back("sent " + std::to_string(Time::frameCount()));
    co_await op;
    Journal().push_back("resumed " + std::to_string(Time::frameCount()) + " " + request->downloadHandler().text);
}

// Adds nothing of its own; it gives the routine a component to run on.
struct Fetcher : Component {};

TEST_F(WebRequestThreadedTest, RoutinesAndTasksAwaitRequests) {
    Fetcher* fetcher = nullptr;
    LoadScene("Net", [&](Scene& s) { fetcher = &s.CreateObject("Fetcher").AddComponent<Fetcher>(); });
    Frames(1);
    auto request = WebRequest::Get(server.Url("/sleep?ms=100"));
    fetcher->StartRoutine(FetchText(request));
    Frames(3);
    // The routine starts after one frame, hence "sent 1". It resumes on the very next frame, and
    // the trailing 100 is the body echoed by /sleep. The further frames show that nothing is
    // journalled twice.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"sent 1", "resumed 2 100"}));

    auto other = WebRequest::Get(server.Url("/text"));
    WebRequestOperation op = other->Send();
    std::string viaTask;
    op.AsTask().ContinueWith([&](Task<std::shared_ptr<WebRequest>> t) { viaTask = t.Result()->downloadHandler().text; });
    Frames(1);
    EXPECT_EQ(viaTask, "hello");
    int late = 0;
    op.OnCompleted([&](WebRequest&) { ++late; });  // already done: at once
    EXPECT_EQ(late, 1);
    // A task requested after completion already carries the result, so reading it needs no further
    // frame.
    EXPECT_EQ(op.AsTask().Result()->responseCode(), 200);
}

TEST_F(WebRequestThreadedTest, TextureRequestsDecodePngAndRejectOtherData) {
    auto png = WebRequest::GetTexture(server.Url("/png"));
    auto text = WebRequest::GetTexture(server.Url("/text"));
    auto missing = WebRequest::GetTexture(server.Url("/missing"));
    png->Send();
    text->Send();
    missing->Send();
    Frames(1);
    EXPECT_EQ(png->result(), WebRequestResult::Success);
    ASSERT_TRUE(png->texture());
    EXPECT_EQ(*png->texture(), (Texture2D{2, 1, {255, 0, 0, 255, 0, 0, 255, 128}}));

    // The transfer itself succeeded, so the status and raw body remain available; it is the
    // decoding that failed, and no texture is set.
    EXPECT_EQ(text->result(), WebRequestResult::DataProcessingError);
    EXPECT_EQ(text->responseCode(), 200);
    EXPECT_EQ(text->downloadHandler().text, "hello");
    EXPECT_FALSE(text->texture());
    EXPECT_NE(text->error().find("not a PNG"), std::string::npos);

    // This body isn't a PNG either, but the HTTP error takes precedence over the decoding error.
    EXPECT_EQ(missing->result(), WebRequestResult::ProtocolError);
    EXPECT_FALSE(missing->texture());
}

TEST_F(WebRequestThreadedTest, ResetInterruptsAndJoinsWorkers) {
    // With the manual clock the waiting would happen inside a frame, leaving nothing in flight for
    // the reset to interrupt.
    SetEngineClock(std::make_shared<SystemClock>());  // the exchange starts at Send
    bool called = false;
    auto request = WebRequest::Get(server.Url("/slow"));
    request->Send().OnCompleted([&](WebRequest&) { called = true; });
    std::this_thread::sleep_for(50ms);  // let the exchange reach the server
    const auto start = std::chrono::steady_clock::now();
    ProcessState::ResetForTests();
    // The exchange is parked in /slow when the reset begins, so a reset that merely waited for its
    // worker would take about ten seconds. Finishing sooner shows that the wait was broken off.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);  // not the server's 10 s
    EXPECT_EQ(WebRequests::InFlight(), 0u);
    EXPECT_FALSE(WebRequests::Installed());
    // Installed again so that the frames below run with a working request system: the abandoned
    // request must stay unfinished and its callback must not fire late.
    WebRequests::Install();
    Frames(2);
    EXPECT_FALSE(request->isDone());
    EXPECT_FALSE(called);
}

// https verifies the server certificate against the system store: a self-signed loopback
// server fails the check, as a connection error.
TEST_F(WebRequestThreadedTest, HttpsRejectsAnUntrustedCertificate) {
    // The process id in the name keeps parallel test processes from overwriting each other's key
    // and certificate.
    const auto dir = std::filesystem::temp_directory_path() / ("webrequest-tls-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 "
                                "-subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout " +
                                key + " -out " + cert + " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) GTEST_SKIP() << "openssl is not available";
    {
        httplib::SSLServer tls(cert.c_str(), key.c_str());
        ASSERT_TRUE(tls.is_valid());
        // Borrows the TLS server, so it is declared after it and destroyed before it. This scope
        // closes both before the directory holding the key files is removed.
        TestServer https(&tls);
        auto request = WebRequest::Get(https.Url("/text", "https"));
        request->Send();
        Frames(1);
        EXPECT_EQ(request->result(), WebRequestResult::ConnectionError);
        EXPECT_EQ(request->error(), "Unable to complete SSL connection: the server certificate could not be verified");
        EXPECT_EQ(request->responseCode(), 0);
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
