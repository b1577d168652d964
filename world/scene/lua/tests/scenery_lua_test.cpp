/*
 * Sends simulated touches through the engine to check that handlers set from Lua are reached. C++
 * builds the tower, the input controller and two components with settings; the script's use
 * function binds the callbacks and writes the values; touch presses and releases at one screen
 * point, and the handlers append tagged entries to seen. This is done once from the main chunk and
 * once from a coroutine, and the tag tells the rounds apart.
 */
#include "core/events/lua/events_lua.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/engine/physics.h"
#include "platform/engine/pointer_input.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_state.h"
#include "platform/media/lua/media_lua.h"
#include "platform/render/camera.h"
#include "world/scene/lua/scene_lua.h"
#include "world/scene/sensor_ctrl.h"
#include "world/scene/zq_manor_camera_ctrl.h"
#include "world/scene/zq_map_input_controller.h"
#include "world/scene/zq_obj_mouse_event.h"
#include "world/scene/tests/scene_world.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace zq {
namespace {

// The scripts bind the map's callbacks, set an object's seven event fields
// and the manor camera's values, from the main chunk and from inside a
// coroutine; a touch on the object then reaches them.
TEST(SceneryLua, ScriptsBindTheMapObjectEventsAndTheTilt) {
    resetSingletons();
    {
        Engine engine;
        scenetest::mapCamera(engine);
        // The name is a number on purpose: the script expects it as Index after Start, and the
        // object's events pass it on as 3.
        GameObject& tower = GameObject::create("3");
        // Gives the pointer something to hit.
        tower.addComponent<BoxCollider>();
        auto& events = tower.addComponent<ZqObjMouseEvent>();
        auto& input = GameObject::create("input").addComponent<ZqMapInputController>();
        auto& manor = GameObject::create("manor").addComponent<ZqManorCameraCtrl>();
        auto& sensor = GameObject::create("sensor").addComponent<SensorCtrl>();

        lua::LuaState s;
        // Registered before the first chunk runs, as use draws on classes from several modules.
        registerEngineLua(s);
        registerEventsLua(s);
        registerMediaLua(s);
        registerSceneLua(s);
        for (auto [name, c] : {std::pair<const char*, Component*>{"events", &events},
                               {"input", &input},
                               {"manor", &manor},
                               {"sensor", &sensor}}) {
            s.push(Value(c->shared_from_this()));
            lua_setglobal(s.L(), name);
        }
        // note returns a closure that joins its arguments with spaces, so a press at 500, 500 on
        // object 3 is kept as "main down 500 500 3". cameraHoverTime is compared with a margin
        // because 0.6 has no exact binary form. Linear(0, 0, 1, 10) gives 5 at 0.5, and a key
        // added to the copy makes 3 keys there while the component's curve keeps 2.
        s.doString(R"(
            seen = {}
            function use(tag)
                local function note(what) return function(...) seen[#seen + 1] = tag .. " " .. what .. " " .. table.concat({...}, " ") end end
                input:BindMouseAction(note("drag"), note("click"), note("down"), note("up"))
                for _, name in ipairs({"Event_OnMouseDown", "Event_OnMouseDrag", "Event_OnMouseEnter", "Event_OnMouseExit",
                                       "Event_OnMouseOver", "Event_OnMouseUp", "Event_OnMouseUpAsButton"}) do
                    events[name] = note(name)
                end
                local readBack = events.Event_OnMouseDown ~= nil and events.Event_OnMouseUpAsButton ~= nil
                events:Start()
                manor.cameraFocusOnTime = 0.5
                manor.cameraHoverTime = 0.6
                manor.cameraFocusOffTime = 0.7
                manor.buildingNameShowTime = 0.8
                manor.cameraFocusOnSpeed = 2
                manor.animationCurve = AnimationCurve.Linear(0, 0, 1, 10)
                local copy = manor.animationCurve
                copy:AddKey(2, 30)
                local curveOk = copy.length == 3 and manor.animationCurve.length == 2
                    and manor:EvaluateCurve(0.5) == 5 and manor.animationCurve:Evaluate(1) == 10
                sensor.accx = sensor.accx + 1
                sensor.accy = 0.25
                sensor.speed = 8
                sensor.reverseEffect = not sensor.reverseEffect
                sensor.maxPosX = 5
                return readBack and events.Index == 3 and events == events and manor.cameraHoverTime > 0.59
                       and manor:EvaluateCurve(0) == 0 and curveOk
            end
        )");
        // Press and release take a step each, so that they fall in separate frames. The down and
        // up flags are each raised for one step only, while the position and the touch entry stay
        // the same through both.
        auto touch = [&] {
            auto& in = engine.input();
            in.mousePosition = {500, 500};
            in.touches = {TouchInfo{0, {500, 500}, true}};
            in.mouseButton0Down = true;
            PointerInput::of(engine).mouseButton0Held = true;
            engine.step(0.02);
            in.mouseButton0Down = false;
            PointerInput::of(engine).mouseButton0Held = false;
            PointerInput::of(engine).mouseButton0Up = true;
            engine.step(0.02);
            PointerInput::of(engine).mouseButton0Up = false;
            in.touches.clear();
        };
        auto main = s.doString("return use('main')");
        touch();
        // This round binds the callbacks anew, so the touch after it is logged under the new tag.
        // It also raises accx and flips reverseEffect a second time, which the checks at the end
        // count on.
        auto inside = s.doString(
            "local co = coroutine.create(function() return use('inside') end) return coroutine.resume(co)");
        touch();
        auto r = s.doString("return table.concat(seen, ',')");
        ASSERT_EQ(main.size(), 1u);
        EXPECT_TRUE(main[0].asFlag());
        ASSERT_EQ(inside.size(), 2u);
        EXPECT_TRUE(inside[0].asFlag()) << "the coroutine ran without an error";
        EXPECT_TRUE(inside[1].asFlag());
        const std::string all = *r[0].asText();
        // Looks for each entry anywhere in the log, so neither the order nor the number of repeats
        // matters. A down carries the position and the object's index, a click and an up the
        // position alone.
        for (const char* tag : {"main", "inside"})
            for (const char* want :
                 {" Event_OnMouseOver 3", " Event_OnMouseDown 3", " Event_OnMouseUp 3",
                  " Event_OnMouseUpAsButton 3", " down 500 500 3", " click 500 500", " up 500 500"})
                EXPECT_NE(all.find(tag + std::string(want)), std::string::npos)
                    << tag << want << " in " << all;
        EXPECT_NE(all.find("main Event_OnMouseEnter 3"), std::string::npos)
            << "entered once: the pointer stays on it";
        // These are read on the C++ side, which shows that the scripts' writes reached the
        // components themselves.
        EXPECT_FLOAT_EQ(manor.cameraFocusOnSpeed, 2);
        EXPECT_FLOAT_EQ(sensor.accx, 3.5f) << "1.5, raised once from each chunk";
        EXPECT_FLOAT_EQ(sensor.accy, 0.25f);
        EXPECT_FLOAT_EQ(sensor.speed, 8);
        EXPECT_FALSE(sensor.reverseEffect) << "flipped twice";
        EXPECT_FLOAT_EQ(sensor.maxPosX, 5);
        EXPECT_FLOAT_EQ(manor.buildingNameShowTime, 0.8f);
        EXPECT_EQ(manor.animationCurve.length(), 2) << "a script's copy of the curve leaves the component's alone";
    }
    resetSingletons();
}

} // namespace
} // namespace zq
