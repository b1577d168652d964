#pragma once
// The class-binding layer's object model: how a C++ object sits in a Lua
// userdata, how classes are described, and how values of every supported C++
// type cross the Lua stack (Stack<T>). Builders live in lua_bind.h.
#include "platform/base/delegate.h"
#include "platform/base/delegate_list.h"
#include "platform/base/object.h"
#include "platform/base/value.h"
#include "platform/lua/lua_error.h"

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace zq::lua {

struct ClassInfo {
    std::string name;
    std::type_index type = typeid(void);
    const ClassInfo* base = nullptr;
    void* (*toBase)(void*) = nullptr; // this class's pointer -> base class pointer
    // Engine objects belong to the scene graph: Lua holds them weakly, so a
    // destroyed one reads as nil and using it raises a clear error.
    bool engineObject = false;
    void* (*fromObject)(Object*) = nullptr; // engine objects: Object* -> this class's pointer
    int metatableRef = LUA_NOREF;
    int classTableRef = LUA_NOREF;
};

// Tells an engine object that has been destroyed but is still held alive
// for the rest of a callback; the engine layer installs it.
using DestroyedCheck = bool (*)(const Object&);
void setDestroyedCheck(DestroyedCheck check);
DestroyedCheck destroyedCheck();

// The payload of every bound userdata.
struct Handle {
    enum class Hold : std::uint8_t { Strong, Weak, Borrowed };
    const ClassInfo* cls = nullptr;
    Hold hold = Hold::Strong;
    std::shared_ptr<void> strong;
    std::weak_ptr<void> weak;
    void* raw = nullptr;
    std::type_index anyType = typeid(void); // for opaque boxed values
    Object* object = nullptr;               // engine objects: valid while pinned

    // The object and, for weak holds, a pin that keeps it alive for a call.
    // Inline for the holds that need no pin: every bound call asks.
    void* get(std::shared_ptr<void>& pin) const {
        if (hold == Hold::Strong) return strong.get();
        if (hold == Hold::Borrowed) return raw;
        return lockWeak(pin);
    }
    void* lockWeak(std::shared_ptr<void>& pin) const;
    bool expired() const {
        if (hold != Hold::Weak) return false;
        std::shared_ptr<void> pin;
        return get(pin) == nullptr;
    }
};

// Per-state table of bound classes.
class ClassRegistry {
public:
    explicit ClassRegistry(lua_State* L);
    ~ClassRegistry();
    ClassRegistry(const ClassRegistry&) = delete;
    ClassRegistry& operator=(const ClassRegistry&) = delete;

    const ClassInfo* find(std::type_index t) const;
    // The same, remembered by the address of the type's type_info: every
    // push of a call looks its class up, and a type_index hashes (and
    // compares) the type's whole mangled name.
    const ClassInfo* find(const std::type_info& t) const;
    // Creates the class's global table and metatables (base first); key:
    // the registry key of the instance metatable (see classKey), by which
    // one luaL_testudata call recognises the class's objects.
    ClassInfo& add(const std::string& name, std::type_index type, const ClassInfo* base,
                   void* (*toBase)(void*), void* (*fromObject)(Object*), const char* key);

    // Every push goes onto L, the thread that made the call: a coroutine's
    // call gets its result on its own stack, never on the main thread's.
    void pushStrong(lua_State* L, const ClassInfo* cls, std::shared_ptr<void> p);
    void pushWeak(lua_State* L, const ClassInfo* cls, std::weak_ptr<void> p);
    void pushBorrowed(lua_State* L, const ClassInfo* cls, void* p);
    // An engine object as its dynamic class when that is bound, else as its
    // nearest bound base (the most derived bound class it is one of), else
    // as staticClass or Object.
    void pushEngineObject(lua_State* L, const ObjectPtr& o, const ClassInfo* staticClass);
    // The bound class that an engine object of dynamic type t arrives as
    // (null when none fits); looked up once per type, until a class is added.
    const ClassInfo* nearestBound(const Object& o);
    // A boxed object of any type: its class when bound, else an opaque box
    // that comes back to C++ unchanged.
    void pushAny(lua_State* L, const BoxedAny& a);
    // The fallback classes: any engine object, and opaque boxes.
    void setFallbacks(const ClassInfo* object, const ClassInfo* opaque) {
        object_ = object;
        opaque_ = opaque;
    }

private:
    // The main thread, on which the classes' tables are made; never a
    // target for values a call hands back.
    lua_State* L_;
    std::unordered_map<std::type_index, std::unique_ptr<ClassInfo>> classes_;
    mutable std::unordered_map<const std::type_info*, const ClassInfo*> byAddress_;
    std::unordered_map<const std::type_info*, const ClassInfo*> nearest_;
    const ClassInfo* opaque_ = nullptr;
    const ClassInfo* object_ = nullptr;
};

ClassRegistry& registryOf(lua_State* L);

// The handle at idx when it is one of ours, else null.
Handle* toHandle(lua_State* L, int idx);
// Walks the handle's class chain up to `want`; null when it is not one.
void* castHandle(const Handle& h, void* p, std::type_index want);
bool handleIs(const Handle& h, std::type_index want);
const char* luaTypeName(lua_State* L, int idx);
// How messages name a C++ type: its bound class name, else its readable C++ name.
std::string className(lua_State* L, std::type_index t);
// "destroyed GameObject" style message for a handle whose object is gone.
[[noreturn]] void throwDestroyed(const Handle& h);
// "<what> expected, got <type of the value at i>"; kept out of line so that
// the readers stay small.
[[noreturn, gnu::cold]] void throwExpected(lua_State* L, int i, const char* what);

// ---------------------------------------------------------------------------
// Stack<T>: is (for overload choice), get (throws LuaArgError), push.

template <class T, class = void>
struct Stack;

template <>
struct Stack<bool> {
    static bool is(lua_State* L, int i) { return lua_type(L, i) == LUA_TBOOLEAN; }
    static bool get(lua_State* L, int i) {
        if (!is(L, i)) throwExpected(L, i, "boolean");
        return lua_toboolean(L, i) != 0;
    }
    static void push(lua_State* L, bool v) { lua_pushboolean(L, v ? 1 : 0); }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool is(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
    static T get(lua_State* L, int i) {
        if (!is(L, i)) throwExpected(L, i, "number");
        lua_Number n = lua_tonumber(L, i);
        if constexpr (std::is_integral_v<T>) {
            // Integers truncate toward zero, as the scripts' numbers are
            // doubles; one the type cannot hold (NaN included) would make the
            // conversion undefined, so it is refused.
            lua_Number t = std::trunc(n);
            constexpr lua_Number kMin = static_cast<lua_Number>(std::numeric_limits<T>::min());
            const lua_Number kEnd = std::ldexp(1.0, std::numeric_limits<T>::digits); // max + 1, exact
            if (!(t >= kMin && t < kEnd)) throw LuaArgError("number out of range for an integer parameter");
        }
        return static_cast<T>(n);
    }
    static void push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
};

template <class T>
struct Stack<T, std::enable_if_t<std::is_enum_v<T>>> {
    static bool is(lua_State* L, int i) { return lua_type(L, i) == LUA_TNUMBER; }
    static T get(lua_State* L, int i) { return static_cast<T>(Stack<std::underlying_type_t<T>>::get(L, i)); }
    static void push(lua_State* L, T v) { lua_pushnumber(L, static_cast<lua_Number>(v)); }
};

template <>
struct Stack<std::string_view> {
    static bool is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
    // Valid while the argument stays on the stack, which covers the call.
    static std::string_view get(lua_State* L, int i) {
        if (!is(L, i)) throwExpected(L, i, "string");
        std::size_t n = 0;
        const char* s = lua_tolstring(L, i, &n);
        return std::string_view(s, n);
    }
    static void push(lua_State* L, std::string_view v) { lua_pushlstring(L, v.data(), v.size()); }
};

template <>
struct Stack<std::string> {
    static bool is(lua_State* L, int i) { return Stack<std::string_view>::is(L, i); }
    static std::string get(lua_State* L, int i) { return std::string(Stack<std::string_view>::get(L, i)); }
    static void push(lua_State* L, const std::string& v) { Stack<std::string_view>::push(L, v); }
};

template <>
struct Stack<const char*> {
    static bool is(lua_State* L, int i) { return lua_type(L, i) == LUA_TSTRING; }
    static const char* get(lua_State* L, int i) { return Stack<std::string_view>::get(L, i).data(); }
    static void push(lua_State* L, const char* v) {
        if (v) lua_pushstring(L, v);
        else lua_pushnil(L);
    }
};

// Any Lua value as a boxed value ("object" parameters).
template <>
struct Stack<Value> {
    static bool is(lua_State*, int) { return true; }
    static Value get(lua_State* L, int i);
    static void push(lua_State* L, const Value& v);
};

// A table argument read where it lies: on the stack of the thread that made
// the call, valid while the call runs. Readers that walk a table use it
// rather than a Value, whose reference would push onto the main thread.
struct TableArg {
    lua_State* L = nullptr;
    int index = 0;
};

template <>
struct Stack<TableArg> {
    static bool is(lua_State* L, int i) { return lua_type(L, i) == LUA_TTABLE; }
    static TableArg get(lua_State* L, int i) {
        if (!is(L, i)) throwExpected(L, i, "table");
        return {L, i};
    }
};

template <class T>
struct Stack<std::optional<T>> {
    static bool is(lua_State* L, int i) { return lua_isnoneornil(L, i) || Stack<T>::is(L, i); }
    static std::optional<T> get(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return std::nullopt;
        return Stack<T>::get(L, i);
    }
    static void push(lua_State* L, const std::optional<T>& v) {
        if (v) Stack<T>::push(L, *v);
        else lua_pushnil(L);
    }
};

template <class T>
struct Stack<std::vector<T>, std::enable_if_t<!std::is_same_v<T, bool>>> {
    static bool is(lua_State* L, int i) { return lua_type(L, i) == LUA_TTABLE; }
    static std::vector<T> get(lua_State* L, int i) {
        if (!is(L, i)) throwExpected(L, i, "table");
        std::vector<T> out;
        int n = static_cast<int>(lua_objlen(L, i));
        out.reserve(static_cast<std::size_t>(n));
        for (int k = 1; k <= n; ++k) {
            lua_rawgeti(L, i, k);
            int top = lua_gettop(L);
            try {
                out.push_back(Stack<T>::get(L, top));
            } catch (...) {
                lua_pop(L, 1);
                throw;
            }
            lua_pop(L, 1);
        }
        return out;
    }
    static void push(lua_State* L, const std::vector<T>& v) {
        lua_createtable(L, static_cast<int>(v.size()), 0);
        int k = 1;
        for (const auto& e : v) {
            Stack<T>::push(L, e);
            lua_rawseti(L, -2, k++);
        }
    }
};

// Bound classes: T* (nil allowed), shared_ptr<T>, and T by value (a copy).
template <class T>
inline constexpr bool kIsEngineObject = std::is_base_of_v<Object, T>;

// The bound class of an object's own (dynamic) type when that is not its
// static type T and derives from T's binding (or T is not bound): a texture
// handed over as an asset arrives as the texture class it is. Null: use T's.
template <class T>
const ClassInfo* ownClass(ClassRegistry& reg, const T& obj, const ClassInfo* staticClass) {
    const std::type_info& own = typeid(obj);
    if (own == typeid(T)) return nullptr;
    const ClassInfo* cls = reg.find(own);
    if (!cls || !staticClass) return cls;
    for (const ClassInfo* c = cls; c; c = c->base)
        if (c == staticClass) return cls;
    return nullptr;
}

template <class T>
struct Stack<T*, std::enable_if_t<std::is_class_v<T>>> {
    using U = std::remove_const_t<T>;
    static bool is(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return true;
        Handle* h = toHandle(L, i);
        return h && handleIs(*h, typeid(U));
    }
    // A destroyed engine object reads as nil here.
    static T* get(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return nullptr;
        Handle* h = toHandle(L, i);
        if (!h || !handleIs(*h, typeid(U)))
            throw LuaArgError("expected " + className(L, typeid(U)) + ", got " + luaTypeName(L, i));
        std::shared_ptr<void> pin;
        void* p = h->get(pin);
        if (!p) return nullptr;
        return static_cast<T*>(castHandle(*h, p, typeid(U)));
    }
    static void push(lua_State* L, T* p) {
        if (!p) {
            lua_pushnil(L);
            return;
        }
        auto& reg = registryOf(L);
        const ClassInfo* cls = reg.find(typeid(U));
        if constexpr (kIsEngineObject<U>) {
            ObjectPtr sp = const_cast<U*>(p)->shared_from_this();
            reg.pushEngineObject(L, sp, cls);
        } else {
            if constexpr (std::is_polymorphic_v<U>) {
                if (const ClassInfo* own = ownClass<U>(reg, *p, cls)) {
                    reg.pushBorrowed(L, own, const_cast<void*>(dynamic_cast<const void*>(p)));
                    return;
                }
            }
            if (!cls) throw LuaError("class not bound: " + className(L, typeid(U)));
            reg.pushBorrowed(L, cls, const_cast<U*>(p));
        }
    }
};

template <class T>
struct Stack<std::shared_ptr<T>> {
    static bool is(lua_State* L, int i) { return Stack<T*>::is(L, i); }
    static std::shared_ptr<T> get(lua_State* L, int i) {
        if (lua_isnoneornil(L, i)) return nullptr;
        Handle* h = toHandle(L, i);
        if (!h || !handleIs(*h, typeid(T)))
            throw LuaArgError("expected " + className(L, typeid(T)) + ", got " + luaTypeName(L, i));
        std::shared_ptr<void> pin;
        void* p = h->get(pin);
        if (!p) return nullptr;
        T* t = static_cast<T*>(castHandle(*h, p, typeid(T)));
        switch (h->hold) {
        case Handle::Hold::Strong:
            return std::shared_ptr<T>(h->strong, t);
        case Handle::Hold::Weak:
            return std::shared_ptr<T>(pin, t);
        case Handle::Hold::Borrowed:
            break;
        }
        throw LuaArgError("a shared " + className(L, typeid(T)) + " is needed, this one is not owned");
    }
    static void push(lua_State* L, const std::shared_ptr<T>& p) {
        if (!p) {
            lua_pushnil(L);
            return;
        }
        auto& reg = registryOf(L);
        const ClassInfo* cls = reg.find(typeid(T));
        if constexpr (kIsEngineObject<T>) {
            reg.pushEngineObject(L, p, cls);
        } else {
            if constexpr (std::is_polymorphic_v<T>) {
                if (const ClassInfo* own = ownClass<std::remove_const_t<T>>(reg, *p, cls)) {
                    reg.pushStrong(L, own,
                                   std::shared_ptr<void>(p, const_cast<void*>(dynamic_cast<const void*>(p.get()))));
                    return;
                }
            }
            if (!cls) throw LuaError("class not bound: " + className(L, typeid(T)));
            reg.pushStrong(
                L, cls, std::static_pointer_cast<void>(std::const_pointer_cast<std::remove_const_t<T>>(p)));
        }
    }
};

// Types with a Stack of their own, never treated as bound classes by value.
template <class T>
struct HasOwnStack : std::false_type {};
template <>
struct HasOwnStack<std::string> : std::true_type {};
template <>
struct HasOwnStack<std::string_view> : std::true_type {};
template <>
struct HasOwnStack<Value> : std::true_type {};
template <>
struct HasOwnStack<TableArg> : std::true_type {};
template <class T>
struct HasOwnStack<std::optional<T>> : std::true_type {};
template <class T>
struct HasOwnStack<std::vector<T>> : std::true_type {};
template <class T>
struct HasOwnStack<std::shared_ptr<T>> : std::true_type {};
template <class S>
struct HasOwnStack<Delegate<S>> : std::true_type {};
template <class S>
struct HasOwnStack<DelegateList<S>> : std::true_type {};

template <class T>
struct Stack<T, std::enable_if_t<std::is_class_v<T> && std::is_copy_constructible_v<T> &&
                                 !kIsEngineObject<T> && !HasOwnStack<T>::value>> {
    static bool is(lua_State* L, int i) {
        Handle* h = toHandle(L, i);
        return h && handleIs(*h, typeid(T));
    }
    static T get(lua_State* L, int i) {
        T* p = Stack<T*>::get(L, i);
        if (!p) throw LuaArgError("expected " + className(L, typeid(T)) + ", got " + luaTypeName(L, i));
        return *p;
    }
    static void push(lua_State* L, const T& v) { Stack<std::shared_ptr<T>>::push(L, std::make_shared<T>(v)); }
};

// The registry key under which a state keeps the instance metatable of C++
// type T: made from the address of a variable of T's own, so two types never
// share one, even types of the same name in different unnamed namespaces,
// and a state binds each type once.
template <class T>
inline const char kClassTag = 0;
std::string classKeyOf(const void* tag);
// Inline, as the entry points ask for it on every call.
template <class T>
[[gnu::always_inline]] inline const char* classKey() {
    static const std::string key = classKeyOf(&kClassTag<T>);
    return key.c_str();
}

// The object a method is called on: never nil, never destroyed.
template <class T>
struct Self {
    T* p = nullptr;
    std::shared_ptr<void> pin;
};

template <class T>
Self<T> getSelf(lua_State* L, int i, const char* member) {
    Handle* h = toHandle(L, i);
    if (!h || !handleIs(*h, typeid(std::remove_const_t<T>)))
        throw LuaArgError(std::string("'") + member +
                          "' needs an object of its class as self (use ':'), got " + luaTypeName(L, i));
    Self<T> s;
    void* p = h->get(s.pin);
    if (!p) throwDestroyed(*h);
    s.p = static_cast<T*>(castHandle(*h, p, typeid(std::remove_const_t<T>)));
    return s;
}

} // namespace zq::lua
