#pragma once
#include "core/lua/lua_manager.h"

struct lua_State;

namespace zq {

// The preview's Lua host: the game's host with its start script
// "PrefabSysBattleMain.lua", the debugger switch on, and the network socket
// module "socket.core" with its MIME companion "mime.core" preloaded for the
// preview scripts (the game's host has neither).
class ZqPrefabSysLua : public LuaManager {
public:
    const char* typeName() const override { return "ZqPrefabSysLua"; }

    static constexpr const char* kStartScript = "PrefabSysBattleMain.lua";

    void StartMain() override;
    void OpenLibs() override;
    void OpenLuaSocket();

    static int LuaOpen_Socket_Core(lua_State* L);
    static int LuaOpen_Mime_Core(lua_State* L);
};

} // namespace zq
