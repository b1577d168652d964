/*
 * Creates the Lua state, opens the C libraries and binding modules on it, and later runs the start
 * script. Init does the first part when the component is created and start does the second, using
 * the state that Init left. The state reads scripts through ReadLuaFile, while DescribeLuaFile and
 * PlainScriptHint supply wording for its errors. Close undoes both parts, after which DoFile and
 * CallFunction throw.
 */
#include "core/lua/lua_manager.h"

#include "core/lua/lua_const.h"
#include "core/lua/lua_module_list.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/lua_looper.h"
#include "platform/engine/lua/lua_routine_host.h"
#include "resources/codec/utf8_text.h"
#include "resources/files/file_utils.h"

#include <lua.hpp>

#include <stdexcept>

extern "C" {
#include <lua-cjson.h>
#include <lua-lpeg.h>
int luaopen_cjson_safe(lua_State* L);
}

namespace zq {

std::function<int(lua_State*)> LuaManager::battleInitFunc;
std::function<void()> LuaManager::battleInit;

LuaManager::~LuaManager() = default;

void LuaManager::onDestroy() {
    // A destroyed host must not stay reachable as the current one.
    if (Instance() == this) ResetInstance();
}

std::optional<std::string> LuaManager::ReadLuaFile(const std::string& name) {
    auto bytes = FileUtils::LoadBytesFromFileSync(FileUtils::GetLuaFilePath(name));
    if (!bytes) return std::nullopt;
    FileUtils::DecryptBuffer(*bytes);
    return std::string(bytes->begin(), bytes->end());
}

std::string LuaManager::DescribeLuaFile(const std::string& name, bool found) {
    const std::string rel = FileUtils::GetLuaFilePath(name);
    const std::string inUpdate = "the update folder " + FileUtils::UpdateFolder() + rel;
    const std::string inPackage = "the package " + FileUtils::PackagedFolder() + "/" + rel;
    if (!found) return "not in " + inUpdate + " nor in " + inPackage;
    // The origin is worked out when the error is described, not noted when the file is read, so a
    // file added or removed in between changes the answer.
    return "read from " + (FileUtils::FileExists(rel) ? inUpdate : inPackage);
}

std::string LuaManager::PlainScriptHint(const std::string&, std::string_view unscrambled) {
    // The file as stored is the scramble of what was read (it is its own
    // inverse). Stored text that is readable already was never packed.
    std::string stored(unscrambled);
    FileUtils::DecryptBuffer(stored);
    if (stored.empty() || !isValidUtf8(stored)) return {};
    // Valid UTF-8 is not enough, since control characters are valid too; they mark the content as
    // something other than script text.
    for (unsigned char c : stored)
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return {};
    return "the file holds plain Lua text, but scripts are read scrambled with the script key: "
           "pack them with zq_luapack (build/tools/luapack/zq_luapack <file or folder> <output>)";
}

void LuaManager::Init() {
    SetInstance(this);
    LuaConst::Setup();
    lua::useEngineObjectLifetimes();
    luaState = std::make_unique<lua::LuaState>();
    // The loader and the error wording go in before the libraries and modules, so they are in
    // place for whatever those steps run.
    luaState->setFileLoader(&LuaManager::ReadLuaFile);
    luaState->setScriptOrigin({&LuaManager::DescribeLuaFile, &LuaManager::PlainScriptHint});
    OpenLibs();
    // OpenLibs leaves the library values and the table of loaded modules on the stack; the modules
    // start from an empty one.
    lua_settop(luaState->L(), 0);
    RegisterModules();
    lua::registerRoutineHost(*luaState, *this);
}

void LuaManager::RegisterModules() {
    // Looked up while the host is being created, so a list added to the object afterwards has no
    // effect on this state.
    const LuaModuleList* list = gameObject().getComponent<LuaModuleList>();
    if (!list) return;
    registerLuaModules(*luaState, list->modules());
}

void LuaManager::OpenLibs() {
    lua_State* L = luaState->L();
    luaopen_lpeg(L);
    luaopen_bit(L);
    luaopen_ombrandom(L);
    // Calling an empty std::function would throw, so a process without a battle core skips this
    // step.
    if (battleInitFunc) battleInitFunc(L);
    OpenCJson();
    LuaConst::openLuaSocket = false;
    LuaConst::openLuaDebugger = false;
}

void LuaManager::OpenCJson() {
    lua_State* L = luaState->L();
    // This registry table is where require looks first, so both names resolve without a file.
    // After each luaopen call the new module is on top and the table at -2; lua_setfield pops the
    // module again.
    lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
    luaopen_cjson(L);
    lua_setfield(L, -2, "cjson");
    luaopen_cjson_safe(L);
    lua_setfield(L, -2, "cjson.safe");
    // The table stays on the stack until the creation clears it.
}

void LuaManager::start() {
    try {
        // A creation that failed before the state existed leaves nothing to start.
        if (!luaState) throw lua::LuaError("the Lua host has no state");
        luaState->start();
        StartMain();
        StartLooper();
    } catch (...) {
        // Noted before the error goes on to the engine, so that StartFailed() can tell of it
        // afterwards.
        startFailed_ = true;
        throw;
    }
    // Shared by all hosts of the process and reached only after a successful start. The flag is
    // set before the call, so a hook that throws is not called again; while no hook is set, the
    // flag stays false for a later host.
    static bool battleInitDone = false;
    if (!battleInitDone && battleInit) {
        battleInitDone = true;
        battleInit();
    }
}

void LuaManager::StartMain() { DoFile("Main.lua"); }

void LuaManager::StartLooper() {
    auto& looper = gameObject().addComponent<lua::LuaLooper>();
    looper.setState(*luaState);
    loop = Ref<lua::LuaLooper>(looper);
}

std::vector<Value> LuaManager::DoFile(const std::string& filename) {
    if (!luaState) throw lua::LuaError("the Lua host has no state");
    return luaState->doFile(filename);
}

std::optional<std::vector<Value>> LuaManager::CallFunction(const std::string& funcName,
                                                           const std::vector<Value>& args) {
    if (!luaState) throw lua::LuaError("the Lua host has no state");
    return luaState->callFunction(funcName, args);
}

void LuaManager::LuaGC() {
    if (luaState) luaState->collectGarbage();
}

void LuaManager::Close() {
    if (!loop || !luaState) throw std::logic_error("LuaManager::Close needs its looper and its state");
    // The looper was given this state, so it goes before the state is closed.
    destroy(*loop.get());
    loop.reset();
    luaState->close();
    luaState.reset();
}

} // namespace zq
