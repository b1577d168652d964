// Every binding form called from each kind of Lua thread: the values a call
// hands back land on the stack of the thread that made the call, and the
// main thread's stack stays as it was.
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <map>
#include <memory>
#include <string>

namespace zq::lua {
namespace {

std::string str(const Value& v) { return v.asText() ? *v.asText() : v.toString(); }

// Scripts see these as plain numbers: Vec.Red reads as 1.
enum class Tint : std::int32_t { Red = 1, Green = 2, Blue = 3 };

struct Vec {
    Vec() = default;
    Vec(float x, float y, float z) : x(x), y(y), z(z) {}
    static Vec Make(float k) { return {k, k, k}; }
    Vec Scaled(float k) const { return {x * k, y * k, z * k}; }
    float sum() const { return x + y + z; }
    float x = 0, y = 0, z = 0;
};

// A service handed out by pointer: the scripts borrow it.
struct Registry {
    std::string label = "registry";
    // One object for the whole process, so a label changed by a script is still changed in the
    // next case.
    static Registry& instance() {
        static Registry r;
        return r;
    }
};

class Node : public Object {
public:
    explicit Node(std::string n) : name_(std::move(n)) {}
    const std::string& name() const override { return name_; }
    const char* typeName() const override { return "Node"; }

private:
    std::string name_;
};

using Handler = Delegate<std::string(Vec, std::shared_ptr<Node>, Tint)>;

// SetUp binds one example of each form and loads the Lua harness; run() then executes a case body
// in a chosen mode and returns its value with the movement of the main stack. The binding lambdas
// capture the fixture and use nodes and kept, so the fixture has to outlive the calls made from
// scripts.
class ThreadStackTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.start();
        s.setFileLoader([](const std::string& name) -> std::optional<std::string> {
            // Returns two values, so that dofile has to hand back more than one.
            if (name == "answer") return std::string("return 'forty', 2");
            return std::nullopt;
        });
        nodes["a"] = std::make_shared<Node>("a");
        // x is bound through a member pointer and y through a getter and a setter, which puts both
        // kinds of access under test on one class.
        ClassBuilder<Vec>(s, "Vec")
            .constructor<float, float, float>()
            .staticFunction<&Vec::Make>("Make")
            .staticFunction("Origin", [] { return Vec(); })
            .method<&Vec::Scaled>("Scaled")
            .method<&Vec::sum>("Sum")
            .field<&Vec::x>("x")
            .property("y", [](const Vec& v) { return v.y; }, [](Vec& v, float y) { v.y = y; })
            .constant("Red", Tint::Red);
        // Both entries return the address of the shared instance, so a label written by a script
        // is written to the C++ object itself.
        ClassBuilder<Registry>(s, "Registry")
            .staticProperty("Instance", [] { return &Registry::instance(); })
            .staticFunction("Get", [] { return &Registry::instance(); })
            .field<&Registry::label>("label");
        // An unknown name gives a null pointer, which the script sees as nil. Raw returns a bare
        // pointer to a node that the map keeps alive.
        ClassBuilder<Node>(s, "Node")
            .staticFunction("Find", [this](const std::string& n) -> std::shared_ptr<Node> {
                auto it = nodes.find(n);
                return it == nodes.end() ? nullptr : it->second;
            })
            .staticFunction("Boxed", [this] { return Value(std::static_pointer_cast<Object>(nodes["a"])); })
            .staticFunction("Raw", [this]() -> Node* { return nodes["a"].get(); });
        bindFunction(s, "tintOf", [](std::int32_t i) { return static_cast<Tint>(i); });
        // Steps to the next value and wraps: 1 gives 2, 2 gives 3, and 3 gives 3 % 3 + 1 = 1.
        bindFunction(s, "nextTint", [](Tint t) { return static_cast<Tint>(static_cast<int>(t) % 3 + 1); });
        // The type stored with the pointer decides what the script gets: Vec is bound, so Sum()
        // can be called on the result, while the int below stays an opaque box.
        bindFunction(s, "boxedVec", [] { return Value::boxed({std::make_shared<Vec>(1, 1, 1), typeid(Vec)}); });
        bindFunction(s, "boxedOpaque", [] { return Value::boxed({std::make_shared<int>(5), typeid(int)}); });
        bindFunction(s, "fire", [this](Handler h) { return h(Vec(1, 2, 3), nodes["a"], Tint::Blue); });
        // Stores the script's function beyond the call, so it can be invoked after the coroutine
        // that supplied it has finished.
        bindFunction(s, "keep", [this](Handler h) { kept = std::move(h); });
        // Works on t.L, the stack the table was passed on. The push comes before the index is
        // used, so t.index has to be absolute; setfield then pops the string again.
        bindFunction(s, "fill", [](TableArg t) {
            lua_pushstring(t.L, "filled");
            lua_setfield(t.L, t.index, "state");
        });
        // Always reads the main thread's stack, even when the caller is a coroutine.
        bindFunction(s, "mainTop", [this] { return lua_gettop(s.L()); });
        // The harness: a case runs and reports its value and how far the
        // main thread's stack top moved across it.
        s.doString(R"(
            local function measure(case)
                local before = mainTop()
                local ok, value = pcall(case)
                local moved = mainTop() - before
                return (ok and "" or "error: ") .. tostring(value), moved
            end
            modes = {}
            function modes.main(case) return measure(case) end
            function modes.create(case)
                local co = coroutine.create(function() return measure(case) end)
                local ok, value, moved = coroutine.resume(co)
                assert(ok, value)
                return value, moved
            end
            function modes.wrap(case)
                return coroutine.wrap(function() return measure(case) end)()
            end
            -- Across a frame: the case runs after the routine's first wait,
            -- resumed by the runtime from the frame's beat.
            function modes.start(case)
                startResult = nil
                coroutine.start(function()
                    coroutine.step()
                    startResult = {measure(case)}
                end)
            end
        )");
    }

    struct Outcome {
        std::string value;
        int moved = 0;
    };

    // Stores the body as a global function and hands it to the mode. The start mode takes three
    // steps: launch, one beat to resume the routine, then collect the result. Comparing the top at
    // the end covers the C++ calls made here as well as the case itself.
    Outcome run(const std::string& mode, const std::string& body) {
        const int top = lua_gettop(s.L());
        s.doString("currentCase = function() " + body + " end");
        Outcome o;
        if (mode == "start") {
            s.doString("modes.start(currentCase)");
            // Shows that the routine is suspended in its first step, so the case really runs on
            // the resume that follows.
            EXPECT_TRUE(s.doString("return startResult == nil")[0].asFlag()) << "waits for the frame";
            s.callFunction("zq.beats.update", {Value(0.1), Value(0.1)});
            auto r = s.doString("return startResult[1], startResult[2]");
            o = {str(r[0]), static_cast<int>(r[1].asInteger())};
        } else {
            auto r = s.doString("return modes." + mode + "(currentCase)");
            o = {str(r[0]), static_cast<int>(r[1].asInteger())};
        }
        EXPECT_EQ(lua_gettop(s.L()), top) << mode << ": " << body;
        return o;
    }

    // Declared first and so destroyed last: kept and nodes are gone before the state is.
    LuaState s;
    std::map<std::string, std::shared_ptr<Node>> nodes;
    Handler kept;
};

TEST_F(ThreadStackTest, EveryBindingFormAnswersOnTheCallingThread) {
    struct Row {
        const char* form;
        const char* body;
        const char* value;
    };
    // Some expected values are sums that would expose a mixed-up result. The write case gives 4 *
    // 10 + 5 = 45. The enum case gives tintOf(2) = 2 plus nextTint(3) = 1 times 10, so 12. Several
    // results in a row give 1 + 3 + 8 = 12, where 8 is the length of 'registry'.
    const Row rows[] = {
        {"constructor", "local v = Vec(1, 2, 3) return v.x + v.y + v:Sum()", "9"},
        {"constructor by New", "return Vec.New(4, 5, 6):Sum()", "15"},
        {"static function", "return Vec.Make(2):Sum()", "6"},
        {"static function by value", "return Vec.Origin():Sum()", "0"},
        {"method returning an object", "return Vec(1, 2, 3):Scaled(2):Sum()", "12"},
        {"method called straight", "return Vec(1, 1, 1):Sum() + Vec(2, 2, 2):Sum()", "9"},
        {"field read", "return Vec(7, 8, 9).x", "7"},
        {"property read", "return Vec(7, 8, 9).y", "8"},
        {"field and property write", "local v = Vec(0, 0, 0) v.x = 4 v.y = 5 return v.x * 10 + v.y", "45"},
        {"static property (borrowed)", "return Registry.Instance.label", "registry"},
        {"borrowed object", "local r = Registry.Get() r.label = 'kept' return Registry.Instance.label", "kept"},
        {"returned engine object", "return Node.Find('a').name .. tostring(Node.Find('b'))", "anil"},
        {"engine object by pointer", "return Node.Raw().name", "a"},
        {"engine object in a Value", "return Node.Boxed().name", "a"},
        {"boxed bound value", "return boxedVec():Sum()", "3"},
        {"boxed opaque value", "return tostring(boxedOpaque()):sub(1, 8)", "zq.Boxed"},
        {"enum result and parameter", "return tintOf(2) + nextTint(3) * 10", "12"},
        {"enum constant", "return Vec.Red", "1"},
        {"delegate's arguments",
         "return fire(function(v, n, t) return v:Sum() .. ' ' .. n.name .. ' ' .. t end)", "6 a 3"},
        {"delegate kept and called later",
         "keep(function(v, n, t) return v.x .. n.name .. t end) return 'kept'", "kept"},
        {"table read in place", "local t = {} fill(t) return t.state", "filled"},
        {"dofile", "local a, b = dofile('answer') return a .. b", "forty2"},
        {"several results in a row", "local a, b, c = Vec(1, 0, 0), Vec.Make(1), Registry.Get() "
                                     "return a:Sum() + b:Sum() + #c.label",
         "12"},
    };
    for (const char* mode : {"main", "create", "wrap", "start"}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(std::string(mode) + ": " + r.form);
            // The borrowed object case leaves 'kept' in the shared instance, which would break the
            // cases that read the label in the next mode.
            Registry::instance().label = "registry";
            Outcome o = run(mode, r.body);
            EXPECT_EQ(o.value, r.value);
            EXPECT_EQ(o.moved, 0) << "the main thread's stack top moved";
        }
        // Set by the "keep" case of this mode; the next line cannot run without it.
        ASSERT_TRUE(kept);
        // Called from C++ once the rows are done: x is 5, the name is a and Green is 2, joined to
        // 5a2.
        EXPECT_EQ(kept(Vec(5, 0, 0), nodes["a"], Tint::Green), "5a2") << mode;
        // Cleared so that the next mode has to store its own function.
        kept = nullptr;
    }
}

// Many objects made inside one routine: none of them piles up on the main
// thread, which has no room reserved for them.
TEST_F(ThreadStackTest, ALoopInsideACoroutineLeavesTheMainThreadAlone) {
    // The sum of 1 to 5000 is 5000 * 5001 / 2 = 12502500, so a single lost or wrong object would
    // show.
    Outcome o = run("create", "local n = 0 for i = 1, 5000 do n = n + Vec(i, 0, 0).x end return n");
    EXPECT_EQ(o.value, "12502500");
    EXPECT_EQ(o.moved, 0);
}

} // namespace
} // namespace zq::lua
