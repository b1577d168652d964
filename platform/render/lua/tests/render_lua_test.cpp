/*
 * Runs Lua scripts against the bound render classes and compares what they return with known
 * values. The fixture builds one small scene and registers the bindings, then each test runs a
 * chunk and reads its results back in C++. Coroutines are used in several tests because a binding
 * must work on the calling thread's stack and not just on the main one. Several checks also look
 * at the C++ objects, to show that script writes reached them.
 */
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/engine/transform.h"
#include "platform/lua/lua_class.h"
#include "platform/lua/lua_state.h"
#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/light.h"
#include "platform/render/lua/render_lua.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader.h"
#include "platform/render/sprite.h"
#include "platform/render/temporary_texture_pool.h"
#include "platform/render/texture_2d.h"
#include "platform/render/trail_renderer.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// Members are destroyed in reverse order, so the Lua state goes before the engine, and the log
// capture, made first, covers the life of both.
struct RenderLua : ::testing::Test {
    LogCapture log;
    Engine engine;
    lua::LuaState s;
    std::shared_ptr<Shader> shader;
    RenderLua() {
        // The engine's classes come first, since the render classes name Component and Asset as
        // their bases.
        registerEngineLua(s);
        registerRenderLua(s);
        std::string error;
        // The values are chosen to be seen in the results: queue 3000, two passes, and a default
        // of 0.5 for _Amount that a new material should report before anything is set.
        shader = Shader::FromJson(R"({"name": "Test/Tint", "renderQueue": 3000, "passes": ["A", "B"],
            "properties": [{"name": "_Amount", "default": 0.5}]})",
                                  error);
        // Registered so that Shader.Find("Test/Tint") in the scripts can find it.
        Shader::Register(shader);
        QualitySettings::current().setNames({"Low", "High"});
        GameObject& cam = GameObject::create("Main Camera");
        // The tag marks the camera that the scripts read as Camera.main.
        cam.setTag("MainCamera");
        cam.addComponent<Camera>();
        auto& r = GameObject::create("hero").addComponent<MeshRenderer>();
        // The material is left without a name, which is why its instance shows up below as "
        // (Instance)" with nothing in front.
        r.sharedMaterial = std::make_shared<Material>(shader);
        GameObject::create("sun").addComponent<Light>();
        auto texture = std::make_shared<Texture2D>();
        texture->name = "icon";
        texture->width = 8;
        texture->height = 4;
        // Pushes the sprite, and lua_setglobal pops it again, so the stack is left as it was. The
        // scripts reach the texture through this global.
        lua::Stack<std::shared_ptr<Sprite>>::push(s.L(), Sprite::whole(texture));
        lua_setglobal(s.L(), "sprite");
    }
};

// Everything the face binds, once in the main chunk and once inside a
// coroutine (the binding layer pushes onto the calling thread's stack).
constexpr const char* kScript = R"(
    local out = {}
    local tex = sprite.texture
    tex.name = tex.name .. "!"
    out[#out + 1] = tex.width * tex.height
    out[#out + 1] = tex.name
    local rt = RenderTexture.GetTemporary(64, 32)
    out[#out + 1] = rt.width .. "x" .. rt.height .. " " .. rt.format .. " " .. tostring(rt.isTemporary)
    out[#out + 1] = RenderTexture.temporaryBalance
    RenderTexture.ReleaseTemporary(rt)
    out[#out + 1] = RenderTexture.temporaryBalance
    local shader = Shader.Find("Test/Tint")
    local m = Material(shader)
    out[#out + 1] = m:GetFloat("_Amount")
    m:SetFloat("_Amount", 2)
    m:EnableKeyword("_FOG")
    out[#out + 1] = m:GetFloat("_Amount") .. " " .. tostring(m:IsKeywordEnabled("_FOG")) .. " " .. m.renderQueue
    m.renderQueue = 2600
    out[#out + 1] = m.renderQueue .. " " .. m.passCount .. " " .. tostring(m:HasProperty("_Amount"))
    local cam = Camera.main
    cam.depth = 3
    cam.cullingMask = 32
    out[#out + 1] = cam.depth .. " " .. cam.cullingMask .. " " .. cam.pixelWidth
    local ahead = cam:WorldToScreenPoint(Vector3(0, 0, 10))
    out[#out + 1] = math.floor(ahead.x + 0.5) .. " " .. math.floor(ahead.y + 0.5) .. " " .. ahead.z
    local hero = GameObject.Find("hero"):GetComponent("MeshRenderer")
    out[#out + 1] = hero.material.name .. " " .. hero.sharedMaterial.shader.name
    local sun = GameObject.Find("sun"):GetComponent("Light")
    sun.shadows = 2
    out[#out + 1] = sun.shadows
    QualitySettings.SetQualityLevel(1)
    out[#out + 1] = QualitySettings.GetQualityLevel() .. " " .. QualitySettings.names[2]
    out[#out + 1] = LayerMask.NameToLayer("UI") .. " " .. LayerMask.LayerToName(0)
    return table.concat(out, "|")
)";

TEST_F(RenderLua, TheFaceFromTheScriptsAndFromACoroutine) {
    // Expects one string joined with "|". The suffix is the part that differs between runs, as
    // each run adds a "!" to the name of the same texture.
    auto check = [&](const std::vector<Value>& r, const std::string& suffix) {
        ASSERT_EQ(r.size(), 1u);
        // Some parts worked out: 8 * 4 = 32 for the texture's area; the balance is 1 while the
        // temporary is held and 0 after its release; a point 10 straight ahead lands at 540, 960,
        // the middle of a view 1080 wide, with its distance as z. Level 1 is "High" because
        // names[2] is the second entry of a Lua table.
        EXPECT_EQ(r[0].toString(), "32|icon" + suffix +
                                       "|64x32 Default true|1|0|0.5|2 true 3000|2600 2 true|3 32 1080|540 960 10|"
                                       " (Instance) Test/Tint|2|1 High|5 Default");
    };
    check(s.doString(kScript), "!");
    // Wraps the same script in a function and yields its result from a coroutine, so that all its
    // calls run on the coroutine's stack. The assert turns a failure inside into an error with its
    // message, since resume itself would just return false.
    auto r = s.doString(std::string("local f = function() ") + kScript +
                        " end\n local co = coroutine.create(function() coroutine.yield(f()) end)\n"
                        " local ok, out = coroutine.resume(co)\n assert(ok, out)\n return out");
    // The texture was renamed by the first run, hence two marks. The material is new in each run,
    // so _Amount starts at 0.5 again.
    check(r, "!!");
}

// The trail's members from the main chunk and from inside a coroutine.
TEST_F(RenderLua, TheTrailFromTheScriptsAndFromACoroutine) {
    GameObject& comet = GameObject::create("comet");
    auto& trail = comet.addComponent<TrailRenderer>();
    // One step at each of two places a unit apart leaves two points in the trail, the second at x
    // = 1.
    for (float x : {0.f, 1.f}) {
        comet.transform().setPosition({x, 0, 0});
        engine.step(0.1);
    }
    // The first resume writes the three fields and yields the count while the points are still
    // there; the second clears the trail and returns the rest. So n is taken before Clear and
    // after is taken behind it.
    auto r = s.doString(R"(
        local trail = GameObject.Find("comet"):GetComponent("TrailRenderer")
        local before = trail.positionCount .. " " .. trail:GetPosition(1).x
        local co = coroutine.create(function()
            trail.time = 2
            trail.minVertexDistance = 0.25
            trail.emitting = false
            coroutine.yield(trail.positionCount)
            trail:Clear()
            return trail.positionCount, trail.time, trail.minVertexDistance, trail.emitting, trail.sortingOrder
        end)
        local ok, n = coroutine.resume(co)
        local ok2, after, time, dist, emitting, order = coroutine.resume(co)
        return ok and ok2, before, n, after, time, dist, emitting, order
    )");
    ASSERT_EQ(r.size(), 8u);
    EXPECT_TRUE(r[0].asFlag());
    // Two points, and GetPosition(1), counted from 0, is the one at x = 1.
    EXPECT_EQ(r[1].toString(), "2 1");
    EXPECT_EQ(r[2].asInteger(), 2);
    // No points are left after Clear, while the fields set before the yield keep their values.
    EXPECT_EQ(r[3].asInteger(), 0);
    EXPECT_DOUBLE_EQ(r[4].asNumber(), 2);
    EXPECT_DOUBLE_EQ(r[5].asNumber(), 0.25);
    EXPECT_FALSE(r[6].asFlag(true));
    EXPECT_EQ(r[7].asInteger(), 0);
    // Seen from C++: Clear arrived once, and the field written in Lua is the component's own.
    EXPECT_EQ(trail.clears(), 1);
    EXPECT_FALSE(trail.emitting);
}

TEST_F(RenderLua, ATemporaryOutsideTheSizesIsALuaError) {
    // One call fails on the width, just below the lowest size, and the other on the height, just
    // above the highest.
    for (const char* call : {"RenderTexture.GetTemporary(0, 10)", "RenderTexture.GetTemporary(10, 16385)"}) {
        auto r = s.doString(std::string("return pcall(function() return ") + call + " end)");
        ASSERT_EQ(r.size(), 2u);
        // pcall returns false and the message, so the C++ exception has become an ordinary Lua
        // error and the state stays usable for the next call.
        EXPECT_FALSE(r[0].asFlag(true)) << call;
        EXPECT_NE(r[1].toString().find("is not within 1 to 16384"), std::string::npos) << r[1].toString();
    }
    // The sizes are checked before the pool is asked, so neither call created a texture.
    EXPECT_EQ(TemporaryTexturePool::current().temporaryCreated(), 0);
}

TEST_F(RenderLua, TheLastFramesCommandsAreCopiesForTheScripts) {
    // The two targets differ in name and size, so a mix-up of source and destination would show in
    // the results.
    auto src = RenderTexture::GetTemporary(100, 50);
    src->name = "src";
    auto dst = RenderTexture::GetTemporary(10, 5);
    dst->name = "dst";
    auto m = std::make_shared<Material>(shader);
    m->SetFloat("_Amount", 0.25f);
    // Pass 1 is the second of the shader's passes, "B".
    Graphics::Blit(src, dst, m, 1);
    // The step draws the frame, after which the blit asked for above can be read from the last
    // frame's record.
    engine.step(0.1);
    // The unfiltered call runs in a coroutine, so the list of commands is also built on a stack
    // other than the main one.
    auto r = s.doString(R"(
        local blits = RenderPipeline.LastFrameCommands("Blit")
        local b = blits[1]
        local co = coroutine.wrap(function() return #RenderPipeline.LastFrameCommands() end)
        return #blits, b.source .. " " .. b.sourceWidth .. "x" .. b.sourceHeight, b.destination .. " " ..
               b.destinationWidth .. "x" .. b.destinationHeight, b.shader, b.pass, b.passName, b:GetFloat("_Amount"),
               RenderPipeline.lastFrame, RenderPipeline.LastFrameCameras()[1], co()
    )");
    ASSERT_EQ(r.size(), 10u);
    EXPECT_EQ(r[0].asNumber(), 1);
    EXPECT_EQ(r[1].toString(), "src 100x50");
    EXPECT_EQ(r[2].toString(), "dst 10x5");
    EXPECT_EQ(r[3].toString(), "Test/Tint");
    EXPECT_EQ(r[4].asNumber(), 1);
    EXPECT_EQ(r[5].toString(), "B");
    // The value set on the material before the blit, read from the recorded command. 0.25 is exact
    // in a float, so a plain comparison holds.
    EXPECT_EQ(r[6].asNumber(), 0.25);
    // The engine has been stepped once, so this is frame 1.
    EXPECT_EQ(r[7].asNumber(), 1);
    EXPECT_EQ(r[8].toString(), "Main Camera");
    // A lower bound, so the test does not depend on exactly how many commands the camera adds to
    // the blit.
    EXPECT_GE(r[9].asNumber(), 3) << "the camera's draws with the blit";
    RenderTexture::ReleaseTemporary(src);
    RenderTexture::ReleaseTemporary(dst);
}

} // namespace
} // namespace zq
