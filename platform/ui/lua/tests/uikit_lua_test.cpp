/*
 * Checks the UI's Lua bindings from the script's side. Each test makes an engine and a small scene
 * in C++, registers the engine's classes and then the UI's on a fresh Lua state, and runs a chunk
 * whose results or errors it compares. Where a script changes a control, the C++ object is read as
 * well, so both sides must agree.
 */
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_state.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/lua/uikit_lua.h"
#include "platform/ui/slider.h"
#include "platform/ui/tests/ui_builder.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using namespace uitest;

// The scripts drive input through the event system: a click at a point, a
// drag along a slider, typed text into a focused field; the C++ controls
// see what a user's input would do.
TEST(UikitLua, ScriptsDriveClicksDragsAndTyping) {
    Engine engine;
    // The script's points rest on this size: a control anchored at the middle has its centre at
    // (540, 960) plus its anchored position, so the button at (0, 400) is clicked at (540, 1360).
    engine.screen().width = 1080;
    engine.screen().height = 1920;
    GameObject::create("EventSystem").addComponent<EventSystem>();
    RectTransform& root = canvasRoot("Root");
    auto& bgo = node("Ok", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 400}).gameObject();
    bgo.addComponent<Image>();
    auto& button = bgo.addComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    auto& sgo = node("Volume", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 40}, {0, 0}).gameObject();
    sgo.addComponent<Image>();
    auto& slider = sgo.addComponent<Slider>();
    auto& igo =
        node("Name", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 60}, {0, -400}).gameObject();
    igo.addComponent<Image>();
    auto& field = igo.addComponent<InputField>();
    // With integer validation the letters of the typed 12ab3 are dropped, which leaves 123.
    field.characterValidation = CharacterValidation::Integer;

    lua::LuaState s;
    // The engine's classes go first, because the UI's are bound with Component as their base.
    registerEngineLua(s);
    registerUikitLua(s);
    auto r = s.doString(R"(
        local es = EventSystem.current
        es:Click(540, 960 + 400)
        es:Click(540, 960 + 400)
        es:Drag(540 - 200, 960, 540 + 100, 960, 6)
        es:Click(540, 960 - 400)
        es:TypeText('12ab3')
        local ok = GameObject.Find('Root/Ok')
        local btn = ok:GetComponent('Button')
        local field = GameObject.Find('Root/Name'):GetComponent('InputField')
        return ok.name, btn.interactable, field.text, es.currentSelectedGameObject.name,
               GameObject.Find('Root/Volume'):GetComponent('Slider').value
    )");
    EXPECT_EQ(clicks, 2);
    // The slider is 400 wide around x = 540, so it runs from 340 to 740. The drag ends at 640, and
    // (640 - 340) / 400 is 0.75.
    EXPECT_NEAR(slider.value(), 0.75f, 1e-4);
    EXPECT_EQ(field.text(), "123");
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(*r[0].asText(), "Ok");
    EXPECT_TRUE(r[1].asFlag());
    EXPECT_EQ(*r[2].asText(), "123");
    // The last click fell on the input field, so it holds the selection; typing does not move it.
    EXPECT_EQ(*r[3].asText(), "Name");
    EXPECT_NEAR(r[4].asNumber(), 0.75, 1e-4);
}

TEST(UikitLua, WrongArgumentsAreScriptErrors) {
    Engine engine;
    GameObject::create("EventSystem").addComponent<EventSystem>();
    lua::LuaState s;
    registerEngineLua(s);
    registerUikitLua(s);
    // The binding accepts 0 to 4, so 9 is refused before it becomes a direction.
    EXPECT_THROW(s.doString("EventSystem.current:Move(9)"), lua::LuaError);
    // The first coordinate is a string that is no number, so the call fails on its arguments.
    EXPECT_THROW(s.doString("EventSystem.current:Click('x', 1)"), lua::LuaError);
}

// A rectangle's size and position, read and set from the main chunk and a coroutine.
TEST(UikitLua, RectTransformSizeAndPosition) {
    Engine engine;
    RectTransform& root = canvasRoot("Root");
    RectTransform& panel = node("Panel", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {5, 6});
    lua::LuaState s;
    registerEngineLua(s);
    registerUikitLua(s);
    auto r = s.doString(R"(
        local rt = GameObject.Find('Root/Panel'):GetComponent('RectTransform')
        local co = coroutine.wrap(function()
            local size = rt.sizeDelta
            rt.sizeDelta = Vector2(size.x * 2, size.y)
            return rt.anchoredPosition.x + rt.anchoredPosition.y
        end)
        return co(), rt.sizeDelta.x
    )");
    ASSERT_EQ(r.size(), 2u);
    // The anchored position is (5, 6), and the coroutine returns the sum of both parts.
    EXPECT_EQ(r[0].asNumber(), 11);
    // The coroutine doubled the width of 200, and the main chunk reads the new value through its
    // own reference.
    EXPECT_EQ(r[1].asNumber(), 400);
    // Read from C++, this shows that the script changed the component itself and not a copy of it.
    EXPECT_EQ(panel.sizeDelta(), (Vector2{400, 100}));
}

} // namespace
} // namespace zq
