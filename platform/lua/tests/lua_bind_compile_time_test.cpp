// Functions bound with their pointer as a template argument behave exactly as
// the same functions bound by value: results, overload choice and every
// error message.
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

std::string str(const Value& v) { return v.asText() ? *v.asText() : v.toString(); }

TEST(CompileTimeBinding, BehavesAsTheBindingByValue) {
    LuaState s;
    // "rt": bound by value; "ct": bound with the pointer as template argument.
    bindFunction(s, "rt.twice", &twice);
    bindFunction<&twice>(s, "ct.twice");
    bindFunction(s, "rt.half", &half);
    bindFunction<&half>(s, "ct.half");
    bindFunction(s, "rt.join", &join);
    bindFunction<&join>(s, "ct.join");
    bindFunction(s, "rt.fails", &fails);
    bindFunction<&fails>(s, "ct.fails");
    bindFunction(s, "rt.failsOdd", &failsOdd);
    bindFunction<&failsOdd>(s, "ct.failsOdd");
    // A name with two overloads, the compile-time one first.
    ClassBuilder<Tools>(s, "Tools").staticFunction("Pick", &twice).staticFunction("Pick", &word);
    struct Tools2 {};
    ClassBuilder<Tools2>(s, "Tools2").staticFunction<&twice>("Pick").staticFunction("Pick", &word);

    const char* calls[] = {
        "twice(2)",  "twice(-1.5)",    "twice('3')", "twice()",   "twice(1, 2)", "twice(nil)",   "twice({})",
        "half(9)",   "half(9.9)",      "half(2^31)", "half(0/0)", "half('x')",   "join('a', 3)", "join(1, 3)",
        "join('a')", "join('a', 'b')", "fails()",    "fails(1)",  "failsOdd()",
    };
    for (const char* call : calls) {
        auto run = [&](const std::string& table) {
            auto r = s.doString("local ok, v = pcall(function() return " + table + "." + call +
                                    " end) return tostring(ok) .. ' ' .. tostring(v)",
                                "=calls");
            return str(r[0]);
        };
        const std::string byValue = run("rt");
        std::string compileTime = run("ct");
        if (auto at = compileTime.find("ct."); at != std::string::npos) compileTime.replace(at, 2, "rt");
        EXPECT_EQ(compileTime, byValue) << call;
        EXPECT_FALSE(byValue.empty());
    }
    for (const char* args : {"(2)", "('two')", "()", "(true)", "(1, 2)"}) {
        auto run = [&](const std::string& cls) {
            auto r = s.doString("local ok, v = pcall(function() return " + cls + ".Pick" + args +
                                    " end) return tostring(ok) .. ' ' .. tostring(v)",
                                "=calls");
            return str(r[0]);
        };
        std::string compileTime = run("Tools2");
        if (auto at = compileTime.find("Tools2"); at != std::string::npos) compileTime.erase(at + 5, 1);
        EXPECT_EQ(compileTime, run("Tools")) << args;
    }
    EXPECT_EQ(str(s.doString("return Tools2.Pick('two')")[0]), "word two");
    EXPECT_EQ(s.doString("return Tools2.Pick(4)")[0].asNumber(), 8);
}

} // namespace
} // namespace zq::lua
