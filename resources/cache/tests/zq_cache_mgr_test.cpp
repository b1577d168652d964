/*
 * Runs the download cache against a local content server and a temporary folder, with the engine
 * stepped by hand. The fixture starts the server, sets the data path and creates the component; a
 * test then calls DownLoad and steps the engine until its callback has counted a call. Results are
 * judged by the asset received, the files on disk and the server's request count, which tells a
 * fetch from a cached answer.
 */
#include "resources/cache/zq_cache_mgr.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/net/http_client.h"
#include "platform/testing/refusing_port.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "tools/content_server/content_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace zq {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using tools::ContentServer;

const std::string kContent = ZQ_HTTP_TEST_CONTENT;

tools::PathRule R(const std::string& text) { return tools::parsePathRule(text).value(); }

// Counts regular files alone, so the extension folders made for the copies do not show up. A root
// that cannot be opened gives an empty list, because the error goes to ec.
std::vector<fs::path> filesUnder(const fs::path& root) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto& e : fs::recursive_directory_iterator(root, ec))
        if (e.is_regular_file()) out.push_back(e.path());
    return out;
}

class ZqCacheMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.start();
        // Has to come before addComponent: awake() copies this path into cachePath and makes the
        // client that the time-out below is set on.
        engine.application().persistentDataPath = dir.path().string();
        mgr = &GameObject::create("main").addComponent<ZqCacheMgr>();
        mgr->client().settings().timeoutSeconds = 30;
    }
    // Returns when done() holds or after 30 seconds of real time, without saying which, so the
    // caller must check its own counter afterwards.
    void runUntil(const std::function<bool()>& done) {
        auto end = Clock::now() + std::chrono::seconds(30);
        while (!done() && Clock::now() < end) {
            engine.step(1.0 / 60);
            // Gives the transfer real time to advance; without it the loop would spin through
            // engine steps while waiting.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        for (int i = 0; i < 3; ++i) engine.step(1.0 / 60); // a second call would show
    }
    std::string url(const std::string& path) const { return server.url(path); }

    // Members are destroyed in reverse order, so the engine goes before the folder and the server
    // that its component works with.
    ContentServer server{kContent};
    test_support::TempDir dir{"cache"};
    Engine engine;
    LogCapture log;
    ZqCacheMgr* mgr = nullptr;
};

// The copy's path depends on the URL and not on the kind. The texture case therefore leaves the
// copy that both sprite rounds read, and three cases end with two files.
TEST_F(ZqCacheMgrTest, WritesCopiesUnderTheirExtensionAndServesTheSecondRequestFromThem) {
    EXPECT_EQ(ZqCacheMgr::Instance(), mgr);
    EXPECT_EQ(mgr->cachePath, dir.path().string() + "/Cache");

    struct Case {
        std::string path, folder;
        ZqCacheMgr::Kind kind;
    };
    for (const Case& c : {Case{"/image.png", "png", ZqCacheMgr::Kind::Texture},
                          Case{"/image.png", "png", ZqCacheMgr::Kind::Sprite},
                          Case{"/tone16.wav", "wav", ZqCacheMgr::Kind::AudioClip}}) {
        SCOPED_TRACE(c.path);
        const std::string u = url(c.path);
        for (int round = 0; round < 2; ++round) {
            // Taken anew in each round, so that the second round's comparison covers its own
            // requests alone.
            const std::size_t before = server.requestCount();
            int calls = 0;
            std::shared_ptr<Asset> got;
            switch (c.kind) {
            case ZqCacheMgr::Kind::Texture:
                mgr->DownLoad(u, ZqCacheMgr::TextureCallback(
                                     [&](const std::shared_ptr<Texture2D>& t) { ++calls, got = t; }));
                break;
            case ZqCacheMgr::Kind::Sprite:
                mgr->DownLoad(u, ZqCacheMgr::SpriteCallback(
                                     [&](const std::shared_ptr<Sprite>& s) { ++calls, got = s; }));
                break;
            case ZqCacheMgr::Kind::AudioClip:
                mgr->DownLoad(u, ZqCacheMgr::ClipCallback(
                                     [&](const std::shared_ptr<AudioClip>& a) { ++calls, got = a; }));
                break;
            }
            runUntil([&] { return calls > 0; });
            ASSERT_EQ(calls, 1);
            ASSERT_TRUE(got);
            if (auto s = exactAs<Sprite>(got)) {
                // A downloaded sprite covers its whole texture, with the pivot in the middle.
                EXPECT_EQ(s->rect, (Rect{0, 0, static_cast<float>(s->texture->width),
                                         static_cast<float>(s->texture->height)}));
                EXPECT_EQ(s->pivot, (Vector2{0.5f, 0.5f}));
            }
            if (auto a = exactAs<AudioClip>(got)) {
                EXPECT_GT(a->samples.size(), 0u);
            }
            // The first round fetches (unless an earlier case left the copy); the second never does.
            if (round == 1) {
                EXPECT_EQ(server.requestCount(), before);
            }
            // The callback runs just before the copy is written, but nothing suspends between the
            // two, so the file is there once runUntil returns.
            const fs::path copy = mgr->CachedPath(u);
            EXPECT_EQ(copy.parent_path(), fs::path(mgr->cachePath) / c.folder);
            // substr(1) drops the leading "/": joining a path with an absolute one would discard
            // kContent.
            EXPECT_EQ(test_support::readBytes(copy),
                      test_support::readBytes(fs::path(kContent) / c.path.substr(1)));
        }
    }
    // Nothing but the two copies was written.
    EXPECT_EQ(filesUnder(dir.path()).size(), 2u);
}

// Covers four ways to fail: a refused connection, a missing file, a body shorter than announced
// and a body that does not decode as a picture. Each must still call back exactly once.
TEST_F(ZqCacheMgrTest, FailuresGiveAnEmptyReferenceAndCacheNothing) {
    // A port nobody listens on: a connection error.
    test_support::RefusingPort nobody;
    const int deadPort = nobody.port();
    server.setRule("/tone16.wav", R("drop=100")); // announced whole, cut short
    const std::vector<std::string> urls = {"http://127.0.0.1:" + std::to_string(deadPort) + "/image.png",
                                           url("/missing.png"), url("/tone16.wav"), url("/not_image.png")};
    for (const auto& u : urls) {
        SCOPED_TRACE(u);
        int calls = 0;
        // Starts false, so the check below passes only if the callback really ran with an empty
        // reference.
        bool empty = false;
        if (u.ends_with(".wav"))
            mgr->DownLoad(u, ZqCacheMgr::ClipCallback(
                                 [&](const std::shared_ptr<AudioClip>& a) { ++calls, empty = !a; }));
        else
            mgr->DownLoad(u, ZqCacheMgr::TextureCallback(
                                 [&](const std::shared_ptr<Texture2D>& t) { ++calls, empty = !t; }));
        runUntil([&] { return calls > 0; });
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(empty);
        EXPECT_FALSE(fs::exists(mgr->CachedPath(u)));
    }
    EXPECT_TRUE(filesUnder(dir.path()).empty());

    // An empty URL calls nothing.
    int calls = 0;
    // startRequest returns before any routine starts; the ten steps leave room for a late call to
    // show.
    mgr->DownLoad("", ZqCacheMgr::TextureCallback([&](const std::shared_ptr<Texture2D>&) { ++calls; }));
    for (int i = 0; i < 10; ++i) engine.step(1.0 / 60);
    EXPECT_EQ(calls, 0);
}

TEST_F(ZqCacheMgrTest, NoUrlNamesAFileOutsideTheCacheFolder) {
    // The first URL has its last "." just before "/etc/passwd", so its extension becomes
    // "etcpasswd" and its name ends in "_passwd". ".." has nothing after its last dot and gets the
    // extension "_". The explicit length 21 keeps the embedded NUL and the text after it in the
    // string.
    const std::vector<std::string> hostile = {
        "http://h/../../../../etc/passwd",
        "http://h/a/..\\..\\..\\evil.png",
        "http://h/x.png/../../..",
        std::string("http://h/nul\0name.png", 21),
        "http://h/ctl\r\n\x01name.p\x7fng",
        "http://h/" + std::string(5000, 'a') + ".png",
        "http://h/file." + std::string(300, 'e'),
        "..",
        "",
        "http://h/a.png?v=../../../x",
    };
    const fs::path root = fs::path(mgr->cachePath);
    for (const auto& u : hostile) {
        // Cut to 80 bytes to keep the 5000-letter URL out of the failure message.
        SCOPED_TRACE(u.substr(0, 80));
        const std::string ext = ZqCacheMgr::CacheExtension(u), name = ZqCacheMgr::CacheFileName(u);
        for (const std::string& part : {ext, name}) {
            EXPECT_FALSE(part.empty());
            EXPECT_EQ(part.find('/'), std::string::npos);
            EXPECT_EQ(part.find('\\'), std::string::npos);
            EXPECT_EQ(part.find(".."), std::string::npos);
            EXPECT_TRUE(std::none_of(part.begin(), part.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x20; }));
        }
        EXPECT_LE(ext.size(), ZqCacheMgr::kMaxExtensionBytes);
        // The 13 extra bytes are the 12 hash characters and the "_" that CacheFileName puts before
        // the capped part.
        EXPECT_LE(name.size(), ZqCacheMgr::kMaxNameBytes + 13);
        // One step up from the copy is the extension folder, two steps up is the cache folder.
        // This holds only if extension and name are each a single path component.
        EXPECT_EQ(fs::path(mgr->CachedPath(u)).parent_path().parent_path(), root);
    }
    // Served for real: the server ignores the query, the copy stays inside the folder.
    const std::string u = url("/image.png?name=../../../../outside");
    int calls = 0;
    // One number checks both count and content: a single call with a texture gives 1, a second
    // would give 2, and an empty reference gives 100.
    mgr->DownLoad(
        u, ZqCacheMgr::TextureCallback([&](const std::shared_ptr<Texture2D>& t) { calls += t ? 1 : 100; }));
    runUntil([&] { return calls > 0; });
    EXPECT_EQ(calls, 1);
    auto files = filesUnder(dir.path());
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].parent_path().parent_path(), root);

    // Two hosts, one file name: two copies, each its own URL's.
    EXPECT_NE(ZqCacheMgr::CacheFileName("http://a.example/banner/summer.png"),
              ZqCacheMgr::CacheFileName("http://b.example/banner/summer.png"));
    EXPECT_EQ(ZqCacheMgr::CacheExtension("http://a.example/banner/summer.png"), "png");
    EXPECT_TRUE(ZqCacheMgr::CacheFileName("http://a.example/banner/summer.png").ends_with("_summer.png"));
}

// Four downloads are in flight together, of three kinds, and the slowest is asked first. A
// callback or kind shared between them would hand a result to the wrong caller.
TEST_F(ZqCacheMgrTest, OverlappingDownloadsEachReachTheirOwnCallback) {
    // The first asked answers last, by a margin that a loaded machine does not eat up.
    server.setRule("/image.png", R("delay=1500"));
    server.setRule("/icon.png", R("delay=50"));
    std::vector<std::string> order;
    std::shared_ptr<Texture2D> a, b;
    std::shared_ptr<AudioClip> c;
    std::shared_ptr<Sprite> d;
    mgr->DownLoad(url("/image.png"), ZqCacheMgr::TextureCallback([&](const std::shared_ptr<Texture2D>& t) {
                      order.push_back("a"), a = t;
                  }));
    mgr->DownLoad(url("/icon.png"), ZqCacheMgr::TextureCallback([&](const std::shared_ptr<Texture2D>& t) {
                      order.push_back("b"), b = t;
                  }));
    mgr->DownLoad(url("/tone16.wav"), ZqCacheMgr::ClipCallback([&](const std::shared_ptr<AudioClip>& x) {
                      order.push_back("c"), c = x;
                  }));
    // The query makes this another URL with a copy of its own, under the extension "png?again", so
    // it does not share a file with the plain /icon.png request.
    mgr->DownLoad(url("/icon.png?again"), ZqCacheMgr::SpriteCallback([&](const std::shared_ptr<Sprite>& x) {
                      order.push_back("d"), d = x;
                  }));
    runUntil([&] { return order.size() >= 4; });
    ASSERT_EQ(order.size(), 4u);
    // Only the delayed picture has a fixed place; the other three may finish in any order.
    EXPECT_EQ(order.back(), "a");
    ASSERT_TRUE(a && b && c && d);
    EXPECT_NE(a->width, b->width); // each got its own picture
    EXPECT_EQ(d->texture->width, b->width);
}

} // namespace
} // namespace zq
