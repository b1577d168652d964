/*
 * Tests the preview client's Lua face from the scripts' side. The fixture loads the script in
 * kFace as Main.lua, adds a controller to the scene and starts the host. One test calls face(tag)
 * at the top and inside a coroutine, then compares the events it sends with faceEvents(tag) and
 * checks the C++ fields it wrote. The other starts download observers from Lua and steps frames by
 * hand to watch DownloadedSize grow.
 */
#include "core/controller/lua/controller_lua.h"
#include "core/events/lua/events_lua.h"
#include "core/lua/lua_manager.h"
#include "core/lua/testing/lua_host_fixture.h"
#include "devtools/preview/lua/preview_client_lua.h"
#include "devtools/preview/zq_prefab_sys_data.h"
#include "devtools/preview/zq_prefab_sys_update_mgr.h"
#include "platform/base/clock.h"
#include "platform/content/download_operation.h"
#include "platform/content/lua/content_lua.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_class.h"
#include "platform/lua/lua_state.h"
#include "resources/update/lua/update_lua.h"

#include <lua.hpp>

#include <gtest/gtest.h>

namespace zq {
namespace {

// Name, register function and, where given, the names of other modules in this table that the
// module builds on. The preview needs controller, for one, because its update manager is bound
// with ZqBaseController as base.
constexpr LuaModule kModules[] = {
    {"engine", &registerEngineLua},
    {"events", &registerEventsLua},
    {"controller", &registerControllerLua},
    {"content", &registerContentLua, {"engine"}},
    {"update", &registerUpdateLua, {"controller", "content"}},
    {"preview", &registerPreviewClientLua, {"controller", "update", "content"}},
};

// Everything the scripts reach of the preview, as one function that reports
// under a tag, so that the same calls run at the top and inside a coroutine.
constexpr const char* kFace = R"(
local M = ZqPrefabSysUpdateMgr
local function send(t) ZqEventMgr.Instance:SendEvent(9900, t) end
local fields = {"GreenMode", "StreamAssetsPath", "PersistentPath", "AddressableUpdateAddress", "UpdateUrl",
    "UpdateDetail", "CurrentAppVersion", "LatestAppVersion", "UpdateMinAppVersion", "CurrentResVersion",
    "CatalogHashWithinApk", "GetConfigUrl", "GetServerStopConfigUrl", "FBUrl", "DCUrl", "ShowFBBtn",
    "ShowDCBtn", "ChannelId", "CBundleList", "TotalSize", "DownloadedSize", "IsDownloading",
    "NeedReplaceAddressableUpdateAddress", "LoadingTextInfo", "ClientId", "ClientIdInt"}
function face(tag)
    local written = 0
    for _, name in ipairs(fields) do
        M[name] = M[name]
        written = written + 1
    end
    M.TotalSize = 3000000000
    M.ClientId = tag
    M.CBundleList = {tag .. "1", tag .. "2"}
    M.CurrentResVersion = tag .. "-res"
    send(tag .. " fields " .. written .. " " .. string.format("%d", M.TotalSize) .. " " .. M.ClientId)
    send(tag .. " versions " .. M.CompareVersion("1.10", "1.9") .. " " .. M.CompareVersion(nil, "1.9") .. " " ..
         M.CompareVersion("1.2.3", "1.2.9") .. " " .. tostring(pcall(M.CompareVersion, "7", "1.0")))
    send(tag .. " groups " .. #M.SplitDownloadList({"a", "b", "c"}))
    local data = ZqPrefabSysData.Instance
    data:Set(ZqPrefabSysData.CODE_targetIp, '"' .. tag .. '.example"')
    send(tag .. " data " .. data:Get(1001) .. " " .. tostring(data:Get(5)) .. " " ..
         ZqPrefabSysData.CODE_targetCatalogVersion)
    local seen = {}
    local h = function(cmd) seen[#seen + 1] = cmd end
    local channel = PrefabSysUdpClient.Instance
    channel:RegistMsg(8, h)
    channel:SendMsg(8, '{"cmd":8,"x":1}')
    channel:UnregistMsg(8, h)
    channel:SendMsg(8, '{"cmd":8}')
    send(tag .. " channel " .. #seen .. " " .. seen[1] .. " " .. PrefabSysUdpClient.senderPort .. " " ..
         PrefabSysUdpClient.recPort .. " " .. PrefabSysUdpClient.senderPort_server .. " " ..
         PrefabSysUdpClient.recPort_server .. " " .. channel.queued)
    M.UpdateServerMaintenanceInfo('{"fb": {"url": "https://support.example/' .. tag ..
        '", "open": true}, "dc": {"url": "https://support.example/dc", "open": false}}')
    send(tag .. " support " .. M.FBUrl .. " " .. tostring(M.ShowFBBtn) .. " " .. tostring(M.ShowDCBtn))
    local m = M.Instance
    m:DownloadDependenciesByConfigCor(0, {}, {}, false, false)
    m:ProcessDownloadFail()
    send(tag .. " controller " .. tostring(m ~= nil) .. " " .. tostring(M.IsDownloading))
end
)";

// Sets up a Lua host with the preview modules, a clock moved by hand and one update manager on a
// game object. The manager's fields are class-wide and would outlive a test, so they are reset on
// both sides of each one.
class PreviewClientLuaTest : public test_support::LuaHostFixture {
protected:
    PreviewClientLuaTest() : LuaHostFixture("preview-lua", kModules) {}

    // The order matters: the fields are reset before the new controller exists, and the clock,
    // Main.lua and the controller are in place before the host starts.
    void SetUp() override {
        LuaHostFixture::SetUp();
        ZqPrefabSysUpdateMgr::ResetForTests();
        engine.setRealClock(clock);
        script(package(), "Lua/Main.lua", kFace);
        // A controller for the scripts to reach; its own chain stops at once (no package).
        GameObject::create("updater").addComponent<ZqPrefabSysUpdateMgr>();
        // A borrowed pointer: the host owns the Lua state.
        state = startHost().luaState.get();
    }
    void TearDown() override {
        ZqPrefabSysUpdateMgr::ResetForTests();
        LuaHostFixture::TearDown();
    }
    // Puts a download handle into a Lua global. The script shares ownership with the test, which
    // goes on changing the same object. lua_setglobal pops the pushed value, so the stack is left
    // as it was.
    void global(const char* name, std::shared_ptr<content::DownloadOperation> d) {
        lua::Stack<std::shared_ptr<content::DownloadOperation>>::push(state->L(), std::move(d));
        lua_setglobal(state->L(), name);
    }
    // Moves the real clock and the engine by the same quarter second, so that the two agree in
    // each step.
    void frame() {
        clock->advance(0.25);
        engine.step(0.25);
    }

    std::shared_ptr<ManualRealClock> clock = std::make_shared<ManualRealClock>();
    lua::LuaState* state = nullptr;
};

std::vector<std::string> faceEvents(const std::string& tag) {
    return {tag + " fields 26 3000000000 " + tag,
            tag + " versions 1 -1 0 false",
            tag + " groups 1",
            tag + " data \"" + tag + ".example\" nil 1002",
            tag + " channel 1 {\"cmd\":8,\"x\":1} 3333 4444 5555 6666 0",
            tag + " support https://support.example/" + tag + " true false",
            tag + " controller true false"};
}

TEST_F(PreviewClientLuaTest, TheScriptsReachTheControllersFieldsTheDataAndTheChannelAlsoInACoroutine) {
    ASSERT_NE(state, nullptr);
    // Drops whatever was sent while the host started, so that the comparison sees the script's
    // events alone.
    events.clear();
    state->doString("face('top')");
    EXPECT_EQ(events, faceEvents("top"));
    // 3000000000 is above 2147483647, the largest signed 32-bit number, so a narrower crossing
    // would change it.
    EXPECT_EQ(ZqPrefabSysUpdateMgr::TotalSize, 3000000000LL) << "sizes cross as 64-bit numbers";
    EXPECT_EQ(ZqPrefabSysUpdateMgr::CBundleList, (std::vector<std::string>{"top1", "top2"}));

    events.clear();
    // coroutine.resume returns an error instead of raising it; the script raises it again so that
    // a failure inside is not lost.
    state->doString(R"(
        local co = coroutine.create(function() face("co") end)
        local ok, err = coroutine.resume(co)
        if not ok then error(err) end
    )");
    EXPECT_EQ(events, faceEvents("co"));
    // The first run left top in these fields, so the values show that the coroutine's writes
    // arrived.
    EXPECT_EQ(ZqPrefabSysUpdateMgr::ClientId, "co");
    EXPECT_EQ(ZqPrefabSysUpdateMgr::CurrentResVersion, "co-res");
    // The script stored JSON text with quotes around it; GetText gives the bare string.
    EXPECT_EQ(ZqPrefabSysData::Instance().GetText(ZqPrefabSysData::CODE_targetIp), "co.example");
    EXPECT_EQ(ZqPrefabSysUpdateMgr::FBUrl, "https://support.example/co");
}

// The observer of one group download, started by the scripts at the top and
// from a coroutine: it counts the handle's new bytes into DownloadedSize.
TEST_F(PreviewClientLuaTest, TheScriptsStartTheDownloadObserverOnTheController) {
    auto first = std::make_shared<content::DownloadOperation>();
    first->totalBytes = 900;
    first->downloadedBytes = 40; // counted before the observer began: not its own
    global("first", first);
    ZqPrefabSysUpdateMgr::TotalSize = 900;
    ZqPrefabSysUpdateMgr::DownloadedSize = 100;
    state->doString("ZqPrefabSysUpdateMgr.Instance:ObserveDownloadStatusCor(first)");
    // Changed after the observer has started, so that its baseline is the 40 bytes set before.
    first->downloadedBytes = 340;
    frame();
    // 100 already counted plus the 340 - 40 = 300 new bytes.
    EXPECT_EQ(ZqPrefabSysUpdateMgr::DownloadedSize, 400);
    first->finish(content::OperationStatus::Succeeded);
    // Gives the first observer a frame to see the finished handle before the second one starts.
    frame();

    auto second = std::make_shared<content::DownloadOperation>();
    second->totalBytes = 500;
    global("second", second);
    state->doString(R"(
        coroutine.wrap(function() ZqPrefabSysUpdateMgr.Instance:ObserveDownloadStatusCor(second) end)()
    )");
    second->downloadedBytes = 100;
    frame();
    EXPECT_EQ(ZqPrefabSysUpdateMgr::DownloadedSize, 500) << "the second counts on from the first";
    second->downloadedBytes = 250;
    frame();
    // The handle's total is 250, of which 100 were counted a frame earlier: 500 + 150 = 650.
    EXPECT_EQ(ZqPrefabSysUpdateMgr::DownloadedSize, 650);
    second->finish(content::OperationStatus::Succeeded);
}

} // namespace
} // namespace zq
