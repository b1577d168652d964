/*
 * Checks what scripts see of bound C++ classes and functions: overload choice, default arguments,
 * error messages, inheritance, object identity and lifetime. Each test gets a fresh Lua state with
 * the same few classes bound, runs script text in it, and compares the returned values or the
 * calls recorded on the C++ side. Expected script errors are mostly caught by a pcall inside the
 * script and come back as a flag and a message, of which a fragment is looked for. The recorded
 * calls live in one static object that outlives the states, so they are cleared before each test.
 */
#include "platform/base/log.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zq::lua {
namespace {

std::string str(const Value& v) { return v.asText() ? *v.asText() : v.toString(); }

// A bus-like service: overloads that the scripts pick by argument type.
struct Bus {
    // Each overload writes its own word and the arguments it received, so a test can tell which
    // one ran and how the arguments were converted.
    std::vector<std::string> calls;
    void send(int id) { calls.push_back("none " + std::to_string(id)); }
    void sendFloat(int id, float v) {
        calls.push_back("float " + std::to_string(id) + " " + std::to_string(v));
    }
    // A Value parameter accepts text, nil and booleans alike, so this overload takes what the int
    // and float versions cannot.
    void sendObject(int id, const Value& v) {
        calls.push_back("object " + std::to_string(id) + " " + v.toString());
    }
    void timer(int, int v, float delay, int times) {
        calls.push_back("timer int " + std::to_string(v) + " " + std::to_string(delay) + " " +
                        std::to_string(times));
    }
    void timerObject(int id, const Value& v, float delay, int times) {
        (void)id;
        calls.push_back("timer object " + v.toString() + " " + std::to_string(delay) + " " +
                        std::to_string(times));
    }
    // One object for the whole process. Scripts reach it through the static property Instance, as
    // no constructor is bound for this class.
    static Bus& instance() {
        static Bus b;
        return b;
    }
};

// Kind is bound on this class only. Calling it on a derived object shows whether the virtual
// override is reached through the base's binding.
struct Shape {
    virtual ~Shape() = default;
    virtual std::string kind() const { return "shape"; }
    std::string label = "none";
};

struct Box : Shape {
    Box() = default;
    Box(float w, float h) : w(w), h(h) {}
    std::string kind() const override { return "box"; }
    float area() const { return w * h; }
    // Changes the box as well as returning its new area, so repeated calls build on each other.
    float scale(float k, float add) {
        w = w * k + add;
        h = h * k + add;
        return area();
    }
    float width() const { return w; }
    void setWidth(float v) { w = v; }
    void fail() const { throw std::runtime_error("box is broken"); }
    float w = 1, h = 1;
};

class Thing : public Object {
public:
    explicit Thing(std::string n) : name_(std::move(n)) {}
    const std::string& name() const override { return name_; }
    const char* typeName() const override { return "Thing"; }
    // The count is kept in the C++ object, so a rising number shows that separate script calls
    // reached the same object.
    int poke() { return ++pokes; }
    int pokes = 0;

private:
    std::string name_;
};

// Accepts null, which makes visible what a script's nil or a destroyed object turns into as a
// pointer argument.
std::string nameOf(Thing* t) { return t ? t->name() : "nil"; }

class BindTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bus is shared by all tests of the process; without this a test would also find the
        // calls of the one before it.
        Bus::instance().calls.clear();
        // SendEvent has three overloads that differ in argument count and type. For the timer
        // methods the two defaults fill the last parameters, delay and times, so a script may pass
        // two, three or four arguments after the object.
        ClassBuilder<Bus>(s, "Bus")
            .staticProperty<&Bus::instance>("Instance")
            .method<&Bus::send>("SendEvent")
            .method<&Bus::sendFloat>("SendEvent")
            .method<&Bus::sendObject>("SendEvent")
            .method<&Bus::timer>("SendTimerEvent", defaults(1.0f, 1))
            .method<&Bus::timerObject>("SendTimerEvent", defaults(1.0f, 1));
        ClassBuilder<Shape>(s, "Shape").method<&Shape::kind>("Kind").field<&Shape::label>("label");
        // Box() and Box(w, h) are two constructors under one name. Height has a getter and no
        // setter, while Width has both. Unit returns a box by value, so the binding has to give
        // the script an object of its own.
        ClassBuilder<Box>(s, "Box")
            .base<Shape>()
            .constructor<>()
            .constructorFn([](float w, float h) { return std::make_shared<Box>(w, h); })
            .method<&Box::area>("Area")
            .method<&Box::scale>("Scale", defaults(0.0f))
            .method<&Box::fail>("Fail")
            .property<&Box::width, &Box::setWidth>("Width")
            .property("Height", [](Box& b) { return b.h; })
            .staticFunction("Unit", [] { return Box(1, 1); })
            .staticFunction(
                "Sum", [](float a, float b) { return a + b; }, defaults(10.0f))
            .constant("SIDES", 4);
        ClassBuilder<Thing>(s, "Thing").method<&Thing::poke>("Poke");
        bindFunction<&nameOf>(s, "zq.test.nameOf");
        // The lambda refers to the fixture, which is fine because the state holding it is a member
        // of that same fixture.
        bindFunction(s, "keep", [this](std::shared_ptr<Thing> t) { kept = t; });
    }
    LuaState s;
    std::shared_ptr<Thing> kept;
};

TEST_F(BindTest, OverloadsFollowTheLuaArgumentTypes) {
    // The second argument decides. 7.9 suits the int version and is cut to 7, with delay and times
    // from the defaults. "x" cannot become an int, so the object version runs, with 2 as the delay
    // and times left at 1.
    s.doString(R"(
        local bus = Bus.Instance
        bus:SendEvent(1)
        bus:SendEvent(2, 2.5)
        bus:SendEvent(3, "text")
        bus:SendEvent(4, nil)
        bus:SendEvent(5, true)
        bus:SendTimerEvent(6, 7, 0.5, 3)
        bus:SendTimerEvent(6, 7.9)
        bus:SendTimerEvent(6, "x", 2)
    )");
    EXPECT_EQ(Bus::instance().calls, (std::vector<std::string>{
                                         "none 1",
                                         "float 2 2.500000",
                                         "object 3 text",
                                         "object 4 nil",
                                         "object 5 true",
                                         "timer int 7 0.500000 3",
                                         "timer int 7 1.000000 1",
                                         "timer object x 2.000000 1",
                                     }));
}

TEST_F(BindTest, ArgumentErrorsAreClearLuaErrors) {
    struct Case {
        const char* code;
        const char* fragment;
    };
    // Self is included in the counts and positions: Scale() with a colon already passes one
    // argument, and the 'x' in Scale('x') is argument 2. Area called with a dot passes none, so
    // there is no object to work on.
    for (const Case& c : std::initializer_list<Case>{
             {"Bus.Instance:SendEvent('a')", "no overload takes (Bus, string)"},
             {"Box(1, 2):Scale('x')", "bad argument #2 (number expected, got string)"},
             {"Box(1, 2):Scale()", "expects 2 to 3 arguments, got 1"},
             {"Box(1, 2).Area()", "needs an object of its class as self"},
             {"Box(1, 2).Width = 'wide'", "number expected, got string"},
             {"Box(1, 2).Depth = 3", "'Box' has no writable field or property 'Depth'"},
             {"Box(1, 2):Fail()", "Box.Fail: box is broken"},
             {"Box.Area(Bus.Instance)", "got Bus"},
         }) {
        // pcall returns false and the message on an error, which become r[0] and r[1].
        auto r = s.doString(std::string("return pcall(function() ") + c.code + " end)");
        EXPECT_FALSE(r[0].asFlag()) << c.code;
        EXPECT_NE(str(r[1]).find(c.fragment), std::string::npos) << c.code << " -> " << str(r[1]);
    }
    // An error raised in C++ names the script line that made the call.
    auto r = s.doString("return pcall(function() Box(1, 2):Fail() end)", "@calls.lua");
    // A leading @ in a chunk name marks a file name, so Lua puts "calls.lua:1:" in front of the
    // message.
    EXPECT_NE(str(r[1]).find("calls.lua:1:"), std::string::npos) << str(r[1]);
}

// Calls on an object of exactly the method's class, of a derived class, of
// another class, and on values that are no bound object at all.
TEST_F(BindTest, MethodsReachTheirObjectWhateverItsClass) {
    struct Case {
        const char* code;
        bool ok;
        const char* result; // the value as text, or a fragment of the error
    };
    // io.stdout is a full userdata, but with a metatable from the standard library, so being
    // userdata is not enough to pass as a bound object. A bus is a bound object of an unrelated
    // class, and its error can therefore name that class.
    for (const Case& c : std::initializer_list<Case>{
             {"return Box(2, 3):Area()", true, "6"},
             {"return Box(2, 3):Kind()", true, "box"}, // a base's method on a derived object
             {"local b = Box(2, 3) b.label = 'x' return b.label", true, "x"},
             {"return Box(2, 3).Width", true, "2"},
             {"return Box(2, 3):Scale(2)", true, "24"},
             {"return Box.Area(io.stdout)", false, "needs an object of its class as self"},
             {"return Box.Area({})", false, "needs an object of its class as self"},
             {"return Box.Area(Bus.Instance)", false, "got Bus"},
             {"return Shape.Kind(Bus.Instance)", false, "got Bus"},
             {"return Box(2, 3):Area(1)", false, "expects 1 arguments, got 2"},
         }) {
        auto r = s.doString(std::string("local ok, v = pcall(function() ") + c.code +
                            " end) return ok, tostring(v)");
        EXPECT_EQ(r[0].asFlag(), c.ok) << c.code << " -> " << str(r[1]);
        // A good result must match in full; for an error a fragment is enough, because the message
        // also holds the script position.
        if (c.ok) EXPECT_EQ(str(r[1]), c.result) << c.code;
        else EXPECT_NE(str(r[1]).find(c.result), std::string::npos) << c.code << " -> " << str(r[1]);
    }
}

// A parameter of the wrong class names the class as the scripts know it.
TEST_F(BindTest, WrongClassArgumentsNameTheBoundClass) {
    // The same class taken by pointer, by value and by shared pointer, each of which needs its own
    // conversion. The pointer forms can express "no object" as null, so these functions check for
    // it. A by-value parameter cannot, so copyArea(nil) has to be an error.
    bindFunction(s, "areaOf", [](Box* b) { return b ? b->area() : 0.0f; });
    bindFunction(s, "copyArea", [](Box b) { return b.area(); });
    bindFunction(s, "shareArea", [](std::shared_ptr<Box> b) { return b ? b->area() : 0.0f; });
    bindFunction(s, "poke", [](Thing* t) { return t ? t->poke() : 0; });
    struct Case {
        const char* code;
        const char* fragment;
    };
    for (const Case& c : std::initializer_list<Case>{
             {"areaOf(Bus.Instance)", "expected Box, got Bus"},
             {"areaOf('wide')", "expected Box, got string"},
             {"copyArea(Bus.Instance)", "expected Box, got Bus"},
             {"copyArea(nil)", "expected Box, got nil"},
             {"shareArea({})", "expected Box, got table"},
             {"poke(Box(1, 2))", "expected Thing, got Box"},
         }) {
        auto r = s.doString(std::string("return pcall(function() return ") + c.code + " end)");
        EXPECT_FALSE(r[0].asFlag()) << c.code;
        EXPECT_NE(str(r[1]).find(c.fragment), std::string::npos) << c.code << " -> " << str(r[1]);
        // "3Box" is how common C++ ABIs spell this class in a raw type name, with the length
        // before the name. Finding it would mean that the message used the C++ type and not the
        // name the class was bound under.
        EXPECT_EQ(str(r[1]).find("3Box"), std::string::npos) << c.code << " -> " << str(r[1]);
    }
}

// Engine classes the scripts do not know, below classes they do.
class SpecialThing : public Thing {
public:
    using Thing::Thing;
    // This name is not bound, so scripts should not see it: tostring on such an object is still
    // expected to begin with "Thing".
    const char* typeName() const override { return "SpecialThing"; }
};
// Two unbound levels above the nearest bound class, so looking only at the direct base would not
// find it.
class DeeperThing : public SpecialThing {
public:
    using SpecialThing::SpecialThing;
};
class NamedThing : public Thing {
public:
    using Thing::Thing;
    std::string title() const { return "named " + name(); }
};
// Never bound itself. Its nearest bound class is Thing at first and NamedThing later, which is the
// change the next test looks for.
class SubNamedThing : public NamedThing {
public:
    using NamedThing::NamedThing;
};

// An object of an unbound class travels as a Value (as event payloads do) and
// arrives as its nearest bound base, with that class's members.
TEST_F(BindTest, UnboundEngineClassesArriveAsTheirNearestBoundBase) {
    // Returns the class name that tostring puts before the colon, the poke count, and the title or
    // '-'. Testing t.Title first is needed because reading a member that the class lacks gives
    // nil, and calling nil would be an error.
    s.doString("function describe(t) return tostring(t):match('^(%w+):'), t:Poke(), t.Title and t:Title() or "
               "'-' end");
    auto run = [&](ObjectPtr o) {
        auto r = *s.callFunction("describe", {Value(o)});
        return str(r[0]) + " " + str(r[1]) + " " + str(r[2]);
    };
    struct Case {
        const char* name;
        ObjectPtr object;
        const char* before; // before NamedThing is bound
        const char* after;  // after
    };
    auto special = std::make_shared<SpecialThing>("s");
    auto deeper = std::make_shared<DeeperThing>("d");
    auto sub = std::make_shared<SubNamedThing>("n");
    auto plain = std::make_shared<Thing>("t");
    // Each object is passed twice, so its poke count is 1 in the first text and 2 in the second,
    // whichever class it arrives as.
    const Case cases[] = {
        {"one level below", special, "Thing 1 -", "Thing 2 -"},
        {"two levels below", deeper, "Thing 1 -", "Thing 2 -"},
        {"below a class bound later", sub, "Thing 1 -", "NamedThing 2 named n"},
        {"the bound class itself", plain, "Thing 1 -", "Thing 2 -"},
    };
    // This pass matters beyond its own results: it makes the binding resolve each of these types
    // while NamedThing is still unknown.
    for (const Case& c : cases) EXPECT_EQ(run(c.object), c.before) << c.name;
    // Binding a nearer class replaces what was found for the types below it.
    ClassBuilder<NamedThing>(s, "NamedThing").base<Thing>().method<&NamedThing::title>("Title");
    // Only the object derived from NamedThing may change class now. The others must stay Thing,
    // although their types were resolved before the new class came.
    for (const Case& c : cases) EXPECT_EQ(run(c.object), c.after) << c.name;
}

// A shape of a class the scripts do not know arrives as its bound base; once
// its own class is bound, the next push finds it, though its type was looked
// up (and found missing) before.
struct Circle : Shape {
    std::string kind() const override { return "circle"; }
    float radius() const { return 2; }
};

TEST_F(BindTest, AClassBoundAfterItsTypeWasPushedIsFoundNextTime) {
    // The declared return type is the base and the object is a Circle, so the class must be found
    // from the object's actual type at run time.
    bindFunction(s, "makeCircle", []() -> std::shared_ptr<Shape> { return std::make_shared<Circle>(); });
    const char* describe = "local c = makeCircle() return c:Kind(), c.Radius and c:Radius() or -1";
    auto before = s.doString(describe);
    ASSERT_EQ(before.size(), 2u);
    // The virtual call already reaches Circle here; what is missing before the class is bound is
    // the Radius member.
    EXPECT_EQ(str(before[0]), "circle");
    EXPECT_EQ(before[1].asNumber(), -1) << "an unbound class arrives as its bound base";
    ClassBuilder<Circle>(s, "Circle").base<Shape>().method<&Circle::radius>("Radius");
    auto after = s.doString(describe);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(str(after[0]), "circle");
    // The script text is the same as before, so the 2 can only come from the binding added in
    // between.
    EXPECT_EQ(after[1].asNumber(), 2) << "the class bound since is found for the same type";
}

TEST_F(BindTest, MembersFieldsPropertiesAndStatics) {
    // The 2 by 3 box has area 6. Scale(2) makes it 4 by 6, area 24, and Scale(1, 1) makes it 5 by
    // 7, area 35. Setting Width to 10 then leaves Height at 7. Sum(1) adds the default 10, and
    // Box.New() makes a 1 by 1 box.
    auto r = s.doString(R"(
        local b = Box(2, 3)
        local area = b:Area()
        local scaled = b:Scale(2)
        local scaledMore = b:Scale(1, 1)
        b.Width = 10
        b.label = "big"
        local u = Box.Unit()
        return area, scaled, scaledMore, b.Width, b.Height, b.label, b:Kind(), u:Area(),
               Box.Sum(1), Box.Sum(1, 2), Box.SIDES, Box.New():Area(), b.Missing
    )");
    ASSERT_EQ(r.size(), 13u);
    EXPECT_DOUBLE_EQ(r[0].asNumber(), 6);
    EXPECT_DOUBLE_EQ(r[1].asNumber(), 24);
    EXPECT_DOUBLE_EQ(r[2].asNumber(), 35);
    EXPECT_DOUBLE_EQ(r[3].asNumber(), 10);
    EXPECT_DOUBLE_EQ(r[4].asNumber(), 7);
    EXPECT_EQ(str(r[5]), "big");
    EXPECT_EQ(str(r[6]), "box") << "a base-class method calls the virtual override";
    EXPECT_DOUBLE_EQ(r[7].asNumber(), 1);
    EXPECT_DOUBLE_EQ(r[8].asNumber(), 11);
    EXPECT_DOUBLE_EQ(r[9].asNumber(), 3);
    EXPECT_EQ(r[10].asInteger(), 4);
    EXPECT_DOUBLE_EQ(r[11].asNumber(), 1);
    // Reading an unknown member gives nil, whereas writing one is an error, as the Depth case
    // above shows.
    EXPECT_TRUE(r[12].isNull());
}

TEST_F(BindTest, ObjectsKeepIdentityAndComeBackToCpp) {
    // Reading Instance twice must give values that compare equal, or scripts could not compare
    // objects or use them as table keys.
    auto r = s.doString(R"(
        local a = Bus.Instance
        local b = Bus.Instance
        local box = Box(1, 1)
        return a == b, box == box, tostring(a):match("^Bus: ") ~= nil, box
    )");
    EXPECT_TRUE(r[0].asFlag());
    EXPECT_TRUE(r[1].asFlag());
    EXPECT_TRUE(r[2].asFlag());
    // The value returned by the script leads back to the C++ object, here one that Lua itself
    // created.
    auto box = r[3].unbox<Box>();
    ASSERT_TRUE(box) << "a Lua-made object is boxed with its own type";
    EXPECT_FLOAT_EQ(box->area(), 1.0f);
}

TEST_F(BindTest, EngineObjectsAreWeak) {
    auto thing = std::make_shared<Thing>("hero");
    // Storing the object in a global keeps the Lua side of it alive, so the script can still use
    // it after the C++ object is gone.
    s.doString("function hold(t) held = t return t:Poke(), t.name, zq.test.nameOf(t) end");
    auto r = *s.callFunction("hold", {Value(ObjectPtr(thing))});
    EXPECT_EQ(r[0].asInteger(), 1);
    EXPECT_EQ(str(r[1]), "hero");
    EXPECT_EQ(str(r[2]), "hero");
    // The boxed argument was a temporary and no longer exists here, so a count above 1 would come
    // from a reference that Lua kept.
    EXPECT_EQ(thing.use_count(), 1) << "Lua must not own engine objects";

    thing.reset(); // destroyed by its owner
    // The global still holds a value, but not a usable object. IsNull tells scripts so without an
    // error, and a method call raises one that pcall can catch. A live box must not count as null.
    auto after = s.doString(R"(
        local ok, err = pcall(function() return held:Poke() end)
        return IsNull(held), ok, err, zq.test.nameOf(held), IsNull(nil), IsNull(Box(1, 1))
    )");
    EXPECT_TRUE(after[0].asFlag());
    EXPECT_FALSE(after[1].asFlag());
    EXPECT_NE(str(after[2]).find("the Thing has been destroyed"), std::string::npos) << str(after[2]);
    EXPECT_EQ(str(after[3]), "nil") << "a destroyed object reads as nil when passed on";
    EXPECT_TRUE(after[4].asFlag());
    EXPECT_FALSE(after[5].asFlag());
    // Pushing a destroyed object gives nil.
    std::weak_ptr<Object> gone;
    // An empty weak pointer behaves like an object that has been destroyed: tostring receives nil
    // and returns the text "nil".
    EXPECT_TRUE((*s.callFunction("tostring", {Value(gone)}))[0] == Value("nil"));
}

TEST_F(BindTest, SharedPointerParametersPinTheObject) {
    auto thing = std::make_shared<Thing>("x");
    s.doString("function give(t) keep(t) end");
    s.callFunction("give", {Value(ObjectPtr(thing))});
    // keep takes a shared pointer and stores it in the fixture, so from here C++ holds a second
    // strong reference to the same object, obtained through Lua.
    EXPECT_EQ(kept, thing);
}

TEST_F(BindTest, ErrorsCrossBothWaysWithoutEndingTheProcess) {
    // Lua -> C++ -> Lua -> error: the inner Lua error surfaces as a Lua error
    // in the outer script, and as LuaError in C++.
    bindFunction(s, "callInto", [this](std::string name) { s.callFunction(name, {Value(1)}); });
    // The 1 that callInto passes is joined to the message, so finding "inner failure 1" shows that
    // both the argument and the text survived the trip.
    s.doString("function bad(x) error('inner failure ' .. x) end");
    auto r = s.doString("return pcall(callInto, 'bad')");
    EXPECT_FALSE(r[0].asFlag());
    EXPECT_NE(str(r[1]).find("inner failure 1"), std::string::npos) << str(r[1]);
    // With no pcall in the script the same error runs through every level and leaves doString as a
    // C++ exception.
    EXPECT_THROW(s.doString("callInto('bad')"), LuaError);
    // The state must still work after errors have unwound through nested calls.
    EXPECT_EQ((*s.callFunction("tostring", {Value(5)}))[0], Value("5"));
}

TEST_F(BindTest, NumbersAnIntegerParameterCannotHoldAreRefused) {
    bindFunction(s, "takeInt", [](int v) { return v; });
    bindFunction(s, "takeByte", [](std::uint8_t v) { return static_cast<int>(v); });
    struct Case {
        const char* code;
        const char* result; // the value, or a fragment of the error
    };
    // Fractions are cut toward zero, so -7.9 becomes -7. The limits of int are accepted and the
    // next number above is refused, as are infinity and NaN. For the byte, -1 must be an error and
    // not wrap round to 255.
    for (const Case& c : std::initializer_list<Case>{
             {"takeInt(7.9)", "7"},
             {"takeInt(-7.9)", "-7"},
             {"takeInt(2147483647)", "2147483647"},
             {"takeInt(-2147483648)", "-2147483648"},
             {"takeInt(2147483648)", "out of range"},
             {"takeInt(1e300)", "out of range"},
             {"takeInt(-1/0)", "out of range"},
             {"takeInt(0/0)", "out of range"},
             {"takeByte(255)", "255"},
             {"takeByte(-1)", "out of range"},
             {"takeByte(256)", "out of range"},
         }) {
        auto r = s.doString(std::string("local ok, v = pcall(function() return ") + c.code +
                            " end) return tostring(v)");
        EXPECT_NE(str(r[0]).find(c.result), std::string::npos) << c.code << " -> " << str(r[0]);
    }
}

TEST_F(BindTest, AnExceptionOfAnyTypeBecomesALuaError) {
    // An int is not a std::exception and has no message to pass on, so the Lua error can give only
    // the function's name and a general text. The logic_error below keeps its own message.
    bindFunction(s, "throwsInt", [] { throw 42; });
    bindFunction(s, "throwsStd", [] { throw std::logic_error("logic"); });
    auto r = s.doString("local a, b = pcall(throwsInt) local c, d = pcall(throwsStd) return a, b, c, d");
    EXPECT_FALSE(r[0].asFlag());
    EXPECT_NE(str(r[1]).find("throwsInt: unknown C++ exception"), std::string::npos) << str(r[1]);
    EXPECT_FALSE(r[2].asFlag());
    EXPECT_NE(str(r[3]).find("throwsStd: logic"), std::string::npos) << str(r[3]);
}

} // namespace
} // namespace zq::lua
