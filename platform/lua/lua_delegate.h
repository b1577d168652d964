#pragma once
// Handlers made from Lua functions. Two delegates made from the same Lua
// function compare equal (so scripts can unregister what they registered);
// each holds its state weakly and turns inert once that state is closed.
#include "platform/base/delegate.h"
#include "platform/base/delegate_list.h"
#include "platform/base/value.h"
#include "platform/lua/lua_class.h"
#include "platform/lua/lua_state.h"

#include <atomic>
#include <memory>
#include <string>
#include <tuple>

namespace zq::lua {

// A Lua value kept alive in the registry of its state.
class LuaValueRef final : public LuaRef {
public:
    // Takes a reference to the value at idx (which stays on the stack).
    static std::shared_ptr<LuaValueRef> create(lua_State* L, int idx);
    ~LuaValueRef() override;

    bool valid() const override { return !token_.expired(); }
    const void* identity() const override { return identity_; }
    std::uint64_t stateSerial() const { return serial_; }

    // Pushes the value onto its own state and returns that state; null (and
    // nothing pushed) when the state is closed.
    lua_State* push() const;
    // Pushes onto L when L belongs to the same state; else pushes nil.
    void pushOnto(lua_State* L) const;
    // True the first time only: a handler left behind by a closed state says so once, not per call.
    bool firstInertCall() const { return !inertReported_.exchange(true, std::memory_order_relaxed); }

private:
    LuaValueRef() = default;
    std::weak_ptr<const StateToken> token_;
    int ref_ = LUA_NOREF;
    const void* identity_ = nullptr;
    std::uint64_t serial_ = 0;
    mutable std::atomic<bool> inertReported_{false};
};

namespace detail {
void logInertCall();
template <class Sig>
struct SigTag {
    static inline const char tag = 0;
};
} // namespace detail

// Calls a Lua function with C++ arguments; Lua errors come back as LuaError.
template <class R, class... A>
R callLua(const LuaValueRef& fn, A... a) {
    lua_State* L = fn.push();
    if (!L) {
        if (fn.firstInertCall()) detail::logInertCall();
        if constexpr (!std::is_void_v<R>) return R{};
        else return;
    }
    int base = lua_gettop(L) - 1;
    try {
        // Handlers run on the main thread, which may be waiting in a
        // coroutine's resume with no room reserved for a C caller.
        if (!lua_checkstack(L, static_cast<int>(sizeof...(A)) + 2))
            throw LuaError("no stack space left for a Lua handler's arguments");
        (Stack<std::decay_t<A>>::push(L, a), ...);
    } catch (...) {
        lua_settop(L, base);
        throw;
    }
    protectedCall(L, static_cast<int>(sizeof...(A)), std::is_void_v<R> ? 0 : 1);
    if constexpr (!std::is_void_v<R>) {
        struct Pop {
            lua_State* L;
            int base;
            ~Pop() { lua_settop(L, base); }
        } pop{L, base};
        if (lua_isnil(L, -1)) return R{};
        return Stack<std::decay_t<R>>::get(L, -1);
    }
}

// The delegate of a Lua function (at idx) for a handler type.
template <class Sig>
struct DelegateFactory;

template <class R, class... A>
struct DelegateFactory<R(A...)> {
    static Delegate<R(A...)> make(lua_State* L, int idx) {
        auto ref = LuaValueRef::create(L, idx);
        DelegateKey key;
        key.target = ref->identity();
        key.fn[0] = static_cast<std::uintptr_t>(ref->stateSerial());
        key.fn[1] = reinterpret_cast<std::uintptr_t>(&detail::SigTag<R(A...)>::tag);
        return Delegate<R(A...)>::withKey(key, [ref](A... a) -> R { return callLua<R, A...>(*ref, a...); });
    }
};

template <class Sig>
Delegate<Sig> makeDelegate(lua_State* L, int idx) {
    return DelegateFactory<Sig>::make(L, idx);
}

// A handler parameter accepts a Lua function, nil (no handler), or a handler
// object made by the handler type's constructor.
template <class Sig>
struct Stack<Delegate<Sig>> {
    static bool is(lua_State* L, int i) {
        int t = lua_type(L, i);
        if (t == LUA_TFUNCTION || t == LUA_TNIL || t == LUA_TNONE) return true;
        Handle* h = toHandle(L, i);
        return h && handleIs(*h, typeid(Delegate<Sig>));
    }
    static Delegate<Sig> get(lua_State* L, int i) {
        int t = lua_type(L, i);
        if (t == LUA_TNIL || t == LUA_TNONE) return nullptr;
        if (t == LUA_TFUNCTION) return makeDelegate<Sig>(L, i);
        if (auto* d = Stack<Delegate<Sig>*>::get(L, i)) return *d;
        return nullptr;
    }
    static void push(lua_State* L, const Delegate<Sig>& d) {
        if (!d) {
            lua_pushnil(L);
            return;
        }
        Stack<std::shared_ptr<Delegate<Sig>>>::push(L, std::make_shared<Delegate<Sig>>(d));
    }
};

// A handler-list parameter or field value: a Lua function (a list of one),
// nil (none) or a list object of the handler-list type. An empty list goes
// to Lua as nil.
template <class Sig>
struct Stack<DelegateList<Sig>> {
    static bool is(lua_State* L, int i) {
        int t = lua_type(L, i);
        if (t == LUA_TFUNCTION || t == LUA_TNIL || t == LUA_TNONE) return true;
        Handle* h = toHandle(L, i);
        return h && handleIs(*h, typeid(DelegateList<Sig>));
    }
    static DelegateList<Sig> get(lua_State* L, int i) {
        int t = lua_type(L, i);
        if (t == LUA_TNIL || t == LUA_TNONE) return nullptr;
        if (t == LUA_TFUNCTION) return DelegateList<Sig>(makeDelegate<Sig>(L, i));
        if (auto* d = Stack<DelegateList<Sig>*>::get(L, i)) return *d;
        return nullptr;
    }
    static void push(lua_State* L, const DelegateList<Sig>& d) {
        if (!d) {
            lua_pushnil(L);
            return;
        }
        Stack<std::shared_ptr<DelegateList<Sig>>>::push(L, std::make_shared<DelegateList<Sig>>(d));
    }
};

} // namespace zq::lua
