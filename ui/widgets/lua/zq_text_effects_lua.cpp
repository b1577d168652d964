/*
 * Registers the text effects, the special images and the masks with Lua. Components that scripts
 * drive get fields and methods, while the others are registered with nothing but their name and
 * base class. That base matters, since it names the class whose members a script may expect to
 * find on the object. Lambdas are used where a method has several forms or is to be called on the
 * concrete type.
 */
#include "platform/lua/lua_bind.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/vertex_helper.h"
#include "ui/widgets/lua/widgets_lua_classes.h"
#include "ui/widgets/zq_text_gradient.h"
#include "ui/widgets/zq_text_outline_ex.h"
#include "platform/ui/image.h"
#include "ui/widgets/sliced_and_filled_image.h"
#include "ui/widgets/zq_irregular_raycast_mask.h"
#include "ui/widgets/zq_no_drawing_ray_cast.h"
#include "ui/widgets/zq_polygon_image.h"
#include "ui/widgets/zq_shrink_text.h"
#include "ui/widgets/zq_text_font_gray.h"
#include "ui/widgets/zq_text_italic.h"
#include "ui/widgets/zq_text_outline.h"
#include "ui/widgets/zq_ui_circle_image.h"
#include "ui/widgets/zq_ui_highlight_mask.h"

namespace zq {

void bindZqTextEffects(lua::LuaState& state) {
    using namespace lua;
    using G = ZqTextGradient;
    // ModifyMesh is open to scripts too, so they can run the gradient over a mesh themselves; the
    // two colours are bare fields, and assigning one calls no method.
    ClassBuilder<G>(state, "ZqTextGradient")
        .base<Component>()
        .field<&G::topColor>("topColor")
        .field<&G::bottomColor>("bottomColor")
        .method<&G::ModifyMesh>("ModifyMesh");
    using O = ZqTextOutlineEx;
    // OutlineWidth is a bare field, so assigning it runs none of the component's code; _Refresh is
    // bound beside it as a separate call.
    ClassBuilder<O>(state, "ZqTextOutlineEx")
        .base<Component>()
        .field<&O::OutlineWidth>("OutlineWidth")
        .method<&O::init>("init")
        .method<&O::_Refresh>("_Refresh");
    // The rest the scripts see as component types only.
    ClassBuilder<ZqTextOutline>(state, "ZqTextOutline").base<Component>().info();
    ClassBuilder<ZqTextItalic>(state, "ZqTextItalic").base<Component>().info();
    ClassBuilder<ZqTextFontGray>(state, "ZqTextFontGray").base<Component>().info();
    ClassBuilder<ZqShrinkText>(state, "ZqShrinkText").base<Component>().info();
    // This class and ZqUICircleImage name Image as their base, unlike the component types above,
    // so the binding ties them to Image's members and not just Component's.
    ClassBuilder<SlicedAndFilledImage>(state, "SlicedAndFilledImage").base<Image>().info();
    ClassBuilder<ZqUICircleImage>(state, "ZqUICircleImage").base<Image>().info();
    // Despite its name it is bound on Component, so this registration promises scripts none of
    // Image's members.
    ClassBuilder<ZqPolygonImage>(state, "ZqPolygonImage").base<Component>().info();
    ClassBuilder<ZqIrregularRaycastMask>(state, "ZqIrregularRaycastMask").base<Component>().info();
    using M = ZqUIHighlightMask;
    // SetTarget is registered twice under one name: a RectTransform with a dynamic flag and
    // padding, or a fixed Rect with padding. The lambdas choose the C++ overload, which a bare
    // &M::SetTarget would leave ambiguous. The forms differ in both argument count and first type,
    // and a further form should stay as distinct.
    ClassBuilder<M>(state, "ZqUIHighlightMask")
        .base<Component>()
        .field<&M::rectPath>("rectPath")
        .field<&M::padding>("padding")
        .field<&M::isDynamic>("isDynamic")
        .field<&M::maskRectSP>("maskRectSP")
        .method("SetTarget", [](M& m, RectTransform* rt, bool dynamic, float pad) { m.SetTarget(rt, dynamic, pad); })
        .method("SetTarget", [](M& m, Rect rectSP, float pad) { m.SetTarget(rectSP, pad); })
        .method<&M::UpdateMask>("UpdateMask")
        .method<&M::SetMaskRect>("SetMaskRect")
        .method<&M::PlayMaskAnim>("PlayMaskAnim")
        .method<&M::HideMask>("HideMask");
    // Its invalidations do nothing: it never asks for a rebuild.
    ClassBuilder<ZqNoDrawingRayCast>(state, "ZqNoDrawingRayCast")
        .base<Component>()
        .method("SetMaterialDirty", [](ZqNoDrawingRayCast& g) { g.SetMaterialDirty(); })
        .method("SetVerticesDirty", [](ZqNoDrawingRayCast& g) { g.SetVerticesDirty(); });
}

} // namespace zq
