#include "resources/assets/lua/assets_lua.h"

#include "platform/engine/game_object.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_delegate.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/resource_unit_list.h"
#include "resources/assets/zq_res_mgr.h"

namespace zq {

namespace {

using TextFn = Delegate<void(const std::string&)>;
using AssetFn = Delegate<void(std::shared_ptr<Asset>)>;
using GameObjectFn = Delegate<void(GameObject*)>;

ZqResMgr::TextCallback text(TextFn f) {
    if (!f) return {};
    return [f](const std::string& s) { f(s); };
}

ZqResMgr::AssetCallback asset(AssetFn f) {
    if (!f) return {};
    return [f](const std::shared_ptr<Asset>& a) { f(a); };
}

} // namespace

void registerAssetsLua(lua::LuaState& state) {
    using namespace lua;
    // The text callbacks' shape is the game-server face's MsgHandler; the
    // loads take plain functions for it.
    bindDelegateType<void(std::shared_ptr<Asset>)>(state, "ZqResAssetCallback");
    bindDelegateType<void(GameObject*)>(state, "ZqResPrefabCallback");

    using M = ZqResMgr;
    ClassBuilder<M>(state, "ZqResMgr")
        .staticProperty("Instance", [] { return M::Instance(); })
        .staticFunction<&M::GetResPathByTypeAndName>("GetResPathByTypeAndName")
        .method(
            "LoadAsset",
            [](M& m, std::int32_t type, std::string name, TextFn notReady, AssetFn success, TextFn failure,
               bool forceAsync) {
                m.LoadAsset(type, name, text(notReady), asset(success), text(failure), forceAsync);
            },
            defaults(TextFn(), AssetFn(), TextFn(), false))
        .method(
            "LoadPrefabAsync",
            [](M& m, std::int32_t type, std::string name, TextFn notReady, GameObjectFn success,
               TextFn failure, bool forceAsync) {
                m.LoadPrefabAsync(
                    type, name, text(notReady),
                    [success](const std::shared_ptr<GameObject>& g) {
                        if (success) success(g.get());
                    },
                    text(failure), forceAsync);
            },
            defaults(false))
        .method<&M::Unload>("Unload")
        .method<&M::UnloadAtlasByUI>("UnloadAtlasByUI")
        .method<&M::ResourceDownloaded>("ResourceDownloaded");

    using A = AddressableAssetManager;
    ClassBuilder<A>(state, "AddressableAssetManager")
        .staticFunction<&A::Release>("Release")
        .staticFunction<&A::CountOf>("CountOf")
        .staticField("ResVersion", &A::ResVersion)
        .staticField("MeanwhileDownloadCount", &A::MeanwhileDownloadCount)
        .staticField("NeedReplaceAddressableUpdateAddress", &A::NeedReplaceAddressableUpdateAddress)
        .staticField("AddressableUpdateAddress", &A::AddressableUpdateAddress);

    using U = Core::ResourceUnit;
    ClassBuilder<U>(state, "ResourceUnit")
        .field("ResType", &U::ResType)
        .field("ResName", &U::ResName)
        .property("Loaded", [](U& u) { return u.Loaded(); })
        .property("Resource", [](U& u) { return u.Resource.get(); })
        .property(
            "Delegator", [](U& u) { return u.Delegator.get(); }, [](U& u, GameObject* g) { u.Delegator = g; })
        .method(
            "BeginLoad",
            [](U& u, Delegate<void()> done) {
                u.BeginLoad(done ? std::function<void()>([done] { done(); }) : std::function<void()>());
            },
            defaults(Delegate<void()>()))
        .method<&U::Dispose>("Dispose");

    // The list owns its units: scripts add a unit by its type, name and owner
    // and reach it afterwards by position (1-based).
    using L = Core::ResourceUnitList;
    ClassBuilder<L>(state, "ResourceUnitList")
        .constructor<>()
        .field("AllResourceCount", &L::AllResourceCount)
        .field("LoadDoneResourceCount", &L::LoadDoneResourceCount)
        .property("AllResourcesLoadDone", [](L& l) { return l.AllResourcesLoadDone(); })
        .method("Add", [](L& l, std::int32_t type, std::string name,
                          GameObject* owner) { l.Add(U::Get(type, name, owner)); })
        .method("Unit",
                [](L& l, std::int32_t i) -> U* {
                    if (i < 1 || static_cast<std::size_t>(i) > l.ResourceUnits.size()) return nullptr;
                    return l.ResourceUnits[static_cast<std::size_t>(i - 1)].get();
                })
        .method<&L::BeginLoad>("BeginLoad")
        .method<&L::Dispose>("Dispose");
}

} // namespace zq
