/*
 * Registers assorted UI helpers with Lua: fades, localised text, button feedback, sorting order,
 * clipping, overlays and input filters. Most need a few direct bindings on Component. Two need
 * more care: the sorting offset goes through accessors, and the actor behaviour unwraps a shared
 * pointer. The last four are registered as types alone.
 */
#include "platform/lua/lua_bind.h"
#include "platform/ui/rich_text.h"
#include "ui/widgets/input_emoji_filter_tool.h"
#include "ui/widgets/lua/widgets_lua_classes.h"
#include "ui/widgets/ui_disturb.h"
#include "ui/widgets/zq_input_field_fix_space.h"
#include "ui/widgets/zq_tmp_links.h"
#include "ui/widgets/zq_ui_actor_behaviour.h"
#include "ui/widgets/zq_ui_alpha.h"
#include "ui/widgets/zq_ui_button_effect.h"
#include "ui/widgets/zq_ui_extend.h"
#include "ui/widgets/zq_ui_fx_sorting_order_ctrl.h"
#include "ui/widgets/zq_ui_image_overlay.h"
#include "ui/widgets/zq_ui_particle_clip.h"
#include "ui/widgets/zq_ui_soft_clip.h"
#include "world/actors/zq_actor_loader.h"

namespace zq {

void bindZqUIControls(lua::LuaState& state) {
    using namespace lua;
    using A = ZqUIAlpha;
    ClassBuilder<A>(state, "ZqUIAlpha").base<Component>().method<&A::DoAlphaAni>("DoAlphaAni");
    using X = ZqUIExtend;
    // ChangeSelfText works on a component instance, guided by its two fields. SetText, SetTMP and
    // GetLang are static, so scripts call them on the class without having a ZqUIExtend on any
    // object.
    ClassBuilder<X>(state, "ZqUIExtend")
        .base<Component>()
        .field<&X::fixedLangKey>("fixedLangKey")
        .field<&X::needToUppercase>("needToUppercase")
        .method<&X::ChangeSelfText>("ChangeSelfText")
        .staticFunction<&X::SetText>("SetText")
        .staticFunction<&X::SetTMP>("SetTMP")
        .staticFunction<&X::GetLang>("GetLang");
    using B = ZqUIButtonEffect;
    // These are bare fields: assigning one stores the value and calls no method of the component.
    ClassBuilder<B>(state, "ZqUIButtonEffect")
        .base<Component>()
        .field<&B::soundId>("soundId")
        .field<&B::duration>("duration")
        .field<&B::needScale>("needScale");
    using S = ZqUIFxSortingOrderCtrl;
    // The offset is a property, not a field, so a script's assignment runs setSortingOrderOffset
    // instead of writing the member behind the component's back.
    ClassBuilder<S>(state, "ZqUIFxSortingOrderCtrl")
        .base<Component>()
        .property<&S::sortingOrderOffset, &S::setSortingOrderOffset>("sortingOrderOffset")
        .method<&S::SetSortingOrder>("SetSortingOrder");
    using P = ZqUIParticleClip;
    ClassBuilder<P>(state, "ZqUIParticleClip").base<Component>().method<&P::UpdateClip>("UpdateClip");
    using U = ZqUIActorBehaviour;
    // Lua hands over the loader as a shared pointer, but the component gets the raw one, so the
    // call itself passes on no ownership. An empty pointer arrives as null.
    ClassBuilder<U>(state, "ZqUIActorBehaviour")
        .base<Component>()
        .method("SetRendererBlock",
                [](U& u, const std::shared_ptr<ZqActorLoader>& loader) { u.SetRendererBlock(loader.get()); });
    using O = ZqUIImageOverlay;
    ClassBuilder<O>(state, "ZqUIImageOverlay").base<Component>().method<&O::SetBlend>("SetBlend");
    ClassBuilder<UIDisturb>(state, "UIDisturb").base<Component>().method<&UIDisturb::SetValue>("SetValue");
    // The rest the scripts see as component types only.
    ClassBuilder<ZqUISoftClip>(state, "ZqUISoftClip").base<Component>().info();
    ClassBuilder<ZqInputFieldFixSpace>(state, "ZqInputFieldFixSpace").base<Component>().info();
    ClassBuilder<InputEmojiFilterTool>(state, "InputEmojiFilterTool").base<Component>().info();
    ClassBuilder<ZqTMPLinks>(state, "ZqTMPLinks").base<Component>().info();
}

} // namespace zq
