#pragma once
// Declaring bound classes:
//
//   ClassBuilder<Foo>(state, "Foo")
//       .base<Bar>()                         // Bar bound before Foo
//       .constructor<int>()                  // Foo(1), Foo.New(1)
//       .staticFunction("Make", &Foo::make, defaults(2.0f))
//       .method<&Foo::add>("Add")            // foo:Add(...), called straight
//       .method("Add", &Foo::addText)        // a second overload
//       .property("Size", &Foo::size, &Foo::setSize)
//       .field("name", &Foo::name)
//       .staticProperty("Instance", &Foo::instance);
//
// Overloads of one name are tried in the order they were declared: the first
// whose parameter types accept the Lua arguments is called (a number fits any
// numeric parameter, anything fits a Value). Trailing parameters with
// defaults may be left out. C++ exceptions become Lua errors at this
// boundary; nothing unwinds through the virtual machine unconverted.
//
// Each script name has one owner: a class name, a static function or a
// constant of a class that is already taken is refused with the rows of
// both (LuaState::claimGlobalPath), and every name is recorded with its kind
// (LuaState::bindings).
#include "platform/lua/lua_class.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_state.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zq::lua {

template <class... D>
struct Defaults {
    std::tuple<D...> values;
};
template <class... D>
Defaults<std::decay_t<D>...> defaults(D&&... d) {
    return {std::tuple<std::decay_t<D>...>(std::forward<D>(d)...)};
}

// One callable way of a bound function: a plain function pointer over the
// callable it was made from, so a call goes through no std::function.
struct Overload {
    int minArgs = 0;
    int maxArgs = 0;
    bool method = false; // takes its object as the first argument
    bool (*matches)(lua_State* L, int nargs) = nullptr;
    // self: a method's object when the caller has already resolved it, else
    // null (it is then read from argument 1, with its checks and messages).
    int (*call)(lua_State* L, int nargs, void* self, void* target) = nullptr;
    std::shared_ptr<void> target; // the callable and its defaults
    // A C entry point made for this callable alone: the closure's function
    // while this is the first overload of its name. It calls straight
    // through when it is the only one and the call is the common one, and
    // hands anything else to dispatchEntry.
    lua_CFunction entry = nullptr;
};

// Lives in a userdata that is the upvalue of the function's closure.
struct FunctionEntry {
    std::string name;
    std::vector<Overload> overloads;
};

// Pushes the closure of a new entry and returns it (owned by the closure).
// fn: the closure's C function (an overload's entry), else dispatchEntry.
FunctionEntry* pushFunctionEntry(lua_State* L, std::string name, lua_CFunction fn = nullptr);

// The closure function that chooses among the entry's overloads, with every
// check and message.
int dispatchEntry(lua_State* L);
// Called from a catch-all handler: leaves the caught exception's message on
// the stack as dispatchEntry would and gives -1; lets LuaJIT's own errors
// (foreign exceptions) pass.
int pushCaught(lua_State* L, const FunctionEntry& e);

// --- callable traits -------------------------------------------------------

template <class F>
struct FnTraits : FnTraits<decltype(&F::operator())> {};
template <class R, class... A>
struct FnTraits<R (*)(A...)> {
    using Ret = R;
    using Args = std::tuple<A...>;
    using Fn = std::function<R(A...)>;
};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...)> {
    using Ret = R;
    using Args = std::tuple<A...>;
    using Class = C;
    using Fn = std::function<R(A...)>;
};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const> : FnTraits<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (C::*)(A...)> {};

namespace detail {

template <class A>
using Plain = std::remove_cv_t<std::remove_reference_t<A>>;

// How a parameter is read: by its plain type, except a non-const reference
// to a bound class, which is read as a pointer and must not be nil.
template <class A>
struct Param {
    using S = Plain<A>;
    static bool is(lua_State* L, int i) { return Stack<S>::is(L, i); }
    static S get(lua_State* L, int i) { return Stack<S>::get(L, i); }
};
template <class T>
struct Param<T&> {
    static bool is(lua_State* L, int i) { return !lua_isnoneornil(L, i) && Stack<T*>::is(L, i); }
    static T& get(lua_State* L, int i) {
        T* p = Stack<T*>::get(L, i);
        if (!p) throw LuaArgError("an object is needed, got nil or a destroyed one");
        return *p;
    }
};
template <class T>
struct Param<const T&> : Param<T> {};

// A reference or pointer to a bound object is pushed as that object, not a copy.
template <class R>
int pushResult(lua_State* L, R&& r) {
    using P = Plain<R>;
    if constexpr (std::is_lvalue_reference_v<R> && std::is_class_v<P> && !HasOwnStack<P>::value)
        Stack<P*>::push(L, &r);
    else Stack<P>::push(L, r);
    return 1;
}

template <class Tup>
struct Tail;
template <class H, class... R>
struct Tail<std::tuple<H, R...>> {
    using type = std::tuple<R...>;
};

struct ArgContext {
    int first; // stack index of the first parameter
    int given; // Lua arguments given for the parameters
};

// "bad argument #<index> (<reason>)", out of line.
[[noreturn, gnu::cold]] void throwBadArgument(int index, const LuaArgError& reason);

template <class Tuple, std::size_t I, class D>
decltype(auto) arg(lua_State* L, const ArgContext& c, const D& defs) {
    using A = std::tuple_element_t<I, Tuple>;
    constexpr std::size_t N = std::tuple_size_v<Tuple>;
    constexpr std::size_t K = std::tuple_size_v<decltype(defs.values)>;
    if constexpr (I + K >= N) {
        if (static_cast<int>(I) >= c.given) {
            return static_cast<Plain<A>>(std::get<I + K - N>(defs.values));
        }
        return static_cast<Plain<A>>(Param<A>::get(L, c.first + static_cast<int>(I)));
    } else {
        try {
            return Param<A>::get(L, c.first + static_cast<int>(I));
        } catch (const LuaArgError& e) {
            throwBadArgument(c.first + static_cast<int>(I), e);
        }
    }
}

template <class Tuple, std::size_t... I>
bool matchAll([[maybe_unused]] lua_State* L, [[maybe_unused]] int first, [[maybe_unused]] int given,
              std::index_sequence<I...>) {
    return ((static_cast<int>(I) >= given ||
             Param<std::tuple_element_t<I, Tuple>>::is(L, first + static_cast<int>(I))) &&
            ...);
}

template <class R, class Tuple, class F, class D, std::size_t... I>
int invoke(lua_State* L, [[maybe_unused]] const ArgContext& c, F& f, [[maybe_unused]] const D& defs,
           std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        f(arg<Tuple, I>(L, c, defs)...);
        return 0;
    } else {
        return pushResult<R>(L, static_cast<R>(f(arg<Tuple, I>(L, c, defs)...)));
    }
}

template <class Tuple, int First>
struct Matcher {
    static bool run(lua_State* L, int nargs) {
        constexpr std::size_t N = std::tuple_size_v<Tuple>;
        return matchAll<Tuple>(L, First, nargs - (First - 1), std::make_index_sequence<N>{});
    }
};

template <class F, class D>
struct Bound {
    F f;
    D defs;
    std::string name; // for the messages about self
};

// Inlined into the entry points; also taken as Overload::call.
template <class F, class D, class R, class Args>
[[gnu::always_inline]] inline int staticCall(lua_State* L, int nargs, void*, void* target) {
    auto& b = *static_cast<Bound<F, D>*>(target);
    ArgContext c{1, nargs};
    return invoke<R, Args>(L, c, b.f, b.defs, std::make_index_sequence<std::tuple_size_v<Args>>{});
}

// Member: f is a member function pointer; else a callable taking the object
// (by pointer when SelfArg is one) and then the parameters.
template <class C, class F, class D, class R, class Args, bool Member, class SelfArg>
[[gnu::always_inline]] inline int methodCall(lua_State* L, int nargs, void* resolved, void* target) {
    auto& b = *static_cast<Bound<F, D>*>(target);
    Self<C> self;
    if (resolved) self.p = static_cast<C*>(resolved);
    else self = getSelf<C>(L, 1, b.name.c_str());
    ArgContext c{2, nargs - 1};
    auto call = [&](auto&&... a) -> R {
        if constexpr (Member) return (self.p->*b.f)(std::forward<decltype(a)>(a)...);
        else if constexpr (std::is_pointer_v<SelfArg>) return b.f(self.p, std::forward<decltype(a)>(a)...);
        else return b.f(*self.p, std::forward<decltype(a)>(a)...);
    };
    return invoke<R, Args>(L, c, call, b.defs, std::make_index_sequence<std::tuple_size_v<Args>>{});
}

// -2 from a call: not the common case, take the checked path.
constexpr int kTakeCheckedPath = -2;

inline int finishEntry(lua_State* L, int r) {
    if (r == kTakeCheckedPath) return dispatchEntry(L);
    if (r < 0) return lua_error(L);
    return r;
}

// A parameter whose type the caller has already checked: numbers are read
// directly; everything else as always (range checks and all).
template <class A>
decltype(auto) checkedParam(lua_State* L, int i) {
    using P = Plain<A>;
    if constexpr (std::is_floating_point_v<P>) {
        return static_cast<P>(lua_tonumber(L, i));
    } else {
        try {
            return Param<A>::get(L, i);
        } catch (const LuaArgError& e) {
            throwBadArgument(i, e);
        }
    }
}

template <class R, class Args, auto Fn, std::size_t... I>
[[gnu::always_inline]] inline int invokeChecked(lua_State* L, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        Fn(checkedParam<std::tuple_element_t<I, Args>>(L, static_cast<int>(I) + 1)...);
        return 0;
    } else {
        return pushResult<R>(
            L,
            static_cast<R>(Fn(checkedParam<std::tuple_element_t<I, Args>>(L, static_cast<int>(I) + 1)...)));
    }
}

// The entry point of a function bound with its pointer as a template
// argument: it needs nothing from its closure on the common call. It checks
// the argument count and types first, so whatever overloads the name has
// (this one comes first), the call it makes is the one the overload choice
// would make; anything else goes to dispatchEntry.
template <auto Fn>
int staticFnEntry(lua_State* L) {
    using T = FnTraits<decltype(Fn)>;
    using Args = typename T::Args;
    constexpr int N = static_cast<int>(std::tuple_size_v<Args>);
    const int n = lua_gettop(L);
    if (n != N || !Matcher<Args, 1>::run(L, n)) return dispatchEntry(L);
    int r;
    try {
        r = invokeChecked<typename T::Ret, Args, Fn>(L, std::make_index_sequence<N>{});
    } catch (...) {
        r = pushCaught(L, *static_cast<FunctionEntry*>(lua_touserdata(L, lua_upvalueindex(1))));
    }
    return finishEntry(L, r);
}

template <class R, class Args, std::size_t... I, class Call>
[[gnu::always_inline]] inline int invokeCheckedFrom(lua_State* L, int first, std::index_sequence<I...>,
                                                    Call&& call) {
    if constexpr (std::is_void_v<R>) {
        call(checkedParam<std::tuple_element_t<I, Args>>(L, static_cast<int>(I) + first)...);
        return 0;
    } else {
        return pushResult<R>(L, static_cast<R>(call(checkedParam<std::tuple_element_t<I, Args>>(
                                    L, static_cast<int>(I) + first)...)));
    }
}

// A method's Lua parameters after self: all of a member function's, all but
// the first (the object) of a function's.
template <bool Member, class All>
struct MethodParams {
    using type = All;
};
template <class All>
struct MethodParams<false, All> {
    using type = typename Tail<All>::type;
};

// The entry point of a method bound with its pointer as a template argument
// (a member function of the class, or a function taking the object first).
// The common call, on an object of exactly the class with arguments of the
// first overload's types, resolves self once from the metatable's identity
// and calls straight through; anything else goes to dispatchEntry.
template <class C, auto Fn>
int methodFnEntry(lua_State* L) {
    using F = decltype(Fn);
    using T = FnTraits<F>;
    constexpr bool kMember = std::is_member_function_pointer_v<F>;
    using All = typename T::Args;
    using Args = typename MethodParams<kMember, All>::type;
    constexpr int N = static_cast<int>(std::tuple_size_v<Args>);
    if (lua_gettop(L) != N + 1) return dispatchEntry(L);
    if (!Matcher<Args, 2>::run(L, N + 1)) return dispatchEntry(L);
    auto* h = static_cast<Handle*>(luaL_testudata(L, 1, classKey<C>()));
    if (!h) return dispatchEntry(L);
    int r;
    try {
        std::shared_ptr<void> pin;
        auto* self = static_cast<C*>(h->get(pin));
        if (!self) {
            r = kTakeCheckedPath;
        } else {
            auto call = [self](auto&&... a) -> typename T::Ret {
                if constexpr (kMember)
                    return (static_cast<typename T::Class*>(self)->*Fn)(std::forward<decltype(a)>(a)...);
                else if constexpr (std::is_pointer_v<std::tuple_element_t<0, All>>)
                    return Fn(self, std::forward<decltype(a)>(a)...);
                else return Fn(*self, std::forward<decltype(a)>(a)...);
            };
            r = invokeCheckedFrom<typename T::Ret, Args>(L, 2, std::make_index_sequence<N>{}, call);
        }
    } catch (...) {
        r = pushCaught(L, *static_cast<FunctionEntry*>(lua_touserdata(L, lua_upvalueindex(1))));
    }
    return finishEntry(L, r);
}

// The entry points of callables bound by value. Without defaults, a call
// whose argument types the first overload takes reads them as the
// compile-time entry points do; anything else (defaults to fill in, types to
// refuse) goes through the overload's own call, checks and messages.
template <class F, class D, class R, class Args, int Min, int Max>
int staticEntry(lua_State* L) {
    auto* e = static_cast<FunctionEntry*>(lua_touserdata(L, lua_upvalueindex(1)));
    const int n = lua_gettop(L);
    if (e->overloads.size() != 1 || n < Min || n > Max) return dispatchEntry(L);
    int r;
    try {
        void* target = e->overloads.front().target.get();
        if constexpr (Min == Max) {
            if (Matcher<Args, 1>::run(L, n)) {
                auto& f = static_cast<Bound<F, D>*>(target)->f;
                auto call = [&f](auto&&... a) -> R { return f(std::forward<decltype(a)>(a)...); };
                r = invokeCheckedFrom<R, Args>(L, 1, std::make_index_sequence<Max>{}, call);
            } else {
                r = staticCall<F, D, R, Args>(L, n, nullptr, target);
            }
        } else {
            r = staticCall<F, D, R, Args>(L, n, nullptr, target);
        }
    } catch (...) {
        r = pushCaught(L, *e);
    }
    return finishEntry(L, r);
}

template <class C, class F, class D, class R, class Args, bool Member, class SelfArg, int Min, int Max>
int methodEntry(lua_State* L) {
    auto* e = static_cast<FunctionEntry*>(lua_touserdata(L, lua_upvalueindex(1)));
    const int n = lua_gettop(L);
    if (e->overloads.size() != 1 || n < Min || n > Max) return dispatchEntry(L);
    // An object of exactly the entry's class, which is C.
    auto* h = static_cast<Handle*>(luaL_testudata(L, 1, classKey<C>()));
    if (!h) return dispatchEntry(L);
    int r;
    try {
        std::shared_ptr<void> pin;
        void* self = h->get(pin);
        void* target = e->overloads.front().target.get();
        if (!self) {
            r = kTakeCheckedPath;
        } else if constexpr (Min == Max) {
            if (Matcher<Args, 2>::run(L, n)) {
                auto& f = static_cast<Bound<F, D>*>(target)->f;
                auto* p = static_cast<C*>(self);
                auto call = [&f, p](auto&&... a) -> R {
                    if constexpr (Member)
                        return (static_cast<typename FnTraits<F>::Class*>(p)->*f)(
                            std::forward<decltype(a)>(a)...);
                    else if constexpr (std::is_pointer_v<SelfArg>)
                        return f(p, std::forward<decltype(a)>(a)...);
                    else return f(*p, std::forward<decltype(a)>(a)...);
                };
                r = invokeCheckedFrom<R, Args>(L, 2, std::make_index_sequence<Max - 1>{}, call);
            } else {
                r = methodCall<C, F, D, R, Args, Member, SelfArg>(L, n, self, target);
            }
        } else {
            r = methodCall<C, F, D, R, Args, Member, SelfArg>(L, n, self, target);
        }
    } catch (...) {
        r = pushCaught(L, *e);
    }
    return finishEntry(L, r);
}

// A free callable: parameters start at stack index 1.
template <class F, class D>
Overload makeStatic(F f, D defs) {
    using Fd = std::decay_t<F>;
    using T = FnTraits<Fd>;
    using Args = typename T::Args;
    using R = typename T::Ret;
    constexpr int N = static_cast<int>(std::tuple_size_v<Args>);
    constexpr int K = static_cast<int>(std::tuple_size_v<decltype(defs.values)>);
    static_assert(K <= N, "more defaults than parameters");
    Overload o;
    o.minArgs = N - K;
    o.maxArgs = N;
    o.matches = &Matcher<Args, 1>::run;
    o.call = &staticCall<Fd, D, R, Args>;
    o.entry = &staticEntry<Fd, D, R, Args, N - K, N>;
    o.target = std::make_shared<Bound<Fd, D>>(Bound<Fd, D>{std::move(f), std::move(defs), {}});
    return o;
}

// A member function (or a callable taking the object first): self at 1.
template <class C, class F, class D>
Overload makeMethod(F f, D defs, std::string name) {
    using Fd = std::decay_t<F>;
    using T = FnTraits<Fd>;
    constexpr int K = static_cast<int>(std::tuple_size_v<decltype(defs.values)>);
    Overload o;
    o.method = true;
    if constexpr (std::is_member_function_pointer_v<Fd>) {
        using Args = typename T::Args;
        constexpr int N = static_cast<int>(std::tuple_size_v<Args>);
        o.minArgs = N - K + 1;
        o.maxArgs = N + 1;
        o.matches = &Matcher<Args, 2>::run;
        o.call = &methodCall<C, Fd, D, typename T::Ret, Args, true, void>;
        o.entry = &methodEntry<C, Fd, D, typename T::Ret, Args, true, void, N - K + 1, N + 1>;
    } else {
        using All = typename T::Args;
        using Args = typename Tail<All>::type;
        constexpr int N = static_cast<int>(std::tuple_size_v<Args>);
        o.minArgs = N - K + 1;
        o.maxArgs = N + 1;
        o.matches = &Matcher<Args, 2>::run;
        o.call = &methodCall<C, Fd, D, typename T::Ret, Args, false, std::tuple_element_t<0, All>>;
        o.entry = &methodEntry<C, Fd, D, typename T::Ret, Args, false, std::tuple_element_t<0, All>,
                               N - K + 1, N + 1>;
    }
    o.target = std::make_shared<Bound<Fd, D>>(Bound<Fd, D>{std::move(f), std::move(defs), std::move(name)});
    return o;
}

} // namespace detail

// Adds functions, properties and constructors to a bound class. Keep the
// builder alive only while declaring; the class lives in the state.
template <class T>
class ClassBuilder {
public:
    ClassBuilder(LuaState& state, const std::string& name) : state_(state), name_(name) {}

    // Must come first; the base must already be bound.
    template <class B>
    ClassBuilder& base() {
        static_assert(std::is_base_of_v<B, T>);
        baseInfo_ = state_.classes().find(typeid(B));
        if (!baseInfo_) throw LuaError("bind the base class of " + name_ + " first");
        toBase_ = [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); };
        return *this;
    }

    // The script-side constructor: ClassName(args) and ClassName.New(args).
    template <class... A>
    ClassBuilder& constructor() {
        return constructorFn([](A... a) { return std::make_shared<T>(std::move(a)...); });
    }
    template <class F, class D = Defaults<>>
    ClassBuilder& constructorFn(F f, D defs = {}) {
        info();
        add(ctor_, "New", detail::makeStatic(f, defs), kStatics);
        return *this;
    }

    template <class F, class D = Defaults<>>
    ClassBuilder& staticFunction(const std::string& name, F f, D defs = {}) {
        add(statics_[name], name, detail::makeStatic(f, defs), kStatics);
        return *this;
    }
    // The same for a function known at compile time, staticFunction<&Foo::make>("Make"):
    // its calls go straight to it.
    template <auto Fn>
    ClassBuilder& staticFunction(const std::string& name) {
        Overload o = detail::makeStatic(Fn, Defaults<>{});
        o.entry = &detail::staticFnEntry<Fn>;
        add(statics_[name], name, std::move(o), kStatics);
        return *this;
    }

    template <class F, class D = Defaults<>>
    ClassBuilder& method(const std::string& name, F f, D defs = {}) {
        add(methods_[name], name, detail::makeMethod<T>(f, defs, entryName(name)), kMethods);
        return *this;
    }
    // The same for a method known at compile time, method<&Foo::add>("Add"):
    // a call on an object of exactly this class goes straight to it.
    template <auto Fn>
    ClassBuilder& method(const std::string& name) {
        Overload o = detail::makeMethod<T>(Fn, Defaults<>{}, entryName(name));
        o.entry = &detail::methodFnEntry<T, Fn>;
        add(methods_[name], name, std::move(o), kMethods);
        return *this;
    }

    // get: a const member function, or a callable taking the object. set, when
    // given: a member function or a callable taking the object and the value.
    template <class G, class S = std::nullptr_t>
    ClassBuilder& property(const std::string& name, G get, S set = nullptr) {
        if (!accessors_[kGetters].count(name))
            state_.recordBinding(entryName(name), std::is_same_v<S, std::nullptr_t>
                                                      ? "property (read)"
                                                      : "property (read, write)");
        entry(kGetters, name, detail::makeMethod<T>(get, Defaults<>{}, entryName(name)));
        if constexpr (!std::is_same_v<S, std::nullptr_t>)
            entry(kSetters, name, detail::makeMethod<T>(set, Defaults<>{}, entryName(name)));
        return *this;
    }

    template <class M>
    ClassBuilder& field(const std::string& name, M T::*m) {
        return property(
            name, [m](T& t) -> M { return t.*m; }, [m](T& t, M v) { t.*m = std::move(v); });
    }

    // Read-only unless a setter is given.
    template <class G, class S = std::nullptr_t>
    ClassBuilder& staticProperty(const std::string& name, G get, S set = nullptr) {
        if (!accessors_[kStaticGetters].count(name))
            state_.recordBinding(entryName(name), std::is_same_v<S, std::nullptr_t>
                                                      ? "static property (read)"
                                                      : "static property (read, write)");
        entry(kStaticGetters, name, detail::makeStatic(get, Defaults<>{}));
        if constexpr (!std::is_same_v<S, std::nullptr_t>)
            entry(kStaticSetters, name, detail::makeStatic(set, Defaults<>{}));
        return *this;
    }

    template <class V>
    ClassBuilder& staticField(const std::string& name, V* p) {
        return staticProperty(
            name, [p]() -> V { return *p; }, [p](V v) { *p = std::move(v); });
    }

    // An operator of the class's objects: "__add", "__sub", "__eq", "__lt",
    // "__le", "__len", "__concat", "__unm" or "__call". f takes the operands
    // as Lua passes them, so for "__add" either one may be the object (nil
    // + obj reaches it too). Derived classes do not inherit it.
    template <class F, class D = Defaults<>>
    ClassBuilder& metamethod(const std::string& event, F f, D defs = {}) {
        static const char* const kOperators[] = {"__add", "__sub", "__eq",     "__lt",  "__le",
                                                 "__len", "__unm", "__concat", "__call"};
        if (std::find(std::begin(kOperators), std::end(kOperators), event) == std::end(kOperators))
            throw LuaError("not an operator a class may define: " + event);
        info();
        Overload o = detail::makeStatic(f, defs);
        FunctionEntry*& e = operators_[event];
        if (!e) {
            state_.recordBinding(entryName(event), "operator");
            lua_State* L = state_.L();
            lua_rawgeti(L, LUA_REGISTRYINDEX, info_->metatableRef);
            e = pushFunctionEntry(L, entryName(event), o.entry);
            lua_setfield(L, -2, event.c_str());
            lua_pop(L, 1);
        }
        e->overloads.push_back(std::move(o));
        return *this;
    }

    // A value in the class table (ids, enumerations).
    template <class V>
    ClassBuilder& constant(const std::string& name, const V& v) {
        info();
        state_.claimGlobalPath(entryName(name), "constant");
        lua_State* L = state_.L();
        pushTable(kStatics);
        Stack<V>::push(L, v);
        lua_setfield(L, -2, name.c_str());
        lua_pop(L, 1);
        return *this;
    }

    const ClassInfo& info() {
        if (!info_) {
            if (state_.classes().find(typeid(T))) throw LuaError("class bound twice: " + name_);
            void* (*fromObject)(Object*) = nullptr;
            if constexpr (kIsEngineObject<T>) {
                fromObject = [](Object* o) -> void* { return dynamic_cast<T*>(o); };
                // Every engine class is at least an Object.
                if constexpr (!std::is_same_v<T, Object>)
                    if (!baseInfo_) base<Object>();
            }
            state_.claimGlobalPath(name_, baseInfo_ ? "class (base " + baseInfo_->name + ")" : "class");
            info_ = &state_.classes().add(name_, typeid(T), baseInfo_, toBase_, fromObject, classKey<T>());
        }
        return *info_;
    }

private:
    enum Slot { kStatics, kMethods, kGetters, kSetters, kStaticGetters, kStaticSetters };

    // Pushes one of the class's tables.
    void pushTable(int slot);

    std::string entryName(const std::string& name) const { return name_ + "." + name; }

    void add(FunctionEntry*& e, const std::string& name, Overload o, int slot) {
        info();
        lua_State* L = state_.L();
        if (!e) {
            if (slot == kStatics)
                state_.claimGlobalPath(entryName(name), &e == &ctor_ ? "constructor" : "static function");
            else if (slot == kMethods) state_.recordBinding(name_ + ":" + name, "method");
            pushTable(slot);
            e = pushFunctionEntry(L, entryName(name), o.entry);
            lua_setfield(L, -2, name.c_str());
            lua_pop(L, 1);
        }
        e->overloads.push_back(std::move(o));
    }
    void entry(int slot, const std::string& name, Overload o) {
        add(accessors_[slot][name], name, std::move(o), slot);
    }

    LuaState& state_;
    std::string name_;
    const ClassInfo* baseInfo_ = nullptr;
    void* (*toBase_)(void*) = nullptr;
    ClassInfo* info_ = nullptr;
    FunctionEntry* ctor_ = nullptr;
    std::unordered_map<std::string, FunctionEntry*> statics_, methods_, operators_;
    std::unordered_map<std::string, FunctionEntry*> accessors_[6];
};

// The class's tables: statics (the global class table), methods, getters,
// setters, static getters, static setters.
void pushClassTable(lua_State* L, const ClassInfo& cls, int slot);

template <class T>
void ClassBuilder<T>::pushTable(int slot) {
    pushClassTable(state_.L(), info(), slot);
}

// A handler type: a bound class whose constructor takes a Lua function, as
// in EventLuaHandler(fn). Its objects compare equal by function.
template <class Sig>
void bindDelegateType(LuaState& state, const std::string& name) {
    ClassBuilder<Delegate<Sig>>(state, name).constructorFn([](Delegate<Sig> d) {
        if (!d) throw LuaArgError("a function is needed");
        return std::make_shared<Delegate<Sig>>(std::move(d));
    });
}

// A handler-list type: a bound class whose objects hold several handlers,
// made from a Lua function (PointerEventDelegate(fn)) and combined as
// delegates are: list + f appends, list - f removes the last f, and a list
// left empty reads as nil. Lists are values: equal when they hold the same
// handlers in the same order. Count is the number of handlers.
template <class Sig>
void bindDelegateListType(LuaState& state, const std::string& name) {
    using List = DelegateList<Sig>;
    ClassBuilder<List>(state, name)
        .constructorFn([](List d) {
            if (!d) throw LuaArgError("a function is needed");
            return std::make_shared<List>(std::move(d));
        })
        .property("Count", [](const List& l) { return static_cast<int>(l.size()); })
        .metamethod("__add", [](List a, List b) { return a + b; })
        .metamethod("__sub", [](List a, List b) { return a - b; })
        .metamethod("__eq", [](List a, List b) { return a == b; });
}

// Sets the value on top of the stack at a global path ("a.b.c"), making the
// tables on the way; pops the value.
void setGlobalPath(lua_State* L, const std::string& path);

// A global function (or one in a global table with a dotted name "zq.f").
// A name that already holds a value is refused (LuaState::claimGlobalPath).
template <class F, class D = Defaults<>>
void bindFunction(LuaState& state, const std::string& name, F f, D defs = {}) {
    lua_State* L = state.L();
    Overload o = detail::makeStatic(f, defs);
    state.claimGlobalPath(name, "function");
    FunctionEntry* e = pushFunctionEntry(L, name, o.entry);
    e->overloads.push_back(std::move(o));
    setGlobalPath(L, name);
}
// The same for a function known at compile time: bindFunction<&f>(state, "f").
template <auto Fn>
void bindFunction(LuaState& state, const std::string& name) {
    lua_State* L = state.L();
    Overload o = detail::makeStatic(Fn, Defaults<>{});
    o.entry = &detail::staticFnEntry<Fn>;
    state.claimGlobalPath(name, "function");
    FunctionEntry* e = pushFunctionEntry(L, name, o.entry);
    e->overloads.push_back(std::move(o));
    setGlobalPath(L, name);
}

} // namespace zq::lua
