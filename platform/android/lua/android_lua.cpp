/*
 * Exposes the web view component to Lua as the class WebViewObject. Script calls pass through
 * small lambdas that turn the integer edge into the C++ enum and forward to the component, with
 * left-out arguments filled from the registered defaults. The edge constants come from the enum
 * itself, so the numbers the scripts see and the range check stay in step.
 */
#include "platform/android/lua/android_lua.h"

#include "platform/android/web_view_object.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_error.h"

#include <string>

namespace zq {

namespace {

using Edge = WebViewObject::Edge;

// The scripts name an edge by WebViewObject.EdgeNone .. EdgeRight.
Edge edgeOf(int edge) {
    // Relies on None and Right being the first and last enumerators: 0 to 4 pass, while 9 throws
    // before the cast.
    if (edge < static_cast<int>(Edge::None) || edge > static_cast<int>(Edge::Right))
        throw lua::LuaArgError("no such edge: " + std::to_string(edge) +
                               " (WebViewObject.EdgeNone to EdgeRight)");
    return static_cast<Edge>(edge);
}

// As the view first shows: no fade, no sliding edge, over 0.4 s.
constexpr float kTransition = 0.4f;

} // namespace

void registerAndroidLua(lua::LuaState& state) {
    using lua::defaults;
    lua::ClassBuilder<WebViewObject>(state, "WebViewObject")
        .constant("EdgeNone", static_cast<int>(Edge::None))
        .constant("EdgeTop", static_cast<int>(Edge::Top))
        .constant("EdgeLeft", static_cast<int>(Edge::Left))
        .constant("EdgeBottom", static_cast<int>(Edge::Bottom))
        .constant("EdgeRight", static_cast<int>(Edge::Right))
        .method("Load", [](WebViewObject& v, std::string url) { v.Load(std::move(url)); })
        .method(
            "Show",
            [](WebViewObject& v, bool fade, int edge, float duration) {
                // edgeOf runs while the arguments are evaluated, so a bad edge throws before Show
                // changes any state.
                v.Show(fade, edgeOf(edge), duration);
            },
            defaults(false, static_cast<int>(Edge::None), kTransition))
        .method(
            "Hide",
            [](WebViewObject& v, bool fade, int edge, float duration) {
                v.Hide(fade, edgeOf(edge), duration);
            },
            defaults(false, static_cast<int>(Edge::None), kTransition))
        .method<&WebViewObject::Close>("Close")
        .property("url", [](const WebViewObject& v) { return v.url(); })
        .property("visible", [](const WebViewObject& v) { return v.visible(); })
        .property("loading", [](const WebViewObject& v) { return v.loading(); });
}

} // namespace zq
