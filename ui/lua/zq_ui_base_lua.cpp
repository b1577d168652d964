/*
 * Gives scripts the members of the window base class, as a Lua class derived from Component. Calls
 * go to the C++ object, and a script's load callback is wrapped by done() into the form the base
 * keeps. The preload routine's handle has no Lua form of its own and is converted to a number or
 * nil and back.
 */
#include "platform/engine/game_object.h"
#include "platform/lua/lua_bind.h"
#include "platform/ui/canvas.h"
#include "resources/assets/resource_unit_list.h"
#include "ui/lua/ui_lua_callbacks.h"
#include "ui/lua/ui_lua_classes.h"
#include "ui/zq_ui_base.h"

#include <cmath>
#include <optional>

namespace zq {

namespace {

using namespace ui_lua;

// A routine crosses as its number, the form StartCoroutine gives; nil is none.
std::optional<double> routineNumber(const RoutineHandle& h) {
    if (!h) return std::nullopt;
    return static_cast<double>(h.id());
}

RoutineHandle routineOf(std::optional<double> n) {
    if (!n) return {};
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // along with 0 and 1.5. The upper bound is 2^53: below it a double holds whole numbers
    // exactly, so an id such as 7 comes back unchanged. Checking before the cast matters, as
    // converting a negative or too large double to an unsigned integer is undefined.
    if (!(*n >= 1 && *n < 9007199254740992.0) || std::trunc(*n) != *n)
        throw lua::LuaArgError("a routine's number is a whole number from 1");
    return RoutineHandle(static_cast<std::uint64_t>(*n));
}

} // namespace

void bindZqUIBase(lua::LuaState& state) {
    using namespace lua;
    using B = ZqUIBase;
    // SetCallback may be called with the function alone; the record is then an empty pointer.
    // PreloadResourceList shares its list, so units a script adds to it are seen by the component.
    ClassBuilder<B>(state, "ZqUIBase")
        .base<Component>()
        .method<&B::SleepUI>("SleepUI")
        .method<&B::AwakeUI>("AwakeUI")
        .method("SetParam", [](B& b, Value v) { b.SetParam(v); })
        .method(
            "SetCallback",
            [](B& b, DoneFn action, ZqUIInstancePtr instance) { b.SetCallback(done(action), std::move(instance)); },
            defaults(ZqUIInstancePtr()))
        .method("AddPreloadResource", [](B& b) { b.AddPreloadResource(); })
        .method("ClearPreloadResource", [](B& b) { b.ClearPreloadResource(); })
        .property(
            "canvasRoot", [](B& b) { return b.canvasRoot.get(); }, [](B& b, Canvas* c) { b.canvasRoot = c; })
        .property(
            "PreloadResourceList", [](B& b) { return b.PreloadResourceList; },
            [](B& b, std::shared_ptr<Core::ResourceUnitList> l) { b.PreloadResourceList = std::move(l); })
        // The preload routine runs on the resource manager's component, where
        // ClearPreloadResource stops it.
        .property(
            "PreloadResourceCor", [](B& b) { return routineNumber(b.PreloadResourceCor); },
            [](B& b, std::optional<double> n) { b.PreloadResourceCor = routineOf(n); });
}

} // namespace zq
