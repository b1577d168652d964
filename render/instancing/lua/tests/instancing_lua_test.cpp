/*
 * Runs the Lua binding of the script user against a real engine and a vertex animator. The fixture
 * binds the classes to a fresh Lua state, and the test drives Play and SetPlaySpeed from a script,
 * then checks the effect on the C++ side.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_state.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "render/instancing/easy_instancing_animator_lua_user.h"
#include "render/instancing/easy_instancing_animator_vp.h"
#include "render/instancing/lua/instancing_lua.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using namespace EasyGPUInstancing;

struct InstancingLua : ::testing::Test {
    LogCapture log;
    Engine engine;
    lua::LuaState s;
    InstancingLua() {
        // Reset before and after each test, so that no manager carries assets or groups over. The
        // destructor body runs before the members are destroyed, so the engine and the Lua state
        // still exist at that point.
        resetSingletons();
        registerEngineLua(s);
        registerInstancingLua(s);
    }
    ~InstancingLua() override { resetSingletons(); }

    // Builds the asset in code with two looping clips, of which only "idle" is the default; that
    // is the clip expected before the script plays another.
    std::shared_ptr<RendererAsset> asset() {
        auto a = std::make_shared<RendererAsset>();
        a->assetName = "soldier_vp";
        a->mesh = std::make_shared<Mesh>();
        a->animationList.emplace();
        for (const char* n : {"idle", "run"}) {
            auto c = std::make_shared<InstancingAnimationClip>();
            c->name = n;
            c->length = 1;
            c->totalFrame = 30;
            c->isLoop = true;
            c->isDefault = std::string(n) == "idle";
            a->animationList->push_back(c);
        }
        return a;
    }
};

TEST_F(InstancingLua, PlaySpeedEqualityAndTextAlsoFromACoroutine) {
    GameObject& go = GameObject::create("soldier");
    auto& vp = go.addComponent<EasyInstancingAnimator_VP>();
    vp.rendererAsset = asset(); // the instance is taken at start
    go.addComponent<EasyInstancingAnimatorLuaUser>();
    // This object has a script user but no animator; calls on it must neither raise a Lua error
    // nor touch the soldier.
    GameObject::create("bare").addComponent<EasyInstancingAnimatorLuaUser>();
    engine.step(0.1);
    ASSERT_NE(vp.rendererGroupItem, nullptr);
    EXPECT_EQ(*vp.CurrentAnimName(), "idle");
    // The first resume stops at the yield, and the second makes the calls, so they run inside a
    // coroutine that was suspended. On failure the second result is the error text instead of the
    // joined list.
    auto r = s.doString(R"(
        local out = {}
        local user = GameObject.Find("soldier"):GetComponent("EasyInstancingAnimatorLuaUser")
        local again = GameObject.Find("soldier"):GetComponent("EasyInstancingAnimatorLuaUser")
        local bare = GameObject.Find("bare"):GetComponent("EasyInstancingAnimatorLuaUser")
        table.insert(out, tostring(user == again))
        table.insert(out, tostring(user == bare))
        table.insert(out, tostring(tostring(user):find("^EasyInstancingAnimatorLuaUser: ") ~= nil))
        table.insert(out, tostring(tostring(user) == tostring(again)))
        user:Play("run")
        local co = coroutine.create(function()
            coroutine.yield()
            user:SetPlaySpeed(2)
            bare:Play("run")
            bare:SetPlaySpeed(3)
            table.insert(out, tostring(tostring(bare) ~= tostring(user)))
        end)
        coroutine.resume(co)
        local ok, err = coroutine.resume(co)
        return ok, err or table.concat(out, "|")
    )");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(r[0].asFlag()) << r[1].toString();
    // In order: same object equal, other object unequal, text starts with the class name, same
    // object same text, other object other text. The last entry is added at the end of the
    // coroutine, so it also shows that the body ran through.
    EXPECT_EQ(r[1].toString(),
              "true|false|true|true|true");
    EXPECT_EQ(*vp.CurrentAnimName(), "run");
    // The speed must reach both the animator and its group item, and the 3 set on the bare user
    // must not.
    EXPECT_FLOAT_EQ(vp.Speed(), 2);
    EXPECT_FLOAT_EQ(vp.rendererGroupItem->speed, 2);
}

} // namespace
} // namespace zq
