/*
 * Makes the effect manager, its effect records, the lines and the Bezier curves available to Lua
 * scripts. registerFxLua runs the binders one after another on the same state. The manager's
 * creation methods share one adapter that turns script delegates into the callback types ZqFxMgr
 * takes, and the Euler angles a script passes for a rotation become quaternions before they reach
 * an effect record.
 */
#include "world/fx/lua/fx_lua.h"

#include "platform/engine/transform.h"
#include "platform/lua/lua_bind.h"
#include "world/fx/lua/fx_lua_classes.h"
#include "world/fx/zq_fx_info.h"
#include "world/fx/zq_fx_mgr.h"

namespace zq {

namespace {

using TextFn = Delegate<void(std::string)>;
using InfoFn = Delegate<void(ZqFxInfoPtr)>;

// An empty delegate maps to a null callback, so ZqFxMgr sees no callback where a script gave none.
// Otherwise the wrapper holds its own copy of the delegate, which therefore lasts as long as the
// callback does.
ZqFxMgr::TextCallback text(TextFn f) {
    if (!f) return nullptr;
    return [f](const std::string& s) { f(s); };
}
ZqFxMgr::InfoCallback info(InfoFn f) {
    if (!f) return nullptr;
    return [f](const ZqFxInfoPtr& i) { f(i); };
}

void bindFxInfo(lua::LuaState& state) {
    using namespace lua;
    using I = ZqFxInfo;
    // Rotations cross as Euler angles in degrees (the engine's Z-X-Y order).
    ClassBuilder<I>(state, "ZqFxInfo")
        .constructorFn([] { return std::make_shared<I>(); })
        .method("SetParent",
                [](I& i, Transform* parent, Vector3 off, Vector3 rot, float scale) {
                    i.SetParent(parent, off, Quaternion::euler(rot), scale);
                })
        .method("SetParentById",
                [](I& i, std::uint32_t id, std::int32_t type, Vector3 off, Vector3 rot, float scale) {
                    i.SetParentById(id, type, off, Quaternion::euler(rot), scale);
                })
        .method<&I::RegisterTRootToGameObj>("RegisterTRootToGameObj")
        .method<&I::SetLayer>("SetLayer")
        .method<&I::SetOrderInLayer>("SetOrderInLayer")
        .method<&I::SetActive>("SetActive")
        .method<&I::SetCallback>("SetCallback", defaults(Value()))
        .method<&I::SetPlaySpeed>("SetPlaySpeed")
        .method<&I::Pause>("Pause")
        .method<&I::Continue>("Continue")
        .method<&I::SetHighlight>("SetHighlight")
        .method<&I::DoAlphaChange>("DoAlphaChange")
        .method<&I::ClearTweenAction>("ClearTweenAction")
        .method<&I::RecoveryAlphaControl>("RecoveryAlphaControl")
        .method<&I::Init>("Init")
        .method<&I::OnLoadDone>("OnLoadDone")
        .method<&I::Recovery>("Recovery")
        .field<&I::releaseType>("releaseType")
        .property(
            "transParent", [](I& i) { return i.transParent.get(); }, [](I& i, Transform* t) { i.transParent = t; })
        .property(
            "transRoot", [](I& i) { return i.transRoot.get(); }, [](I& i, Transform* t) { i.transRoot = t; })
        .field<&I::fxName>("fxName")
        .field<&I::lifeTime>("lifeTime")
        .field<&I::markAsDestroyed>("markAsDestroyed");
}

void bindFxMgr(lua::LuaState& state) {
    using namespace lua;
    using M = ZqFxMgr;
    // Takes a pointer to a creation method and returns its script-facing form, so that CreateFx
    // and CreateFxFromPool convert their callbacks in one place. With the defaults below, a
    // script's CreateFxFromPool("spark") arrives as ("spark", -1, null, null, null, false). Both
    // methods must keep the same parameter list for this to compile.
    auto create = [](auto pick) {
        return [pick](M& m, const std::string& name, float autoRelease, TextFn notReady, InfoFn ok, TextFn fail,
                      bool forceAsync) {
            return (m.*pick)(name, autoRelease, text(notReady), info(ok), text(fail), forceAsync);
        };
    };
    ClassBuilder<M>(state, "ZqFxMgr")
        .staticProperty("Instance", []() { return &M::Instance(); })
        .method("CreateFx", create(&M::CreateFx), defaults(-1.f, TextFn(), InfoFn(), TextFn(), false))
        .method("CreateFxFromPool", create(&M::CreateFxFromPool),
                defaults(-1.f, TextFn(), InfoFn(), TextFn(), false))
        .method(
            "PreLoadFx",
            [](M& m, std::vector<std::string> names, Delegate<void()> done, bool doInstantiate) {
                // The std::function type is spelled out because a lambda and nullptr have no
                // common type for the conditional.
                m.PreLoadFx(names, done ? std::function<void()>([done] { done(); }) : nullptr, doInstantiate);
            },
            defaults(Delegate<void()>(), false))
        .method(
            "DestroyFx", [](M& m, ZqFxInfoPtr i, bool force) { m.DestroyFx(i, force); }, defaults(false))
        .method<&M::FixedUpdate>("FixedUpdate");
}

} // namespace

void registerFxLua(lua::LuaState& state) {
    // Gives scripts a name for the callback type with two arguments, an effect record followed by
    // any script value.
    lua::bindDelegateType<void(ZqFxInfoPtr, Value)>(state, "FxLoadFinishDelegate");
    bindFxInfo(state);
    bindFxMgr(state);
    bindLines(state);
    bindBezierFxCurve(state);
}

} // namespace zq
