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
        .field("visibilityRegion", &D::visibilityRegion)
        .field("text", &D::text)
        .field("alignment", &D::alignment)
        .field("fontSize", &D::fontSize)
        .field("fontColor", &D::fontColor)
        .field("fontWidth", &D::fontWidth)
        .field("effectLayer", &D::effectLayer)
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
