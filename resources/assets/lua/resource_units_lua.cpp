#include "platform/engine/game_object.h"
#include "platform/lua/lua_bind.h"
#include "resources/assets/lua/assets_lua_classes.h"
#include "resources/assets/resource_unit_list.h"

namespace zq {

namespace {

using Done = Delegate<void()>;

std::function<void()> plain(Done d) {
    if (!d) return {};
    return [d] { d(); };
}

// A callback read back: the delegate it was made from is gone, so it comes
// as a new one that calls it.
Done readable(const std::function<void()>& f) {
    if (!f) return nullptr;
    return Done::from(f);
}

std::shared_ptr<GameObject> shared(GameObject* g) {
    return g ? std::static_pointer_cast<GameObject>(g->shared_from_this()) : nullptr;
}

} // namespace

void bindResourceUnits(lua::LuaState& state) {
    using namespace lua;
    using U = Core::ResourceUnit;
    // ResourceUnit() is a unit of its own; ResourceUnit.Get takes one from
    // the pool, which gets it back when the last holder lets go.
    ClassBuilder<U>(state, "ResourceUnit")
        .constructor<>()
        .staticFunction("Get",
                        [](std::int32_t type, const std::string& name, GameObject* owner) {
                            return U::Get(type, name, owner);
                        })
        .field<&U::ResType>("ResType")
        .field<&U::ResName>("ResName")
        .property(
            "LoadDoneCallBack", [](U& u) { return readable(u.LoadDoneCallBack); },
            [](U& u, Done d) { u.LoadDoneCallBack = plain(std::move(d)); })
        .property(
            "Resource", [](U& u) { return u.Resource.get(); },
            [](U& u, GameObject* g) { u.Resource = shared(g); })
        .property(
            "Delegator", [](U& u) { return u.Delegator.get(); }, [](U& u, GameObject* g) { u.Delegator = g; })
        .property("Loaded", [](U& u) { return u.Loaded(); })
        .method("BeginLoad", [](U& u, Done done) { u.BeginLoad(plain(std::move(done))); }, defaults(Done()))
        .method<&U::Dispose>("Dispose");

    using L = Core::ResourceUnitList;
    ClassBuilder<L>(state, "ResourceUnitList")
        .constructor<>()
        .field<&L::ResourceUnits>("ResourceUnits")
        .field<&L::AllResourceCount>("AllResourceCount")
        .field<&L::LoadDoneResourceCount>("LoadDoneResourceCount")
        .property("AllResourcesLoadDone", [](L& l) { return l.AllResourcesLoadDone(); })
        .method("Add", [](L& l, std::shared_ptr<U> unit) { l.Add(std::move(unit)); })
        .method<&L::BeginLoad>("BeginLoad")
        .method<&L::Dispose>("Dispose");
}

} // namespace zq
