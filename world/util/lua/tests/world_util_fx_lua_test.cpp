#include "core/util/lua/util_lua.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_class.h"
#include "platform/lua/lua_state.h"
#include "platform/media/lua/media_lua.h"
#include "platform/media/particle_system.h"
#include "platform/media/skeleton_graphic.h"
#include "world/util/lua/world_util_lua.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace zq {
namespace {

TEST(WorldUtilFxLua, TheEffectRowsFromTheScriptsAndACoroutine) {
    Engine engine;
    engine.scenes().createScene("main");
    GameObject& fx = GameObject::create("fx");
    auto& p = fx.addComponent<ParticleSystem>();
    p.main.duration = 2;
    p.main.loop = false;
    p.main.startDelay = 1;
    auto& g = GameObject::create("coin").addComponent<SkeletonGraphic>();
    auto data = std::make_shared<SkeletonData>();
    data->animations = {{"spin", 2.0f}, {"win", 0.5f}};
    g.setSkeletonData(data);
    lua::LuaState s;
    for (auto reg : {&registerEngineLua, &registerMediaLua, &registerUtilLua, &registerWorldUtilLua}) reg(s);
    lua::Stack<Transform*>::push(s.L(), &fx.transform());
    lua_setglobal(s.L(), "fx");
    lua::Stack<SkeletonGraphic*>::push(s.L(), &g);
    lua_setglobal(s.L(), "coin");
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
    EXPECT_DOUBLE_EQ(r[2].asNumber(), 0);
    EXPECT_DOUBLE_EQ(r[3].asNumber(), 0);
    EXPECT_TRUE(r[4].asFlag());
    EXPECT_DOUBLE_EQ(r[5].asNumber(), 3);
    EXPECT_DOUBLE_EQ(r[6].asNumber(), 0.5);
    EXPECT_EQ(p.main.startColor, (Color{0, 1, 0, 1}));
    EXPECT_EQ(p.playCount(), 3);
    EXPECT_EQ(g.skeleton().setupPoses(), 2);
}

} // namespace
} // namespace zq
