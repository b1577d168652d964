/*
 * Registers the scrolling digit text with Lua. Most settings can be reached in two ways: as a
 * field, which is the bare member, or through a Set method, which runs the component's own code.
 * Whatever such a method does besides storing the value does not happen on a field write. The
 * content node is a property because the component keeps it in a handle, and scripts deal in the
 * Transform itself.
 */
#include "platform/engine/transform.h"
#include "platform/lua/lua_bind.h"
#include "ui/widgets/lua/widgets_lua_classes.h"
#include "ui/widgets/zq_digital_scroll_utils.h"

namespace zq {

void bindZqDigitalScrollUtils(lua::LuaState& state) {
    using namespace lua;
    using D = ZqDigitalScrollUtils;
    // The alignment is a TextAnchor's number (UpperLeft 0 .. LowerRight 8).
    ClassBuilder<D>(state, "ZqDigitalScrollUtils")
        .base<Component>()
        .field<&D::visibilityRegion>("visibilityRegion")
        .field<&D::text>("text")
        .field<&D::alignment>("alignment")
        .field<&D::fontSize>("fontSize")
        .field<&D::fontColor>("fontColor")
        .field<&D::fontWidth>("fontWidth")
        .field<&D::effectLayer>("effectLayer")
        .property(
            "contentNode", [](D& d) { return d.contentNode.get(); }, [](D& d, Transform* t) { d.contentNode = t; })
        .method<&D::SetTextByRoll>("SetTextByRoll")
        .method<&D::SetText>("SetText")
        .method<&D::SetFontWidth>("SetFontWidth")
        .method<&D::SetAlignment>("SetAlignment")
        .method<&D::SetFontSize>("SetFontSize")
        .method<&D::SetFontColor>("SetFontColor")
        .method<&D::SetVisibilityRegion>("SetVisibilityRegion")
        .method<&D::SetEffectLayer>("SetEffectLayer");
}

} // namespace zq
