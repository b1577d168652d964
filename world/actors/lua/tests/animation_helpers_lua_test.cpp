/*
 * Runs the flight and skeletal animation bindings against a real engine and a one-animation
 * skeleton. A shared Lua function touches each bound member and returns one flag, and is called
 * first from the main chunk and then inside a coroutine. Engine steps between the calls let the
 * animations complete, so the completion functions can record their tags. A last call uses a
 * function that raises an error.
 */
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_state.h"
#include "platform/media/lua/media_lua.h"
#include "platform/media/skeleton_graphic.h"
#include "world/actors/lua/actors_lua.h"
#include "world/actors/zq_actor_fly.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace zq {
namespace {

// The scripts drive an arc and the skeletal animations, from the main chunk
// and from inside a coroutine: a looping PlayAnim calls its function once,
// a failing function is logged and let go.
TEST(AnimationHelpersLua, ScriptsFlyAndPlaySkeletalAnimations) {
    resetSingletons();
    {
        // The inner block ends the engine before the closing resetSingletons. The Lua state is
        // declared after the engine and objects, so it is destroyed first and drops its references
        // while they still exist.
        Engine engine;
        LogCapture log;
        auto& fly = GameObject::create("bird").addComponent<ZqActorFly>();
        auto data = std::make_shared<SkeletonData>();
        // A single animation of 0.5 s; the script checks this length through GetRigAnimTime, and
        // the step counts below are chosen well beyond it.
        data->animations = {{"win", 0.5f}};
        auto& graphic = GameObject::create("rig").addComponent<SkeletonGraphic>();
        graphic.setSkeletonData(data);

        lua::LuaState s;
        registerEngineLua(s);
        registerMediaLua(s);
        registerActorsLua(s);
        // The components are pushed as shared references, and each lua_setglobal pops the value it
        // names.
        s.push(Value(fly.shared_from_this()));
        lua_setglobal(s.L(), "fly");
        s.push(Value(graphic.shared_from_this()));
        lua_setglobal(s.L(), "rig");
        // At parameter 1 a Bezier curve is at its last control point, so p must be (3, 0, 3). The
        // values compared with == (6, 4, 0.5) are exact in floating point, so passing through
        // float fields does not change them. The looping PlayAnim comes after StopAnim because it
        // is the one whose completion is counted.
        s.doString(R"(
            calls = {}
            function use(tag)
                fly.FlyHeight = 6
                fly.FlyRangeX = 4
                fly.Speed = 0.5
                local p = fly:BezierPoint(1, Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(2, 2, 2), Vector3(3, 0, 3))
                fly:Run(Vector3(0, 0, 0), Vector3(4, 0, 10), 0)
                fly:Fly(Vector3(0, 0, 10), 0, 0)
                local mgr = ZqRigAnimMgr()
                ZqRigAnimMgr.PlayRigAnim(rig, "win", false, 0)
                ZqRigAnimMgr.StopAnim(rig, 0, 0.1)
                ZqRigAnimMgr.PlayAnim(rig, "win", function() calls[#calls + 1] = tag end, true, 0)
                return p.x == 3 and p.z == 3 and fly.FlyHeight == 6 and fly.FlyRangeX == 4 and fly.Speed == 0.5
                       and mgr ~= nil and ZqRigAnimMgr.GetRigAnimTime(rig, "win") == 0.5
            end
        )");
        auto main = s.doString("return use('main')");
        // 100 steps of 0.05 s make 5 s, ten rounds of the 0.5 s loop. A completion function called
        // on each round would leave many tags where one is expected.
        for (int i = 0; i < 100; ++i) engine.step(0.05);
        // coroutine.resume returns its own success flag first and then the value of use, hence the
        // two results checked below.
        auto inside = s.doString(R"(
            local co = coroutine.create(function() return use('inside') end)
            return coroutine.resume(co)
        )");
        for (int i = 0; i < 100; ++i) engine.step(0.05);
        // Loop and track are left out, so this plays once on track 0. The 20 steps after it cover
        // 1 s, long enough for the 0.5 s animation to end and the error to be raised.
        s.doString(R"(ZqRigAnimMgr.PlayAnim(rig, "win", function() error("broken") end))");
        for (int i = 0; i < 20; ++i) engine.step(0.05);
        auto r = s.doString("return table.concat(calls, ',')");
        ASSERT_EQ(main.size(), 1u);
        EXPECT_TRUE(main[0].asFlag()) << "every member reached from the main chunk";
        ASSERT_EQ(inside.size(), 2u);
        EXPECT_TRUE(inside[0].asFlag()) << "the coroutine ran without an error";
        EXPECT_TRUE(inside[1].asFlag()) << "every member reached from inside the coroutine";
        // The order also shows that the first play's function ran before the second play began.
        EXPECT_EQ(*r[0].asText(), "main,inside") << "each looping play called once";
        EXPECT_TRUE(log.contains("ZqRigAnimMgr.PlayAnim: the completion function failed"));
        EXPECT_TRUE(log.contains("broken"));
        // No completion handler is left on the graphic, even though the last function failed.
        EXPECT_EQ(graphic.AnimationState().completeHandlerCount(), 0u);
        EXPECT_GE(fly.mTime, 1) << "the arc ran";
    }
    resetSingletons();
}

} // namespace
} // namespace zq
