#include "platform/lua/lua_bind.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/lua/assets_lua_classes.h"

namespace zq {

void bindAddressableAssetManager(lua::LuaState& state) {
    using A = AddressableAssetManager;
    lua::ClassBuilder<A>(state, "AddressableAssetManager")
        .staticFunction<&A::Release>("Release")
        .staticFunction<&A::CountOf>("CountOf")
        .staticField("ResVersion", &A::ResVersion)
        .staticField("MeanwhileDownloadCount", &A::MeanwhileDownloadCount)
        .staticField("NeedReplaceAddressableUpdateAddress", &A::NeedReplaceAddressableUpdateAddress)
        .staticField("AddressableUpdateAddress", &A::AddressableUpdateAddress);
}

} // namespace zq
