#include "devtools/preview/zq_prefab_sys_lua.h"

#include "core/lua/lua_const.h"

#include <lua.hpp>

// The openers of Debian's lua-socket-dev (its headers need a file the package does not ship).
extern "C" {
int luaopen_socket_core(lua_State* L);
int luaopen_mime_core(lua_State* L);
}

namespace zq {

void ZqPrefabSysLua::StartMain() { DoFile(kStartScript); }

void ZqPrefabSysLua::OpenLibs() {
    // The game's modules in their order (lpeg, bit, ombrandom, the battle
    // core's functions, cjson); then the switches and the socket modules.
    LuaManager::OpenLibs();
    LuaConst::openLuaSocket = false;
    LuaConst::openLuaDebugger = true;
    OpenLuaSocket();
}

void ZqPrefabSysLua::OpenLuaSocket() {
    LuaConst::openLuaSocket = true;
    lua_State* L = luaState->L();
    lua_getglobal(L, "package");
    lua_getfield(L, -1, "preload");
    lua_pushcfunction(L, &ZqPrefabSysLua::LuaOpen_Socket_Core);
    lua_setfield(L, -2, "socket.core");
    lua_pushcfunction(L, &ZqPrefabSysLua::LuaOpen_Mime_Core);
    lua_setfield(L, -2, "mime.core");
    lua_pop(L, 2);
}

int ZqPrefabSysLua::LuaOpen_Socket_Core(lua_State* L) { return luaopen_socket_core(L); }
int ZqPrefabSysLua::LuaOpen_Mime_Core(lua_State* L) { return luaopen_mime_core(L); }

} // namespace zq
