#pragma once
#include <string>

namespace zq {

// The Lua folders and switches read by the binding layer when it sets up its
// search paths. Set once, before first use, from the engine's application
// settings (Setup()); the host's own file read does not use them.
struct LuaConst {
    LuaConst() = delete;

    static std::string luaDir;        // packaged content + "/Lua"
    static std::string bindingLuaDir; // the binding layer's own Lua folder
    static std::string osDir;         // "Android"
    static std::string luaResDir;     // persistent storage + "/AB_Android/Lua"
    static std::string zbsDir;        // luaResDir + "/mobdebug/"
    static bool openLuaSocket;        // true until the host's OpenLibs
    static bool openLuaDebugger;

    static std::string rootDir() { return "AB_Android"; }
    // Fills the folders from the current engine's settings; later calls do nothing.
    static void Setup();
};

} // namespace zq
