/*
 * Exposes the pool roots, the prefab records and the prefab manager to Lua scripts.
 * registerPrefabsLua runs one binding function per class. Script callbacks arrive as delegates and
 * are wrapped into the manager's own callback types on the way in, while transforms kept in Ref
 * fields cross as plain pointers through getter and setter pairs.
 */
#include "resources/prefabs/lua/prefabs_lua.h"

#include "platform/engine/transform.h"
#include "platform/lua/lua_bind.h"
#include "resources/prefabs/zq_pool_mgr.h"
#include "resources/prefabs/zq_prefab_mgr.h"

namespace zq {

namespace {

using TextFn = Delegate<void(std::string)>;
using InfoFn = Delegate<void(ZqPrefabInfoPtr)>;

// An empty delegate becomes a null callback rather than a wrapper, so the manager can still tell
// that none was given. A wrapper around an empty delegate would look as if it were set.
ZqPrefabMgr::TextCallback text(TextFn f) {
    if (!f) return nullptr;
    return [f](const std::string& s) { f(s); };
}
ZqPrefabMgr::InfoCallback info(InfoFn f) {
    if (!f) return nullptr;
    return [f](const ZqPrefabInfoPtr& i) { f(i); };
}

// LoadPrefab and LoadPrefabFromPool, which take the same callbacks.
template <auto Pick>
ZqPrefabInfoPtr load(ZqPrefabMgr& m, const std::string& name, TextFn notReady, InfoFn ok, TextFn fail,
                     bool forceAsync) {
    // Pick is a member function fixed at compile time, so load<&M::LoadPrefab> is an ordinary
    // function that can itself be passed to method as a template argument.
    return (m.*Pick)(name, text(notReady), info(ok), text(fail), forceAsync);
}

template <Ref<Transform> ZqPoolMgr::*M>
void bindRoot(lua::ClassBuilder<ZqPoolMgr>& b, const char* name) {
    // M is a template argument, so both lambdas reach the right field without capturing anything.
    b.property(
        name, [](ZqPoolMgr& p) { return (p.*M).get(); }, [](ZqPoolMgr& p, Transform* t) { p.*M = t; });
}

void bindZqPoolMgr(lua::LuaState& state) {
    using namespace lua;
    using P = ZqPoolMgr;
    ClassBuilder<P> b(state, "ZqPoolMgr");
    // The property is "instance" here but "Instance" on ZqPrefabMgr. Lua names are case-sensitive,
    // so scripts depend on both spellings.
    b.constructor().staticProperty("instance", []() { return &P::Instance(); }).method<&P::Init>("Init");
    bindRoot<&P::transPoolFx>(b, "transPoolFx");
    bindRoot<&P::transPoolSound>(b, "transPoolSound");
    bindRoot<&P::transPoolCharacter>(b, "transPoolCharacter");
    bindRoot<&P::transPoolItem>(b, "transPoolItem");
    bindRoot<&P::transPoolUI>(b, "transPoolUI");
    bindRoot<&P::transPoolPrefab>(b, "transPoolPrefab");
}

void bindZqPrefabInfo(lua::LuaState& state) {
    using namespace lua;
    using I = ZqPrefabInfo;
    // releaseType crosses as a number and is cast in both directions, so scripts see the enum's
    // numeric values and come to depend on them.
    ClassBuilder<I>(state, "ZqPrefabInfo")
        .constructor()
        .method<&I::SetParent>("SetParent")
        .method<&I::SetLayer>("SetLayer")
        .method<&I::Destroy>("Destroy")
        .field<&I::resName>("resName")
        .property(
            "transRoot", [](I& i) { return i.transRoot.get(); }, [](I& i, Transform* t) { i.transRoot = t; })
        .field<&I::markAsDestroyed>("markAsDestroyed")
        .property(
            "transParent", [](I& i) { return i.transParent.get(); },
            [](I& i, Transform* t) { i.transParent = t; })
        .field<&I::lifeTime>("lifeTime")
        .property(
            "releaseType", [](I& i) { return static_cast<std::int32_t>(i.releaseType); },
            [](I& i, std::int32_t v) { i.releaseType = static_cast<I::ReleaseType>(v); });
}

void bindZqPrefabMgr(lua::LuaState& state) {
    using namespace lua;
    using M = ZqPrefabMgr;
    // The defaults fill in trailing arguments: a script may call LoadPrefab with just a name, and
    // DestroyPrefab without force is an unforced release.
    ClassBuilder<M>(state, "ZqPrefabMgr")
        .constructor()
        .staticProperty("Instance", []() { return &M::Instance(); })
        .method<&load<&M::LoadPrefab>>("LoadPrefab", defaults(TextFn(), InfoFn(), TextFn(), false))
        .method<&load<&M::LoadPrefabFromPool>>("LoadPrefabFromPool", defaults(TextFn(), InfoFn(), TextFn(), false))
        .method(
            "DestroyPrefab", [](M& m, ZqPrefabInfoPtr i, bool force) { m.DestroyPrefab(i, force); },
            defaults(false));
}

} // namespace

void registerPrefabsLua(lua::LuaState& state) {
    bindZqPoolMgr(state);
    bindZqPrefabInfo(state);
    bindZqPrefabMgr(state);
}

} // namespace zq
