/*
 * Binds two data classes of the window framework, the settings of a window and the record of one
 * instance, so that scripts can create and edit them. Plain members are bound directly, while
 * object references and callbacks pass through getters and setters that convert them. A callback
 * is wrapped on the way in by path and again on the way out by readable.
 */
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
    // Empty stays empty, so that scripts read nil. A wrapper around an empty callback would look
    // set and fail when called.
    if (!f) return nullptr;
    // The lambda keeps its own copy of the callback, so the delegate still works after the record
    // has been given another one. Each read makes a new wrapper, and assigning it back stores that
    // wrapper, one layer deeper, instead of the script's original function.
    return PathFn::from([f](std::string p) { f(p); });
}

} // namespace

void bindZqUIRecords(lua::LuaState& state) {
    using namespace lua;
    using P = ZqUIProperty;
    // Scripts create it empty and then set fields. Assigned to a record's uiProperty it is shared,
    // so later changes through either side are seen by both.
    ClassBuilder<P>(state, "ZqUIProperty")
        .constructor<>()
        .field<&P::layer>("layer")
        .field<&P::effectIn>("effectIn")
        .field<&P::effectOut>("effectOut")
        .field<&P::hideOtherWhenOpen>("hideOtherWhenOpen")
        .field<&P::forbidOtherUITouch>("forbidOtherUITouch")
        .field<&P::uiSize>("uiSize")
        .field<&P::needBlurBg>("needBlurBg")
        .field<&P::openUIAdaptive>("openUIAdaptive")
        .field<&P::asyncLoad>("asyncLoad")
        .field<&P::overrideSortingOrder>("overrideSortingOrder");

    // A record made by the scripts is theirs: only the window manager puts
    // records on its list. Every field but the success callback is theirs to
    // read and write.
    using I = ZqUIInstance;
    // Only the name is required, as in ZqUIInstance('Shop'). Writing isActive merely stores the
    // flag, whereas SetActive shows or hides the root object.
    ClassBuilder<I>(state, "ZqUIInstance")
        .constructorFn(
            [](std::string uiName, Value uiParam, bool isSubUI, PathFn notReady, DoneFn success, PathFn fail) {
                // Going through Create gives the record its configured values: for a window
                // configured with asyncLoad on, the field is already true when the script first
                // reads it.
                return I::Create(std::move(uiName), std::move(uiParam), isSubUI, path(notReady), done(success),
                                 path(fail));
            },
            defaults(Value(), false, PathFn(), DoneFn(), PathFn()))
        .field<&I::uiName>("uiName")
        .field<&I::uiParam>("uiParam")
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
        .field<&I::sortingOrder>("sortingOrder")
        .field<&I::isLoading>("isLoading")
        .field<&I::isDestroying>("isDestroying")
        .field<&I::isActive>("isActive")
        .field<&I::isSleep>("isSleep")
        .field<&I::markAsAlwaysHide>("markAsAlwaysHide")
        .field<&I::isSubUI>("isSubUI")
        .field<&I::triggerdResourceNotReadyWaiting>("triggerdResourceNotReadyWaiting")
        .field<&I::asyncLoad>("asyncLoad")
        .property(
            "notReadyCallback", [](I& r) { return readable(r.notReadyCallback); },
            [](I& r, PathFn f) { r.notReadyCallback = path(std::move(f)); })
        .property(
            "loadFailCallback", [](I& r) { return readable(r.loadFailCallback); },
            [](I& r, PathFn f) { r.loadFailCallback = path(std::move(f)); })
        .method<&I::SetActive>("SetActive");
}

} // namespace zq
