#include "render/instancing/lua/instancing_lua.h"

#include "platform/lua/lua_bind.h"
#include "render/instancing/easy_instancing_animator_lua_user.h"

namespace zq {

// Equality (the same object) and text come with every bound class.
void registerInstancingLua(lua::LuaState& state) {
    using namespace lua;
    using U = EasyGPUInstancing::EasyInstancingAnimatorLuaUser;
    ClassBuilder<U>(state, "EasyInstancingAnimatorLuaUser")
        .base<Component>()
        .method<&U::Play>("Play")
        .method<&U::SetPlaySpeed>("SetPlaySpeed");
}

} // namespace zq
