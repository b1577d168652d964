/*
 * Runs a Lua class as the script of a UI object. PreInit loads the file and calls the class's New;
 * PostInit then starts it with SetParam, the preload, DoInit, DoEnable and the finish calls, and
 * DoDestroy takes it down. If preloads are still missing, a routine takes over from DoInit on.
 * Lifecycle calls go to the instance that New returned or, without one, to the class table.
 * Windows of one class share a count, which decides when the class table's handles are cleared.
 */
#include "core/behavior/zq_lua_behavior.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/lua/lua_manager.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/routine.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_class.h"
#include "platform/lua/lua_delegate.h"
#include "platform/ui/canvas.h"
#include "resources/assets/zq_res_mgr.h"

#include <lua.hpp>

namespace zq {

namespace {

// Restores the stack height on every way out.
struct StackGuard {
    lua_State* L;
    int top;
    // Has to be made before the first push, since what is on the stack by then stays there.
    explicit StackGuard(lua_State* s) : L(s), top(lua_gettop(s)) {}
    ~StackGuard() { lua_settop(L, top); }
};

// Pushes the value at a dotted global path ("Main.Shop"); nil when a step is missing.
void pushGlobalPath(lua_State* L, const std::string& path) {
    // Each step replaces the table it came from: for Main.Shop the globals give way to Main, then
    // Main to Shop. One value is left on the stack on every way out.
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        // A missing Main ends the walk here with nil; indexing it would raise a Lua error outside
        // a protected call.
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_pushnil(L);
            return;
        }
        lua_getfield(L, -1, part.c_str());
        lua_remove(L, -2);
        if (dot == std::string::npos) return;
        start = dot + 1;
    }
}

// Sets instance[key] = value at the top of the stack (popped).
void setField(lua_State* L, const lua::LuaValueRef& table, const char* key) {
    // An absolute index, still right when the table and a copy go on top. Cutting back to v - 1
    // removes the table and the value together.
    int v = lua_gettop(L);
    table.pushOnto(L);
    lua_pushvalue(L, v);
    lua_setfield(L, -2, key);
    lua_settop(L, v - 1);
}

void pushArray(lua::LuaState& state, const std::vector<Value>& args) {
    lua_State* L = state.L();
    lua_createtable(L, static_cast<int>(args.size()), 0);
    // Lua counts from 1, so the first argument is read as p[1]. rawseti pops the value, which
    // leaves the array on top for the caller.
    int k = 1;
    for (const Value& a : args) {
        state.push(a);
        lua_rawseti(L, -2, k++);
    }
}

} // namespace

// Live instances by class table name, for the whole process and not for one Lua state. An entry
// exists while its count is above zero.
std::map<std::string, int>& ZqLuaBehavior::dicRefCount() {
    static std::map<std::string, int> counts;
    return counts;
}

// For "ui/Shop:Main" the part after the last slash is Shop:Main; the colon then puts its tail in
// front, giving the table Main.Shop and the file ui/Shop. Without a colon the file name stays as
// given.
ZqLuaBehavior::ParsedName ZqLuaBehavior::ParseLuaFile(const std::string& luaFile) {
    ParsedName out;
    out.file = luaFile;
    std::size_t slash = luaFile.rfind('/');
    out.tableName = (slash == std::string::npos || slash == 0) ? luaFile : luaFile.substr(slash + 1);
    std::size_t colon = luaFile.rfind(':');
    if (colon != std::string::npos) {
        out.file = luaFile.substr(0, colon);
        std::size_t c = out.tableName.find(':');
        if (c != std::string::npos)
            out.tableName = out.tableName.substr(c + 1) + "." + out.tableName.substr(0, c);
    }
    return out;
}

// No manager, no state and a closed state all give null, so callers have one pointer to test.
LuaManager* ZqLuaBehavior::Host() {
    LuaManager* host = LuaManager::Instance();
    return host && host->luaState && host->luaState->isOpen() ? host : nullptr;
}

// An object that holds no references, as before its load, does not count as closed.
bool ZqLuaBehavior::ScriptsClosed() const {
    return (luaInstance && !luaInstance->valid()) || (luaTable && !luaTable->valid());
}

LuaManager* ZqLuaBehavior::LiveHost() const {
    // A restart gives a new, open host; objects of the old state would be
    // pushed onto it as nil, or touch the closed state itself.
    return ScriptsClosed() ? nullptr : Host();
}

// Without an open host it leaves hasParsed false, so a later call can try again. After that it
// must not run twice: luaFile is cut down to ui/Shop, and parsing that again would give the table
// Shop instead of Main.Shop.
void ZqLuaBehavior::LoadLuaFile() {
    if (hasParsed || luaFile.empty()) return;
    LuaManager* host = Host();
    if (!host) return;
    ParsedName parsed = ParseLuaFile(luaFile);
    luaFile = parsed.file;
    tableName = parsed.tableName;
    // The file creates the table that the path lookup and New need, so it runs first.
    host->DoFile(luaFile);
    lua::LuaState& state = *host->luaState;
    lua_State* L = state.L();
    {
        StackGuard guard(L);
        pushGlobalPath(L, tableName);
        luaTable = lua_istable(L, -1) ? lua::LuaValueRef::create(L, -1) : nullptr;
    }
    auto results = host->CallFunction(tableName + ".New");
    if (results && !results->empty()) {
        ++dicRefCount()[tableName];
        auto ref = std::dynamic_pointer_cast<lua::LuaValueRef>(results->front().asLua());
        luaInstance.reset();
        // Only a table is kept as the instance; for another kind of result the later lifecycle
        // calls fall back to the class table.
        if (ref) {
            StackGuard guard(L);
            ref->pushOnto(L);
            if (lua_istable(L, -1)) luaInstance = ref;
        }
        // New has already run without these fields; SetParam and the later calls can use
        // self.transform and the rest.
        if (luaInstance) SetInstanceHandles();
    }
    hasParsed = true;
}

// Uses the host and luaInstance unchecked, so both must exist; LoadLuaFile calls it only when they
// do.
void ZqLuaBehavior::SetInstanceHandles() {
    lua::LuaState& state = *Host()->luaState;
    lua_State* L = state.L();
    StackGuard guard(L);
    lua::Stack<GameObject*>::push(L, &gameObject());
    setField(L, *luaInstance, "gameObject");
    lua::Stack<Transform*>::push(L, &transform());
    setField(L, *luaInstance, "transform");
    lua::Stack<Canvas*>::push(L, canvasRoot.get());
    setField(L, *luaInstance, "canvasRoot");
    lua_pushlstring(L, sceneName.data(), sceneName.size());
    setField(L, *luaInstance, "sceneName");
    // The list reaches the scripts once its class is bound (the asset
    // facade's bindings); before that the field stays nil.
    if (PreloadResourceList && lua::registryOf(L).find(typeid(Core::ResourceUnitList)))
        lua::Stack<std::shared_ptr<Core::ResourceUnitList>>::push(L, PreloadResourceList);
    else lua_pushnil(L);
    setField(L, *luaInstance, "preloadResourceList");

    luaInstance->pushOnto(L);
    lua_getfield(L, -1, "openSoundList");
    // The script's list replaces the one set on the component only when it is a table, even an
    // empty one.
    if (lua_istable(L, -1)) {
        openSoundIdList.clear();
        int n = static_cast<int>(lua_objlen(L, -1));
        for (int i = 1; i <= n; ++i) {
            lua_rawgeti(L, -1, i);
            // Other entries are skipped: {3, true, 4} gives 3 and 4.
            if (lua_isnumber(L, -1))
                openSoundIdList.push_back(static_cast<int>(state.toValue(-1).asInteger()));
            lua_pop(L, 1);
        }
    }
}

// Calls instance:name() and tells whether there was such a function. lua_getfield follows the
// metatable, so functions of the class are found through __index.
bool ZqLuaBehavior::CallInstanceFunction(const char* name) {
    LuaManager* host = LiveHost();
    if (!host || !luaInstance) return false;
    lua_State* L = host->luaState->L();
    StackGuard guard(L);
    luaInstance->pushOnto(L);
    lua_getfield(L, -1, name);
    if (!lua_isfunction(L, -1)) return false;
    // The instance goes in again as the single argument, self.
    lua_pushvalue(L, -2);
    lua::protectedCall(L, 1, 0);
    return true;
}

// Without an instance the function is called by its path, as in Demo.DoEnable, and gets no self.
void ZqLuaBehavior::CallLifecycle(const char* name) {
    LuaManager* host = LiveHost();
    if (!host) return;
    if (luaInstance) {
        CallInstanceFunction(name);
    } else if (luaTable) {
        host->CallFunction(tableName + "." + name);
    }
}

// Hands the instance's function self and one array holding all the arguments, which is the form
// SetParam expects. A function the class does not define is skipped without an error.
void ZqLuaBehavior::CallLuaFunction(const std::string& funcName, const std::vector<Value>& args) {
    LuaManager* host = LiveHost();
    if (!host) return;
    if (luaInstance) {
        lua::LuaState& state = *host->luaState;
        lua_State* L = state.L();
        StackGuard guard(L);
        luaInstance->pushOnto(L);
        lua_getfield(L, -1, funcName.c_str());
        if (!lua_isfunction(L, -1)) return;
        lua_pushvalue(L, -2);
        pushArray(state, args);
        lua::protectedCall(L, 2, 0);
    } else if (luaTable) {
        host->CallFunction(tableName + "." + funcName, args);
    }
}

// Stricter than the array form: a missing instance throws, and a missing function is called as nil
// and fails in the protected call. Both values are passed singly after self, which makes three
// arguments.
void ZqLuaBehavior::CallLuaFunction(const std::string& funcName, const Value& param0, const Value& param1) {
    LuaManager* host = LiveHost();
    if (!host || !luaInstance)
        throw std::logic_error("ZqLuaBehavior.CallLuaFunction: \"" + tableName + "\" has no instance");
    lua::LuaState& state = *host->luaState;
    lua_State* L = state.L();
    StackGuard guard(L);
    luaInstance->pushOnto(L);
    lua_getfield(L, -1, funcName.c_str());
    lua_pushvalue(L, -2);
    state.push(param0);
    state.push(param1);
    lua::protectedCall(L, 3, 0);
}

Value ZqLuaBehavior::GetLuaValueFromKey(const std::string& tableKey, const Value& fallback) const {
    LuaManager* host = LiveHost();
    auto table = GetLuaTable();
    if (!host || !table) {
        EngineLog::instance().error("Lua Table Not Exist " + tableName);
        return fallback;
    }
    lua::LuaState& state = *host->luaState;
    lua_State* L = state.L();
    StackGuard guard(L);
    table->pushOnto(L);
    lua_getfield(L, -1, tableKey.c_str());
    // Only nil counts as missing, so a stored false is returned and not replaced by the fallback.
    if (lua_isnil(L, -1)) {
        EngineLog::instance().error("Lua Table Val Not Exist " + tableKey);
        return fallback;
    }
    return state.toValue(-1);
}

// Starts once. With a class table but no instance it skips the parameter, the preload and DoInit
// and goes straight to DoEnable.
void ZqLuaBehavior::StartLuaFile() {
    if (hasInit || luaFile.empty()) return;
    if (luaInstance) {
        // Comes before the preload, so the script knows its parameter when it fills the list.
        CallLuaFunction("SetParam", std::vector<Value>{uiParam});
        AddPreloadResource();
        if (PreloadResourceList && PreloadResourceList->AllResourceCount > 0 &&
            !PreloadResourceList->AllResourcesLoadDone()) {
            ZqResMgr* res = ZqResMgr::Instance();
            Component* host = res ? static_cast<Component*>(res) : this;
            // Remembers where the routine runs, the resource manager or this component, because
            // DoDestroy has to stop it there.
            preloadHost = host;
            // Set although loading goes on, so that another StartLuaFile cannot start a second
            // routine.
            hasInit = true;
            PreloadResourceCor = host->startRoutine(PreloadRoutine(Ref<ZqLuaBehavior>(this)));
            return;
        }
        CallInstanceFunction("DoInit");
    }
    DoEnable();
    hasInit = true;
    FinishStart();
}

// Ends both ways of starting, the direct one and the one after a preload: first the script, then
// the event with the object's name, then the C++ callback.
void ZqLuaBehavior::FinishStart() {
    if (gameObject().name() == "Root") return;
    CallLuaFunction("OnFinishedCreateUI", std::vector<Value>{});
    ZqEventMgr::Instance().SendEvent(ZqEventType::CORE_CREATE_UI_EFFECT_FINISHED, Value(gameObject().name()));
    if (onLoadDone) onLoadDone(uiInstance);
}

// Holds a Ref and asks it again after each frame, because the window can go during the wait while
// the routine runs on another component.
Routine ZqLuaBehavior::PreloadRoutine(Ref<ZqLuaBehavior> self) {
    ZqLuaBehavior* b = self.get();
    if (!b) co_return;
    if (Canvas* c = b->canvasRoot.get()) c->setEnabled(false);
    // Its own shared pointer keeps the list valid between frames, whatever the window does with
    // its copy.
    auto list = b->PreloadResourceList;
    list->BeginLoad();
    while (!list->AllResourcesLoadDone()) {
        co_await nextFrame();
        if (!self.get()) co_return;
    }
    b = self.get();
    if (!b) co_return;
    // The routine is about to end, so a DoDestroy caused by the calls below finds nothing to stop.
    b->PreloadResourceCor = {};
    if (Canvas* c = b->canvasRoot.get()) c->setEnabled(true);
    b->CallInstanceFunction("DoInit");
    b->DoEnable();
    b->FinishStart();
}

// Enabling before the start is ignored, which keeps DoEnable from running ahead of DoInit; the
// start makes that first call itself.
void ZqLuaBehavior::OnEnableHook() {
    if (hasInit) DoEnable();
}

void ZqLuaBehavior::AddPreloadResource() {
    ZqUIBase::AddPreloadResource();
    if (luaInstance) CallInstanceFunction("AddPreloadResource");
    else if (luaTable && LiveHost()) LiveHost()->CallFunction(tableName + ".AddPreloadResource");
}

// With autoRun off neither init hook does anything, and whoever made the object calls LoadLuaFile
// and StartLuaFile.
void ZqLuaBehavior::PreInit() {
    if (autoRun) LoadLuaFile();
}

void ZqLuaBehavior::PostInit() {
    if (!autoRun) return;
    StartLuaFile();
    if (openSoundIdList.empty()) return;
    // The return above keeps the range from being empty. A sound is chosen even while the start
    // still waits for its preloads.
    chosenOpenSound = openSoundIdList[static_cast<std::size_t>(
        Engine::current().random().range(0, static_cast<int>(openSoundIdList.size())))];
    if (openSoundPlayer()) openSoundPlayer()(chosenOpenSound);
}

// One slot for the whole process; while it is empty, the chosen sound is stored but not played.
ZqLuaBehavior::OpenSoundPlayer& ZqLuaBehavior::openSoundPlayer() {
    static OpenSoundPlayer player;
    return player;
}

void ZqLuaBehavior::SetOpenSoundPlayer(OpenSoundPlayer player) { openSoundPlayer() = std::move(player); }

// Stops a pending preload, lets the script's own DoDestroy run while its handles are still set,
// then clears them and drops the references.
void ZqLuaBehavior::DoDestroy() {
    if (PreloadResourceCor) {
        Component* host = preloadHost.get() ? preloadHost.get() : this;
        host->stopRoutine(PreloadResourceCor);
        PreloadResourceCor = {};
    }
    LuaManager* host = LiveHost();
    if (!host) {
        // Counted out all the same: the class's next instance, on a new
        // state, must see itself as the last one when it goes.
        if (luaInstance) {
            auto& counts = dicRefCount();
            if (auto it = counts.find(tableName); it != counts.end() && --it->second <= 0) counts.erase(it);
        }
        luaInstance.reset();
        luaTable.reset();
        return;
    }
    lua_State* L = host->luaState->L();
    // Scripts may keep the table longer than the window lives, so the fields that lead to its
    // objects are set to nil.
    auto clearHandles = [L](const lua::LuaValueRef& t) {
        StackGuard guard(L);
        t.pushOnto(L);
        if (!lua_istable(L, -1)) return;
        lua_pushnil(L);
        lua_setfield(L, -2, "gameObject");
        lua_pushnil(L);
        lua_setfield(L, -2, "transform");
        // The base gives the list back next; the scripts' handle must not keep it.
        lua_pushnil(L);
        lua_setfield(L, -2, "preloadResourceList");
    };
    if (luaInstance) {
        CallInstanceFunction("DoDestroy");
        clearHandles(*luaInstance);
        luaInstance.reset();
        auto& counts = dicRefCount();
        auto it = counts.find(tableName);
        // With two windows the count goes from 2 to 1 and the class table stays as it is for the
        // other one; from 1 to 0 its handles are cleared as well.
        if (it != counts.end() && --it->second > 0) {
            luaTable.reset();
            return;
        }
        if (luaTable) clearHandles(*luaTable);
        luaTable.reset();
        if (it != counts.end()) counts.erase(it);
    } else if (luaTable) {
        {
            StackGuard guard(L);
            luaTable->pushOnto(L);
            lua_getfield(L, -1, "DoDestroy");
            // There is no instance to pass, so the class function gets no arguments.
            if (lua_isfunction(L, -1)) lua::protectedCall(L, 0, 0);
        }
        clearHandles(*luaTable);
        luaTable.reset();
    }
}

} // namespace zq
