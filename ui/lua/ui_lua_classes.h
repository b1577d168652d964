/*
 * Declares the bind functions that registerUiLua calls, each defined in its own source file.
 */
#pragma once

namespace zq {

namespace lua {
class LuaState;
}

void bindZqUIRecords(lua::LuaState& state);
void bindZqUIBase(lua::LuaState& state);
void bindZqUIMgr(lua::LuaState& state);
void bindZqLuaEventTriggerListener(lua::LuaState& state);

} // namespace zq
