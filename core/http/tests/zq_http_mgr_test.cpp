/*
 * Drives the HTTP manager against a local content server and checks what its callbacks, its log
 * lines and the server itself saw. The fixture's record() makes a callback that stores each
 * response in calls; a test sends requests, steps frames with runUntilCalls and then inspects
 * calls. Requests need engine steps to finish, so nothing arrives while a test merely waits. Each
 * test starts with a fresh event manager, engine and component.
 */
#include "core/http/zq_http_mgr.h"
#include "core/http/zq_msg_type.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "tools/content_server/content_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <map>
#include <set>
#include <fstream>
#include <sstream>
#include <thread>

namespace zq {
namespace {

using tools::ContentServer;
using Clock = std::chrono::steady_clock;

const std::string kContent = ZQ_HTTP_TEST_CONTENT;

// Binary mode keeps line endings as they are, so the result can be compared byte for byte with a
// reply. A file that cannot be opened gives an empty string.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct Call {
    ZqHttpResponse rsp;
    bool onMainThread = false;
};

class ZqHttpMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Handlers left by an earlier test would otherwise upset the HasHandlers checks.
        ZqEventMgr::ResetInstance();
        server.start();
        mgr = &GameObject::create("main").addComponent<ZqHttpMgr>();
        // Half a second keeps the stalled case short; a test that expects a slow answer has to
        // raise it.
        mgr->client().settings().timeoutSeconds = 0.5;
    }
    void TearDown() override { ZqEventMgr::ResetInstance(); }

    HttpRspDelegate record() {
        return HttpRspDelegate::from([this](const ZqHttpResponse& r) {
            // The response is copied because the reference is only good during the callback. The
            // thread is noted here too, since it can't be told afterwards.
            calls.push_back({r, MainThread::isCurrent()});
        });
    }
    // Frames until `n` callbacks arrived (at most 10 s), then a few more so a second call would show.
    void runUntilCalls(std::size_t n) {
        // Reaching the limit is not reported here, so callers check the size of calls themselves
        // before they index it.
        auto end = Clock::now() + std::chrono::seconds(10);
        while (calls.size() < n && Clock::now() < end) step();
        for (int i = 0; i < 5; ++i) step();
    }
    void step() {
        engine.step(1.0 / 60);
        // The engine is told that 1/60 s has passed whatever the clock says; the sleep gives the
        // server and the sockets real time to work.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

    // The server outlives the engine, so the client's connections close before it stops.
    ContentServer server{kContent};
    Engine engine;
    LogCapture log;
    ZqHttpMgr* mgr = nullptr;
    std::vector<Call> calls;
};

TEST_F(ZqHttpMgrTest, TheInstanceIsSetAtCreationAndTheEventHandlerRegistered) {
    EXPECT_EQ(ZqHttpMgr::Instance(), mgr);
    EXPECT_TRUE(ZqEventMgr::Instance().HasHandlers(ZqEventType::HTTP_RESPONSE));
    // The handler ignores its argument, so a payload of any kind must pass without effect.
    ZqEventMgr::Instance().SendEvent(ZqEventType::HTTP_RESPONSE, Value("ignored"));
    // This runs onDestroy at once and leaves mgr dangling, so the checks below go through the
    // static accessors only.
    destroyImmediate(mgr->gameObject());
    EXPECT_EQ(ZqHttpMgr::Instance(), nullptr);
    EXPECT_FALSE(ZqEventMgr::Instance().HasHandlers(ZqEventType::HTTP_RESPONSE));
}

TEST_F(ZqHttpMgrTest, TextRequests) {
    struct Case {
        std::string name, path;
        std::string rule; // the server's rule for the path
        bool ok;
        std::string content;
        std::string errorLine; // "" : none
    };
    // This second server is started just to obtain a port and then stopped, so that a connection
    // to that port is refused.
    ContentServer gone(kContent);
    std::string refused = "http://127.0.0.1:" + std::to_string(gone.start()) + "/hello.txt";
    gone.stop();
    // The stalled case logs 200 because the status came before the body stopped. The refused and
    // package cases log 0 because no HTTP status was ever received.
    const std::vector<Case> cases = {
        {"200", server.url("/hello.txt"), "", true, readFile(kContent + "/hello.txt"), ""},
        {"404", server.url("/missing.txt"), "", false, "HTTP/1.1 404 Not Found",
         "404 : HTTP/1.1 404 Not Found"},
        {"500", server.url("/boom"), "status=500", false, "HTTP/1.1 500 Internal Server Error",
         "500 : HTTP/1.1 500 Internal Server Error"},
        {"refused", refused, "", false, "Cannot connect to destination host",
         "0 : Cannot connect to destination host"},
        {"stalled", server.url("/data.bin"), "stall", false, "Request timeout", "200 : Request timeout"},
        {"package", "jar:file:///x.apk!/assets/hello.txt", "", false, "No package folder",
         "0 : No package folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Calls and log lines are cleared for each case, so the counts below belong to this
        // request alone.
        calls.clear();
        log.clear();
        // The rule is keyed by path, so the part of the URL from its last slash is cut out: a URL
        // ending in "/boom" gives "/boom".
        if (!c.rule.empty())
            server.setRule(c.path.substr(c.path.rfind('/')), tools::parsePathRule(c.rule).value());
        mgr->SendHttpRequestGetText(42, c.path, record());
        EXPECT_TRUE(calls.empty()); // returns at once
        runUntilCalls(1);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(calls[0].onMainThread);
        EXPECT_EQ(calls[0].rsp.msgType, 42);
        EXPECT_EQ(calls[0].rsp.isSuccess, c.ok);
        EXPECT_EQ(calls[0].rsp.content, c.content);
        auto lines = log.entries();
        if (c.errorLine.empty()) {
            EXPECT_TRUE(lines.empty());
        } else {
            // A failure must log exactly one line, made of the status code and the error text.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].level, LogLevel::Error);
            EXPECT_EQ(lines[0].text, c.errorLine);
        }
    }
}

TEST_F(ZqHttpMgrTest, BytesAndTextures) {
    mgr->SendHttpRequestGetBytes(1, server.url("/data.bin"), record());
    mgr->SendHttpRequestGetTexture(ZqMsgType::HTTP_DOWNLOAD_TEXTURE, server.url("/image.png"), record());
    mgr->SendHttpRequestGetTexture(3, server.url("/not_image.png"), record());
    mgr->SendHttpRequestGetBytes(4, server.url("/missing.bin"), record());
    runUntilCalls(4);
    ASSERT_EQ(calls.size(), 4u);
    std::map<int, ZqHttpResponse> by;
    // Four requests are under way together and may finish in any order, so the replies are looked
    // up by message type. 10004 is the value of HTTP_DOWNLOAD_TEXTURE.
    for (auto& c : calls) by[c.rsp.msgType] = c.rsp;
    std::string data = readFile(kContent + "/data.bin");
    EXPECT_TRUE(by[1].isSuccess);
    EXPECT_EQ(std::string(by[1].bytes.begin(), by[1].bytes.end()), data);
    ASSERT_TRUE(by[10004].isSuccess);
    ASSERT_NE(by[10004].texture, nullptr);
    EXPECT_EQ(by[10004].texture->width, 7);
    EXPECT_EQ(by[10004].texture->height, 5);
    EXPECT_FALSE(by[3].isSuccess);
    EXPECT_EQ(by[3].texture, nullptr);
    EXPECT_FALSE(by[4].isSuccess);
    EXPECT_EQ(std::string(by[4].bytes.begin(), by[4].bytes.end()), "not found"); // the error page's body
    auto lines = log.entries();
    // Only the two failures log. Their order is not fixed, hence the set, and these lines lack the
    // status code that the text requests put in front.
    ASSERT_EQ(lines.size(), 2u);
    std::set<std::string> texts{lines[0].text, lines[1].text};
    EXPECT_TRUE(texts.count("HTTP/1.1 404 Not Found"));
    EXPECT_TRUE(texts.count("Image decode failed: unknown image type"));
}

TEST_F(ZqHttpMgrTest, JsonPostsCarryTheirTypeAndBody) {
    // The empty body checks that a post without content still carries its type and a
    // Content-Length of 0.
    for (std::string body : {std::string(R"({"cmd":"login","id":7})"), std::string()}) {
        SCOPED_TRACE(body);
        calls.clear();
        mgr->SendHttpRequestPost(9, server.url("/api/post"), body, record());
        runUntilCalls(1);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_TRUE(calls[0].rsp.isSuccess);
        EXPECT_EQ(calls[0].rsp.content, body); // echoed
        // Only one request is under way at a time here, so the last one recorded is this one.
        auto seen = server.requests().back();
        EXPECT_EQ(seen.method, "POST");
        EXPECT_EQ(seen.header("Content-Type"), "application/json;charset=utf-8");
        EXPECT_EQ(seen.header("Content-Length"), std::to_string(body.size()));
        EXPECT_EQ(seen.body, body);
    }
    // The form post that nothing starts works when started.
    calls.clear();
    // The map argument selects the form overload of Post, which has no Send method and so is
    // started by hand.
    mgr->startRoutine(
        mgr->Post(5, server.url("/api/form"), std::map<std::string, std::string>{{"k", "v w"}}, record()));
    runUntilCalls(1);
    ASSERT_EQ(calls.size(), 1u);
    // The space is encoded as %20, not as a plus sign.
    EXPECT_EQ(server.requests().back().body, "k=v%20w");
    EXPECT_EQ(server.requests().back().header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(ZqHttpMgrTest, MsgTypeComesBackUnchanged) {
    // Zero, a negative number and both ends of the 32-bit range would reveal a narrowing or a
    // special meaning on the way through.
    const std::vector<std::int32_t> types = {0, -1, 10004, INT_MAX, INT_MIN};
    for (auto t : types) mgr->SendHttpRequestGetText(t, server.url("/hello.txt"), record());
    runUntilCalls(types.size());
    ASSERT_EQ(calls.size(), types.size());
    // Multisets ignore the order of arrival but still notice a lost, repeated or altered number.
    std::multiset<std::int32_t> got, want(types.begin(), types.end());
    for (auto& c : calls) got.insert(c.rsp.msgType);
    EXPECT_EQ(got, want);
}

TEST_F(ZqHttpMgrTest, ANullCallbackStillRuns) {
    std::size_t before = server.requestCount();
    mgr->SendHttpRequestGetText(1, server.url("/hello.txt"), nullptr);
    mgr->SendHttpRequestPost(2, server.url("/api/x"), "{}", nullptr);
    auto end = Clock::now() + std::chrono::seconds(30);
    // The server counts a request when it arrives; the client finishes it an
    // answer later, so both are waited for.
    while ((server.requestCount() < before + 2 || mgr->client().activeCount() > 0) && Clock::now() < end)
        step();
    // The extra frames let both routines run to their end, past the point where the callback would
    // be called.
    for (int i = 0; i < 10; ++i) step();
    EXPECT_EQ(server.requestCount(), before + 2);
    EXPECT_EQ(mgr->client().activeCount(), 0u);
}

TEST_F(ZqHttpMgrTest, FramesGoOnWhileARequestWaits) {
    // Counts the frames the engine really ran while the request was pending.
    struct Counter : Component {
        const char* typeName() const override { return "Counter"; }
        void update() override { ++frames; }
        int frames = 0;
    };
    auto& counter = GameObject::create("counter").addComponent<Counter>();
    // The wait is long beside a frame, so that a frame held up by it stands out
    // from one that a loaded machine merely ran late.
    server.setRule("/slow.txt", tools::parsePathRule("delay=2000").value());
    // The fixture's 0.5 s limit would cut off an answer that is delayed by 2 s.
    mgr->client().settings().timeoutSeconds = 30;
    auto start = Clock::now();
    mgr->SendHttpRequestGetText(1, server.url("/slow.txt"), record());
    double longest = 0;
    while (calls.empty() && Clock::now() - start < std::chrono::seconds(30)) {
        auto t0 = Clock::now();
        engine.step(1.0 / 60);
        // Only the step itself is timed, without the sleep after it.
        longest = std::max(longest, std::chrono::duration<double>(Clock::now() - t0).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_GE(std::chrono::duration<double>(Clock::now() - start).count(), 2.0);
    // With sleeps of 5 ms, 2 s has room for at most about 400 frames, so 40 leaves a wide margin
    // for a slow machine.
    EXPECT_GE(counter.frames, 40);
    // A step that blocked on the request would last about 2 s.
    EXPECT_LT(longest, 1.0);
}

} // namespace
} // namespace zq
