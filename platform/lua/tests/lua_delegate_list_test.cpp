// Handler lists (fields the scripts assign, add to and remove from), the
// operators a class defines, and objects that arrive as their own bound class.
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_delegate.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <memory>
#include <string>

namespace zq::lua {
namespace {

using Tap = DelegateList<void(int)>;

struct Pad {
    Tap onTap;
};

// The virtual destructor makes the type polymorphic, so the real class of an object can be found
// at run time through a Shape pointer.
struct Shape {
    virtual ~Shape() = default;
    std::string label = "shape";
};
struct Circle : Shape {
    float radius = 2;
};
struct Square : Shape {}; // not bound

TEST(DelegateListTest, AddRemoveAndCallInOrder) {
    std::string got;
    auto a = Tap::Item::from([&](int v) { got += "a" + std::to_string(v); });
    auto b = Tap::Item::from([&](int v) { got += "b" + std::to_string(v); });
    // Adding keeps order and duplicates, so the list is a, b, a and a call with 1 appends a1, b1,
    // a1.
    Tap list = Tap(a) + b + a;
    EXPECT_EQ(list.size(), 3u);
    list(1);
    EXPECT_EQ(got, "a1b1a1");
    got.clear();
    (list - a)(2); // the last a goes
    // Taking out the first a instead would give b2a2. Subtraction returns a new list and leaves
    // the operand as it was, which the next subtraction relies on.
    EXPECT_EQ(got, "a2b2");
    got.clear();
    Tap runs = Tap(a) + b;
    (list - runs)(3); // a run is removed where it last occurs, in its order
    // From a, b, a the run a, b is found at the start, and the a behind it stays.
    EXPECT_EQ(got, "a3");
    EXPECT_FALSE(Tap(a) - a);
    // The item wraps a new lambda that equals no handler in the list, so the result compares equal
    // to the original.
    EXPECT_EQ(list - Tap::Item::from([](int) {}), list); // nothing to remove
    EXPECT_FALSE(Tap() - a);
}

class DelegateListLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        s.start();
        bindDelegateListType<void(int)>(s, "Tap");
        ClassBuilder<Pad>(s, "Pad")
            .staticProperty("Instance", [this]() -> Pad& { return pad; })
            .field<&Pad::onTap>("onTap");
        ClassBuilder<Shape>(s, "Shape").field<&Shape::label>("label");
        ClassBuilder<Circle>(s, "Circle").base<Shape>().field<&Circle::radius>("radius");
        // The declared return type is Shape in both factories, so a script can reach radius on a
        // Circle only if the binding looks at the object's real class.
        lua::bindFunction(s, "MakeCircle", []() -> std::shared_ptr<Shape> { return std::make_shared<Circle>(); });
        lua::bindFunction(s, "MakeSquare", []() -> std::shared_ptr<Shape> { return std::make_shared<Square>(); });
        lua::bindFunction(s, "BorrowCircle", [this]() -> Shape* { return &circle; });
    }
    // Members are destroyed in reverse order, so the state goes before the pad, and handlers still
    // held in onTap outlive the Lua state they came from.
    Pad pad;
    Circle circle;
    LuaState s;
};

TEST_F(DelegateListLuaTest, ScriptsAssignAddToAndRemoveFromAField) {
    s.doString(R"(
        got = {}
        function a(v) got[#got + 1] = 'a' .. v end
        function b(v) got[#got + 1] = 'b' .. v end
        local p = Pad.Instance
        assert(p.onTap == nil)
        p.onTap = p.onTap + Tap(a)      -- nil + a list object: the object's operator
        p.onTap = p.onTap + b           -- a list + a plain function
        p.onTap = p.onTap + a
        assert(p.onTap.Count == 3)
        assert(p.onTap == p.onTap)      -- values: the same handlers compare equal
    )");
    // Called from C++ on the fixture's own pad: the script's assignments reached this object
    // because Instance returns a reference. The list is a, b, a here.
    pad.onTap(1);
    s.doString("Pad.Instance.onTap = Pad.Instance.onTap - a");
    pad.onTap(2);
    s.doString("local p = Pad.Instance; p.onTap = p.onTap - a; p.onTap = p.onTap - b; assert(p.onTap == nil)");
    // The list was emptied just before, so this call does nothing and no entry with 3 appears in
    // the result.
    pad.onTap(3);
    s.doString("Pad.Instance.onTap = b");
    pad.onTap(4);
    EXPECT_EQ(*s.doString("return table.concat(got, ',')")[0].asText(), "a1,b1,a1,a2,b2,b4");
    EXPECT_THROW(s.doString("Tap(nil)"), LuaError);
}

TEST_F(DelegateListLuaTest, TheOperatorsWorkInsideCoroutines) {
    lua_State* L = s.L();
    // Operators used in a coroutine run on that coroutine's Lua stack. The main stack height is
    // saved so that a value left on the wrong stack shows up afterwards.
    const int top = lua_gettop(L);
    s.doString(R"(
        got = {}
        local function f(v) got[#got + 1] = 'f' .. v end
        local co = coroutine.create(function()
            Pad.Instance.onTap = Pad.Instance.onTap + Tap(f)
            coroutine.yield(Pad.Instance.onTap.Count)
            local l = Pad.Instance.onTap - f
            coroutine.yield(l == nil)
        end)
        local _, n = coroutine.resume(co)
        local _, empty = coroutine.resume(co)
        assert(n == 1 and empty == true)
    )");
    EXPECT_EQ(lua_gettop(L), top);
    // The second step of the coroutine stored its subtraction in a local, so the field still holds
    // f and the call reaches it.
    pad.onTap(7);
    EXPECT_EQ(*s.doString("return got[1]")[0].asText(), "f7");
}

TEST_F(DelegateListLuaTest, OnlyOperatorsCanBeDefined) {
    // __index is Lua's hook for looking up missing fields, not an operator, so defining it has to
    // raise a LuaError.
    EXPECT_THROW(ClassBuilder<Pad>(s, "Pad2").metamethod("__index", [](Pad&) { return 1; }), LuaError);
}

TEST_F(DelegateListLuaTest, ObjectsArriveAsTheirOwnBoundClass) {
    s.doString(R"(
        local c = MakeCircle()
        assert(c.radius == 2 and c.label == 'shape')
        local sq = MakeSquare()           -- its own class is not bound: its static one
        assert(sq.radius == nil and sq.label == 'shape')
        local b = BorrowCircle()
        b.radius = 5
    )");
    // The script wrote through a borrowed pointer, so the change must show in the fixture's own
    // circle and not in a copy.
    EXPECT_EQ(circle.radius, 5);
}

} // namespace
} // namespace zq::lua
