#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_class.h"
#include "platform/lua/lua_state.h"
#include "platform/media/legacy_animation.h"
#include "platform/media/lua/media_lua.h"
#include "platform/media/tween.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

struct MediaLua : ::testing::Test {
    void SetUp() override {
        registerEngineLua(s);
        registerMediaLua(s);
    }
    template <class T>
    void global(const char* name, const T& v) {
        lua::Stack<T>::push(s.L(), v);
        lua_setglobal(s.L(), name);
    }
    Engine engine;
    lua::LuaState s;
};

// The tweens' and the legacy animation's members, read and called from the
// main chunk and from inside a coroutine (each on its own thread's stack).
TEST_F(MediaLua, TweensAndAnimationFromTheScriptsAndFromACoroutine) {
    float seen = -1;
    auto fade = std::make_shared<FloatTween>(0.25f, 2.0f, 1.5f, [&](float v) { seen = v; });
    auto tint = std::make_shared<ColorTween>(Color{0, 0, 0, 1}, Color{1, 1, 1, 1}, 0.5f, [](const Color&) {});
    auto& anim = GameObject::create("hero").addComponent<Animation>();
    anim.AddClip({"idle", 2.0f, WrapMode::Loop});
    anim.AddClip({"run", 1.0f, WrapMode::Loop});
    global("fade", FloatTweenPtr(fade));
    global("tint", ColorTweenPtr(tint));
    global("anim", &anim);
    auto r = s.doString(R"(
        local function read(clip)
            return {fade.startValue, fade.endValue, fade.duration, fade.isActive, anim:Play(clip), anim.clip}
        end
        local main = read("idle")
        local co = coroutine.create(function()
            local inside = read("run")
            coroutine.yield(inside)
            tint:Kill()
            fade:Kill(true)
            return anim:CrossFade("idle")
        end)
        local ok, inside = coroutine.resume(co)
        local ok2, faded = coroutine.resume(co)
        return main[1], main[2], main[3], main[4], main[5], main[6],
               inside[5], inside[6], ok and ok2, faded, tint.isActive, fade.isActive
    )");
    ASSERT_EQ(r.size(), 12u);
    EXPECT_DOUBLE_EQ(r[0].asNumber(), 0.25);
    EXPECT_DOUBLE_EQ(r[1].asNumber(), 2);
    EXPECT_DOUBLE_EQ(r[2].asNumber(), 1.5);
    EXPECT_TRUE(r[3].asFlag());
    EXPECT_TRUE(r[4].asFlag());
    EXPECT_EQ(*r[5].asText(), "idle");
    EXPECT_TRUE(r[6].asFlag());
    EXPECT_EQ(*r[7].asText(), "run");
    EXPECT_TRUE(r[8].asFlag()) << "both resumes ran without an error";
    EXPECT_TRUE(r[9].asFlag()) << "the cross-fade inside the coroutine";
    EXPECT_FALSE(r[10].asFlag(true)) << "a colour tween is a tween: Kill stops it";
    EXPECT_FALSE(r[11].asFlag(true));
    EXPECT_FLOAT_EQ(seen, 2.0f) << "Kill(true) completes the tween first";
    ASSERT_EQ(anim.plays().size(), 3u);
    EXPECT_TRUE(anim.plays()[2].crossFade);
}

// One owner per script name: the face's classes cannot be bound a second
// time on the same state.
TEST_F(MediaLua, TheFaceIsTheOnlyOwnerOfItsNames) {
    try {
        registerMediaLua(s);
        FAIL() << "a second registration must be refused";
    } catch (const lua::LuaError& e) {
        EXPECT_NE(std::string(e.what()).find("bound twice"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace zq
