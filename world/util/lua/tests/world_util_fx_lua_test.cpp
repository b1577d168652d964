/*
 * Runs the effect, skeleton, trail, picture and table rows of ZqUtil from Lua and compares the
 * results with the C++ objects they act on. Both tests put the calls in one Lua function, use, and
 * run it first in the main chunk and then in a coroutine. Side effects therefore add up over two
 * passes, and the counters at the end of the tests depend on that. The first test uses a bare
 * LuaState; the second takes the state of a LuaManager, with script files served from a map.
 */
#include "core/behavior/zq_lua_behavior.h"
#include "core/common/singleton_registry.h"
#include "core/lua/lua_manager.h"
#include "core/util/lua/util_lua.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_class.h"
#include "platform/lua/lua_state.h"
#include "platform/media/lua/media_lua.h"
#include "platform/media/particle_system.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/render/trail_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/lua/uikit_lua.h"
#include "world/fx/lua/fx_lua.h"
#include "world/fx/zq_fx_info.h"
#include "world/util/lua/world_util_lua.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <map>
#include <optional>

namespace zq {
namespace {

TEST(WorldUtilFxLua, TheEffectRowsFromTheScriptsAndACoroutine) {
    Engine engine;
    engine.scenes().createScene("main");
    GameObject& fx = GameObject::create("fx");
    auto& p = fx.addComponent<ParticleSystem>();
    p.main.duration = 2;
    p.main.loop = false;
    // With the delay of 1 and the duration of 2 the expected length is 1 + 2 = 3. The loop stays
    // off because a looping system would give 0.
    p.main.startDelay = 1;
    auto& g = GameObject::create("coin").addComponent<SkeletonGraphic>();
    auto data = std::make_shared<SkeletonData>();
    // PlaySpineAnim and GetSpineAnimTime are asked for "win", so 0.5 cannot come from taking the
    // first animation, which lasts 2.
    data->animations = {{"spin", 2.0f}, {"win", 0.5f}};
    g.setSkeletonData(data);
    lua::LuaState s;
    for (auto reg : {&registerEngineLua, &registerMediaLua, &registerUtilLua, &registerWorldUtilLua}) reg(s);
    lua::Stack<Transform*>::push(s.L(), &fx.transform());
    lua_setglobal(s.L(), "fx");
    lua::Stack<SkeletonGraphic*>::push(s.L(), &g);
    lua_setglobal(s.L(), "coin");
    // The main chunk keeps all four results of use, while the coroutine's third and fourth are
    // dropped by the local list. That leaves 4 + 1 + 2 = 7 values.
    auto r = s.doString(R"(
        local function use()
            ZqUtil.replayFx(fx)
            ZqUtil.SetParticleSystemStartColor(fx, "#00ff00")
            ZqUtil.PlaySpineAnim(coin, "win", true)
            ZqUtil.SetBattleCostTime("x")
            return ZqUtil.getParticleDuration(fx), ZqUtil.GetSpineAnimTime(coin, "win"),
                   ZqUtil.GetClipLength(nil, "a"), ZqUtil.GetTimeLineTrackStartTime(fx)
        end
        local a, b, c, d = use()
        local ok, e, f = coroutine.resume(coroutine.create(use))
        return a, b, c, d, ok, e, f
    )");
    ASSERT_EQ(r.size(), 7u);
    EXPECT_DOUBLE_EQ(r[0].asNumber(), 3);
    EXPECT_DOUBLE_EQ(r[1].asNumber(), 0.5);
    // A nil animator gives length 0 instead of an error.
    EXPECT_DOUBLE_EQ(r[2].asNumber(), 0);
    // The effect object has no timeline director, which also gives 0.
    EXPECT_DOUBLE_EQ(r[3].asNumber(), 0);
    EXPECT_TRUE(r[4].asFlag());
    EXPECT_DOUBLE_EQ(r[5].asNumber(), 3);
    EXPECT_DOUBLE_EQ(r[6].asNumber(), 0.5);
    EXPECT_EQ(p.main.startColor, (Color{0, 1, 0, 1}));
    // One play is the system's own start, the other two come from replayFx in the two passes.
    EXPECT_EQ(p.playCount(), 3);
    // Each PlaySpineAnim call puts the skeleton back into its setup pose once, so two passes make
    // two.
    EXPECT_EQ(g.skeleton().setupPoses(), 2);
}


// The trail, picture and Lua-table rows from the main chunk and from inside a
// coroutine: a behaviour added by a script gives its table back; an object
// without one is an error the script can catch.
TEST(WorldUtilFxLua, TheTrailPictureAndTableRowsFromTheScriptsAndACoroutine) {
    resetSingletons();
    Engine engine;
    engine.scenes().createScene("main");
    LogCapture log;
    GameObject& main = GameObject::create("main");
    auto& host = main.addComponent<LuaManager>();
    lua::LuaState& s = *host.luaState;
    // The panel script sets no gameObject field. The tag comes from New, so reading it back proves
    // that the table is an instance made by the script.
    std::map<std::string, std::string> files{{"Main.lua", ""}, {"ui/Panel", R"(
        Panel = {}
        Panel.__index = Panel
        function Panel.New() return setmetatable({ tag = 'panel' }, Panel) end
    )"}};
    // The loader holds files by reference, so the map must live as long as scripts can be loaded.
    // A name it lacks gives nullopt.
    s.setFileLoader([&](const std::string& n) -> std::optional<std::string> {
        auto it = files.find(n);
        if (it == files.end()) return std::nullopt;
        return it->second;
    });
    for (auto reg : {&registerEngineLua, &registerUikitLua, &registerMediaLua, &registerUtilLua, &registerFxLua,
                     &registerWorldUtilLua})
        reg(s);
    GameObject& fxRoot = GameObject::create("fx");
    auto& trail = fxRoot.addComponent<TrailRenderer>();
    auto fx = std::make_shared<ZqFxInfo>();
    // ClearTrail looks for trails under transRoot; a record without it would clear nothing.
    fx->transRoot = Ref<Transform>(fxRoot.transform());
    lua::Stack<std::shared_ptr<ZqFxInfo>>::push(s.L(), fx);
    lua_setglobal(s.L(), "fx");
    GameObject::create("panel");
    GameObject::create("pic").addComponent<Image>();
    engine.step(0.02); // the host starts
    // The second pass calls AddBaseLua on a panel that already has its behaviour, which must leave
    // the first table in place. The inner parentheses in "return (use())" cut the four results to
    // one, so the coroutine adds just ok and the tag, and 4 + 2 = 6 values come back.
    auto r = s.doString(R"(
        local function use()
            ZqUtil.ClearTrail(fx)
            ZqUtil.SetImageFromDownloadTexture(GameObject.Find('pic'):GetComponent('Image'), 'http://127.0.0.1:9/a.png')
            ZqUtil.AddBaseLua(GameObject.Find('panel').transform, 'ui/Panel')
            local t = ZqUtil.GetLuaTable(GameObject.Find('panel'))
            local ok, err = pcall(ZqUtil.GetLuaTable, GameObject.Find('pic'))
            return t.tag, t.gameObject.name, ok, err
        end
        local a, b, c, d = use()
        local ok, e = coroutine.resume(coroutine.create(function() return (use()) end))
        return a, b, c, d, ok, e
    )");
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(r[0].toString(), "panel");
    // This is the name of the scene object, reached through the gameObject field the behaviour put
    // into the table; it equals the tag by choice of names.
    EXPECT_EQ(r[1].toString(), "panel");
    EXPECT_FALSE(r[2].asFlag(true));
    // The C++ exception reaches the script as an error that pcall catches, with its message kept.
    EXPECT_NE(r[3].toString().find("the object has no ZqLuaBehavior"), std::string::npos) << r[3].toString();
    EXPECT_TRUE(r[4].asFlag());
    EXPECT_EQ(r[5].toString(), "panel");
    // One clear for each pass of use.
    EXPECT_EQ(trail.clears(), 2);
    int noService = 0;
    // The message goes on with the address, so the entry is matched by its beginning; a comparison
    // with 0 adds one for each match.
    for (auto& e : log.entries()) noService += e.text.find("SetImageFromDownloadTexture: no HTTP service") == 0;
    EXPECT_EQ(noService, 2) << "no HTTP service in this host: no download";
}

} // namespace
} // namespace zq
