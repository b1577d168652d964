/*
 * Exposes the event bus to scripts and turns Lua values into its handler types. The Stack
 * specialisation decides whether an argument can be an object or Lua handler and converts it;
 * bindHandler makes each handler kind constructible by name; bindZqEventMgr then adds the bus
 * methods as overload sets told apart by argument types and count. Methods that act on the bus go
 * through bus(), so the M& they are given serves only to make the call.
 */
#include "core/events/zq_delegate.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/lua/events_lua_classes.h"
#include "platform/lua/lua_bind.h"

namespace zq::lua {

// The object and Lua handler kinds are distinct types over one delegate type.
template <class Tag>
struct HasOwnStack<ValueHandler<Tag>> : std::true_type {};

// is tests whether an argument fits an overload and get converts it afterwards, so whatever is
// accepts, get must be able to read.
template <class Tag>
struct Stack<ValueHandler<Tag>> {
    using H = ValueHandler<Tag>;
    static bool is(lua_State* L, int i) {
        int t = lua_type(L, i);
        // A bare function has no kind and nil stands for an empty handler, so both value kinds
        // accept them.
        if (t == LUA_TFUNCTION || t == LUA_TNIL || t == LUA_TNONE) return true;
        Handle* h = toHandle(L, i);
        // A handler object matches its own type only: an EventObjectHandler is refused where an
        // EventLuaHandler is asked for, which leaves the call to the overload of its kind.
        return h && handleIs(*h, typeid(H));
    }
    static H get(lua_State* L, int i) {
        int t = lua_type(L, i);
        if (t == LUA_TNIL || t == LUA_TNONE) return H();
        if (t == LUA_TFUNCTION) return H(makeDelegate<void(const Value&)>(L, i));
        // Returns a copy, so an overload that moves its parameter into the bus leaves the script's
        // handler object intact.
        if (auto* d = Stack<H*>::get(L, i)) return *d;
        return H();
    }
    static void push(lua_State* L, const H& d) { Stack<std::shared_ptr<H>>::push(L, std::make_shared<H>(d)); }
};

} // namespace zq::lua

namespace zq {

namespace {

template <class H>
void bindHandler(lua::LuaState& state, const char* name) {
    lua::ClassBuilder<H>(state, name).constructorFn([](H h) {
        // nil has become an empty H by now, so EventLuaHandler(nil) raises an error here instead
        // of creating an object without a function.
        if (!h) throw lua::LuaArgError("a handler needs a function");
        return std::make_shared<H>(std::move(h));
    });
}

// The bus may be replaced (Destroy); a script's old reference to it acts on
// the current one instead of a freed one.
ZqEventMgr& bus(ZqEventMgr&) { return ZqEventMgr::Instance(); }

} // namespace

void bindZqEventMgr(lua::LuaState& state) {
    using namespace lua;
    bindHandler<EventNoneHandler>(state, "EventNoneHandler");
    bindHandler<EventIntHandler>(state, "EventIntHandler");
    bindHandler<EventFloatHandler>(state, "EventFloatHandler");
    bindHandler<EventObjectHandler>(state, "EventObjectHandler");
    bindHandler<EventLuaHandler>(state, "EventLuaHandler");
    ClassBuilder<ZqDelegate>(state, "ZqDelegate").constructor<>();

    using M = ZqEventMgr;
    // Instance is fetched anew on each access, so after a Destroy it gives the new bus.
    ClassBuilder<M>(state, "ZqEventMgr")
        .staticProperty("Instance", []() -> M& { return M::Instance(); })
        // Reachable both as ZqEventMgr.Destroy() and ZqEventMgr.Instance:Destroy().
        .staticFunction("Destroy", [] { M::ResetInstance(); })
        .method("Destroy", [](M&) { M::ResetInstance(); })
        // A plain function registers as a Lua handler; handler objects by kind.
        .method("Register", [](M& m, int id, EventLuaHandler h) { bus(m).Register(id, std::move(h)); })
        .method("Register", [](M& m, int id, EventNoneHandler h) { bus(m).Register(id, std::move(h)); })
        .method("Register", [](M& m, int id, EventIntHandler h) { bus(m).Register(id, std::move(h)); })
        .method("Register", [](M& m, int id, EventFloatHandler h) { bus(m).Register(id, std::move(h)); })
        .method("Register", [](M& m, int id, EventObjectHandler h) { bus(m).Register(id, std::move(h)); })
        .method("Unregister", [](M& m, int id, EventLuaHandler h) { bus(m).Unregister(id, h); })
        .method("Unregister", [](M& m, int id, EventNoneHandler h) { bus(m).Unregister(id, h); })
        .method("Unregister", [](M& m, int id, EventIntHandler h) { bus(m).Unregister(id, h); })
        .method("Unregister", [](M& m, int id, EventFloatHandler h) { bus(m).Unregister(id, h); })
        .method("Unregister", [](M& m, int id, EventObjectHandler h) { bus(m).Unregister(id, h); })
        // SendEvent(id, number) is the float send; any other value the object send.
        .method("SendEvent", [](M& m, int id) { bus(m).SendEvent(id); })
        .method("SendEvent", [](M& m, int id, float v) { bus(m).SendEvent(id, v); })
        .method("SendEvent", [](M& m, int id, const Value& v) { bus(m).SendEvent(id, v); })
        // SendTimerEvent(id, number, delay, times) is the int post; the float
        // post is not reachable from the scripts.
        .method("SendTimerEvent",
                [](M& m, int id, float delay, int times) { bus(m).SendTimerEvent(id, delay, times); })
        .method("SendTimerEvent", [](M& m, int id, std::int32_t v, float delay,
                                     int times) { bus(m).SendTimerEvent(id, v, delay, times); })
        .method("SendTimerEvent", [](M& m, int id, const Value& v, float delay,
                                     int times) { bus(m).SendTimerEvent(id, v, delay, times); })
        .method("SendTimerHandlerEvent",
                [](M& m, int id, EventNoneHandler h, float delay, int times) {
                    // h is this call's own value and can be moved into the post. This kind takes
                    // no argument, so delay comes right after the handler.
                    bus(m).SendTimerHandlerEvent(id, std::move(h), delay, times);
                })
        .method("SendTimerHandlerEvent",
                [](M& m, int id, EventObjectHandler h, const Value& v, float delay, int times) {
                    bus(m).SendTimerHandlerEvent(id, std::move(h), v, delay, times);
                })
        .method("SendTimerHandlerEvent",
                [](M& m, int id, EventIntHandler h, std::int32_t v, float delay, int times) {
                    // The handler's kind selects the overload, not the number: 9 is posted as an
                    // int because h is an EventIntHandler.
                    bus(m).SendTimerHandlerEvent(id, std::move(h), v, delay, times);
                })
        .method("SendTimerHandlerEvent",
                [](M& m, int id, EventFloatHandler h, float v, float delay, int times) {
                    // A script can post a float this way, since an EventFloatHandler rules out the
                    // int overload that SendTimerEvent would take.
                    bus(m).SendTimerHandlerEvent(id, std::move(h), v, delay, times);
                })
        .method("SendTimerHandlerEventLua",
                [](M& m, int id, EventLuaHandler h, const Value& v, float delay, int times) {
                    // A bare function is enough here, as get makes it an EventLuaHandler.
                    bus(m).SendTimerHandlerEventLua(id, std::move(h), v, delay, times);
                })
        .method("RemoveTimerEvent", [](M& m, int id) { bus(m).RemoveTimerEvent(id); })
        .method("Cleanup", [](M& m) { bus(m).Cleanup(); })
        .method("Update", [](M& m) { bus(m).Update(); })
        .method("PushCachedEvent", [](M& m, int id, const Value& v) { bus(m).PushCachedEvent(id, v); })
        .method("PopSingleCachedEvent", [](M& m) { bus(m).PopSingleCachedEvent(); })
        .method("PopAllCachedEvent", [](M& m) { bus(m).PopAllCachedEvent(); })
        .method("ClearAllCachedEvent", [](M& m) { bus(m).ClearAllCachedEvent(); });
}

} // namespace zq
