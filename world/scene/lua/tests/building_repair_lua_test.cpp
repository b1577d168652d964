/*
 * Runs a repair twice through Lua on one small scene, where site holds frame, and frame carries
 * the Buildingrepair and a single part. C++ builds the objects and hands them over as globals, the
 * script's use function fills in the controller and starts it, and engine steps carry the assembly
 * and the countdown on to the callback. The second run reuses the same objects, so it also checks
 * that the first left the controller ready.
 */
#include "core/events/lua/events_lua.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_state.h"
#include "world/scene/building_repair_ctrl.h"
#include "world/scene/buildingrepair.h"
#include "world/scene/lua/scene_lua.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace zq {
namespace {

// The scripts set the controller's objects, time and callback and start the
// assembly, from the main chunk and from inside a coroutine; each run calls
// its callback once.
TEST(BuildingRepairLua, ScriptsStartTheAssemblyWithACallback) {
    // The inner block ends the Lua state and then the engine before the closing reset runs.
    resetSingletons();
    {
        Engine engine;
        auto& ctrl = GameObject::create("house").addComponent<BuildingRepairCtrl>();
        GameObject& site = GameObject::create("site");
        GameObject& frame = GameObject::create("frame", &site.transform());
        GameObject::create("part", &frame.transform());
        // One second of assembly and a little over 0.5 seconds of fxTimeCtr come to about 1.6
        // seconds, inside the 40 steps of 0.05, or 2 seconds, that each run gets.
        frame.addComponent<Buildingrepair>().zongshijian = 1;
        GameObject& fxa = GameObject::create("fxa");
        GameObject& fxb = GameObject::create("fxb");

        lua::LuaState s;
        registerEngineLua(s);
        registerEventsLua(s);
        registerSceneLua(s);
        // Object is the common base here, as ctrl is a component and the others are game objects.
        for (auto [name, obj] : {std::pair<const char*, Object*>{"ctrl", &ctrl},
                                 {"site", &site},
                                 {"fxa", &fxa},
                                 {"fxb", &fxb}}) {
            s.push(Value(obj->shared_from_this()));
            lua_setglobal(s.L(), name);
        }
        // The callback is set in each call because the controller forgets it after use, and the
        // tag shows which run it belongs to. The returned value checks that the objects, the time
        // and the callback read back as set.
        s.doString(R"(
            done = {}
            function use(tag)
                ctrl.jianzao = site
                ctrl.fxa = fxa
                ctrl.fxb = fxb
                ctrl.fxTimeCtr = 0.5
                ctrl.repairCallBack = function() done[#done + 1] = tag end
                ctrl:StartJianZao()
                return ctrl == ctrl and ctrl.jianzao == site and ctrl.fxa == fxa and ctrl.fxb == fxb
                       and ctrl.fxTimeCtr == 0.5 and ctrl.repairCallBack ~= nil
            end
        )");
        auto main = s.doString("return use('main')");
        for (int i = 0; i < 40; ++i) engine.step(0.05);
        // coroutine.resume puts its success flag before the function's own result, hence two
        // values here and one from the main chunk.
        auto inside = s.doString(
            "local co = coroutine.create(function() return use('inside') end) return coroutine.resume(co)");
        for (int i = 0; i < 40; ++i) engine.step(0.05);
        // A callback that ran twice would show up as a repeated tag.
        auto r = s.doString("return table.concat(done, ','), ctrl.repairCallBack == nil");
        ASSERT_EQ(main.size(), 1u);
        EXPECT_TRUE(main[0].asFlag());
        ASSERT_EQ(inside.size(), 2u);
        EXPECT_TRUE(inside[0].asFlag()) << "the coroutine ran without an error";
        EXPECT_TRUE(inside[1].asFlag());
        EXPECT_EQ(*r[0].asText(), "main,inside");
        EXPECT_TRUE(r[1].asFlag()) << "the callback is forgotten once it ran";
    }
    resetSingletons();
}

} // namespace
} // namespace zq
