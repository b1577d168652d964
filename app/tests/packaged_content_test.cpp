#include "app/lua_modules.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/lua/lua_manager.h"
#include "core/lua/lua_module_list.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zq {
namespace {

// The packaged Main.lua and its runtime, as the build scrambled them, on a
// host with the client's binding modules.
TEST(PackagedContent, MainStartsTheBeatsAndEventsCross) {
    LogCapture log;
    Engine engine;
    test_support::TempDir persistent("zq_packaged");
    engine.application().persistentDataPath = persistent.path().string();
    engine.application().streamingAssetsPath = ZQ_PACKAGE_DIR;
    resetSingletons();
    GameObject& main = GameObject::create("main");
    main.addComponent<LuaModuleList>(app::clientLuaModules());
    main.addComponent<LuaManager>();
    // The entry component runs the bus's timer events each frame.
    engine.playerLoop().addSystem(Phase::Update, "bus", [] { ZqEventMgr::Instance().Update(); });
    // 5.5 s: past the first beat line.
    for (int i = 0; i < 110; ++i) engine.step(0.05);
    ZqEventMgr::Instance().SendEvent(ZqEventType::CORE_CONNECTION_STATUS, 1);
    EXPECT_TRUE(log.contains("Main.lua: the scripts start")) << "packaged Main.lua ran";
    EXPECT_TRUE(log.contains("UpdateBeat: ")) << "the beats run";
    EXPECT_TRUE(log.contains("Lua handler: event 1001 arrived with {"))
        << "a timer event came back through the bus";
    EXPECT_TRUE(log.contains("Lua handler: connection status 1")) << "a client event reached the scripts";
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
    resetSingletons();
}

} // namespace
} // namespace zq
