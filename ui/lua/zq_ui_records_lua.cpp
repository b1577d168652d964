#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_bind.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "ui/lua/ui_lua_callbacks.h"
#include "ui/lua/ui_lua_classes.h"
#include "ui/zq_ui_instance.h"
#include "ui/zq_ui_property.h"
#include "ui/zq_ui_types.h"

namespace zq {

namespace {

using namespace ui_lua;

// A callback read back (the default not-ready action among them) comes as a
// new ZqUIPathCallback that calls it.
PathFn readable(const ZqUIInstance::PathCallback& f) {
    if (!f) return nullptr;
    return PathFn::from([f](std::string p) { f(p); });
}

} // namespace

void bindZqUIRecords(lua::LuaState& state) {
    using namespace lua;
    using P = ZqUIProperty;
    ClassBuilder<P>(state, "ZqUIProperty")
        .constructor<>()
        .field("layer", &P::layer)
        .field("effectIn", &P::effectIn)
        .field("effectOut", &P::effectOut)
        .field("hideOtherWhenOpen", &P::hideOtherWhenOpen)
        .field("forbidOtherUITouch", &P::forbidOtherUITouch)
        .field("uiSize", &P::uiSize)
        .field("needBlurBg", &P::needBlurBg)
        .field("openUIAdaptive", &P::openUIAdaptive)
        .field("asyncLoad", &P::asyncLoad)
        .field("overrideSortingOrder", &P::overrideSortingOrder);

    // A record made by the scripts is theirs: only the window manager puts
    // records on its list. Every field but the success callback is theirs to
    // read and write.
    using I = ZqUIInstance;
    ClassBuilder<I>(state, "ZqUIInstance")
        .constructorFn(
            [](std::string uiName, Value uiParam, bool isSubUI, PathFn notReady, DoneFn success, PathFn fail) {
                return I::Create(std::move(uiName), std::move(uiParam), isSubUI, path(notReady), done(success),
                                 path(fail));
            },
            defaults(Value(), false, PathFn(), DoneFn(), PathFn()))
        .field("uiName", &I::uiName)
        .field("uiParam", &I::uiParam)
        .property(
            "transRoot", [](I& r) { return r.transRoot.get(); }, [](I& r, Transform* t) { r.transRoot = t; })
        .property(
            "uiProperty", [](I& r) { return r.uiProperty; },
            [](I& r, std::shared_ptr<P> p) { r.uiProperty = std::move(p); })
        .property(
            "canvasRoot", [](I& r) { return r.canvasRoot.get(); }, [](I& r, Canvas* c) { r.canvasRoot = c; })
        .property(
            "transMain", [](I& r) { return r.transMain.get(); }, [](I& r, Transform* t) { r.transMain = t; })
        .property(
            "canvasGroupRoot", [](I& r) { return r.canvasGroupRoot.get(); },
            [](I& r, CanvasGroup* g) { r.canvasGroupRoot = g; })
        .field("sortingOrder", &I::sortingOrder)
        .field("isLoading", &I::isLoading)
        .field("isDestroying", &I::isDestroying)
        .field("isActive", &I::isActive)
        .field("isSleep", &I::isSleep)
        .field("markAsAlwaysHide", &I::markAsAlwaysHide)
        .field("isSubUI", &I::isSubUI)
        .field("triggerdResourceNotReadyWaiting", &I::triggerdResourceNotReadyWaiting)
        .field("asyncLoad", &I::asyncLoad)
        .property(
            "notReadyCallback", [](I& r) { return readable(r.notReadyCallback); },
            [](I& r, PathFn f) { r.notReadyCallback = path(std::move(f)); })
        .property(
            "loadFailCallback", [](I& r) { return readable(r.loadFailCallback); },
            [](I& r, PathFn f) { r.loadFailCallback = path(std::move(f)); })
        .method("SetActive", &I::SetActive);
}

} // namespace zq
