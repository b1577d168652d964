/*
 * Drives a LuaState from C++ and checks what comes back: the values doString and callFunction
 * return, the names the file loader is asked for, the lines LogCapture collects and the text of a
 * LuaError. Scripts come from inline strings, lambdas or an in-memory map, so no test here needs a
 * script on disk. Tests build their own LuaState, so globals and loaded modules do not carry over
 * from one to the next. Errors caught inside Lua come back as pcall's values, while errors that
 * leave a C++ call are expected as exceptions.
 */
#include "platform/base/log.h"
#include "platform/base/random.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

#include <map>

namespace zq::lua {
namespace {

// Falls back to toString() when the value holds no text, so one helper serves for comparing
// strings and for printing other kinds.
std::string str(const Value& v) { return v.asText() ? *v.asText() : v.toString(); }

TEST(LuaModules, BuiltInModulesNeedNoFiles) {
    LuaState s;
    // Records each name the loader is asked for. The loader finds nothing, so a require that fell
    // through to it would show up here as well as fail.
    std::vector<std::string> seen;
    s.setFileLoader([&](const std::string& n) -> std::optional<std::string> {
        seen.push_back(n);
        return std::nullopt;
    });
    // The safe variant of cjson returns nil and a message for malformed input where the plain one
    // raises, hence no pcall around safe.decode.
    auto r = s.doString(R"(
        local cjson = require("cjson")
        local safe = require("cjson.safe")
        local lpeg = require("lpeg")
        local rnd = require("ombrandom")
        local t = cjson.decode('{"a":[1,2,3]}')
        local bad, err = safe.decode("{nope")
        return cjson.encode({x = 1}), t.a[3], bad == nil and type(err) == "string",
               lpeg.match(lpeg.C(lpeg.P("ab")), "abc"), bit.band(0xF0, 0x3C), type(rnd.random)
    )");
    // Fatal on purpose: the lines below index up to r[5].
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(str(r[0]), R"({"x":1})");
    EXPECT_EQ(r[1].asInteger(), 3);
    EXPECT_TRUE(r[2].asFlag());
    EXPECT_EQ(str(r[3]), "ab");
    // 0xF0 is 11110000 and 0x3C is 00111100; the bits they share are 00110000, which is 0x30.
    EXPECT_EQ(r[4].asInteger(), 0x30);
    EXPECT_EQ(str(r[5]), "function");
    EXPECT_TRUE(seen.empty()) << "a built-in module was looked up as a file";
}

TEST(LuaModules, RandomIsSeededAndInRange) {
    LuaState s;
    // Both tables draw with the same calls in the same order, because a draw's value depends on
    // the draws before it as well as on the seed. The pcall stands last in the return list, so its
    // status lands in r[2] and its message after it.
    auto r = s.doString(R"(
        local rnd = require("ombrandom")
        rnd.seed(42)
        local a = {rnd.random(10), rnd.random(3, 5), rnd.random()}
        rnd.seed(42)
        local b = {rnd.random(10), rnd.random(3, 5), rnd.random()}
        local ok = true
        for i = 1, 1000 do
            local x, y = rnd.random(6), rnd.random(-2, 2)
            if x < 1 or x > 6 or y < -2 or y > 2 or x % 1 ~= 0 then ok = false end
        end
        return a[1] == b[1] and a[2] == b[2] and a[3] == b[3], ok, pcall(rnd.random, 0)
    )");
    EXPECT_TRUE(r[0].asFlag());
    EXPECT_TRUE(r[1].asFlag());
    // random(0) asks for a whole number from 1 to 0, an interval with nothing in it.
    EXPECT_FALSE(r[2].asFlag()) << "an empty interval is an error";
}

TEST(LuaFiles, RequireAndDoFileGoThroughTheLoader) {
    LuaState s;
    // Main.lua counts its own runs in a global, which tells a file that runs again from a module
    // that is loaded once and then cached.
    std::vector<std::string> seen;
    std::map<std::string, std::string> files{{"ui/login", "return {name = 'login'}"},
                                             {"Main.lua", "started = (started or 0) + 1"}};
    s.setFileLoader([&](const std::string& n) -> std::optional<std::string> {
        seen.push_back(n);
        auto it = files.find(n);
        if (it == files.end()) return std::nullopt;
        return it->second;
    });
    // Three requires of one name: the first reads the file, the other two must return the same
    // cached table, so == compares identity.
    auto r = s.doString("return require('ui/login').name, require('ui/login') == require('ui/login')");
    EXPECT_EQ(str(r[0]), "login");
    EXPECT_TRUE(r[1].asFlag());
    EXPECT_EQ(seen, (std::vector<std::string>{"ui/login"})) << "a module is read once";
    // If the dotted name reached the loader as written, 'ui.login' would be the last entry in
    // seen.
    s.doString("assert(require('ui.login').name == 'login')");
    EXPECT_EQ(seen.back(), "ui/login") << "dots in module names name folders";
    s.doFile("Main.lua");
    s.doString("dofile('Main.lua')");
    // The run from C++ makes it 1 and the run through Lua's dofile makes it 2, so both act on the
    // same globals.
    EXPECT_EQ(s.doString("return started")[0].asInteger(), 2);
    EXPECT_THROW(s.doFile("Missing.lua"), LuaError);
    // A failed require raises inside Lua, so pcall turns it into false and a message.
    auto miss = s.doString("local ok, err = pcall(require, 'nowhere') return ok, err");
    EXPECT_FALSE(miss[0].asFlag());
    EXPECT_NE(str(miss[1]).find("no script 'nowhere'"), std::string::npos) << str(miss[1]);
}

TEST(LuaFiles, SyntaxErrorsAreLuaErrors) {
    LuaState s;
    // Answers every name with a chunk that cannot compile, so the doFile and require paths meet
    // the same syntax error.
    s.setFileLoader([](const std::string&) -> std::optional<std::string> { return std::string("return +"); });
    EXPECT_THROW(s.doFile("Broken.lua"), LuaError);
    auto r = s.doString("return pcall(require, 'broken')");
    EXPECT_FALSE(r[0].asFlag());
}

TEST(LuaCall, GlobalDottedAndMissingFunctions) {
    LogCapture log;
    LuaState s;
    s.doString(R"(
        function add(a, b) return a + b, "sum" end
        MGameMgr = {n = 0}
        function MGameMgr.Bump(k) MGameMgr.n = MGameMgr.n + k return MGameMgr.n end
        function fails() error("boom") end
    )");
    auto r = s.callFunction("add", {Value(2), Value(3.5)});
    ASSERT_TRUE(r);
    ASSERT_EQ(r->size(), 2u);
    EXPECT_DOUBLE_EQ((*r)[0].asNumber(), 5.5);
    EXPECT_EQ(str((*r)[1]), "sum");
    auto d = s.callFunction("MGameMgr.Bump", {Value(4)});
    ASSERT_TRUE(d);
    EXPECT_EQ((*d)[0].asInteger(), 4);

    // Four ways to miss: an unknown global, an unknown field, a field that holds a number, and a
    // path whose first part is already nil. Each gives an empty result and a log line instead of
    // an exception. Clearing the log first ties the line to the name being tried.
    for (const char* missing : {"nothing", "MGameMgr.Nothing", "MGameMgr.n", "nothing.deeper.still"}) {
        log.clear();
        EXPECT_FALSE(s.callFunction(missing)) << missing;
        EXPECT_TRUE(log.contains(std::string("Lua function not found: ") + missing)) << missing;
    }
    // A function that exists but raises is a different case from a missing one: the error reaches
    // the caller as a LuaError.
    try {
        s.callFunction("fails");
        FAIL() << "no error";
    } catch (const LuaError& e) {
        EXPECT_NE(std::string(e.what()).find("boom"), std::string::npos);
    }
    // The state is still usable after the error.
    EXPECT_EQ((*s.callFunction("add", {Value(1), Value(1)}))[0].asInteger(), 2);
}

TEST(LuaValues, RoundTrip) {
    LuaState s;
    s.doString("function echo(...) return ... end");
    // The leading null checks that a nil argument keeps its place and is not dropped. 2.5 has an
    // exact binary form, and 1 << 40 is beyond 32 bits yet well under 2^53, so a Lua number holds
    // both without loss.
    std::vector<Value> in{Value(),     Value(true),   Value(7),
                          Value(2.5f), Value("text"), Value(std::int64_t{1} << 40)};
    auto out = *s.callFunction("echo", in);
    ASSERT_EQ(out.size(), in.size());
    EXPECT_TRUE(out[0].isNull());
    EXPECT_TRUE(out[1].asFlag());
    EXPECT_EQ(out[2].asInteger(), 7);
    EXPECT_FLOAT_EQ(static_cast<float>(out[3].asNumber()), 2.5f);
    EXPECT_EQ(str(out[4]), "text");
    EXPECT_EQ(out[5].asInteger(), std::int64_t{1} << 40);

    // The same table returned twice must compare equal on the C++ side, and a different object
    // must not, so Value equality follows Lua identity.
    auto t = s.doString("T = {} return T, T, function() end");
    EXPECT_EQ(t[0].kind(), Value::Kind::Lua);
    EXPECT_TRUE(t[0] == t[1]);
    EXPECT_FALSE(t[0] == t[2]);
    // A table handed back to Lua is the same table.
    EXPECT_TRUE((*s.callFunction("rawequal", {t[0], t[1]}))[0].asFlag());

    // Local to this test and bound to no Lua class, so a script can only carry it around.
    struct Secret {
        int n = 3;
    };
    auto box = Value::box(std::make_shared<Secret>());
    auto back = *s.callFunction("echo", {box});
    EXPECT_TRUE(back[0] == box) << "an unbound C++ object comes back unchanged";
    // Guards the dereference on the next line.
    ASSERT_TRUE(back[0].unbox<Secret>());
    EXPECT_EQ(back[0].unbox<Secret>()->n, 3);
}

TEST(LuaState, PrintGoesToTheEngineLog) {
    LogCapture log;
    LuaState s;
    s.doString("print('hello', 1, nil) zq.logError('bad') zq.logWarning('hm')");
    // Print joins its arguments with tabs and writes nil as text. Comparing whole lists also
    // proves that nothing else was logged at that level.
    EXPECT_EQ(log.texts(LogLevel::Info), (std::vector<std::string>{"hello\t1\tnil"}));
    EXPECT_EQ(log.texts(LogLevel::Error), (std::vector<std::string>{"bad"}));
    EXPECT_EQ(log.texts(LogLevel::Warning), (std::vector<std::string>{"hm"}));
}

TEST(LuaState, ClosedStateRefusesWork) {
    LuaState s;
    // Taken while the state is open, so that a holder can later tell that the state has gone.
    auto tok = s.token();
    EXPECT_FALSE(tok.expired());
    s.close();
    EXPECT_TRUE(tok.expired());
    EXPECT_FALSE(s.isOpen());
    EXPECT_THROW(s.doString("return 1"), LuaError);
    // Reports failure through its return value, unlike doString, which throws on a closed state.
    EXPECT_FALSE(s.pushFunction("print"));
    // A repeated close must be accepted without an exception.
    s.close();
}

} // namespace
} // namespace zq::lua

namespace zq::lua {
namespace {

// These errors come from argument checks in the replaced file functions, before any script is
// looked up, so no loader is installed.
TEST(LuaErrors, LuaErrorsRaisedInsideTheLoaderStayLuaErrors) {
    LuaState s;
    struct Case {
        const char* code;
        const char* fragment;
    };
    // When pcall calls the function directly there is no calling Lua code to take a name from, so
    // the message says '?'. In the last case a Lua function makes the call and the global's name,
    // 'dofile', is known.
    for (const Case& c : std::initializer_list<Case>{
             {"return pcall(dofile, {})", "bad argument #1 to '?' (string expected, got table)"},
             {"return pcall(dofile)", "bad argument #1 to '?' (string expected, got no value)"},
             {"return pcall(loadfile, {})", "bad argument #1 to '?' (string expected, got table)"},
             {"return pcall(function() dofile(true) end)",
              "bad argument #1 to 'dofile' (string expected, got boolean)"},
         }) {
        auto r = s.doString(c.code);
        ASSERT_GE(r.size(), 2u) << c.code;
        EXPECT_FALSE(r[0].asFlag()) << c.code;
        EXPECT_NE(r[1].toString().find(c.fragment), std::string::npos) << c.code << " -> " << r[1].toString();
    }
    EXPECT_EQ(s.doString("return 1 + 1")[0].asInteger(), 2) << "the state is usable afterwards";
}

// The loader is C++ code called from within Lua, so whatever it throws has to be turned into a Lua
// error that pcall can catch.
TEST(LuaErrors, ALoaderThatThrowsGivesALuaError) {
    LuaState s;
    s.setFileLoader([](const std::string& name) -> std::optional<std::string> {
        if (name == "odd") throw 7; // not even a std::exception
        throw std::runtime_error("disk on fire: " + name);
    });
    struct Case {
        const char* code;
        const char* fragment;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"return pcall(require, 'm')", "disk on fire: m"},
             {"return pcall(dofile, 'd')", "disk on fire: d"},
             {"return pcall(require, 'odd')", "unknown C++ exception"},
         }) {
        auto r = s.doString(c.code);
        ASSERT_GE(r.size(), 2u) << c.code;
        EXPECT_FALSE(r[0].asFlag()) << c.code;
        EXPECT_NE(r[1].toString().find(c.fragment), std::string::npos) << c.code << " -> " << r[1].toString();
    }
    // No pcall here: loadfile reports a failure by returning nil and a message, and a throwing
    // loader must not change that.
    auto lf = s.doString("return loadfile('d')");
    ASSERT_EQ(lf.size(), 2u);
    EXPECT_TRUE(lf[0].isNull());
    EXPECT_NE(lf[1].toString().find("disk on fire: d"), std::string::npos) << lf[1].toString();
}

TEST(LuaState, AClosedStateIsNotTouched) {
    LogCapture log;
    LuaState s;
    s.doString("function f() return 1 end");
    s.close();
    // A closed state gives the same empty result as a missing function, whereas doFile throws.
    EXPECT_FALSE(s.callFunction("f"));
    EXPECT_THROW(s.doFile("Main.lua"), LuaError);
    // Has no result to check; it must simply return on a closed state.
    s.collectGarbage();
}

TEST(LuaModules, RandomHandlesTheEdgesOfTheIntegerRange) {
    LuaState s;
    // Each case: the call, and the result check done in Lua.
    struct Case {
        const char* call;
        const char* check; // over ok, v
    };
    // 2147483647 is the largest 32-bit integer, so an exclusive upper bound would be 2147483648
    // and no longer fit. The full range holds 2^32 values, a count that overflows 32 bits too.
    // Seeds that are huge or not a number must be refused with a message that mentions the seed,
    // while a negative one is accepted.
    for (const Case& c : std::initializer_list<Case>{
             {"rnd.random(2147483647)", "ok and v >= 1 and v <= 2147483647 and v % 1 == 0"},
             {"rnd.random(2147483647, 2147483647)", "ok and v == 2147483647"},
             {"rnd.random(-2147483648, 2147483647)",
              "ok and v >= -2147483648 and v <= 2147483647 and v % 1 == 0"},
             {"rnd.random(-2147483648, -2147483648)", "ok and v == -2147483648"},
             {"rnd.seed(1e300)", "not ok and v:find('seed') ~= nil"},
             {"rnd.seed(0/0)", "not ok and v:find('seed') ~= nil"},
             {"rnd.seed(-1)", "ok"},
         }) {
        // Runs the call under pcall, so v is either the drawn number or the error message.
        // Comparing the check with true makes the first result a plain boolean, and tostring(v) is
        // there for the failure text.
        std::string code =
            std::string("local rnd = require('ombrandom') local ok, v = pcall(function() return ") + c.call +
            " end) return (" + c.check + ") == true, tostring(v)";
        auto r = s.doString(code);
        EXPECT_TRUE(r[0].asFlag()) << c.call << " -> " << r[1].toString();
    }
    // [m, n] draws as the engine's Random::range(m, n + 1) does.
    auto drawn = s.doString(R"(
        local rnd = require("ombrandom")
        rnd.seed(9)
        local a = {}
        for i = 1, 20 do a[i] = rnd.random(-5, 5) end
        for i = 1, 20 do a[#a + 1] = rnd.random(6) end
        return a
    )");
    // The upper bound of range is exclusive, so random(-5, 5) matches range(-5, 6) and random(6)
    // matches range(1, 7). The draws must be made in the script's order, since each one advances
    // the generator.
    Random expect(0);
    expect.reseed(9);
    std::vector<int> want;
    for (int i = 0; i < 20; ++i) want.push_back(expect.range(-5, 6));
    for (int i = 0; i < 20; ++i) want.push_back(expect.range(1, 7));
    // Puts the returned table on top of the stack, where Stack reads it at -1; the pop afterwards
    // restores the stack's height.
    s.push(drawn[0]);
    std::vector<int> got = Stack<std::vector<int>>::get(s.L(), -1);
    lua_pop(s.L(), 1);
    EXPECT_EQ(got, want);
}

} // namespace
} // namespace zq::lua

namespace zq::lua {
namespace {

// A loader over a map, with an origin that names a made-up folder.
struct MapScripts {
    std::map<std::string, std::string> files;
    // The loader keeps a pointer to this object, so the object must stay alive and in place for as
    // long as scripts are loaded through s. Changes to files after install are seen.
    void install(LuaState& s) {
        s.setFileLoader([this](const std::string& n) -> std::optional<std::string> {
            auto it = files.find(n);
            if (it == files.end()) return std::nullopt;
            return it->second;
        });
        ScriptOrigin o;
        // Gives the text that messages put in parentheses. For a missing 'gone' it is "not in
        // /upd/gone nor in /pkg/gone", for a found 'mod' it is "read from /pkg/mod".
        o.where = [](const std::string& n, bool found) {
            return found ? "read from /pkg/" + n : "not in /upd/" + n + " nor in /pkg/" + n;
        };
        // Looks at the script's text, and an empty result means that no hint is added to the
        // message.
        o.compileHint = [](const std::string&, std::string_view text) {
            return text.find("plain") != std::string_view::npos ? std::string("a hint for plain text")
                                                                : std::string();
        };
        s.setScriptOrigin(o);
    }
};

// Turns a LuaError into its text. Other exceptions pass through and fail the test, and the text
// for no error matches none of the fragments looked for.
std::string errorOf(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const LuaError& e) {
        return e.what();
    }
    return "(no error)";
}

TEST(LuaFiles, ScriptErrorsNameTheScriptAndWhereItCameFrom) {
    LuaState s;
    MapScripts m;
    // The bytecode entry passes its length, because a string built from the bare literal would
    // stop at the zero byte.
    m.files = {{"Syntax.lua", "x = = 1"},
               {"Plain.lua", "-- plain\nx = = 1"},
               {"Raise.lua", "error('boom')"},
               {"Bytecode.lua", std::string("\x1bLJ\x02\x00", 5)},
               {"mod", "return +"}};
    m.install(s);
    // All fragments must occur in the message and absent must not. That is how the cases show that
    // a hint appears only when one was given, and that an error raised at run time is not reported
    // as a compile error.
    struct Case {
        std::string file;
        std::vector<std::string> fragments;
        std::string absent;
    };
    for (const Case& c : std::vector<Case>{
             {"Missing.lua",
              {"cannot open Missing.lua (not in /upd/Missing.lua nor in /pkg/Missing.lua)"},
              "hint"},
             {"Syntax.lua",
              {"Syntax.lua (read from /pkg/Syntax.lua) does not compile: Syntax.lua:1:"},
              "hint"},
             {"Plain.lua",
              {"Plain.lua (read from /pkg/Plain.lua) does not compile", "; a hint for plain text"},
              "boom"},
             {"Raise.lua", {"Raise.lua (read from /pkg/Raise.lua): Raise.lua:1: boom"}, "compile"},
             // Precompiled chunks are refused: they are not verified.
             {"Bytecode.lua",
              {"Bytecode.lua (read from /pkg/Bytecode.lua) does not compile",
               "precompiled chunks are not accepted"},
              "boom"},
         }) {
        std::string err = errorOf([&] { s.doFile(c.file); });
        for (const auto& f : c.fragments)
            EXPECT_NE(err.find(f), std::string::npos) << c.file << " -> " << err;
        EXPECT_EQ(err.find(c.absent), std::string::npos) << c.file << " -> " << err;
    }
    // The same origin text must appear when a script is reached through require: a is the message
    // for a module that does not compile, b for one that is not found.
    auto r = s.doString("local _, a = pcall(require, 'mod') local _, b = pcall(require, 'gone') return a, b");
    EXPECT_NE(r[0].toString().find("mod (read from /pkg/mod) does not compile"), std::string::npos)
        << r[0].toString();
    EXPECT_NE(r[1].toString().find("no script 'gone' (not in /upd/gone nor in /pkg/gone)"), std::string::npos)
        << r[1].toString();
    EXPECT_EQ(s.doString("return 1 + 1")[0].asInteger(), 2);
}

// With neither a loader nor an origin set, the message lists the full paths tried, in the order
// the folders were added.
TEST(LuaFiles, TheDefaultOriginNamesTheSearchFolders) {
    LuaState s;
    s.addSearchPath("/nonexistent/a");
    s.addSearchPath("/nonexistent/b");
    EXPECT_EQ(errorOf([&] { s.doFile("Main.lua"); }),
              "cannot open Main.lua (tried /nonexistent/a/Main.lua, /nonexistent/b/Main.lua)");
}

// Loops of every kind end once the stop request holds, the compiled ones
// included, and however the script catches the error; afterwards the state
// works again. The request holds after a number of checks, so that the
// loops are hot (compiled) by then.
TEST(LuaInterrupt, AStopRequestEndsARunningScript) {
    // The cases cover empty and working loops, a nested call, errors swallowed by pcall, a
    // coroutine and steady allocation. The for loop to 1e300 cannot finish by counting. In the
    // last one the index is #t % 100 + 1, so after 100 entries it returns to 1 and the table stops
    // growing while new ones are still made.
    for (const char* loop : {
             "while true do end",
             "local x = 0 while true do x = x + 1 end",
             "local t = 0 for i = 1, 1e300 do t = t + i end",
             "local function f() while true do end end f()",
             "while true do pcall(function() while true do end end) end",
             "while true do pcall(error, 'x') end",
             "local co = coroutine.wrap(function() while true do end end) co()",
             "local t = {} while true do t[#t % 100 + 1] = {} end",
         }) {
        LuaState s;
        int checks = 0;
        bool stop = true;
        // False for the first three checks and true from the fourth on. It stays true, so a script
        // that catches the interruption in pcall is interrupted again. With stop false, checks is
        // no longer counted.
        s.setInterruptCheck([&] { return stop && ++checks > 3; });
        std::string err = errorOf([&] { s.doString(loop, "loop"); });
        EXPECT_NE(err.find(LuaState::kInterruptedMessage), std::string::npos) << loop << " -> " << err;
        stop = false;
        // Long enough to be checked along the way, so it also shows that a withdrawn request
        // leaves nothing behind.
        EXPECT_EQ(s.doString("local n = 0 for i = 1, 100000 do n = n + 1 end return n")[0].asInteger(),
                  100000)
            << "after " << loop;
    }
}

} // namespace
} // namespace zq::lua
