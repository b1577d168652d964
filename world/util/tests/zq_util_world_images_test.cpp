#include "core/common/singleton_registry.h"
#include "core/http/zq_http_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "tools/content_server/content_server.h"
#include "world/util/zq_util_world.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace zq {
namespace {

// Pictures from the local CDN peer through the client's HTTP service.
struct DownloadImage : ::testing::Test {
    void SetUp() override {
        resetSingletons();
        server.start();
        http = &GameObject::create("main").addComponent<ZqHttpMgr>();
        http->client().settings().timeoutSeconds = 2;
    }
    void TearDown() override { resetSingletons(); }
    Image& image(const std::string& name) { return GameObject::create(name).addComponent<Image>(); }
    // Frames until done() holds (at most 10 s), then a few more.
    void runUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) step();
        for (int i = 0; i < 5; ++i) step();
    }
    void step() {
        engine.step(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    bool logged(const std::string& text) const {
        for (auto& e : log.entries())
            if (e.text == text) return true;
        return false;
    }

    // The server outlives the engine, so the client's connections close first.
    tools::ContentServer server{ZQ_HTTP_TEST_CONTENT};
    Engine engine;
    LogCapture log;
    ZqHttpMgr* http = nullptr;
};

// A picture is shown as a sprite over the whole texture; a download that
// brings no texture leaves the image as it was; an image gone before the
// answer is left alone.
TEST_F(DownloadImage, ThePictureIsShownInTheImageThatStillExists) {
    Image& shown = image("shown");
    Image& kept = image("kept");
    auto before = Sprite::whole(std::make_shared<Texture2D>());
    kept.sprite = before;
    Image& gone = image("gone");
    ZqUtilWorld::SetImageFromDownloadTexture(&shown, server.url("/image.png"));
    ZqUtilWorld::SetImageFromDownloadTexture(&kept, server.url("/not_image.png"));
    ZqUtilWorld::SetImageFromDownloadTexture(&gone, server.url("/image.png"));
    destroy(gone.gameObject());
    runUntil([&] { return shown.sprite && logged("Image decode failed: unknown image type"); });
    ASSERT_NE(shown.sprite, nullptr);
    ASSERT_NE(shown.sprite->texture, nullptr);
    EXPECT_EQ(shown.sprite->texture->width, 7);
    EXPECT_EQ(shown.sprite->size(), (Vector2{7, 5}));
    EXPECT_EQ(shown.sprite->pivot, (Vector2{0.5f, 0.5f}));
    EXPECT_EQ(kept.sprite, before) << "no texture, no change";
    EXPECT_EQ(server.requestCount(), 3u);
}

TEST_F(DownloadImage, NoImageOrNoServiceDownloadsNothing) {
    ZqUtilWorld::SetImageFromDownloadTexture(nullptr, server.url("/image.png"));
    destroy(http->gameObject());
    step();
    Image& pic = image("pic");
    ZqUtilWorld::SetImageFromDownloadTexture(&pic, server.url("/image.png"));
    step();
    EXPECT_EQ(server.requestCount(), 0u);
    EXPECT_EQ(pic.sprite, nullptr);
    EXPECT_TRUE(logged("SetImageFromDownloadTexture: no HTTP service to download " + server.url("/image.png")));
}

} // namespace
} // namespace zq
