/*
 * Lets Lua scripts reach the current event system and feed it pointer, scroll, text and navigation
 * input. The pointer methods pack loose numbers into the vectors that the C++ calls take.
 * Arguments that C++ receives as a reference or an enum are checked first, so that a wrong one
 * ends as a script error.
 */
#include "platform/engine/game_object.h"
#include "platform/lua/lua_bind.h"
#include "platform/ui/event_system.h"
#include "platform/ui/lua/uikit_lua_classes.h"

namespace zq {

void bindEventSystem(lua::LuaState& state) {
    using namespace lua;
    using E = EventSystem;
    // Input is given in screen pixels, as the event system's tests give it.
    ClassBuilder<E>(state, "EventSystem")
        .base<Component>()
        .staticProperty("current", []() { return E::current(); })
        .field<&E::pixelDragThreshold>("pixelDragThreshold")
        .method("Click",
                [](E& e, float x, float y) {
                    e.Click({x, y});
                })
        .method("ClickObject",
                [](E& e, GameObject* go) {
                    // The C++ call takes a reference, so a null object has to be refused before it
                    // is dereferenced.
                    if (!go) throw LuaArgError("ClickObject needs an object");
                    return e.ClickObject(*go);
                })
        .method(
            "Drag",
            [](E& e, float x0, float y0, float x1, float y1, int steps) {
                // The trailing default gives steps the value 4 when a script leaves it out.
                e.Drag({x0, y0}, {x1, y1}, steps);
            },
            defaults(4))
        .method("PointerMove",
                [](E& e, float x, float y) {
                    e.PointerMove({x, y});
                })
        .method("PointerDown",
                [](E& e, float x, float y) {
                    e.PointerDown({x, y});
                })
        .method("PointerUp",
                [](E& e, float x, float y) {
                    e.PointerUp({x, y});
                })
        .method("Scroll",
                [](E& e, float x, float y, float dx, float dy) {
                    // The first pair is the point on the screen, the second the amount scrolled.
                    e.Scroll({x, y}, {dx, dy});
                })
        .method("TypeText", [](E& e, const std::string& text) { e.TypeText(text); })
        .method<&E::Submit>("Submit")
        .method<&E::Cancel>("Cancel")
        .method("Move",
                [](E& e, int dir) {
                    // The cast would turn an int of no named direction into the enum without
                    // complaint, so the range is checked before it: 4 passes, while -1 and 9 raise
                    // the error.
                    if (dir < 0 || dir > 4) throw LuaArgError("a move direction is 0 to 4");
                    e.Move(static_cast<MoveDirection>(dir));
                })
        .method("SetSelectedGameObject", [](E& e, GameObject* go) { e.SetSelectedGameObject(go); })
        .property<&E::currentSelectedGameObject>("currentSelectedGameObject")
        .method<&E::IsPointerOverGameObject>("IsPointerOverGameObject");
}

} // namespace zq
