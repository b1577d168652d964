/*
 * Runs Lua scripts against the media classes and checks both what the scripts return and what
 * changed on the C++ side. The fixture registers the engine's classes and then the media ones on a
 * fresh Lua state for each test. Tests publish C++ objects as Lua globals where they need them.
 * Scripts run in the main chunk and in a coroutine, so a binding that used the wrong thread's
 * stack would show up.
 */
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_class.h"
#include "platform/lua/lua_state.h"
#include "platform/media/legacy_animation.h"
#include "platform/media/lua/media_lua.h"
#include "platform/media/tween.h"
#include "platform/media/animator.h"
#include "platform/media/audio.h"
#include "platform/media/particle_system.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/media/timeline.h"
#include "platform/media/video_player.h"
#include "platform/media/virtual_camera.h"
#include "platform/render/camera.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

struct MediaLua : ::testing::Test {
    void SetUp() override {
        registerEngineLua(s);
        registerMediaLua(s);
    }
    // Pushes the value onto the main stack, from which lua_setglobal pops it, so the stack ends at
    // the height it had. Components go in as raw pointers and stay owned by their objects; tweens
    // go in as shared pointers.
    template <class T>
    void global(const char* name, const T& v) {
        lua::Stack<T>::push(s.L(), v);
        lua_setglobal(s.L(), name);
    }
    // Declared before the Lua state, so it is destroyed after it: values the scripts still hold
    // are released while the engine exists.
    Engine engine;
    lua::LuaState s;
};

// The tweens' and the legacy animation's members, read and called from the
// main chunk and from inside a coroutine (each on its own thread's stack).
TEST_F(MediaLua, TweensAndAnimationFromTheScriptsAndFromACoroutine) {
    // -1 lies outside the fade's range of 0.25 to 2, so it shows whether the callback ran at all.
    float seen = -1;
    auto fade = std::make_shared<FloatTween>(0.25f, 2.0f, 1.5f, [&](float v) { seen = v; });
    auto tint = std::make_shared<ColorTween>(Color{0, 0, 0, 1}, Color{1, 1, 1, 1}, 0.5f, [](const Color&) {});
    auto& anim = GameObject::create("hero").addComponent<Animation>();
    anim.AddClip({"idle", 2.0f, WrapMode::Loop});
    anim.AddClip({"run", 1.0f, WrapMode::Loop});
    global("fade", FloatTweenPtr(fade));
    global("tint", ColorTweenPtr(tint));
    global("anim", &anim);
    // The sixth item of read depends on the fifth: anim.clip names the new clip because Play has
    // just run. The coroutine yields its first results, and the second resume does the kills and
    // the cross-fade, which also tests the bindings after a yield.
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
    // Six values from the main chunk, two from the coroutine's read, the joint success flag, the
    // cross-fade result and two isActive flags.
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
    // In order: idle from the main chunk, run from the coroutine, then the cross-fade back to idle
    // at index 2.
    ASSERT_EQ(anim.plays().size(), 3u);
    EXPECT_TRUE(anim.plays()[2].crossFade);
}

// The stand-in's components from the scripts: each script runs once in the
// main chunk and once inside a coroutine, and returns what it read.
TEST_F(MediaLua, TheComponentsFromTheScriptsAndFromACoroutine) {
    engine.scenes().createScene("main");
    engine.device().microphoneDevices = {"Built-in"};
    GameObject& hero = GameObject::create("hero");
    // Switched off until its components are filled in, so their settings are in place before it
    // becomes active.
    hero.setActive(false);
    auto controller = std::make_shared<AnimatorController>();
    controller->parameters = {{"run", AnimatorControllerParameterType::Bool}};
    AnimatorControllerLayer layer;
    // The second state and its clip have different names, so IsName("run") and the clip name
    // "run_clip" check separate things.
    layer.states = {{"idle", "idle", 2, true, 1, {}, {}}, {"run", "run_clip", 1, true, 1, {}, {}}};
    controller->layers = {layer};
    auto& animator = hero.addComponent<Animator>();
    animator.setController(controller);
    auto& ps = hero.addComponent<ParticleSystem>();
    // This 2 plus the start delay of 1 is the 3 that the script returns as psRead.
    ps.main.duration = 2;
    ps.main.loop = false;
    ps.main.startDelay = 1;
    auto& source = hero.addComponent<AudioSource>();
    // Keeps automatic plays out of the log, whose entries are counted at the end.
    source.playOnAwake = false;
    auto clip = std::make_shared<AudioClip>();
    clip->name = "click";
    clip->length = 1;
    source.clip = clip;
    auto& video = hero.addComponent<VideoPlayer>();
    video.playOnAwake = false;
    video.url = "intro.mp4";
    auto& director = hero.addComponent<PlayableDirector>();
    director.playOnAwake = false;
    director.playableAsset = std::make_shared<TimelineAsset>();
    // The single clip spans 0 to 4, which gives the director its duration of 4.
    director.playableAsset->tracks.push_back({"t", TimelineTrackKind::Activation, false, {{"c", 0, 4, 0, 0, nullptr}}, nullptr});
    auto& skeleton = hero.addComponent<SkeletonGraphic>();
    auto data = std::make_shared<SkeletonData>();
    // Only "win" exists, so asking for "lose" must give nil.
    data->animations = {{"win", 0.5f}};
    skeleton.setSkeletonData(data);
    auto& vcam = hero.addComponent<VirtualCamera>();
    auto& group = hero.addComponent<TargetGroup>();
    GameObject& cam = GameObject::create("cam");
    cam.addComponent<Camera>();
    auto& brain = cam.addComponent<CameraBrain>();
    hero.setActive(true);
    global("animator", &animator);
    global("ps", &ps);
    global("source", &source);
    global("video", &video);
    global("director", &director);
    global("skeleton", &skeleton);
    global("vcam", &vcam);
    global("group", &group);
    global("brain", &brain);
    // Stop and Clear come before Play so that the second run restarts the particle system too. The
    // last animator:Play passes a number first and so takes the hash form; its 0.5 is the
    // normalized time checked after the script. Results go out flat: the main run's, the
    // coroutine's success flag, then the coroutine's.
    auto r = s.doString(R"(
        local function read()
            animator:SetBool("run", true)
            local b = animator:GetBool(Animator.StringToHash("run"))
            animator:Play("run")
            local info = animator:GetCurrentAnimatorStateInfo(0)
            animator:Play(0, 0, 0.5)
            local clips = animator.runtimeAnimatorController.animationClips
            ps:Stop(); ps:Clear(); ps:Play(true)
            local psRead = ps.duration + ps.startDelayMultiplier
            ps.simulationSpeed = 2
            source.pitch = 2
            source:Play()
            local playing = source.isPlaying
            video:Play()
            director:Play()
            local dur = director.duration
            local e = skeleton.AnimationState:SetAnimation(0, "win", false)
            local missing = skeleton.AnimationState:SetAnimation(0, "lose", false)
            skeleton.Skeleton:SetToSetupPose()
            vcam.Priority = vcam.Priority + 1
            group:AddMember(skeleton.transform, 1, 2)
            brain:ManualUpdate()
            local mic = Microphone.devices[1]
            return {b, info:IsName("run") and not animator:IsInTransition(0), clips[2], psRead, playing,
                    video.isPlaying, dur, e.Duration,
                    missing == nil, brain.ActiveVirtualCamera == vcam, group.Radius, mic, ps.isPlaying}
        end
        local main = read()
        local co = coroutine.create(function() return read() end)
        local ok, inside = coroutine.resume(co)
        local out = {}
        for i = 1, #main do out[#out + 1] = main[i] end
        out[#out + 1] = ok
        for i = 1, #inside do out[#out + 1] = inside[i] end
        return unpack(out)
    )");
    // 13 + 1 + 13 values. This must be an ASSERT, as the indexing below would run past the end of
    // a shorter list.
    ASSERT_EQ(r.size(), 27u);
    // The main run fills 0 to 12, the success flag sits at 13 and the coroutine's run fills 14 to
    // 26.
    for (int half : {0, 14}) {
        SCOPED_TRACE(half ? "inside the coroutine" : "main chunk");
        EXPECT_TRUE(r[half + 0].asFlag());
        EXPECT_TRUE(r[half + 1].asFlag());
        EXPECT_EQ(*r[half + 2].asText(), "run_clip");
        EXPECT_DOUBLE_EQ(r[half + 3].asNumber(), 3);
        EXPECT_TRUE(r[half + 4].asFlag());
        EXPECT_TRUE(r[half + 5].asFlag());
        EXPECT_DOUBLE_EQ(r[half + 6].asNumber(), 4);
        EXPECT_DOUBLE_EQ(r[half + 7].asNumber(), 0.5);
        EXPECT_TRUE(r[half + 8].asFlag());
        EXPECT_TRUE(r[half + 9].asFlag());
        // The second run adds the same member again, and the radius still reads 2.
        EXPECT_DOUBLE_EQ(r[half + 10].asNumber(), 2);
        EXPECT_EQ(*r[half + 11].asText(), "Built-in");
        EXPECT_TRUE(r[half + 12].asFlag());
    }
    EXPECT_TRUE(r[13].asFlag()) << "the coroutine ran without an error";
    // Each run adds 1 to the starting priority of 10.
    EXPECT_EQ(vcam.priority, 12);
    EXPECT_FLOAT_EQ(animator.GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
    EXPECT_FLOAT_EQ(ps.main.simulationSpeed, 2.f);
    // One call per run, so assigning the skeleton data must not count as a setup pose.
    EXPECT_EQ(skeleton.skeleton().setupPoses(), 2);
    // One record per run. The script sets the pitch before it calls Play, so the record holds 2
    // and not the default 1.
    EXPECT_EQ(AudioPlayLog::current().plays().size(), 2u);
    EXPECT_FLOAT_EQ(AudioPlayLog::current().plays()[1].pitch, 2.f);
}

// One owner per script name: the face's classes cannot be bound a second
// time on the same state.
// Curves made, keyed and evaluated by the scripts, also inside a coroutine.
TEST_F(MediaLua, CurvesFromTheScriptsAndFromACoroutine) {
    // Keys are added out of time order to test the sorting. The coroutine's values are compared at
    // k + 1 because resume puts its success flag first. A mismatch returns just false and the
    // position, so the size check below fails.
    auto r = s.doString(R"(
        local function use()
            local c = AnimationCurve()
            local empty = c:Evaluate(3)
            local i = c:AddKey(1, 10)
            local first = c:AddKey(0, 0)
            return empty, i, first, c.length, c:Evaluate(1), c:Evaluate(-1),
                   AnimationCurve.Linear(0, 0, 2, 4):Evaluate(1), AnimationCurve.Constant(0, 1, 7):Evaluate(0.5),
                   AnimationCurve.EaseInOut(0, 0, 1, 1):Evaluate(0.5)
        end
        local co = coroutine.create(function() coroutine.yield(use()) end)
        local inside = {coroutine.resume(co)}
        local main = {use()}
        for k = 1, #main do if main[k] ~= inside[k + 1] then return false, k end end
        return inside[1], unpack(main)
    )");
    ASSERT_EQ(r.size(), 10u);
    EXPECT_TRUE(r[0].asFlag()) << "the coroutine gave what the main chunk gave";
    EXPECT_EQ(r[1].asNumber(), 0) << "no keys";
    // Key indexes count from 0, unlike Lua's tables.
    EXPECT_EQ(r[2].asInteger(), 0);
    EXPECT_EQ(r[3].asInteger(), 0) << "an earlier key goes first";
    EXPECT_EQ(r[4].asInteger(), 2);
    // Time 1 is the last key, so its value of 10 comes back exactly.
    EXPECT_FLOAT_EQ(static_cast<float>(r[5].asNumber()), 10);
    EXPECT_FLOAT_EQ(static_cast<float>(r[6].asNumber()), 0) << "held at the first key before it";
    // Halfway along the line from (0, 0) to (2, 4).
    EXPECT_FLOAT_EQ(static_cast<float>(r[7].asNumber()), 2);
    EXPECT_FLOAT_EQ(static_cast<float>(r[8].asNumber()), 7);
    // The ease is symmetric, so its midpoint is half the rise.
    EXPECT_FLOAT_EQ(static_cast<float>(r[9].asNumber()), 0.5f);
}

TEST_F(MediaLua, TheFaceIsTheOnlyOwnerOfItsNames) {
    try {
        // SetUp has already registered the classes on this state, so this is the second time.
        registerMediaLua(s);
        // Reached only when nothing was thrown; FAIL records the failure and returns from the
        // test.
        FAIL() << "a second registration must be refused";
    } catch (const lua::LuaError& e) {
        // Checks the message too, so that a LuaError with another cause does not pass as the
        // refusal.
        EXPECT_NE(std::string(e.what()).find("bound twice"), std::string::npos) << e.what();
    }
}

} // namespace
} // namespace zq
