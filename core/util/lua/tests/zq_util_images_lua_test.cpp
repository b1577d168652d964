#include "core/sequence/zq_sequence_mgr.h"
#include "core/util/lua/util_lua.h"
#include "platform/android/java_stand_in.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/lua/lua_state.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "sdk/sdk_agent.h"

#include <gtest/gtest.h>

#include <memory>

namespace zq {
namespace {

TEST(ZqUtilImagesLua, AScriptGetsThePhotosBytesAsAStringAfterTheStep) {
    PXSDK::SDKAgent::ResetForTests();
    ZqSequenceMgr::ResetInstance();
    test_support::TempDir dir("zq_util_images_lua");
    test_support::Bytes picture;
    // Counts down from 255 to 0 so that each byte value occurs once, including zero and values
    // that are not valid UTF-8; a conversion to text on the way would change the result.
    for (int i = 0; i < 256; ++i) picture.push_back(static_cast<std::uint8_t>(255 - i));
    test_support::writeBytes(dir / "camera.jpg", picture);
    {
        Engine engine;
        engine.application().platform = "Android";
        JavaStandIn world(engine, JavaStandIn::Options{true, "/nonexistent/java_world.json"});
        world.setAnswerDelay(0);
        JavaWorld::instance().clearCalls();
        world.setDeviceText("photoPath", (dir / "camera.jpg").string());
        GameObject::create("main").addComponent<ZqSequenceMgr>();
        lua::LuaState s;
        registerUtilLua(s);
        s.doString(R"(
            got = {}
            ZqUtil.GetTextureDataFromMobileCamera(function(bytes) got[#got + 1] = bytes end)
        )");
        world.waitIdle();
        // Three steps make 0.09 s and nothing has arrived; the fourth brings the total to 0.12 s
        // and the callback runs exactly once.
        for (int i = 0; i < 3; ++i) engine.step(0.03);
        EXPECT_EQ(s.doString("return #got")[0].asInteger(), 0);
        engine.step(0.03);
        EXPECT_EQ(s.doString("return #got")[0].asInteger(), 1);
        EXPECT_EQ(*s.doString("return got[1]")[0].asText(), std::string(picture.begin(), picture.end()));
        // A script without a callback asks all the same and gets nothing.
        s.doString("ZqUtil.GetTexutreDataFromMobileGallery(nil)");
        world.waitIdle();
        for (int i = 0; i < 5; ++i) engine.step(0.03);
        EXPECT_EQ(s.doString("return #got")[0].asInteger(), 1);
        // The record was cleared before the first request, so this count covers both requests.
        EXPECT_EQ(JavaWorld::instance().countCalls("getPic"), 1u);
    }
    ZqSequenceMgr::ResetInstance();
}

} // namespace
} // namespace zq
