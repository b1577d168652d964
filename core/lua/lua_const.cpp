/*
 * Builds the Lua folder paths from the current engine's application settings, once per process.
 * Until then the folders are empty, while osDir and the switches already hold their defaults.
 */
#include "core/lua/lua_const.h"

#include "platform/engine/engine.h"

namespace zq {

std::string LuaConst::luaDir;
std::string LuaConst::bindingLuaDir;
std::string LuaConst::osDir = "Android";
std::string LuaConst::luaResDir;
std::string LuaConst::zbsDir;
bool LuaConst::openLuaSocket = true;
bool LuaConst::openLuaDebugger = false;

void LuaConst::Setup() {
    static bool done = false;
    Engine* e = Engine::tryCurrent();
    // Without an engine the flag stays false, so a later call can still fill the paths.
    if (done || !e) return;
    done = true;
    const auto& app = e->application();
    luaDir = app.streamingAssetsPath + "/Lua";
    bindingLuaDir = app.streamingAssetsPath + "/Lua";
    luaResDir = app.persistentDataPath + "/" + rootDir() + "/Lua";
    zbsDir = luaResDir + "/mobdebug/";
}

} // namespace zq
