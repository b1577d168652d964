/*
 * Checks that a script can start a run along a Bezier curve and that both index callbacks come
 * back, from the main chunk and from a coroutine. The curve is built in C++ and handed to Lua as a
 * global, and the engine is stepped by hand after each chunk so that the run can end before the
 * events are compared.
 */
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_state.h"
#include "world/fx/lua/fx_lua.h"
#include "world/fx/zq_bezier_fx_curve.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace zq {
namespace {

// The scripts start a run with two index callbacks, from the main chunk and
// from inside a coroutine, compare components and make one.
TEST(BezierFxCurveLua, ScriptsStartRunsWithIndexCallbacks) {
    resetSingletons();
    Engine engine;
    GameObject& holder = GameObject::create("fx");
    // The holder is switched on only after the lists are filled, so the component does not become
    // active half set up.
    holder.setActive(false);
    auto& curve = holder.addComponent<ZqBezierFxCurve>();
    curve._pointCount = 2;
    GameObject& root = GameObject::create("curve", &holder.transform());
    for (int k = 0; k < 6; ++k) GameObject::create("p" + std::to_string(k), &root.transform());
    curve._curveRootPointList.emplace_back(root.transform());
    curve._movePoint.emplace_back(GameObject::create("mover"));
    holder.setActive(true);

    lua::LuaState s;
    registerEngineLua(s);
    registerFxLua(s);
    s.push(Value(curve.shared_from_this()));
    lua_setglobal(s.L(), "curve");
    // Events, functions and flags are globals because each doString is a chunk of its own, and
    // locals would not outlive it.
    s.doString(R"(
        events = {}
        function start(tag)
            curve:StartPlayFxAni(function(i) events[#events + 1] = tag .. " start " .. i end,
                                 function(i) events[#events + 1] = tag .. " end " .. i end)
        end
        made = ZqBezierFxCurve()
        same = curve == curve and made ~= curve and made.gameObject ~= nil
    )");
    auto run = [&](const char* chunk) {
        s.doString(chunk);
        // Twenty steps of 0.25 give each run 5 units of engine time, which is why "main end" is
        // expected ahead of "inside start".
        for (int i = 0; i < 20; ++i) engine.step(0.25);
    };
    run(R"(start("main"))");
    run(R"(local co = coroutine.create(function() start("inside") end)
           ok = coroutine.resume(co))");
    auto r = s.doString("return table.concat(events, ','), same, ok");
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(*r[0].asText(), "main start 0,main end 0,inside start 0,inside end 0");
    EXPECT_TRUE(r[1].asFlag()) << "the equality test and the constructor";
    EXPECT_TRUE(r[2].asFlag()) << "the coroutine ran without an error";
    resetSingletons();
}

} // namespace
} // namespace zq
