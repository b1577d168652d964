/*
 * Checks that scripts reach the actor manager and can build and drive a record by hand, with no
 * real model load. One chunk registers settings on the manager, then runs a coroutine that yields
 * between setting up a record and finishing its load. The script returns its findings as one
 * joined string, and the manager's settings are read back from C++.
 */
#include "core/common/singleton_registry.h"
#include "core/config/lua/cfgmgr_lua.h"
#include "core/config/zq_cfg_mgr.h"
#include "core/sequence/lua/sequence_lua.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_state.h"
#include "world/actors/lua/actors_lua.h"
#include "world/actors/zq_actor_mgr.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(ActorsLua, TheScriptsReachTheManagerAndTheRecordAlsoFromACoroutine) {
    LogCapture log;
    // The managers are process-wide, so material names or bone settings left by an earlier test
    // would otherwise still be there. The config manager is dropped separately for the same
    // reason.
    resetSingletons();
    ZqCfgMgr::Destroy();
    Engine engine;
    // Both objects must exist before the chunk runs, because the script looks them up by name with
    // GameObject.Find.
    GameObject::create("hero");
    GameObject::create("stage");
    lua::LuaState s;
    registerEngineLua(s);
    registerSequenceLua(s);
    registerCfgmgrLua(s);
    registerActorsLua(s);
    // CreateActor(4242) still returns a record although the test sets up no such model, so
    // DestroyActor and markAsDestroyed can be used on it. The second record gets its parent and
    // callback before the yield and its root after it. OnLoadDone stands in for the loader
    // finishing, so the delegate and its parameter "p" must survive the yield.
    auto r = s.doString(R"(
        local out = {}
        local mgr = ZqActorMgr.instance
        mgr:RegisterDefaultMatType(1, "outline")
        mgr:InitDynamicBoneSetting({"run", "skill"})
        mgr:InitDynamicBoneSetting(nil)
        local co = coroutine.create(function()
            local missing = mgr:CreateActor(4242, false, false, false)
            mgr:DestroyActor(missing)
            table.insert(out, tostring(missing.markAsDestroyed))
            local rec = ZqActorLoader.New()
            rec.resName = "hero"
            rec:SetParent(GameObject.Find("stage").transform, false, Vector3(1, 0, 0), Vector3(0, 0, 0), 1)
            rec:SetCallback(ActorLoadFinishDelegate(function(l, p) table.insert(out, l.resName .. " " .. p) end), "p")
            coroutine.yield()
            rec:OnLoadDone(GameObject.Find("hero").transform)
            local id = rec:RegistNewScaleList(0.5)
            rec:UnregistScaleValue(id)
            table.insert(out, tostring(rec.transRoot.parent == GameObject.Find("stage").transform))
            rec:Recovery(1)
            table.insert(out, tostring(rec.markAsDestroyed) .. " " .. tostring(rec.transRoot ~= nil))
            table.insert(out, rec:AttachMatToMesh("_glow", -1))
        end)
        coroutine.resume(co)
        local ok, err = coroutine.resume(co)
        return ok, err or table.concat(out, "|")
    )");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(r[0].asFlag()) << r[1].toString();
    // The parts are: the missing record is marked destroyed; the callback joined resName and its
    // parameter; the root hangs under the stage; after Recovery(1) the record is not marked and
    // still has its root. The trailing separator comes from AttachMatToMesh, which returned an
    // empty string.
    EXPECT_EQ(r[1].toString(), "true|hero p|true|false true|");
    EXPECT_EQ(ZqActorMgr::dicDefaultMatTypeName().at(1), "outline");
    // The list still holds both names, which shows that the later call with nil changed nothing.
    EXPECT_EQ(ZqActorMgr::Instance().listDynamicBoneAnim, (std::vector<std::string>{"run", "skill"}));
    resetSingletons();
}

} // namespace
} // namespace zq
