/*
 * Runs the HTTP client against a content server on loopback and compares each outcome with the
 * same files read straight from disk. A request is sent through a client, and the engine is then
 * stepped until its operation is done, because completion happens in a frame. The tests cover
 * remote and local addresses, redirects, posts, decoded images and sounds, size caps, routines and
 * aborts. Many are tables in which an empty error text stands for success. Server rules and client
 * settings are shared by the rows of a test, so they must be set before the request that depends
 * on them.
 */
#include "platform/net/download_handler_audio_clip.h"
#include "platform/net/download_handler_texture.h"
#include "platform/net/http_client.h"
#include "platform/testing/refusing_port.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "tools/content_server/content_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace zq {
namespace {

using tools::ContentServer;
using tools::PathRule;
using Clock = std::chrono::steady_clock;

// Both the server and the local file tests take their files from here, so the expected bodies come
// from the very files that are served.
const std::string kContent = ZQ_HTTP_TEST_CONTENT;

// Rules in the server's own text form: "delay=500", "stall" ...
PathRule R(std::string_view text) { return tools::parsePathRule(text).value(); }

// A file that cannot be opened reads as an empty string, so a comparison with it only means
// something for files known to exist.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets a fresh fixture, so rules, settings and request counts never carry over from one
// test to the next.
class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The client member already exists by now, so the local address tests rely on these paths
        // being looked up when a request runs. Package addresses map into the first one.
        engine.application().streamingAssetsPath = kContent;
        engine.application().persistentDataPath = kContent + "/sub";
        server.start();
    }
    // Frames at 60 per second of game time until the operation is done (at most 30 s).
    int runUntilDone(const std::shared_ptr<HttpOperation>& op) {
        // Game time moves by 1/60 s a step while the real pause is about 2 ms, so game time runs
        // faster than the clock. Running out of the 30 s fails nothing here: the operation is
        // simply left unfinished, and the checks of the calling test have to notice.
        int frames = 0;
        auto end = Clock::now() + std::chrono::seconds(30);
        while (!op->isDone() && Clock::now() < end) {
            engine.step(1.0 / 60);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return frames;
    }
    // Returns the same request it was given, so that a test can create, run and inspect it in one
    // expression.
    std::shared_ptr<HttpRequest> fetch(std::shared_ptr<HttpRequest> r) {
        runUntilDone(client.send(r));
        return r;
    }

    // Members are destroyed in reverse order: the client goes first, while the engine it was built
    // on and the server it talks to still exist. Keep this order.
    Engine engine;
    ContentServer server{kContent};
    HttpClient client{engine};
};

// One row of the GET table. The path is both the address on the server and the file under the
// content folder that a body of "*" is compared with.
struct GetCase {
    const char* name;
    std::string path;
    PathRule rule;
    HttpResult result;
    long code;
    std::string error;
    std::string body; // "*" : the file's bytes
};

// Redirects between an https and an http server on loopback, under each rule.
TEST_F(HttpClientTest, RedirectsKeepOrRaiseTheSchemeTheRuleAllows) {
    const std::string certs = ZQ_TEST_CERTS;
    ContentServer tls(kContent, {certs + "/trusted-server.pem", certs + "/trusted-server.key"});
    tls.start();
    // The four rules cover each direction: https to http, https to https, http to https, and http
    // to http. Only the first is a downgrade.
    tls.setRule("/down", R("redirect=" + server.url("/hello.txt")));
    tls.setRule("/same", R("redirect=" + tls.url("/hello.txt")));
    server.setRule("/up", R("redirect=" + tls.url("/hello.txt")));
    server.setRule("/plain", R("redirect=" + server.url("/hello.txt")));
    const std::string hello = readFile(kContent + "/hello.txt");
    const struct {
        HttpSchemeRule rule;
        std::string url;
        std::string error; // "" : the file arrives
    } cases[] = {
        {HttpSchemeRule::Any, tls.url("/down"), ""},
        {HttpSchemeRule::NoDowngrade, tls.url("/down"), "Refused a redirect from https to another scheme"},
        {HttpSchemeRule::NoDowngrade, tls.url("/same"), ""},
        {HttpSchemeRule::NoDowngrade, server.url("/up"), ""},
        {HttpSchemeRule::NoDowngrade, server.url("/plain"), ""},
        {HttpSchemeRule::HttpsOnly, tls.url("/down"), "Refused a redirect from https to another scheme"},
        {HttpSchemeRule::HttpsOnly, tls.url("/same"), ""},
        {HttpSchemeRule::HttpsOnly, server.url("/up"), "Plain http is not allowed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url + " under rule " + std::to_string(static_cast<int>(c.rule)));
        // The scheme rule belongs to the settings, and these go to both the client and the
        // request, so each row builds its own client. The CA file lets the client accept the
        // certificate of the local https server.
        HttpSettings s;
        s.caFile = certs + "/trusted-ca.pem";
        s.schemes = c.rule;
        HttpClient ruled(engine, s);
        // The count grows from row to row, so a refused downgrade is checked against its value
        // just before the request, not against zero.
        const auto before = server.requestCount();
        auto r = HttpRequest::Get(c.url, s);
        runUntilDone(ruled.send(r));
        EXPECT_EQ(r->isSuccess(), c.error.empty()) << r->error();
        EXPECT_EQ(r->error(), c.error);
        if (c.error.empty()) {
            EXPECT_EQ(r->text(), hello);
        }
        // A refused downgrade never reaches the plain server.
        if (c.url == tls.url("/down") && !c.error.empty()) {
            EXPECT_EQ(server.requestCount(), before);
        }
    }
    tls.stop();
}

TEST_F(HttpClientTest, GetOutcomes) {
    // The dropped and stalled rows expect code 200 together with a connection error: the status
    // line had already arrived when the body failed. An empty body in a row means that the text is
    // not checked.
    const std::vector<GetCase> cases = {
        {"text", "/hello.txt", {}, HttpResult::Success, 200, "", "*"},
        {"nested", "/sub/nested.txt", {}, HttpResult::Success, 200, "", "*"},
        {"missing",
         "/missing.txt",
         {},
         HttpResult::ProtocolError,
         404,
         "HTTP/1.1 404 Not Found",
         "not found"},
        {"climbing",
         "/../CMakeLists.txt",
         {},
         HttpResult::ProtocolError,
         404,
         "HTTP/1.1 404 Not Found",
         "not found"},
        {"failure status", "/data.bin", R("status=503"), HttpResult::ProtocolError, 503,
         "HTTP/1.1 503 Service Unavailable", "status 503"},
        {"delayed", "/hello.txt", R("delay=200"), HttpResult::Success, 200, "", "*"},
        {"throttled", "/hello.txt", R("bps=100"), HttpResult::Success, 200, "", "*"},
        {"dropped", "/data.bin", R("drop=1000"), HttpResult::ConnectionError, 200,
         "Connection dropped before the response was complete", ""},
        {"stalled", "/data.bin", R("stall"), HttpResult::ConnectionError, 200, "Request timeout", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Several rows share /hello.txt or /data.bin, so a rule left from an earlier row, such as
        // the delay, would change the later ones.
        server.clearRules();
        server.setRule(c.path, c.rule);
        // Only the stalled answer is to end in the time-out; the others finish
        // long before theirs, however slowly the machine runs.
        client.settings().timeoutSeconds = c.rule.stallAfterHeaders ? 0.5 : 30;
        // The request is handed the settings as they stand at this point, so the time-out has to
        // be chosen before it is created.
        auto r = fetch(HttpRequest::Get(server.url(c.path), client.settings()));
        EXPECT_TRUE(r->isDone());
        EXPECT_EQ(r->result(), c.result) << httpResultName(r->result()) << " " << r->error();
        EXPECT_EQ(r->responseCode(), c.code);
        EXPECT_EQ(r->error(), c.error);
        if (c.body == "*") {
            EXPECT_EQ(r->text(), readFile(kContent + c.path));
        } else if (!c.body.empty()) {
            EXPECT_EQ(r->text(), c.body);
        }
        // Progress ends at 1 for failures too, even for the answer dropped after 1000 bytes, so a
        // progress bar driven by it never sticks part way.
        EXPECT_EQ(r->downloadProgress(), 1.0f);
    }
}

TEST_F(HttpClientTest, AddressesNoServerAnswers) {
    test_support::RefusingPort nobody;
    const int port = nobody.port();
    // The rows fail at different stages: no listener on the port, a scheme the client does not
    // speak, and a name that cannot resolve, since .invalid is a reserved top-level domain.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"http://127.0.0.1:" + std::to_string(port) + "/hello.txt", "Cannot connect to destination host"},
        {"ftp://127.0.0.1/hello.txt", "Unsupported protocol"},
        {"gopher://x", "Unsupported protocol"},
        {"http://no-such-host.invalid/x", "Cannot resolve destination host"},
    };
    for (const auto& [url, error] : cases) {
        SCOPED_TRACE(url);
        auto r = fetch(HttpRequest::Get(url, client.settings()));
        EXPECT_EQ(r->result(), HttpResult::ConnectionError);
        EXPECT_EQ(r->error(), error);
        // No status line was ever received, so the code stays 0, unlike a transfer that breaks off
        // after its headers.
        EXPECT_EQ(r->responseCode(), 0);
    }
}

TEST_F(HttpClientTest, BytesArriveWhole) {
    auto r = fetch(HttpRequest::Get(server.url("/data.bin"), client.settings()));
    ASSERT_TRUE(r->isSuccess()) << r->error();
    std::string want = readFile(kContent + "/data.bin");
    // The sizes must match before the comparison below, because std::equal is given no end for the
    // second range and would read past a shorter one.
    ASSERT_EQ(r->downloadHandler()->data().size(), want.size());
    // char may be signed: a byte 0x80 would then compare as -128 against 128, so it is converted
    // to unsigned first.
    EXPECT_TRUE(std::equal(want.begin(), want.end(), r->downloadHandler()->data().begin(),
                           [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
    EXPECT_EQ(r->downloadedBytes(), want.size());
    // The header is asked for in lower case, as header names do not depend on case.
    EXPECT_EQ(r->responseHeader("content-length"), std::to_string(want.size()));
}

TEST_F(HttpClientTest, ImagesDecodeWithinTheirCaps) {
    struct Case {
        std::string path;
        HttpResult result;
        std::string errorStart;
    };
    // Only the start of the error is listed, so the rest of the wording may vary. The two
    // oversized pictures differ in kind: 9000x9000 is 81 million pixels, and 5000x4000 is 20
    // million.
    const std::vector<Case> cases = {
        {"/image.png", HttpResult::Success, ""},
        {"/not_image.png", HttpResult::DataProcessingError, "Image decode failed"},
        {"/huge.png", HttpResult::DataProcessingError, "Image of 9000x9000 exceeds the limits"},
        {"/wide.png", HttpResult::DataProcessingError, "Image of 5000x4000 exceeds the limits"},
        {"/missing.png", HttpResult::ProtocolError, "HTTP/1.1 404 Not Found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = fetch(HttpRequest::GetTexture(server.url(c.path), client.settings()));
        EXPECT_EQ(r->result(), c.result) << r->error();
        EXPECT_EQ(r->error().substr(0, c.errorStart.size()), c.errorStart);
        // The cast is unchecked and relies on GetTexture having given the request a texture
        // handler. The handler is there after a failure as well, only without a texture.
        auto tex = std::static_pointer_cast<DownloadHandlerTexture>(r->downloadHandler())->texture();
        if (c.result != HttpResult::Success) {
            EXPECT_EQ(tex, nullptr);
            continue;
        }
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->width, 7);
        EXPECT_EQ(tex->height, 5);
        EXPECT_EQ(tex->pixel(0, 0), 0x0000C8FFu);
        // The last pixel lies at (width - 1, height - 1), here (6, 4). Checking both ends catches
        // a decode that gets only the first bytes right.
        EXPECT_EQ(tex->pixel(6, 4), 0xB4C8C8FFu);
    }
    // A file larger than the cap is refused as it arrives.
    client.settings().maxImageBytes = 10;
    auto r = fetch(HttpRequest::GetTexture(server.url("/image.png"), client.settings()));
    EXPECT_EQ(r->result(), HttpResult::DataProcessingError);
}

TEST_F(HttpClientTest, AWavFileBecomesAClip) {
    auto r = fetch(HttpRequest::GetAudioClip(server.url("/tone16.wav"), client.settings()));
    ASSERT_TRUE(r->isSuccess()) << r->error();
    auto clip = std::static_pointer_cast<DownloadHandlerAudioClip>(r->downloadHandler())->audioClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->frequency, 8000);
    // The file holds 800 mono samples at 8000 a second, which makes 0.1 s.
    EXPECT_FLOAT_EQ(clip->length, 0.1f);
    EXPECT_FLOAT_EQ(clip->samples[0], -0.5f);
}

TEST_F(HttpClientTest, JsonAndFormPosts) {
    struct Case {
        std::shared_ptr<HttpRequest> request;
        std::string contentType;
        std::string body;
    };
    // The form fields are given as b, a but expected as a, b, so the body does not follow the
    // order of the call. A space becomes %20 rather than a plus sign, and the & inside a value
    // becomes %26 so that it cannot split the field.
    const std::vector<Case> cases = {
        {HttpRequest::PostJson(server.url("/api/echo"), R"({"a":1,"name":"zq"})", client.settings()),
         "application/json;charset=utf-8", R"({"a":1,"name":"zq"})"},
        {HttpRequest::PostJson(server.url("/api/empty"), "", client.settings()),
         "application/json;charset=utf-8", ""},
        {HttpRequest::PostForm(server.url("/api/form"), {{"b", "x y&z"}, {"a", "1"}}, client.settings()),
         "application/x-www-form-urlencoded", "a=1&b=x%20y%26z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request->url());
        std::size_t before = server.requestCount();
        fetch(c.request);
        EXPECT_TRUE(c.request->isSuccess()) << c.request->error();
        auto seen = server.requests();
        // Exactly one request may have reached the server. This also guarantees that back() below
        // exists and belongs to this row.
        ASSERT_EQ(seen.size(), before + 1);
        const auto& got = seen.back();
        EXPECT_EQ(got.method, "POST");
        EXPECT_EQ(got.header("Content-Type"), c.contentType);
        EXPECT_EQ(got.header("Content-Length"), std::to_string(c.body.size()));
        // An Expect: 100-continue header would make the sender wait for an interim answer before
        // the body, so none may be added.
        EXPECT_EQ(got.header("Expect"), std::nullopt);
        EXPECT_EQ(got.body, c.body);
        EXPECT_EQ(c.request->text(), c.body); // the server echoes it
    }
}

TEST_F(HttpClientTest, CompletionWaitsForAFrameAndFramesKeepTheirPace) {
    // Even a request that fails at once completes in a frame, not in send.
    auto bad = client.send(HttpRequest::Get("nope://x", client.settings()));
    // An address that fails at once still leaves the operation open when send returns, so a caller
    // has time to await it and sees the same order of events as for a slow request.
    EXPECT_FALSE(bad->isDone());
    engine.step(1.0 / 60);
    EXPECT_TRUE(bad->isDone());

    // The wait is long beside a frame, so that a frame held up by it stands out
    // from one that a loaded machine merely ran late.
    server.setRule("/slow.txt", R("delay=2000"));
    auto op = client.send(HttpRequest::Get(server.url("/slow.txt"), client.settings()));
    int frames = 0;
    double longest = 0;
    auto start = Clock::now();
    while (!op->isDone() && Clock::now() - start < std::chrono::seconds(30)) {
        // Only the step is timed. The pause below lies outside the measurement, so a long value
        // means that the engine itself was held up.
        auto t0 = Clock::now();
        engine.step(1.0 / 60);
        longest = std::max(longest, std::chrono::duration<double>(Clock::now() - t0).count());
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(op->isDone());
    // 2 s of waiting at about 5 ms a frame: hundreds of frames, none held up by the wait.
    EXPECT_GE(frames, 40);
    // A frame that waited for the answer would take about 2 s. The limit of 1 s lies between that
    // and the delay of a busy machine.
    EXPECT_LT(longest, 1.0);
    EXPECT_EQ(op->request()->result(), HttpResult::ProtocolError); // the file does not exist
}

TEST_F(HttpClientTest, RoutinesAwaitRequests) {
    struct Host : Component {
        const char* typeName() const override { return "Host"; }
    };
    auto& host = GameObject::create("host").addComponent<Host>();
    std::string got;
    int frameSeen = -1;
    // The coroutine reaches its captures through the lambda object, so that object is a named
    // local which outlives the frames below. Starting the coroutine from a temporary lambda would
    // leave the captures dangling.
    auto routine = [&]() -> Routine {
        auto op = client.send(HttpRequest::Get(server.url("/hello.txt"), client.settings()));
        // The routine is suspended here and goes on only in a frame after the operation has ended,
        // so the text is complete when it is copied.
        co_await op;
        got = op->request()->text();
        frameSeen = engine.time().frameCount();
    };
    host.startRoutine(routine());
    const auto end = Clock::now() + std::chrono::seconds(30);
    // The copied text doubles as the signal that the routine has finished, which works because
    // hello.txt is not empty.
    while (got.empty() && Clock::now() < end) {
        engine.step(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_EQ(got, readFile(kContent + "/hello.txt"));
    EXPECT_GT(frameSeen, 0);
}

TEST_F(HttpClientTest, LocalAddresses) {
    struct Case {
        std::string url;
        HttpResult result;
        std::string error;
        std::string file;
    };
    std::string abs = std::filesystem::absolute(kContent).string();
    // The package name before "!/assets/" does not select a file: different names all lead to the
    // content folder. The address with "/sub/../../" climbs one level above that folder and is
    // refused for its place, before it matters whether the file exists.
    const std::vector<Case> cases = {
        {"jar:file:///data/app/base.apk!/assets/hello.txt", HttpResult::Success, "", "/hello.txt"},
        {"jar:file:///data/app/base.apk!/assets/sub/nested.txt", HttpResult::Success, "", "/sub/nested.txt"},
        {"jar:file:///data/app/base.apk!/assets/../CMakeLists.txt", HttpResult::ConnectionError,
         "Refused package path", ""},
        {"jar:file:///data/app/base.apk!/assets/missing.txt", HttpResult::ConnectionError,
         "Cannot open local file", ""},
        {"file://" + abs + "/sub/nested.txt", HttpResult::Success, "", "/sub/nested.txt"},
        {"file://" + abs + "/data.bin", HttpResult::Success, "", "/data.bin"},
        {"file://" + abs + "/sub/../../CMakeCache.txt", HttpResult::ConnectionError,
         "File outside the allowed folders", ""},
        {"file:///etc/passwd", HttpResult::ConnectionError, "File outside the allowed folders", ""},
        {"file://otherhost/etc/passwd", HttpResult::ConnectionError, "Unsupported file address", ""},
    };
    client.settings().localChunkBytes = 4096; // data.bin takes 16 frames
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto r = fetch(HttpRequest::Get(c.url, client.settings()));
        EXPECT_EQ(r->result(), c.result) << r->error();
        EXPECT_EQ(r->error(), c.error);
        if (!c.file.empty()) {
            EXPECT_EQ(r->text(), readFile(kContent + c.file));
        }
    }
    // Images and sounds read from the package the same way.
    auto tex = fetch(HttpRequest::GetTexture("jar:file:///a.apk!/assets/image.png", client.settings()));
    ASSERT_TRUE(tex->isSuccess()) << tex->error();
    EXPECT_EQ(std::static_pointer_cast<DownloadHandlerTexture>(tex->downloadHandler())->texture()->width, 7);
}

TEST_F(HttpClientTest, BodiesBeyondTheCapAreRefused) {
    client.settings().maxBodyBytes = 1000;
    auto r = fetch(HttpRequest::Get(server.url("/data.bin"), client.settings()));
    EXPECT_EQ(r->result(), HttpResult::DataProcessingError);
    // The message names the full size of 65536 bytes, while the buffer handler's own text for
    // received bytes passing the cap names only the limit. The refusal thus rests on a size known
    // up front.
    EXPECT_EQ(r->error(), "Body of 65536 bytes exceeds the limit of 1000 bytes");
}

TEST_F(HttpClientTest, HeadersCannotCarryLineBreaks) {
    HttpRequest r("GET", server.url("/hello.txt"));
    // A line break would end the header, and the rest of the value would go out as a header of its
    // own, X-Injected. The setter throws, so the mistake shows where it is made and not at
    // sending.
    EXPECT_THROW(r.setRequestHeader("X-A", "1\r\nX-Injected: 2"), std::invalid_argument);
    EXPECT_THROW(r.setRequestHeader("X-A\n", "1"), std::invalid_argument);
    // The colon separates name and value on the wire, so it cannot be part of a name.
    EXPECT_THROW(r.setRequestHeader("X:A", "1"), std::invalid_argument);
    r.setRequestHeader("X-A", "1");
    r.setRequestHeader("x-a", "2");
    // Names match without regard to case and the later value replaces the earlier one. A count of
    // 1 also shows that the refused headers left nothing behind.
    EXPECT_EQ(r.requestHeaders().size(), 1u);
    EXPECT_EQ(r.requestHeader("X-A"), "2");
}

TEST_F(HttpClientTest, ARequestIsSentOnceAndAbortedWithItsClient) {
    auto r = HttpRequest::Get(server.url("/hello.txt"), client.settings());
    client.send(r);
    EXPECT_THROW(client.send(r), std::logic_error);

    server.setRule("/stall", R("stall"));
    // Declared outside the block so that the operation can still be inspected after its client is
    // gone.
    std::shared_ptr<HttpOperation> op;
    {
        HttpClient second(engine);
        op = second.send(HttpRequest::Get(server.url("/stall"), second.settings()));
        // One frame lets the request get under way, so that the client is destroyed with work in
        // progress.
        engine.step(1.0 / 60);
    }
    // No step lies between the end of the block and this check: the destructor itself has to
    // finish the operation, or a routine awaiting it would hang.
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(op->request()->result(), HttpResult::ConnectionError);
    EXPECT_EQ(op->request()->error(), "Request aborted");
    engine.step(1.0 / 60); // its frame system went with it
}

TEST_F(HttpClientTest, AnAbortedRequestEndsAtOnceAndTheOthersGoOn) {
    server.setRule("/stall", R("stall"));
    auto stalled = client.send(HttpRequest::Get(server.url("/stall"), client.settings()));
    auto other = client.send(HttpRequest::Get(server.url("/hello.txt"), client.settings()));
    engine.step(1.0 / 60);
    client.abort(stalled);
    // Unlike a normal completion, an abort does not wait for the next frame.
    ASSERT_TRUE(stalled->isDone());
    EXPECT_EQ(stalled->request()->result(), HttpResult::ConnectionError);
    EXPECT_EQ(stalled->request()->error(), "Request aborted");
    EXPECT_EQ(client.activeCount(), 1u);
    // An ended request, and none at all, are left alone.
    client.abort(stalled);
    client.abort(nullptr);
    runUntilDone(other);
    EXPECT_TRUE(other->request()->isSuccess());
    // Aborting after the end must not turn a success into a failure.
    client.abort(other);
    EXPECT_TRUE(other->request()->isSuccess());
}

} // namespace
} // namespace zq
