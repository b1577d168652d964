#pragma once

namespace zq {

namespace lua {
class LuaState;
}

// ZqLuaBehavior's script members and ZqLuaEvent's control registrations.
void registerBehaviorLua(lua::LuaState& state);

} // namespace zq
