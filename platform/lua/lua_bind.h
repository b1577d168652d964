#pragma once
// Declaring bound classes:
//
//   ClassBuilder<Foo>(state, "Foo")
//       .base<Bar>()                                   // Bar bound before Foo
//       .constructor<int>()                            // Foo(1), Foo.New(1)
//       .staticFunction<&Foo::make>("Make", defaults(2.0f))
//       .method<&Foo::add>("Add")                      // foo:Add(...)
//       .method("Add", [](Foo& f, std::string s) { f.addText(s); })  // a second overload
//       .property<&Foo::size, &Foo::setSize>("Size")
//       .property<&Foo::count>("Count", [](Foo& f, int n) { f.resize(n); })
//       .field<&Foo::name>("name")
//       .staticProperty<&Foo::instance>("Instance");
//
// Every callable is known at compile time, so that a call goes straight to
// it: a function or member function is a template argument (so is a lambda
// at namespace scope: method<+kAdd>), and a lambda without captures stands
// in the call, its type being its function. A function pointer passed as a
// value does not compile. Only a callable with state (a lambda with
// captures) is kept as a value; its calls go through the binding to reach it.
// Template arguments fill a property's accessors from the getter on: the rest
// come as lambdas after the name.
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

// One callable way of a bound function.
struct Overload {
    int minArgs = 0;
    int maxArgs = 0;
    bool method = false; // takes its object as the first argument
    bool (*matches)(lua_State* L, int nargs) = nullptr;
    // The checked call: every argument read with its checks and messages
    // (self, for a method, from argument 1).
    int (*call)(lua_State* L, int nargs, void* target) = nullptr;
    std::shared_ptr<void> target; // the callable, its defaults and its name
    // A C entry point made for this callable alone: the closure's function
    // while this is the first overload of its name. It calls straight
    // through when the call is one this overload takes as it stands and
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
};
template <class R, class... A>
struct FnTraits<R (*)(A...) noexcept> : FnTraits<R (*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...)> {
    using Ret = R;
    using Args = std::tuple<A...>;
    using Class = C;
};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const> : FnTraits<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) noexcept> : FnTraits<R (C::*)(A...)> {};
template <class C, class R, class... A>
struct FnTraits<R (C::*)(A...) const noexcept> : FnTraits<R (C::*)(A...)> {};

// A function given as a template argument, as a callable type of its own:
// like a lambda without captures, it is all in its type.
template <auto Fn>
struct FnConstant {
    template <class... A>
    [[gnu::always_inline]] decltype(auto) operator()(A&&... a) const {
        return std::invoke(Fn, std::forward<A>(a)...);
    }
};
template <auto Fn>
struct FnTraits<FnConstant<Fn>> : FnTraits<std::remove_cv_t<decltype(Fn)>> {};

namespace detail {

template <class A>
using Plain = std::remove_cv_t<std::remove_reference_t<A>>;

// A member function takes its object implicitly; every other method
// callable takes it as its first parameter.
template <class F>
struct IsMemberFunction : std::false_type {};
template <auto Fn>
struct IsMemberFunction<FnConstant<Fn>> : std::is_member_function_pointer<std::remove_cv_t<decltype(Fn)>> {};

// A callable whose type is all there is to it: made where it is called,
// nothing read from the binding.
template <class F>
inline constexpr bool kStateless = std::is_empty_v<F> && std::is_default_constructible_v<F>;

template <class F>
inline constexpr bool kFunctionValue = std::is_pointer_v<F> || std::is_member_pointer_v<F>;

template <class D>
inline constexpr int kDefaultCount = static_cast<int>(std::tuple_size_v<decltype(D::values)>);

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

// What the layer needs of a bound callable: its result, its Lua parameters
// (a method's after its object) and how a method hands its object over.
template <class F, bool Method>
struct Shape {
    using Traits = FnTraits<F>;
    using Ret = typename Traits::Ret;
    using All = typename Traits::Args;
    static constexpr bool kImplicitSelf = IsMemberFunction<F>::value;
    static constexpr bool kSelfFirst = Method && !kImplicitSelf;
    using Params = typename std::conditional_t<kSelfFirst, Tail<All>, std::type_identity<All>>::type;
    static constexpr int N = static_cast<int>(std::tuple_size_v<Params>);
};

// Calls a method callable on p (an object of the binding's class C).
template <class S, class F, class C, class... A>
[[gnu::always_inline]] inline decltype(auto) callOn(F& f, C* p, A&&... a) {
    if constexpr (S::kImplicitSelf)
        return f(static_cast<typename S::Traits::Class*>(p), std::forward<A>(a)...);
    else if constexpr (std::is_pointer_v<std::tuple_element_t<0, typename S::All>>)
        return f(p, std::forward<A>(a)...);
    else return f(*p, std::forward<A>(a)...);
}

// "bad argument #<index> (<reason>)", out of line.
[[noreturn, gnu::cold]] void throwBadArgument(int index, const LuaArgError& reason);

// Parameter I of Params, at stack index first + I; one the caller left out
// (I >= given) takes its default. Typed: the caller has checked the
// argument types (Matcher), so numbers are read directly; everything else
// is read as always, range checks and all.
template <class Params, std::size_t I, bool Typed, class D>
[[gnu::always_inline]] inline decltype(auto) argAt(lua_State* L, int first, [[maybe_unused]] int given,
                                                   [[maybe_unused]] const D* defs) {
    using A = std::tuple_element_t<I, Params>;
    using P = Plain<A>;
    constexpr int N = static_cast<int>(std::tuple_size_v<Params>);
    constexpr int K = kDefaultCount<D>;
    constexpr bool kMayDefault = static_cast<int>(I) + K >= N;
    const int i = first + static_cast<int>(I);
    if constexpr (kMayDefault) {
        if (static_cast<int>(I) >= given) return static_cast<P>(std::get<I + K - N>(defs->values));
    }
    if constexpr (Typed && std::is_floating_point_v<P>) {
        return static_cast<P>(lua_tonumber(L, i));
    } else {
        try {
            // A parameter with a default is a value, as its default is.
            if constexpr (kMayDefault) return static_cast<P>(Param<A>::get(L, i));
            else return Param<A>::get(L, i);
        } catch (const LuaArgError& e) {
            throwBadArgument(i, e);
        }
    }
}

// Reads the parameters and calls call with them; pushes the result.
template <class S, bool Typed, class D, class Call, std::size_t... I>
[[gnu::always_inline]] inline int invokeWith(lua_State* L, int first, int given, const D* defs, Call&& call,
                                             std::index_sequence<I...>) {
    using R = typename S::Ret;
    using Params = typename S::Params;
    if constexpr (std::is_void_v<R>) {
        call(argAt<Params, I, Typed>(L, first, given, defs)...);
        return 0;
    } else {
        return pushResult<R>(L, static_cast<R>(call(argAt<Params, I, Typed>(L, first, given, defs)...)));
    }
}

template <class Tuple, std::size_t... I>
bool matchAll([[maybe_unused]] lua_State* L, [[maybe_unused]] int first, [[maybe_unused]] int given,
              std::index_sequence<I...>) {
    return ((static_cast<int>(I) >= given ||
             Param<std::tuple_element_t<I, Tuple>>::is(L, first + static_cast<int>(I))) &&
            ...);
}

template <class Tuple, int First>
struct Matcher {
    [[gnu::always_inline]] static bool run(lua_State* L, int nargs) {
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

// The checked calls (Overload::call).
template <class F, class D>
int staticCall(lua_State* L, int nargs, void* target) {
    using S = Shape<F, false>;
    auto& b = *static_cast<Bound<F, D>*>(target);
    return invokeWith<S, false>(L, 1, nargs, &b.defs, b.f, std::make_index_sequence<S::N>{});
}

template <class C, class F, class D>
int methodCall(lua_State* L, int nargs, void* target) {
    using S = Shape<F, true>;
    auto& b = *static_cast<Bound<F, D>*>(target);
    Self<C> self = getSelf<C>(L, 1, b.name.c_str());
    auto call = [&](auto&&... a) -> typename S::Ret {
        return callOn<S>(b.f, self.p, std::forward<decltype(a)>(a)...);
    };
    return invokeWith<S, false>(L, 2, nargs - 1, &b.defs, call, std::make_index_sequence<S::N>{});
}

// -2 from a call: not the common case, take the checked path.
constexpr int kTakeCheckedPath = -2;

inline int finishEntry(lua_State* L, int r) {
    if (r == kTakeCheckedPath) return dispatchEntry(L);
    if (r < 0) return lua_error(L);
    return r;
}

inline FunctionEntry& entryOf(lua_State* L) {
    return *static_cast<FunctionEntry*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// The object at argument 1 when it is one of exactly class C: one
// luaL_testudata against the registry key of C's instance metatable (fewer
// calls into LuaJIT than comparing the metatable by hand). Light userdata,
// foreign userdata and objects of derived classes are not.
template <class C>
[[gnu::always_inline]] inline Handle* exactSelf(lua_State* L) {
    return static_cast<Handle*>(luaL_testudata(L, 1, classKey<C>()));
}

// Runs run(callable, defaults): a stateless callable is made on the spot
// and its defaults read only when some are needed; one with state is the
// binding's. The binding is this entry's first overload, the one the
// closure's function was made for.
template <class F, class D, class Run>
[[gnu::always_inline]] inline int withCallable(lua_State* L, [[maybe_unused]] bool needDefaults, Run&& run) {
    if constexpr (kStateless<F>) {
        F f{};
        if constexpr (kDefaultCount<D> > 0) {
            if (needDefaults)
                return run(f, &static_cast<Bound<F, D>*>(entryOf(L).overloads.front().target.get())->defs);
        }
        return run(f, static_cast<const D*>(nullptr));
    } else {
        auto& b = *static_cast<Bound<F, D>*>(entryOf(L).overloads.front().target.get());
        return run(b.f, &b.defs);
    }
}

// The entry points. A call with an argument count the overload takes and
// argument types it accepts (checked before anything is read; for a method,
// on an object of exactly its class) reads the arguments once and calls
// straight through. That is the call the overload choice would make, as the
// overload comes first; any other call goes to dispatchEntry, which decides
// and words the error.
template <class F, class D>
int staticEntry(lua_State* L) {
    using S = Shape<F, false>;
    constexpr int N = S::N;
    constexpr int K = kDefaultCount<D>;
    const int n = lua_gettop(L);
    if (n < N - K || n > N || !Matcher<typename S::Params, 1>::run(L, n)) return dispatchEntry(L);
    int r;
    try {
        r = withCallable<F, D>(L, n < N, [L, n](F& f, const D* defs) {
            return invokeWith<S, true>(L, 1, n, defs, f, std::make_index_sequence<N>{});
        });
    } catch (...) {
        r = pushCaught(L, entryOf(L));
    }
    return finishEntry(L, r);
}

// Counted: checks the argument count. A getter's entry does not: the
// instance lookup, the only caller it has, passes the object alone.
template <class C, class F, class D, bool Counted = true>
int methodEntry(lua_State* L) {
    using S = Shape<F, true>;
    constexpr int N = S::N;
    constexpr int K = kDefaultCount<D>;
    static_assert(Counted || N == 0, "only a call without parameters may skip the count");
    int n = Counted ? lua_gettop(L) : 1; // not const: clang reads a constant 1 through the capture and calls it needless
    if constexpr (Counted)
        if (n < N - K + 1 || n > N + 1 || !Matcher<typename S::Params, 2>::run(L, n)) return dispatchEntry(L);
    Handle* h = exactSelf<C>(L);
    if (!h) return dispatchEntry(L);
    int r;
    try {
        std::shared_ptr<void> pin;
        auto* self = static_cast<C*>(h->get(pin));
        if (!self) {
            r = kTakeCheckedPath; // destroyed: the checked path says so
        } else {
            r = withCallable<F, D>(L, n <= N, [L, n, self](F& f, const D* defs) {
                auto call = [&f, self](auto&&... a) -> typename S::Ret {
                    return callOn<S>(f, self, std::forward<decltype(a)>(a)...);
                };
                return invokeWith<S, true>(L, 2, n - 1, defs, call, std::make_index_sequence<N>{});
            });
        }
    } catch (...) {
        r = pushCaught(L, entryOf(L));
    }
    return finishEntry(L, r);
}

template <class Fd, class D>
Overload staticOverload(Fd f, D defs) {
    using S = Shape<Fd, false>;
    constexpr int K = kDefaultCount<D>;
    static_assert(K <= S::N, "more defaults than parameters");
    Overload o;
    o.minArgs = S::N - K;
    o.maxArgs = S::N;
    o.matches = &Matcher<typename S::Params, 1>::run;
    o.call = &staticCall<Fd, D>;
    o.entry = &staticEntry<Fd, D>;
    o.target = std::make_shared<Bound<Fd, D>>(Bound<Fd, D>{std::move(f), std::move(defs), {}});
    return o;
}

template <class C, class Fd, class D>
Overload methodOverload(Fd f, D defs, std::string name) {
    using S = Shape<Fd, true>;
    constexpr int K = kDefaultCount<D>;
    static_assert(K <= S::N, "more defaults than parameters");
    Overload o;
    o.method = true;
    o.minArgs = S::N - K + 1;
    o.maxArgs = S::N + 1;
    o.matches = &Matcher<typename S::Params, 2>::run;
    o.call = &methodCall<C, Fd, D>;
    o.entry = &methodEntry<C, Fd, D>;
    o.target = std::make_shared<Bound<Fd, D>>(Bound<Fd, D>{std::move(f), std::move(defs), std::move(name)});
    return o;
}

// A free callable: parameters start at stack index 1.
template <class F, class D>
Overload makeStatic(F f, D defs) {
    using Fd = std::decay_t<F>;
    static_assert(!kFunctionValue<Fd>,
                  "bind a function known at compile time as a template argument: staticFunction<&f>(name), "
                  "bindFunction<&f>(state, name), staticProperty<&get, &set>(name), staticField<&v>(name)");
    if constexpr (kFunctionValue<Fd>) return {};
    else return staticOverload<Fd>(std::move(f), std::move(defs));
}

// A member function (as FnConstant), or a callable taking the object first:
// self at 1.
template <class C, class F, class D>
Overload makeMethod(F f, D defs, std::string name) {
    using Fd = std::decay_t<F>;
    static_assert(!kFunctionValue<Fd>,
                  "bind a function known at compile time as a template argument: method<&T::f>(name), "
                  "property<&T::get, &T::set>(name), field<&T::m>(name)");
    if constexpr (kFunctionValue<Fd>) return {};
    else return methodOverload<C, Fd>(std::move(f), std::move(defs), std::move(name));
}

// The accessors of field<&T::m> and staticField<&v>, and the constructor of
// constructor<A...>: stateless, as every compile-time callable.
template <class M>
struct MemberOf;
template <class V, class C>
struct MemberOf<V C::*> {
    using Value = V;
};
template <class T, auto M>
struct FieldGet {
    using V = typename MemberOf<decltype(M)>::Value;
    V operator()(T& t) const { return t.*M; }
};
template <class T, auto M>
struct FieldSet {
    using V = typename MemberOf<decltype(M)>::Value;
    void operator()(T& t, V v) const { t.*M = std::move(v); }
};
template <auto P>
struct StaticGet {
    using V = std::remove_pointer_t<decltype(P)>;
    V operator()() const { return *P; }
};
template <auto P>
struct StaticSet {
    using V = std::remove_pointer_t<decltype(P)>;
    void operator()(V v) const { *P = std::move(v); }
};
template <class T, class... A>
struct MakeShared {
    std::shared_ptr<T> operator()(A... a) const { return std::make_shared<T>(std::move(a)...); }
};

// The callable of a template argument that may be nullptr (no accessor).
template <auto Fn>
constexpr auto constantOrNull() {
    if constexpr (std::is_null_pointer_v<decltype(Fn)>) return nullptr;
    else return FnConstant<Fn>{};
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
        return constructorFn(detail::MakeShared<T, A...>{});
    }
    template <class F, class D = Defaults<>>
    ClassBuilder& constructorFn(F f, D defs = {}) {
        info();
        add(ctor_, "New", detail::makeStatic(f, defs), kStatics);
        return *this;
    }
    template <auto Fn, class D = Defaults<>>
    ClassBuilder& constructorFn(D defs = {}) {
        return constructorFn(FnConstant<Fn>{}, defs);
    }

    template <class F, class D = Defaults<>>
    ClassBuilder& staticFunction(const std::string& name, F f, D defs = {}) {
        add(statics_[name], name, detail::makeStatic(f, defs), kStatics);
        return *this;
    }
    template <auto Fn, class D = Defaults<>>
    ClassBuilder& staticFunction(const std::string& name, D defs = {}) {
        return staticFunction(name, FnConstant<Fn>{}, defs);
    }

    // f: a member function (template argument), or a callable taking the
    // object (by reference or pointer) and then the parameters.
    template <class F, class D = Defaults<>>
    ClassBuilder& method(const std::string& name, F f, D defs = {}) {
        add(methods_[name], name, detail::makeMethod<T>(f, defs, entryName(name)), kMethods);
        return *this;
    }
    template <auto Fn, class D = Defaults<>>
    ClassBuilder& method(const std::string& name, D defs = {}) {
        return method(name, FnConstant<Fn>{}, defs);
    }

    // get: a const member function, or a callable taking the object. set, when
    // given: a member function or a callable taking the object and the value.
    template <class G, class S = std::nullptr_t>
    ClassBuilder& property(const std::string& name, G get, S set = nullptr) {
        if (!accessors_[kGetters].count(name))
            state_.recordBinding(entryName(name), std::is_same_v<S, std::nullptr_t>
                                                      ? "property (read)"
                                                      : "property (read, write)");
        Overload g = detail::makeMethod<T>(get, Defaults<>{}, entryName(name));
        using Gd = std::decay_t<G>;
        if constexpr (!detail::kFunctionValue<Gd>)
            if constexpr (detail::Shape<Gd, true>::N == 0) g.entry = &detail::methodEntry<T, Gd, Defaults<>, false>;
        entry(kGetters, name, std::move(g));
        if constexpr (!std::is_same_v<S, std::nullptr_t>)
            entry(kSetters, name, detail::makeMethod<T>(set, Defaults<>{}, entryName(name)));
        return *this;
    }
    template <auto Get, auto Set = nullptr>
    ClassBuilder& property(const std::string& name) {
        return property(name, FnConstant<Get>{}, detail::constantOrNull<Set>());
    }
    template <auto Get, class S>
    ClassBuilder& property(const std::string& name, S set) {
        return property(name, FnConstant<Get>{}, set);
    }

    // A data member, read and written as a property: field<&T::name>("name").
    template <auto M>
    ClassBuilder& field(const std::string& name) {
        return property(name, detail::FieldGet<T, M>{}, detail::FieldSet<T, M>{});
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
    template <auto Get, auto Set = nullptr>
    ClassBuilder& staticProperty(const std::string& name) {
        return staticProperty(name, FnConstant<Get>{}, detail::constantOrNull<Set>());
    }
    template <auto Get, class S>
    ClassBuilder& staticProperty(const std::string& name, S set) {
        return staticProperty(name, FnConstant<Get>{}, set);
    }

    // A variable of static storage, read and written as a static property:
    // staticField<&Foo::sCount>("Count").
    template <auto P>
    ClassBuilder& staticField(const std::string& name) {
        return staticProperty(name, detail::StaticGet<P>{}, detail::StaticSet<P>{});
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
    template <auto Fn, class D = Defaults<>>
    ClassBuilder& metamethod(const std::string& event, D defs = {}) {
        return metamethod(event, FnConstant<Fn>{}, defs);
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
// The same for a function known by name: bindFunction<&f>(state, "f").
template <auto Fn, class D = Defaults<>>
void bindFunction(LuaState& state, const std::string& name, D defs = {}) {
    bindFunction(state, name, FnConstant<Fn>{}, defs);
}

} // namespace zq::lua
