/*
 * Puts C++ objects into Lua as userdata and reads them back. ClassRegistry first stores the shared
 * metamethods, then add() builds an instance metatable and a global class table for a C++ type,
 * bases before derived classes. The push functions wrap an object in a Handle with that metatable,
 * and toHandle, handleIs and castHandle lead from a Lua argument back to a typed pointer. Script
 * calls enter through dispatchEntry, which picks an overload and turns a C++ exception into a Lua
 * error. Metatables and handles point at ClassInfo objects that the registry owns, so it has to
 * outlive their use.
 */
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_class.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_state.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <new>

namespace zq::lua {

namespace {

// Metatable layout: [1] the ClassInfo (light userdata), [2..7] the class's
// tables in ClassBuilder's slot order.
constexpr int kInfoSlot = 1;
// The slots are 0 class table, 1 methods, 2 getters, 3 setters, 4 static getters and 5 static
// setters. Slot s is stored at index s + 2, so the setters sit at 5.
constexpr int kFirstTableSlot = 2;
constexpr int kTableCount = 6;

int handleGc(lua_State* L) {
    auto* h = static_cast<Handle*>(lua_touserdata(L, 1));
    // Lua frees the memory itself, so just the destructor runs here. The cleared cls makes a
    // second finalisation do nothing and makes toHandle refuse the userdata from then on.
    if (h && h->cls) {
        h->~Handle();
        h->cls = nullptr;
    }
    return 0;
}

int handleEq(lua_State* L) {
    Handle* a = toHandle(L, 1);
    Handle* b = toHandle(L, 2);
    if (!a || !b) {
        lua_pushboolean(L, 0);
        return 1;
    }
    // Both pins last until the return, so the two addresses belong to objects alive at the same
    // time. A destroyed object gives null and equals no other handle.
    std::shared_ptr<void> pa, pb;
    void* x = a->get(pa);
    void* y = b->get(pb);
    lua_pushboolean(L, x && x == y);
    return 1;
}

int handleToString(lua_State* L) {
    Handle* h = toHandle(L, 1);
    if (!h) {
        lua_pushstring(L, "?");
        return 1;
    }
    std::shared_ptr<void> pin;
    void* p = h->get(pin);
    char buf[64];
    if (!p) std::snprintf(buf, sizeof buf, " (destroyed)");
    else std::snprintf(buf, sizeof buf, ": %p", p);
    lua_pushstring(L, h->cls->name.c_str());
    lua_pushstring(L, buf);
    lua_concat(L, 2);
    return 1;
}

int instanceNewIndex(lua_State* L) {
    // Upvalue 1 is the setters table, and a setter is called as setter(object, value). An unknown
    // key raises an error, so scripts cannot add fields to an instance.
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    if (lua_isfunction(L, -1)) {
        lua_pushvalue(L, 1);
        lua_pushvalue(L, 3);
        lua_call(L, 2, 0);
        return 0;
    }
    Handle* h = toHandle(L, 1);
    return luaL_error(L, "'%s' has no writable field or property '%s'", h ? h->cls->name.c_str() : "?",
                      lua_tostring(L, 2) ? lua_tostring(L, 2) : "?");
}

// Class.key: static getters, then the methods (Class.Method(obj, ...)),
// then the base class's table.
int staticIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    if (lua_isfunction(L, -1)) {
        // A static getter takes no arguments; its one result becomes the value of the key.
        lua_call(L, 0, 1);
        return 1;
    }
    lua_pop(L, 1);
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(3));
    if (!lua_isnil(L, -1)) return 1;
    lua_pop(L, 1);
    // Upvalue 2 is the base's class table, or nil for a root class. The lookup is not raw, so it
    // runs the base's own staticIndex and climbs the chain; this finds plain values stored on a
    // base after the derived class was made.
    if (lua_istable(L, lua_upvalueindex(2))) {
        lua_pushvalue(L, 2);
        lua_gettable(L, lua_upvalueindex(2));
        return 1;
    }
    lua_pushnil(L);
    return 1;
}

int staticNewIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    if (lua_isfunction(L, -1)) {
        lua_pushvalue(L, 3);
        lua_call(L, 1, 0);
        return 0;
    }
    lua_pop(L, 1);
    // A static property without a setter is read-only: a plain value stored
    // under its name would hide the property from every later read.
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(2));
    if (lua_isfunction(L, -1))
        return luaL_error(L, "'%s' is read-only", lua_tostring(L, 2) ? lua_tostring(L, 2) : "?");
    lua_pop(L, 1);
    // The pops have left table, key and value, which is what rawset expects. A normal set would
    // call this metamethod again.
    lua_rawset(L, 1);
    return 0;
}

// Class(args) is Class.New(args).
int classCall(lua_State* L) {
    lua_getfield(L, 1, "New");
    if (!lua_isfunction(L, -1)) return luaL_error(L, "this class has no constructor");
    // New takes the place of the class at index 1, directly below the arguments. For Class(5, 6)
    // the stack goes from Class, 5, 6, New to New, 5, 6, so the top is 3 and two arguments are
    // passed. The results then start at index 1, and the top is their count.
    lua_replace(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

int entryGc(lua_State* L) {
    auto* e = static_cast<FunctionEntry*>(lua_touserdata(L, 1));
    e->~FunctionEntry();
    return 0;
}

std::string argTypes(lua_State* L, int first, int n) {
    std::string s = "(";
    for (int i = first; i <= n; ++i) {
        if (i > first) s += ", ";
        s += luaTypeName(L, i);
    }
    return s + ")";
}

// The result refers into e.overloads, so the entry must stay unchanged while it is in use. n is
// the full stack height and therefore counts self for a method.
const Overload& choose(lua_State* L, const FunctionEntry& e, int n) {
    if (!e.overloads.empty() && e.overloads.front().method && !toHandle(L, 1))
        throw LuaArgError(std::string("needs an object of its class as self (use ':'), got ") +
                          (n ? luaTypeName(L, 1) : "no value"));
    // A sole overload is checked for its argument count alone, not through matches, so the message
    // can name the expected count.
    if (e.overloads.size() == 1) {
        const Overload& o = e.overloads.front();
        if (n < o.minArgs || n > o.maxArgs) {
            std::string want = o.minArgs == o.maxArgs
                                   ? std::to_string(o.minArgs)
                                   : std::to_string(o.minArgs) + " to " + std::to_string(o.maxArgs);
            throw LuaArgError("expects " + want + " arguments, got " + std::to_string(n));
        }
        return o;
    }
    // The first match in list order wins, without any ranking. If one overload takes 1 to 2
    // arguments and a later one 2 to 3, a call with 2 goes to the earlier one whenever its types
    // match.
    for (const auto& o : e.overloads)
        if (n >= o.minArgs && n <= o.maxArgs && o.matches(L, n)) return o;
    throw LuaArgError("no overload takes " + argTypes(L, 1, n));
}

void pushError(lua_State* L, const FunctionEntry& e, const char* what) {
    // Level 1 is the function that called into C++, so the message starts with the script's
    // position, followed by the entry's name and the reason.
    luaL_where(L, 1);
    lua_pushstring(L, e.name.c_str());
    lua_pushstring(L, ": ");
    lua_pushstring(L, what);
    lua_concat(L, 4);
}

// Runs the call with every C++ exception caught; -1 leaves the message on
// the stack for the caller to raise once no C++ object is alive any more.
int guardedCall(lua_State* L, FunctionEntry& e) {
    int n = lua_gettop(L);
    try {
        const Overload& o = choose(L, e, n);
        return o.call(L, n, o.target.get());
    } catch (...) {
        return pushCaught(L, e);
    }
}

// Its address, not its value, is the registry key of the shared metamethod table. Each Lua state
// has its own registry, so one key serves them all.
const char kSharedKey = 0;

void pushShared(lua_State* L, int slot) {
    lua_pushlightuserdata(L, const_cast<char*>(&kSharedKey));
    lua_rawget(L, LUA_REGISTRYINDEX);
    lua_rawgeti(L, -1, slot);
    lua_remove(L, -2);
}

Handle* newHandle(lua_State* L, const ClassInfo* cls) {
    void* mem = lua_newuserdata(L, sizeof(Handle));
    // The Handle is constructed and given its class before the metatable is attached, because from
    // then on handleGc may run on it. The userdata stays on top of the stack, which keeps the
    // returned pointer valid.
    auto* h = new (mem) Handle();
    h->cls = cls;
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->metatableRef);
    lua_setmetatable(L, -2);
    return h;
}

} // namespace

// Rethrows the exception being handled to sort it by type, so it may be called only from inside a
// catch block. A LuaError's text is passed on as it stands; the other cases gain the position and
// the entry's name.
int pushCaught(lua_State* L, const FunctionEntry& e) {
    try {
        throw;
    } catch (const LuaError& err) {
        lua_pushstring(L, err.what());
    } catch (const std::exception& err) {
        pushError(L, e, err.what());
    } catch (...) {
        // LuaJIT's own errors unwind as foreign exceptions: let them pass.
        if (!abi::__cxa_current_exception_type()) throw;
        pushError(L, e, "unknown C++ exception");
    }
    return -1;
}

int dispatchEntry(lua_State* L) {
    auto* e = static_cast<FunctionEntry*>(lua_touserdata(L, lua_upvalueindex(1)));
    int r = guardedCall(L, *e);
    // lua_error does not return and may jump over C++ frames, which is why it is raised here,
    // after guardedCall has ended and its locals are destroyed.
    if (r < 0) return lua_error(L);
    return r;
}

// Leaves a closure on the stack whose upvalue 1 is the userdata holding the entry. The closure
// thus owns the entry, and the returned pointer is good only while the closure is reachable. A
// custom fn finds its entry in the same upvalue.
FunctionEntry* pushFunctionEntry(lua_State* L, std::string name, lua_CFunction fn) {
    void* mem = lua_newuserdata(L, sizeof(FunctionEntry));
    auto* e = new (mem) FunctionEntry();
    e->name = std::move(name);
    lua_createtable(L, 0, 1);
    lua_pushcfunction(L, entryGc);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    lua_pushcclosure(L, fn ? fn : dispatchEntry, 1);
    return e;
}

const char* luaTypeName(lua_State* L, int idx) {
    if (Handle* h = toHandle(L, idx)) return h->cls->name.c_str();
    return lua_typename(L, lua_type(L, idx));
}

// Leaves the stack as it was, and works with negative indices because both pushed values are
// popped before idx is used again.
Handle* toHandle(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TUSERDATA) return nullptr;
    if (!lua_getmetatable(L, idx)) return nullptr;
    lua_rawgeti(L, -1, kInfoSlot);
    const void* info = lua_touserdata(L, -1);
    bool light = lua_type(L, -1) == LUA_TLIGHTUSERDATA;
    lua_pop(L, 2);
    // The light userdata in the metatable is the mark of a bound class. The memory is read as a
    // Handle only after this test, since a userdata of another library may be smaller or laid out
    // differently.
    if (!light || !info) return nullptr;
    auto* h = static_cast<Handle*>(lua_touserdata(L, idx));
    return h->cls == info ? h : nullptr;
}

bool handleIs(const Handle& h, std::type_index want) {
    for (const ClassInfo* c = h.cls; c; c = c->base)
        if (c->type == want) return true;
    // An opaque box matches the exact type it was filled with; its bases are unknown here, so
    // asking for one of them fails.
    if (h.cls && h.cls->type == typeid(BoxedAny)) return h.anyType == want;
    return false;
}

// p must point to an object of the handle's own class. Each step up applies toBase, since a base
// part can lie at another address under multiple inheritance. With C derived from B and B wanted,
// C's toBase converts p once and the next round returns it.
void* castHandle(const Handle& h, void* p, std::type_index want) {
    for (const ClassInfo* c = h.cls; c && p; c = c->base) {
        if (c->type == want) return p;
        p = c->toBase ? c->toBase(p) : (c->base ? p : nullptr);
    }
    if (h.cls && h.cls->type == typeid(BoxedAny) && h.anyType == want) return h.strong.get();
    return nullptr;
}

namespace {
// One check serves all states in the process. While it is null, an engine object counts as
// destroyed only once its weak pointer has expired.
DestroyedCheck gDestroyedCheck = nullptr;
}
void setDestroyedCheck(DestroyedCheck check) { gDestroyedCheck = check; }
DestroyedCheck destroyedCheck() { return gDestroyedCheck; }

void* Handle::lockWeak(std::shared_ptr<void>& pin) const {
    pin = weak.lock();
    // The lock comes first, since object may be dereferenced only while the pin holds it. Dropping
    // the pin makes an object that is marked destroyed look the same as one already freed.
    if (pin && object && destroyedCheck() && destroyedCheck()(*object)) pin.reset();
    return pin.get();
}

std::string className(lua_State* L, std::type_index t) {
    if (LuaState* s = LuaState::from(L))
        if (const ClassInfo* cls = s->classes().find(t)) return cls->name;
    int status = 0;
    // The demangler returns memory from malloc, hence std::free as the deleter. If it fails, the
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(t.name(), nullptr, nullptr, &status),
                                                    std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(t.name());
}

void throwExpected(lua_State* L, int i, const char* what) {
    throw LuaArgError(std::string(what) + " expected, got " + luaTypeName(L, i));
}

namespace detail {
void throwBadArgument(int index, const LuaArgError& reason) {
    // For index 2 and the reason "number expected, got nil" this reads "bad argument #2 (number
    // expected, got nil)".
    throw LuaArgError("bad argument #" + std::to_string(index) + " (" + reason.what() + ")");
}
} // namespace detail

std::string classKeyOf(const void* tag) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "zq.class.%p", tag);
    return buf;
}

void throwDestroyed(const Handle& h) { throw LuaArgError("the " + h.cls->name + " has been destroyed"); }

// --- registry --------------------------------------------------------------

ClassRegistry::ClassRegistry(lua_State* L) : L_(L) {
    // The key goes on the stack first and the table above it; the rawset at the end of the
    // constructor takes both. Entries 1 to 4 are the finaliser, equality, tostring and the factory
    // for instance lookups.
    lua_pushlightuserdata(L, const_cast<char*>(&kSharedKey));
    lua_createtable(L, 4, 0);
    lua_pushcfunction(L, handleGc);
    lua_rawseti(L, -2, 1);
    lua_pushcfunction(L, handleEq);
    lua_rawseti(L, -2, 2);
    lua_pushcfunction(L, handleToString);
    lua_rawseti(L, -2, 3);
    // The instance lookup is a Lua closure so that LuaJIT compiles method
    // and property access into the script's own trace.
    static const char kIndexFactory[] = R"(
        local rawget = rawget
        return function(methods, getters)
            return function(o, k)
                local m = rawget(methods, k)
                if m ~= nil then return m end
                local g = rawget(getters, k)
                if g ~= nil then return g(o) end
                return nil
            end
        end)";
    if (luaL_loadbuffer(L, kIndexFactory, sizeof kIndexFactory - 1, "=zq.index") != 0)
        throw LuaError("cannot build the instance lookup");
    // Running the chunk returns the factory. The chunk reads the global rawget at this moment, so
    // the base library must already be open, and a script that replaces rawget later does not
    // affect lookups.
    lua_call(L, 0, 1);
    lua_rawseti(L, -2, 4);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

ClassRegistry::~ClassRegistry() = default;

const ClassInfo* ClassRegistry::find(std::type_index t) const {
    auto it = classes_.find(t);
    return it == classes_.end() ? nullptr : it->second.get();
}

const ClassInfo* ClassRegistry::find(const std::type_info& t) const {
    if (auto hit = byAddress_.find(&t); hit != byAddress_.end()) return hit->second;
    const ClassInfo* cls = find(std::type_index(t));
    // A miss is remembered as null too, which is why add() has to clear this map.
    byAddress_.emplace(&t, cls);
    return cls;
}

ClassInfo& ClassRegistry::add(const std::string& name, std::type_index type, const ClassInfo* base,
                              void* (*toBase)(void*), void* (*fromObject)(Object*), const char* key) {
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->type = type;
    info->base = base;
    info->toBase = toBase;
    info->engineObject = fromObject != nullptr;
    info->fromObject = fromObject;
    lua_State* L = L_;

    lua_createtable(L, kTableCount + 1, 8); // the instance metatable
    int mt = lua_gettop(L);
    lua_pushvalue(L, mt);
    lua_setfield(L, LUA_REGISTRYINDEX, key);
    // The raw pointer stays valid when the unique_ptr is moved into classes_ below, as the
    // ClassInfo itself does not move.
    lua_pushlightuserdata(L, info.get());
    lua_rawseti(L, mt, kInfoSlot);
    for (int i = 0; i < kTableCount; ++i) {
        lua_newtable(L);
        // Inherit the base's members by copy (bases are bound first).
        if (base && i > 0) {
            pushClassTable(L, *base, i);
            lua_pushnil(L);
            while (lua_next(L, -2)) {
                // lua_next leaves new table, base table, key, value. Copying the key below the
                // value gives new, base, key, key, value, so the new table is at -5, and rawset
                // leaves one key for the next lua_next.
                lua_pushvalue(L, -2);
                lua_insert(L, -2);
                lua_rawset(L, -5);
            }
            lua_pop(L, 1);
        }
        lua_rawseti(L, mt, kFirstTableSlot + i);
    }
    auto table = [&](int slot) { lua_rawgeti(L, mt, kFirstTableSlot + slot); };

    // The factory's closure holds the methods and getters tables themselves, so members added to
    // them later are found without rebuilding __index.
    pushShared(L, 4);
    table(1);
    table(2);
    lua_call(L, 2, 1);
    lua_setfield(L, mt, "__index");
    table(3);
    lua_pushcclosure(L, instanceNewIndex, 1);
    lua_setfield(L, mt, "__newindex");
    pushShared(L, 1);
    lua_setfield(L, mt, "__gc");
    // Lua 5.1 calls __eq for two userdata only when both metatables hold the same function.
    // Sharing one closure lets handles of different classes to the same object compare equal; a
    // fresh closure per class would not.
    pushShared(L, 2);
    lua_setfield(L, mt, "__eq");
    pushShared(L, 3);
    lua_setfield(L, mt, "__tostring");
    lua_pushstring(L, name.c_str());
    lua_setfield(L, mt, "__name");

    // The class table, with its own metatable for statics and construction.
    table(0);
    lua_createtable(L, 0, 3);
    // The push order fixes the upvalue numbers staticIndex relies on: static getters, base class
    // table or nil, methods.
    table(4);
    if (base) lua_rawgeti(L, LUA_REGISTRYINDEX, base->classTableRef);
    else lua_pushnil(L);
    table(1);
    lua_pushcclosure(L, staticIndex, 3);
    lua_setfield(L, -2, "__index");
    // Here staticNewIndex gets the static setters as upvalue 1 and the static getters as upvalue
    // 2, the latter to recognise read-only names.
    table(5);
    table(4);
    lua_pushcclosure(L, staticNewIndex, 2);
    lua_setfield(L, -2, "__newindex");
    lua_pushcfunction(L, classCall);
    lua_setfield(L, -2, "__call");
    lua_setmetatable(L, -2);
    // luaL_ref pops this copy and setGlobalPath pops the original, which leaves the metatable on
    // top for the last luaL_ref.
    lua_pushvalue(L, -1);
    info->classTableRef = luaL_ref(L, LUA_REGISTRYINDEX);
    setGlobalPath(L, name);

    info->metatableRef = luaL_ref(L, LUA_REGISTRYINDEX); // pops mt
    ClassInfo& ref = *info;
    classes_[type] = std::move(info);
    // A new binding may be the one a type looked up before found missing,
    // or nearer for it.
    byAddress_.clear();
    nearest_.clear();
    return ref;
}

void pushClassTable(lua_State* L, const ClassInfo& cls, int slot) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls.metatableRef);
    lua_rawgeti(L, -1, kFirstTableSlot + slot);
    lua_remove(L, -2);
}

void ClassRegistry::pushStrong(lua_State* L, const ClassInfo* cls, std::shared_ptr<void> p) {
    Handle* h = newHandle(L, cls);
    h->hold = Handle::Hold::Strong;
    h->strong = std::move(p);
}

void ClassRegistry::pushWeak(lua_State* L, const ClassInfo* cls, std::weak_ptr<void> p) {
    Handle* h = newHandle(L, cls);
    h->hold = Handle::Hold::Weak;
    h->weak = std::move(p);
}

// Nothing keeps p alive: Handle::get returns it unchecked, so the C++ side must make sure the
// object outlives its use by scripts.
void ClassRegistry::pushBorrowed(lua_State* L, const ClassInfo* cls, void* p) {
    Handle* h = newHandle(L, cls);
    h->hold = Handle::Hold::Borrowed;
    h->raw = p;
}

const ClassInfo* ClassRegistry::nearestBound(const Object& o) {
    const std::type_info& dynamic = typeid(o);
    if (auto hit = nearest_.find(&dynamic); hit != nearest_.end()) return hit->second;
    const ClassInfo* best = nullptr;
    if (const ClassInfo* exact = find(dynamic); exact && exact->fromObject) {
        best = exact;
    } else {
        // The bound classes the object is one of form a chain through their
        // bases when bound with them; the nearest is the one no other
        // candidate derives from, that is the deepest. A tie between
        // unrelated bindings goes to the name, so the choice is stable.
        auto depth = [](const ClassInfo* c) {
            int d = 0;
            for (; c; c = c->base) ++d;
            return d;
        };
        int bestDepth = 0;
        Object* probe = const_cast<Object*>(&o);
        // The map has no fixed order, so depth decides. With A, B and C bound as a chain and an
        // object of an unbound class derived from C, the depths are 1, 2 and 3, and C wins.
        for (const auto& [type, info] : classes_) {
            if (!info->fromObject || !info->fromObject(probe)) continue;
            const int d = depth(info.get());
            if (!best || d > bestDepth || (d == bestDepth && info->name < best->name)) {
                best = info.get();
                bestDepth = d;
            }
        }
    }
    nearest_.emplace(&dynamic, best);
    return best;
}

void ClassRegistry::pushEngineObject(lua_State* L, const ObjectPtr& o, const ClassInfo* staticClass) {
    if (!o) {
        lua_pushnil(L);
        return;
    }
    const ClassInfo* cls = nearestBound(*o);
    // The object_ fallback must have a fromObject as well, because it is called below without a
    // test.
    if (!cls) cls = staticClass && staticClass->fromObject ? staticClass : object_;
    if (!cls) throw LuaError(std::string("no bound class for ") + o->typeName());
    if (destroyedCheck() && destroyedCheck()(*o)) {
        lua_pushnil(L);
        return;
    }
    void* p = cls->fromObject(o.get());
    // The temporary shared_ptr shares ownership with o but points at p, the address as seen by
    // cls. The weak pointer therefore expires together with the object, even where p differs from
    // o.get().
    pushWeak(L, cls, std::weak_ptr<void>(std::shared_ptr<void>(o, p)));
    static_cast<Handle*>(lua_touserdata(L, -1))->object = o.get();
}

void ClassRegistry::pushAny(lua_State* L, const BoxedAny& a) {
    if (!a.ptr) {
        lua_pushnil(L);
        return;
    }
    if (const ClassInfo* cls = find(a.type)) {
        pushStrong(L, cls, a.ptr);
        return;
    }
    pushStrong(L, opaque_, a.ptr);
    auto* h = static_cast<Handle*>(lua_touserdata(L, -1));
    // The box's class says nothing about its content, so the real type is kept here for handleIs
    // and for reading the value back.
    h->anyType = a.type;
}

ClassRegistry& registryOf(lua_State* L) {
    LuaState* s = LuaState::from(L);
    if (!s) throw LuaError("not a state of the binding layer");
    return s->classes();
}

// Pops the value on top of the stack and stores it under a dotted global path. For "a.b.C" the
// loop enters or creates a, then b inside it, and sets C in b; a name without dots goes straight
// into the globals.
void setGlobalPath(lua_State* L, const std::string& path) {
    int value = lua_gettop(L);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    std::size_t start = 0;
    for (;;) {
        std::size_t dot = path.find('.', start);
        std::string part = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (dot == std::string::npos) {
            lua_pushvalue(L, value);
            lua_setfield(L, -2, part.c_str());
            break;
        }
        lua_getfield(L, -1, part.c_str());
        // Whatever is not a table under an inner name, nil included, is replaced by a new table.
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_newtable(L);
            lua_pushvalue(L, -1);
            lua_setfield(L, -3, part.c_str());
        }
        lua_remove(L, -2);
        start = dot + 1;
    }
    lua_settop(L, value - 1);
}

// --- values ----------------------------------------------------------------

Value Stack<Value>::get(lua_State* L, int i) {
    switch (lua_type(L, i)) {
    case LUA_TNONE:
    case LUA_TNIL:
        return Value();
    case LUA_TBOOLEAN:
        return Value(lua_toboolean(L, i) != 0);
    case LUA_TNUMBER:
        return Value(static_cast<double>(lua_tonumber(L, i)));
    case LUA_TSTRING:
        return Value(Stack<std::string>::get(L, i));
    case LUA_TUSERDATA:
        if (Handle* h = toHandle(L, i)) {
            switch (h->hold) {
            case Handle::Hold::Weak:
                if (h->cls->engineObject) {
                    std::shared_ptr<void> sp;
                    // A destroyed engine object becomes a Value made from an empty weak pointer,
                    // not the default Value that nil gives.
                    if (!h->get(sp)) return Value(ObjectWeak());
                    // Walk down to Object through the class chain.
                    void* p = castHandle(*h, sp.get(), typeid(Object));
                    return Value(ObjectPtr(sp, static_cast<Object*>(p)));
                }
                break;
            case Handle::Hold::Strong: {
                BoxedAny a;
                a.ptr = h->strong;
                // An opaque box reports the type it was filled with, so a value that passed
                // through Lua comes back with its original type.
                a.type = h->cls->type == typeid(BoxedAny) ? h->anyType : h->cls->type;
                return Value::boxed(std::move(a));
            }
            case Handle::Hold::Borrowed:
                break;
            }
        }
        // Borrowed handles, weak handles of classes that are not engine objects, and foreign
        // userdata are kept as references to the Lua value itself, like tables and functions.
        [[fallthrough]];
    default:
        return Value(std::static_pointer_cast<LuaRef>(LuaValueRef::create(L, i)));
    }
}

void Stack<Value>::push(lua_State* L, const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Nil:
        lua_pushnil(L);
        return;
    case Value::Kind::Flag:
        lua_pushboolean(L, v.asFlag() ? 1 : 0);
        return;
    case Value::Kind::Integer:
    case Value::Kind::Float:
    case Value::Kind::Double:
        lua_pushnumber(L, v.asNumber());
        return;
    case Value::Kind::Text: {
        const std::string* s = v.asText();
        // The explicit length keeps zero bytes inside the text.
        lua_pushlstring(L, s->data(), s->size());
        return;
    }
    case Value::Kind::EngineObject:
        // Without a static class, an object whose type has no bound class falls back to object_; a
        // destroyed one arrives as nil.
        registryOf(L).pushEngineObject(L, v.asObject(), nullptr);
        return;
    case Value::Kind::Lua: {
        auto r = std::dynamic_pointer_cast<LuaValueRef>(v.asLua());
        // A Lua reference of another kind than LuaValueRef cannot be pushed here and becomes nil.
        if (r) r->pushOnto(L);
        else lua_pushnil(L);
        return;
    }
    case Value::Kind::Any:
        registryOf(L).pushAny(L, *v.asBoxed());
        return;
    }
    lua_pushnil(L);
}

} // namespace zq::lua
