// Functions bound with their pointer as a template argument behave exactly as
// the same functions bound as callables with state (kept by the binding as a
// value): results, overload choice and every error message.
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace zq::lua {
namespace {

double twice(double x) { return x * 2; }
int half(int x) { return x / 2; }
std::string join(std::string_view a, int n) { return std::string(a) + "/" + std::to_string(n); }
void fails() { throw std::runtime_error("it failed"); }
int failsOdd() { throw 7; }
std::string word(std::string s) { return "word " + s; }

struct Tools {};

// The same function as a callable with state, which the binding keeps as a
// value and reaches through it on every call.
template <class R, class... A>
auto held(R (*f)(A...)) {
    // f is captured by value, so the callable carries state and the binding cannot know the
    // function at compile time. The parameter types come from f and not from the caller;
    // std::forward therefore moves a by-value argument, such as the string of word, into the call
    // instead of copying it a second time.
    return [f](A... a) -> R { return f(std::forward<A>(a)...); };
}
template <class C, class R, class... A>
auto held(R (C::*f)(A...)) {
    // The object becomes an ordinary first parameter. C is the class that declares the method, so
    // held(&Account::add) takes an Account& even where it is registered for a class derived from
    // Account.
    return [f](C& c, A... a) -> R { return (c.*f)(std::forward<A>(a)...); };
}
template <class C, class R, class... A>
auto held(R (C::*f)(A...) const) {
    // A pointer to a const method is a different type and does not match the overload above, so
    // label needs this one.
    return [f](const C& c, A... a) -> R { return (c.*f)(std::forward<A>(a)...); };
}

// Text comes back bare and other values in their printed form, so both sides are compared as plain
// strings.
std::string str(const Value& v) { return v.asText() ? *v.asText() : v.toString(); }

TEST(CompileTimeBinding, BehavesAsTheBindingHeldAsAValue) {
    LuaState s;
    // "rt": held as a value; "ct": bound with the pointer as template argument.
    bindFunction(s, "rt.twice", held(&twice));
    bindFunction<&twice>(s, "ct.twice");
    bindFunction(s, "rt.half", held(&half));
    bindFunction<&half>(s, "ct.half");
    bindFunction(s, "rt.join", held(&join));
    bindFunction<&join>(s, "ct.join");
    bindFunction(s, "rt.fails", held(&fails));
    bindFunction<&fails>(s, "ct.fails");
    bindFunction(s, "rt.failsOdd", held(&failsOdd));
    bindFunction<&failsOdd>(s, "ct.failsOdd");
    // A name with two overloads, the compile-time one first.
    ClassBuilder<Tools>(s, "Tools").staticFunction("Pick", held(&twice)).staticFunction("Pick", held(&word));
    // A separate type keeps the two overload sets apart. Both register the number version of Pick
    // first and the text version second, so a difference can only come from how the first one is
    // bound.
    struct Tools2 {};
    ClassBuilder<Tools2>(s, "Tools2").staticFunction<&twice>("Pick").staticFunction("Pick", held(&word));

    // No expected results are listed, because the held side is the reference. The arguments cover
    // numeric strings, missing and surplus arguments, nil and tables, a number just above the int
    // range (2^31), NaN (0/0) and both kinds of exception.
    const char* calls[] = {
        "twice(2)",  "twice(-1.5)",    "twice('3')", "twice()",   "twice(1, 2)", "twice(nil)",   "twice({})",
        "half(9)",   "half(9.9)",      "half(2^31)", "half(0/0)", "half('x')",   "join('a', 3)", "join(1, 3)",
        "join('a')", "join('a', 'b')", "fails()",    "fails(1)",  "failsOdd()",
    };
    for (const char* call : calls) {
        auto run = [&](const std::string& table) {
            // The pcall inside the chunk turns an error into text, so success and failure are
            // compared alike: twice(2) gives "true 4". Both sides use the same chunk name, which
            // keeps script positions in the messages equal.
            auto r = s.doString("local ok, v = pcall(function() return " + table + "." + call +
                                    " end) return tostring(ok) .. ' ' .. tostring(v)",
                                "=calls");
            return str(r[0]);
        };
        const std::string fromHeld = run("rt");
        std::string compileTime = run("ct");
        // A message may name the function by its path. Overwriting the two letters before the dot
        // turns "ct.fails" into "rt.fails", so the table name does not count as a difference.
        if (auto at = compileTime.find("ct."); at != std::string::npos) compileTime.replace(at, 2, "rt");
        EXPECT_EQ(compileTime, fromHeld) << call;
        // Two empty strings would also compare equal; this makes sure there was something to
        // compare.
        EXPECT_FALSE(fromHeld.empty());
    }
    // One argument that suits each overload, then no argument, a boolean, and one argument too
    // many, so that failed overload choices are compared as well.
    for (const char* args : {"(2)", "('two')", "()", "(true)", "(1, 2)"}) {
        auto run = [&](const std::string& cls) {
            auto r = s.doString("local ok, v = pcall(function() return " + cls + ".Pick" + args +
                                    " end) return tostring(ok) .. ' ' .. tostring(v)",
                                "=calls");
            return str(r[0]);
        };
        std::string compileTime = run("Tools2");
        // "Tools2" has its digit five characters after the start, so erasing one character there
        // leaves "Tools".
        if (auto at = compileTime.find("Tools2"); at != std::string::npos) compileTime.erase(at + 5, 1);
        EXPECT_EQ(compileTime, run("Tools")) << args;
    }
    // Equality alone would also hold if both sides picked the same wrong overload. These two lines
    // pin the choice itself: text goes to word, and 4 goes to twice, giving 8.
    EXPECT_EQ(str(s.doString("return Tools2.Pick('two')")[0]), "word two");
    EXPECT_EQ(s.doString("return Tools2.Pick(4)")[0].asNumber(), 8);
}

// The total carries over from call to call, so a result depends on all the calls made on that
// object before it.
struct Account {
    double total = 0;
    double add(double a, double b) {
        total += a + b;
        return total;
    }
    std::string label(std::string_view s) const { return std::string(s) + "=" + std::to_string(total); }
    void fail() { throw std::runtime_error("it failed"); }
};
// Free functions that take the object as their first parameter, one by reference and one by
// pointer, can be bound as methods too.
double scaled(const Account& a, int k) { return a.total * k; }
void reset(Account* a) { a->total = 0; }
// The same shape twice, held as values and with pointers as template arguments.
struct AccountRt : Account {};
// The methods are declared in Account, so the binding has to apply a pointer to a base's member to
// an object of this derived class.
struct AccountCt : Account {};
struct AccountCtChild : AccountCt {};
struct Stranger {};

TEST(CompileTimeBinding, MethodsBehaveAsTheBindingHeldAsAValue) {
    LuaState s;
    ClassBuilder<AccountRt>(s, "AccountRt")
        .constructor<>()
        .method("Add", held(&Account::add))
        .method("Add", held(&Account::label))
        .method("Label", held(&Account::label))
        .method("Fail", held(&Account::fail))
        .method("Scaled", held(&scaled))
        .method("Reset", held(&reset));
    // Add mixes both kinds of binding in one overload set: the two-number version is a template
    // argument, the text version a held value.
    ClassBuilder<AccountCt>(s, "AccountCt")
        .constructor<>()
        .method<&Account::add>("Add")
        .method("Add", held(&Account::label))
        .method<&Account::label>("Label")
        .method<&Account::fail>("Fail")
        .method<&scaled>("Scaled")
        .method<&reset>("Reset");
    // No methods are registered here, so each call on a child has to find them through its base.
    ClassBuilder<AccountCtChild>(s, "AccountCtChild").base<AccountCt>().constructor<>();
    ClassBuilder<Stranger>(s, "Stranger").constructor<>();
    // A light userdata is a bare pointer with no object block behind it, yet Lua reports its type
    // as userdata. The binding must tell it from a bound object before it reads anything through
    // it.
    lua_pushlightuserdata(s.L(), &s);
    lua_setglobal(s.L(), "light");
    // Globals outlive the chunk that sets them, so the same objects serve all the later calls.
    s.doString("rt, ct, child, other = AccountRt(), AccountCt(), AccountCtChild(), Stranger()");

    // Each call on "o": the held side runs it on rt, the other on ct
    // (and on child, which takes the checked path as a derived object).
    const char* calls[] = {
        "o:Add(1, 2)",        "o:Add(0.5, -3)",
        "o:Add('1', 2)",      "o:Add(1)",
        "o:Add(1, 2, 3)",     "o:Add('x')",
        "o:Add(true, 1)",     "o.Add(nil, 1, 2)",
        "o.Add(other, 1, 2)", "o.Add(io.stdout, 1, 2)",
        "o.Add(light, 1, 2)", "o.Add({}, 1, 2)",
        "o.Add(1, 2)",        "o:Label('t')",
        "o:Label(1)",         "o:Label()",
        "o:Fail()",           "o:Fail(1)",
        "o:Scaled(3)",        "o:Scaled(2^31)",
        "o.Scaled(light, 1)", "o:Reset()",
        "o:Add(2, 3)",        "o.Reset(nil)",
    };
    auto run = [&](const std::string& object, const char* call) {
        auto r = s.doString("local o = " + object + " local ok, v = pcall(function() return " + call +
                                " end) return tostring(ok) .. ' ' .. tostring(v)",
                            "=calls");
        return str(r[0]);
    };
    // The loop ends because the replacement does not contain the name searched for; a name that is
    // part of "AccountRt" would make it run forever.
    auto renamed = [](std::string text, const std::string& from) {
        for (std::size_t at; (at = text.find(from)) != std::string::npos;)
            text.replace(at, from.size(), "AccountRt");
        return text;
    };
    // Each call runs once on each of the three objects, in the same order, which keeps their
    // totals in step: Add(1, 2) gives 3 on all of them, and Add(0.5, -3) then gives 0.5. An extra
    // call on just one object would make the later results differ.
    for (const char* call : calls) {
        const std::string fromHeld = run("rt", call);
        EXPECT_FALSE(fromHeld.empty());
        EXPECT_EQ(renamed(run("ct", call), "AccountCt"), fromHeld) << call;
        // The longer name has to go first. "AccountCtChild" contains "AccountCt", and replacing
        // that part first would leave "AccountRtChild".
        std::string fromChild = renamed(run("child", call), "AccountCtChild");
        EXPECT_EQ(renamed(fromChild, "AccountCt"), fromHeld) << call;
    }
    // Fixed values for the side bound by template argument: after the reset the total is 3, then 3
    // + 7 = 10. The next line reads that same total, printed with the six decimals of
    // std::to_string.
    EXPECT_EQ(s.doString("ct:Reset() ct:Add(1, 2) return ct:Add(3, 4)")[0].asNumber(), 10);
    EXPECT_EQ(str(s.doString("return ct:Add('sum')")[0]), "sum=10.000000");
}

// Lambdas at namespace scope, bound as template arguments through their
// function pointers.
constexpr auto kDeposit = [](Account& a, double amount, double bonus) { return a.add(amount, bonus); };
constexpr auto kTriple = [](double x) { return 3 * x; };
struct Bank {};

TEST(CompileTimeBinding, NamespaceLambdasAreTemplateArguments) {
    LuaState s;
    // The unary plus turns a lambda without captures into a plain function pointer, which is a
    // constant and so can be a template argument. The default fills the last parameter, bonus.
    ClassBuilder<AccountCt>(s, "AccountCt").constructor<>().method<+kDeposit>("Deposit", defaults(0.5));
    ClassBuilder<Bank>(s, "Bank").staticFunction<+kTriple>("Triple");
    struct Case {
        const char* code;
        double expected;
    };
    // In the first case 1 + 2 leaves 3, and Deposit(3) adds 3 and the default 0.5, giving 6.5. In
    // the routine the first deposit yields 4 and the second adds 1.5; resume returns its status
    // first, which the script drops into _.
    const Case cases[] = {
        {"local a = AccountCt() a:Deposit(1, 2) return a:Deposit(3)", 6.5},
        {"return Bank.Triple(4)", 12},
        // The same calls from inside a routine.
        {"local a = AccountCt() local co = coroutine.create(function() coroutine.yield(a:Deposit(2, 2)) "
         "return a:Deposit(1) end) coroutine.resume(co) local _, v = coroutine.resume(co) return v",
         5.5},
        {"local co = coroutine.wrap(function() return Bank.Triple(0.5) end) return co()", 1.5},
    };
    for (const Case& c : cases) EXPECT_EQ(s.doString(c.code)[0].asNumber(), c.expected) << c.code;
    const std::string wrong = str(s.doString("local ok, e = pcall(function() return AccountCt():Deposit('x') end) "
                                             "return tostring(ok) .. ' ' .. e")[0]);
    EXPECT_NE(wrong.find("false"), std::string::npos) << wrong;
    // The object itself counts as argument 1, so the text passed for amount is number 2.
    EXPECT_NE(wrong.find("bad argument #2"), std::string::npos) << wrong;
}

// A constructor and an operator known at compile time, the constructor with
// a default.
struct Purse {
    double coins = 0;
};
std::shared_ptr<Purse> makePurse(double coins) { return std::make_shared<Purse>(Purse{coins}); }
double together(const Purse& a, const Purse& b) { return a.coins + b.coins; }

TEST(CompileTimeBinding, ConstructorsAndOperatorsAreTemplateArguments) {
    LuaState s;
    // The default lets both Purse() and Purse.New() work without arguments, each giving 2 coins.
    // That is why Purse(1) + Purse() comes to 3.
    ClassBuilder<Purse>(s, "Purse")
        .constructorFn<&makePurse>(defaults(2.0))
        .metamethod<&together>("__add")
        .field<&Purse::coins>("coins");
    struct Case {
        const char* code;
        double expected;
    };
    const Case cases[] = {
        {"return Purse(3).coins", 3},
        {"return Purse.New().coins", 2},
        {"return Purse(1) + Purse()", 3},
        {"return coroutine.wrap(function() return Purse(4) + Purse.New(5) end)()", 9},
    };
    for (const Case& c : cases) EXPECT_EQ(s.doString(c.code)[0].asNumber(), c.expected) << c.code;
}

} // namespace
} // namespace zq::lua
