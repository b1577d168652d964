/*
 * Registers the list item animation and the liveness animation with Lua. The item animation's
 * kinds get a table of their own, whose numbers scripts can use in place of bare literals. The
 * liveness target passes through a property that turns the stored handle into a GameObject and
 * back.
 */
#include "platform/engine/game_object.h"
#include "platform/lua/lua_bind.h"
#include "ui/widgets/lua/widgets_lua_classes.h"
#include "ui/widgets/zq_liveness_ani.h"
#include "ui/widgets/zq_play_item_ani.h"

namespace zq {

namespace {
// Empty on purpose: it gives ClassBuilder a distinct C++ type to hang the enumeration's table on.
struct PlayItemAniTypeNames {};
} // namespace

void bindZqListAnimations(lua::LuaState& state) {
    using namespace lua;
    using P = ZqPlayItemAni;
    ClassBuilder<P>(state, "ZqPlayItemAni")
        .base<Component>()
        .field<&P::listFrameUpdate>("listFrameUpdate")
        .field<&P::playItemAni>("playItemAni")
        .method<&P::StartPlayListAni>("StartPlayListAni");
    // The numbers are cast from the C++ enumerators, so renumbering those reaches the scripts
    // without a change here.
    ClassBuilder<PlayItemAniTypeNames>(state, "ZqPlayItemAni.ItemAnimType")
        .constant("None", static_cast<int>(P::ItemAnimType::None))
        .constant("BounceFadeIn", static_cast<int>(P::ItemAnimType::BounceFadeIn))
        .constant("FadeIn", static_cast<int>(P::ItemAnimType::FadeIn))
        .constant("UnilateralSliding", static_cast<int>(P::ItemAnimType::UnilateralSliding));

    using V = ZqLivenessAni;
    ClassBuilder<V>(state, "ZqLivenessAni")
        .base<Component>()
        .property(
            "target", [](V& v) { return v.target.get(); }, [](V& v, GameObject* g) { v.target = g; })
        .method<&V::playMoveAni>("playMoveAni")
        // The clean-up the component runs when it is destroyed.
        .method<&V::OnDestroy>("OnDestroy");
}

} // namespace zq
