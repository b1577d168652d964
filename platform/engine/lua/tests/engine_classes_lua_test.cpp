/*
 * Runs short Lua scripts against a live engine and checks the values they return, so a binding
 * that loses a field, a default or a conversion shows up as a wrong result. Each test makes the
 * Engine first, then a Lua state, and calls registerEngineLua before running scripts. Clips and
 * the operation are pushed from C++ as shared_ptr and stored in Lua globals. Part of the work is
 * done inside a coroutine, because a coroutine has its own Lua stack and a binding must use the
 * stack it was called on.
 */
#include "platform/engine/audio_clip.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/engine/routine.h"
#include "platform/engine/transform.h"
#include "platform/engine/video_clip.h"
#include "platform/lua/lua_class.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// The engine's classes as the face binds them, reached from the main chunk
// and from inside a coroutine.
TEST(EngineClassesLua, ScenesMathsAndAudioClipsFromTheScriptsAndFromACoroutine) {
    Engine engine;
    GameObject& root = GameObject::create("root");
    GameObject& child = GameObject::create("child", &root.transform());
    auto clip = std::make_shared<AudioClip>();
    clip->length = 1.5f;
    clip->frequency = 22050;

    lua::LuaState s;
    registerEngineLua(s);
    // push leaves the clip on top of the Lua stack and lua_setglobal pops it, so the two calls
    // belong together.
    lua::Stack<std::shared_ptr<AudioClip>>::push(s.L(), clip);
    lua_setglobal(s.L(), "clip");
    // The copy is made before SetActive(false), while child is still active. held is not a local,
    // so the next chunk can reach the objects through it.
    auto r = s.doString(R"(
        local v2, v3 = Vector2(1, 2), Vector3(3, 4, 5)
        local root = GameObject.Find("root")
        local child = root.transform:Find("child")
        local copy = GameObject.Instantiate(child.gameObject, root.transform)
        child.gameObject:SetActive(false)
        held = {v3 = v3, root = root, child = child.gameObject}
        return v2.x + v2.y, v3.x + v3.y + v3.z, root.transform.childCount, child.parent.gameObject.name,
               child.gameObject.activeSelf, copy.name, clip.kind, clip.length, clip.frequency,
               root.transform:GetChild(1).gameObject.name
    )");
    ASSERT_EQ(r.size(), 10u);
    EXPECT_EQ(r[0].asNumber(), 3);
    EXPECT_EQ(r[1].asNumber(), 12);
    // The original child and the copy placed under the same parent.
    EXPECT_EQ(r[2].asNumber(), 2);
    EXPECT_EQ(*r[3].asText(), "root");
    EXPECT_FALSE(r[4].asFlag(true));
    EXPECT_EQ(*r[5].asText(), "child(Clone)");
    EXPECT_EQ(*r[6].asText(), "AudioClip");
    EXPECT_EQ(r[7].asNumber(), 1.5);
    EXPECT_EQ(r[8].asNumber(), 22050);
    EXPECT_EQ(*r[9].asText(), "child(Clone)");

    // Inside a coroutine: the members that hand back values, on objects the
    // main chunk made, and the calls that change them.
    auto c = s.doString(R"(
        local co = coroutine.create(function()
            held.v3.y = 40
            held.child:SetActive(true)
            coroutine.yield(held.v3.x + held.v3.y, held.child.activeSelf, held.root.activeInHierarchy,
                            clip.length, held.root.name)
        end)
        return coroutine.resume(co)
    )");
    // resume returns its success flag ahead of the five yielded values, which makes six.
    ASSERT_EQ(c.size(), 6u);
    EXPECT_TRUE(c[0].asFlag()) << c[1].toString();
    // x is still 3 from the first chunk, and y was set to 40 in the coroutine.
    EXPECT_EQ(c[1].asNumber(), 43);
    EXPECT_TRUE(c[2].asFlag());
    EXPECT_TRUE(c[3].asFlag());
    EXPECT_EQ(c[4].asNumber(), 1.5);
    EXPECT_EQ(*c[5].asText(), "root");
    // Read from C++, to show that the script changed this very object.
    EXPECT_TRUE(child.activeSelf());
}

// The colour types, the video clip and the finished-later operation, on the
// main chunk and inside coroutine.wrap (the stack top of the main thread
// stays where it was).
TEST(EngineClassesLua, ColoursVideoClipsAndOperations) {
    Engine engine;
    auto video = std::make_shared<VideoClip>();
    video->name = "intro";
    video->length = 12.5;
    video->width = 640;
    video->height = 360;
    video->frameRate = 30;
    auto op = std::make_shared<AsyncOperation>();
    op->setProgress(0.25f);

    lua::LuaState s;
    registerEngineLua(s);
    lua::Stack<std::shared_ptr<VideoClip>>::push(s.L(), video);
    lua_setglobal(s.L(), "video");
    lua::Stack<std::shared_ptr<AsyncOperation>>::push(s.L(), op);
    lua_setglobal(s.L(), "op");
    // Taken after both globals are stored, so it is the level the stack must return to.
    const int top = lua_gettop(s.L());
    // probe runs once on the main thread and once in a wrapped coroutine, and the script asserts
    // that both lists match item by item. pcall stands last in the return list because Lua keeps
    // all results of a call only in that place; elsewhere they would be cut to one.
    auto r = s.doString(R"(
        local function probe()
            local c = Color(1, 0.5, 0)
            c.b = 0.25
            local clear, c32 = Color(), Color32(255, 128, 0, 255)
            c32.g = 64
            return c.r + c.g + c.b, c.a, clear.a, c32.r + c32.g, c32.a, c == Color(1, 0.5, 0.25, 1),
                   c32 == Color32(255, 64, 0, 255), video.kind, video.length, video.width * video.height,
                   video.frameRate, op.isDone, op.progress, pcall(Color32, 256, 0, 0, 0)
        end
        local main = {probe()}
        local inside = {coroutine.wrap(probe)()}
        assert(#main == #inside)
        for i = 1, #main do assert(main[i] == inside[i], i) end
        return unpack(main)
    )");
    EXPECT_EQ(lua_gettop(s.L()), top);
    // Thirteen single values, then false and the error message from pcall.
    ASSERT_EQ(r.size(), 15u);
    // 1 + 0.5 + the assigned 0.25. These fractions are exact in binary, so a plain equality is
    // enough.
    EXPECT_EQ(r[0].asNumber(), 1.75);
    EXPECT_EQ(r[1].asNumber(), 1);
    EXPECT_EQ(r[2].asNumber(), 0);
    // 255 plus the 64 that replaced the 128 given for g.
    EXPECT_EQ(r[3].asNumber(), 319);
    EXPECT_EQ(r[4].asNumber(), 255);
    EXPECT_TRUE(r[5].asFlag());
    EXPECT_TRUE(r[6].asFlag());
    EXPECT_EQ(*r[7].asText(), "VideoClip");
    EXPECT_EQ(r[8].asNumber(), 12.5);
    EXPECT_EQ(r[9].asNumber(), 640 * 360);
    EXPECT_EQ(r[10].asNumber(), 30);
    EXPECT_FALSE(r[11].asFlag(true));
    EXPECT_EQ(r[12].asNumber(), 0.25);
    EXPECT_FALSE(r[13].asFlag(true)) << "a channel of 256 is refused";
}

} // namespace
} // namespace zq

namespace zq {
namespace {

// Where an object stands and the frame clock, from the main chunk and from
// inside a coroutine.
TEST(EngineClassesLua, PositionsAndTheFrameClock) {
    Engine engine;
    GameObject& root = GameObject::create("root");
    root.transform().setPosition({1, 0, 0});
    GameObject::create("child", &root.transform());
    // One frame passes before the scripts run, so deltaTime is 0.25 and frameCount is 1 when they
    // read them.
    engine.step(0.25);
    lua::LuaState s;
    registerEngineLua(s);
    auto r = s.doString(R"(
        local child = GameObject.Find("root").transform:Find("child")
        child.localPosition = Vector3(0, 2, 0)
        local world = child.position
        local co = coroutine.create(function()
            child.position = Vector3(5, 5, 5)
            Time.timeScale = 0.5
            coroutine.yield(child.localPosition.x, Time.timeScale, Time.deltaTime, Time.frameCount)
        end)
        local ok, lx, scale, dt, frames = coroutine.resume(co)
        return world.x, world.y, ok, lx, scale, dt, frames
    )");
    ASSERT_EQ(r.size(), 7u) << (r.empty() ? "" : r[0].toString());
    EXPECT_EQ(r[0].asNumber(), 1);
    EXPECT_EQ(r[1].asNumber(), 2);
    EXPECT_TRUE(r[2].asFlag());
    EXPECT_EQ(r[3].asNumber(), 4) << "the world position 5 under the parent at 1";
    EXPECT_EQ(r[4].asNumber(), 0.5);
    // The script set its scale of 0.5 after this frame was stepped, so deltaTime still holds the
    // value from before.
    EXPECT_EQ(r[5].asNumber(), 0.25);
    EXPECT_EQ(r[6].asNumber(), 1);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.5f);
    engine.step(0.25);
    // The next step uses the script's scale: 0.25 * 0.5.
    EXPECT_FLOAT_EQ(engine.time().deltaTime(), 0.125f);
}

} // namespace
} // namespace zq
