#include "core/sequence/zq_sequence_mgr.h"
#include "core/util/zq_util.h"
#include "platform/android/java_stand_in.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "sdk/sdk_agent.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <thread>

namespace zq {
namespace {

using test_support::Bytes;

// An Android device whose photo helper answers at once from its own thread.
class ZqUtilPhotoTest : public ::testing::Test {
protected:
    // Both singletons outlive a test, so they are reset before the new world is built; the call
    // record is cleared last, so counts start at zero.
    void SetUp() override {
        PXSDK::SDKAgent::ResetForTests();
        ZqSequenceMgr::ResetInstance();
        engine.application().platform = "Android";
        world =
            std::make_unique<JavaStandIn>(engine, JavaStandIn::Options{true, "/nonexistent/java_world.json"});
        world->setAnswerDelay(0);
        JavaWorld::instance().clearCalls();
    }
    void TearDown() override {
        world.reset();
        ZqSequenceMgr::ResetInstance();
    }
    // Each frame is 0.03 s of game time, so the 0.1 s delay falls between the third and the
    // fourth.
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(0.03);
    }

    test_support::TempDir dir{"zq_util_photo"};
    Engine engine;
    std::unique_ptr<JavaStandIn> world;
};

TEST_F(ZqUtilPhotoTest, ThePhotosBytesArriveOnTheMainThreadInAStepAfterATenthOfASecond) {
    GameObject::create("main").addComponent<ZqSequenceMgr>();
    Bytes picture;
    // Every byte value once, so a text conversion or a stop at a zero byte would show.
    for (int i = 0; i < 256; ++i) picture.push_back(static_cast<std::uint8_t>(i));
    test_support::writeBytes(dir / "pic.jpg", picture);
    test_support::writeBytes(dir / "shot.jpg", Bytes{0xFF, 0xD8, 0x00, 0xFF, 0xD9});

    struct Case {
        const char* what;
        void (*ask)(ZqUtil::PhotoBytesCallback);
        const char* javaMethod;
        std::string file;
        std::optional<Bytes> delivered;
    };
    const Case cases[] = {
        {"gallery", &ZqUtil::GetTexutreDataFromMobileGallery, "getPic", "pic.jpg", picture},
        {"camera", &ZqUtil::GetTextureDataFromMobileCamera, "takePhoto", "shot.jpg",
         Bytes{0xFF, 0xD8, 0x00, 0xFF, 0xD9}},
        // Gone (or never written) by the time of the step: no callback, no line.
        {"missing file", &ZqUtil::GetTextureDataFromMobileCamera, "takePhoto", "gone.jpg", std::nullopt},
        {"a folder", &ZqUtil::GetTexutreDataFromMobileGallery, "getPic", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        JavaWorld::instance().clearCalls();
        // Must be set before asking, since the helper answers without delay. An empty file name
        // leaves the path at the folder itself.
        world->setDeviceText("photoPath", (dir / c.file).string());
        int calls = 0;
        Bytes got;
        std::thread::id on;
        c.ask([&](const Bytes& b) {
            ++calls;
            got = b;
            on = std::this_thread::get_id();
        });
        EXPECT_EQ(JavaWorld::instance().countCalls(c.javaMethod), 1u);
        // The answer has come on the Java thread; nothing has run yet.
        world->waitIdle();
        // Still zero although the answer is in: the callback must not run on the Java thread.
        EXPECT_EQ(calls, 0);
        // The frame that takes the path over starts the sequence: 0.03, 0.06
        // and 0.09 s are short of the step, 0.12 s passes it.
        frames(3);
        EXPECT_EQ(calls, 0);
        frames(1);
        EXPECT_EQ(calls, c.delivered ? 1 : 0);
        if (c.delivered) {
            EXPECT_EQ(got, *c.delivered);
            EXPECT_EQ(on, std::this_thread::get_id());
        }
        // Five frames are 0.15 s, longer than the delay, so a looping step would call back a
        // second time here.
        frames(5);
        EXPECT_EQ(calls, c.delivered ? 1 : 0) << "one step, not looped";
        EXPECT_EQ(ZqSequenceMgr::Instance()->SequenceCount(), 0u);
        EXPECT_EQ(log.count(LogLevel::Error), 0u);
    }
}

TEST_F(ZqUtilPhotoTest, WithoutASequenceManagerThePhotoIsDroppedWithOneLine) {
    test_support::writeBytes(dir / "pic.jpg", Bytes{1, 2, 3});
    world->setDeviceText("photoPath", (dir / "pic.jpg").string());
    LogCapture log;
    int calls = 0;
    ZqUtil::GetTexutreDataFromMobileGallery([&](const Bytes&) { ++calls; });
    world->waitIdle();
    // Ten frames are 0.3 s, three times the delay, so a late callback would have shown.
    frames(10);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.contains("without a ZqSequenceMgr"));
}

TEST_F(ZqUtilPhotoTest, AMissingPhotoHelperReachesTheCaller) {
    // With the helper field emptied the failure comes out of the call itself, before any frame
    // runs.
    world->activity()->setField("photoHelper", Value());
    EXPECT_THROW(ZqUtil::GetTexutreDataFromMobileGallery([](const Bytes&) {}), std::exception);
}

} // namespace
} // namespace zq
