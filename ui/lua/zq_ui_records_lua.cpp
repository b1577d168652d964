#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_bind.h"
#include "ui/lua/ui_lua_classes.h"
#include "ui/ui_preload_list.h"
#include "ui/zq_ui_instance.h"
#include "ui/zq_ui_property.h"
#include "ui/zq_ui_types.h"

namespace zq {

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

    using I = ZqUIInstance;
    ClassBuilder<I>(state, "ZqUIInstance")
        .field("uiName", &I::uiName)
        .field("uiParam", &I::uiParam)
        .property("transRoot", [](I& r) { return r.transRoot.get(); })
        .property("transMain", [](I& r) { return r.transMain.get(); })
        .property(
            "uiProperty", [](I& r) { return r.uiProperty; },
            [](I& r, std::shared_ptr<P> p) { r.uiProperty = std::move(p); })
        .field("sortingOrder", &I::sortingOrder)
        .field("isLoading", &I::isLoading)
        .field("isDestroying", &I::isDestroying)
        .field("isActive", &I::isActive)
        .field("isSleep", &I::isSleep)
        .field("markAsAlwaysHide", &I::markAsAlwaysHide)
        .field("isSubUI", &I::isSubUI)
        .field("triggerdResourceNotReadyWaiting", &I::triggerdResourceNotReadyWaiting)
        .field("asyncLoad", &I::asyncLoad)
        .method("SetActive", &I::SetActive);

    ClassBuilder<UIPreloadList>(state, "UIPreloadList")
        .method("Add", [](UIPreloadList& l, std::string name) { l.Add(std::move(name)); })
        .property("Count", &UIPreloadList::Count)
        .method("AllLoaded", &UIPreloadList::AllLoaded);
}

} // namespace zq
