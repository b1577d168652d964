/*
 * Lets Lua functions run as engine routines on a host component. StartCoroutine wraps the function
 * in a Lua thread and hands the engine a step function; each step resumes the thread and turns
 * what it yields into a Wait, until it returns or fails. The two script functions share one
 * userdata that refers weakly to the host.
 */
#include "platform/engine/lua/lua_routine_host.h"

#include "platform/base/log.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_state.h"

#include <cxxabi.h>

namespace zq::lua {

namespace {

// One Lua coroutine driven as an engine routine.
struct LuaRoutine {
    // Keeps the Lua thread from being collected between steps, when nothing on a Lua stack need
    // refer to it.
    std::shared_ptr<LuaValueRef> thread;
    int pendingArgs = 0;

    RoutineStep step() {
        lua_State* L = thread->push();
        if (!L) return RoutineDone{};
        lua_State* co = lua_tothread(L, -1);
        lua_pop(L, 1);
        // The first resume passes the arguments given to StartCoroutine; later ones pass none, so
        // a yield returns no values to the script.
        int rc = lua_resume(co, pendingArgs);
        pendingArgs = 0;
        if (rc == 0) {
            lua_settop(co, 0);
            return RoutineDone{};
        }
        if (rc != LUA_YIELD) {
            std::string msg = lua_tostring(co, -1) ? lua_tostring(co, -1) : "(error object is not a string)";
            // The trace is read from the failed thread but written to L's stack. The error is
            // logged and ends this routine alone, without reaching the caller.
            luaL_traceback(L, co, msg.c_str(), 0);
            EngineLog::instance().error(std::string("Lua routine: ") + lua_tostring(L, -1));
            lua_pop(L, 1);
            return RoutineDone{};
        }
        Wait w = waitOf(co);
        lua_settop(co, 0);
        return w;
    }

    // The yielded value: a wait made by the Wait* functions, a number of
    // seconds, or anything else for the next frame.
    static Wait waitOf(lua_State* co) {
        if (lua_gettop(co) < 1) return nextFrame();
        if (lua_type(co, -1) == LUA_TNUMBER) return seconds(static_cast<float>(lua_tonumber(co, -1)));
        if (!lua_istable(co, -1)) return nextFrame();
        lua_getfield(co, -1, "zqwait");
        std::string kind = lua_tostring(co, -1) ? lua_tostring(co, -1) : "";
        lua_getfield(co, -2, "seconds");
        float s = static_cast<float>(lua_tonumber(co, -1));
        lua_pop(co, 2);
        if (kind == "seconds") return seconds(s);
        if (kind == "realtime") return secondsRealtime(s);
        if (kind == "endofframe") return endOfFrame();
        return nextFrame();
    }
};

struct Host {
    std::weak_ptr<Object> component;
};

Component* hostOf(lua_State* L) {
    auto* h = static_cast<Host*>(lua_touserdata(L, lua_upvalueindex(1)));
    auto sp = h->component.lock();
    auto* c = dynamic_cast<Component*>(sp.get());
    // A component can be destroyed while something still holds it, so a successful lock alone is
    // not enough.
    return c && !c->destroyed() ? c : nullptr;
}

int startImpl(lua_State* L) {
    luaL_checktype(L, 1, LUA_TFUNCTION);
    Component* host = hostOf(L);
    if (!host) throw LuaError("StartCoroutine: the routine host has been destroyed");
    // For StartCoroutine(f, 1, 2) the stack holds three values, so nargs is 2 and three values
    // move to the new thread.
    int nargs = lua_gettop(L) - 1;
    lua_State* co = lua_newthread(L);
    auto r = std::make_shared<LuaRoutine>();
    // Taken before the pop, which removes the thread from the stack and brings the function and
    // its arguments back to the top for the move.
    r->thread = LuaValueRef::create(L, -1);
    lua_pop(L, 1);
    lua_xmove(L, co, nargs + 1); // the function and its arguments
    r->pendingArgs = nargs;
    RoutineHandle h = host->startRoutine(routineFromSteps([r] { return r->step(); }));
    if (!h) throw LuaError("StartCoroutine: the routine host cannot run routines now");
    lua_pushnumber(L, static_cast<lua_Number>(h.id()));
    return 1;
}

int stopImpl(lua_State* L) {
    Component* host = hostOf(L);
    if (!host || lua_type(L, 1) != LUA_TNUMBER) return 0;
    // Ids are whole numbers from 1; anything else names no routine (and
    // converting it would be undefined for negatives, NaN or huge values).
    lua_Number id = lua_tonumber(L, 1);
    if (id >= 1 && id < 18446744073709551616.0)
        host->stopRoutine(RoutineHandle(static_cast<std::uint64_t>(id)));
    return 0;
}

template <int (*Impl)(lua_State*)>
int guardedFn(lua_State* L) {
    int r = -1;
    try {
        r = Impl(L);
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
    } catch (...) {
        // LuaJIT's own errors unwind as foreign exceptions: let them pass.
        if (!abi::__cxa_current_exception_type()) throw;
        lua_pushstring(L, "unknown C++ exception");
    }
    // Raised outside the try block, after the caught exception has been released, with the message
    // already on top of the stack.
    return r < 0 ? lua_error(L) : r;
}

int hostGc(lua_State* L) {
    // Runs the destructor only; the memory belongs to Lua.
    static_cast<Host*>(lua_touserdata(L, 1))->~Host();
    return 0;
}

} // namespace

void registerRoutineHost(LuaState& state, Component& host) {
    lua_State* L = state.L();
    auto* h = new (lua_newuserdata(L, sizeof(Host))) Host();
    h->component = host.weak_from_this();
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, hostGc);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    // Each closure takes its upvalue off the stack, so a second reference is pushed for the first
    // closure and the original goes to the second.
    lua_pushvalue(L, -1);
    lua_pushcclosure(L, guardedFn<startImpl>, 1);
    lua_setglobal(L, "StartCoroutine");
    lua_pushcclosure(L, guardedFn<stopImpl>, 1);
    lua_setglobal(L, "StopCoroutine");
}

} // namespace zq::lua
