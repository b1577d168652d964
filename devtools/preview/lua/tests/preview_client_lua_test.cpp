#include "core/controller/lua/controller_lua.h"
#include "core/events/lua/events_lua.h"
#include "core/lua/lua_manager.h"
#include "core/lua/testing/lua_host_fixture.h"
#include "devtools/preview/lua/preview_client_lua.h"
#include "devtools/preview/zq_prefab_sys_data.h"
#include "devtools/preview/zq_prefab_sys_update_mgr.h"
#include "platform/engine/game_object.h"
#include "resources/update/lua/update_lua.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

constexpr LuaModule kModules[] = {
    {"events", &registerEventsLua},
    {"controller", &registerControllerLua},
    {"update", &registerUpdateLua, {"controller"}},
    {"preview", &registerPreviewClientLua, {"controller", "update"}},
};

class PreviewClientLuaTest : public test_support::LuaHostFixture {
protected:
    PreviewClientLuaTest() : LuaHostFixture("preview-lua", kModules) {}
};

TEST_F(PreviewClientLuaTest, TheScriptsReachTheControllersFieldsTheDataAndTheChannel) {
    ZqPrefabSysUpdateMgr::ResetForTests();
    script(package(), "Lua/Main.lua", R"(
        local M = ZqPrefabSysUpdateMgr
        M.TotalSize = 3000000000
        M.ClientId = "x"
        M.CBundleList = {"c1", "c2"}
        ZqEventMgr.Instance:SendEvent(9900, tostring(M.CompareVersion("1.10", "1.9")))
        ZqEventMgr.Instance:SendEvent(9900, tostring(M.CompareVersion(nil, "1.9")))
        ZqEventMgr.Instance:SendEvent(9900, tostring(#M.SplitDownloadList({"a", "b", "c"})))
        local ok, err = pcall(M.CompareVersion, "7", "1.0")
        ZqEventMgr.Instance:SendEvent(9900, tostring(ok))
        ZqPrefabSysData.Instance:Set(ZqPrefabSysData.CODE_targetIp, '"10.0.0.2"')
        ZqEventMgr.Instance:SendEvent(9900, ZqPrefabSysData.Instance:Get(1001))
        ZqEventMgr.Instance:SendEvent(9900, tostring(ZqPrefabSysData.Instance:Get(5)))
        local seen = {}
        local h = function(cmd) seen[#seen + 1] = cmd end
        local channel = PrefabSysUdpClient.Instance
        channel:RegistMsg(8, h)
        channel:SendMsg(8, '{"cmd":8,"x":1}')
        channel:UnregistMsg(8, h)
        channel:SendMsg(8, '{"cmd":8}')
        ZqEventMgr.Instance:SendEvent(9900, #seen .. " " .. seen[1])
        ZqEventMgr.Instance:SendEvent(9900, tostring(PrefabSysUdpClient.recPort))
        local co = coroutine.create(function()
            ZqEventMgr.Instance:SendEvent(9900, "in coroutine " .. tostring(ZqPrefabSysUpdateMgr.CompareVersion("2.0", "1.99")))
        end)
        coroutine.resume(co)
        M.UpdateServerMaintenanceInfo('{"fb": {"url": "https://support.example/fb", "open": true}}')
        ZqEventMgr.Instance:SendEvent(9900, M.FBUrl .. " " .. tostring(M.ShowFBBtn))
        local m = M.Instance
        m:DownloadDependenciesByConfigCor(0, {}, {}, false, false)
        m:ProcessDownloadFail()
        ZqEventMgr.Instance:SendEvent(9900, "controller " .. tostring(m ~= nil) .. " " .. tostring(M.IsDownloading))
    )");
    // A controller for the scripts to reach; its own chain stops at once (no package).
    GameObject::create("updater").addComponent<ZqPrefabSysUpdateMgr>();
    startHost();
    EXPECT_EQ(events, (std::vector<std::string>{"1", "-1", "1", "false", "\"10.0.0.2\"", "nil",
                                                "1 {\"cmd\":8,\"x\":1}", "4444", "in coroutine 1",
                                                "https://support.example/fb true", "controller true false"}));
    EXPECT_EQ(ZqPrefabSysUpdateMgr::TotalSize, 3000000000LL) << "sizes cross as 64-bit numbers";
    EXPECT_EQ(ZqPrefabSysUpdateMgr::ClientId, "x");
    EXPECT_EQ(ZqPrefabSysUpdateMgr::CBundleList, (std::vector<std::string>{"c1", "c2"}));
    ZqPrefabSysUpdateMgr::ResetForTests();
}

} // namespace
} // namespace zq
