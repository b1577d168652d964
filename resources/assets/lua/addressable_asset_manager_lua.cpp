/*
 * Gives scripts the asset manager's Release, CountOf and four settings, bound straight to the
 * static members with no wrapper or copy between. LoadAsync is not bound here, so a script has to
 * start its loads through another binding.
 */
#include "platform/lua/lua_bind.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/lua/assets_lua_classes.h"

namespace zq {

void bindAddressableAssetManager(lua::LuaState& state) {
    using A = AddressableAssetManager;
    lua::ClassBuilder<A>(state, "AddressableAssetManager")
        .staticFunction<&A::Release>("Release")
        .staticFunction<&A::CountOf>("CountOf")
        .staticField<&A::ResVersion>("ResVersion")
        .staticField<&A::MeanwhileDownloadCount>("MeanwhileDownloadCount")
        .staticField<&A::NeedReplaceAddressableUpdateAddress>("NeedReplaceAddressableUpdateAddress")
        .staticField<&A::AddressableUpdateAddress>("AddressableUpdateAddress");
}

} // namespace zq
