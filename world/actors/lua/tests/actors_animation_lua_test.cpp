/*
 * Drives a loaded actor from a Lua coroutine to check that the animation, effect and sub-actor
 * bindings work on both sides of a yield. The fixture builds the actor world and registers the
 * script modules; the test then starts the coroutine, runs a frame, resumes it and compares the
 * values it collected. State that the script cannot report is checked afterwards on the C++
 * objects.
 */
#include "core/config/lua/cfgmgr_lua.h"
#include "core/sequence/lua/sequence_lua.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_state.h"
#include "platform/media/lua/media_lua.h"
#include "world/actors/lua/actors_lua.h"
#include "world/actors/tests/actor_world.h"
#include "world/fx/lua/fx_lua.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// The animation, effect and sub-actor members of the record, and the
// manager's constructor, reached from a coroutine that waits frames in
// between, as the scripts do.
struct ActorsAnimationLua : test::ActorWorld {
    lua::LuaState s;
    // The base set-up comes first because it builds the world the tests load actors into. The
    // actors module is registered last, after those whose types its methods take or return, such
    // as the effect record that CreateActorEffect gives back.
    void SetUp() override {
        ActorWorld::SetUp();
        registerEngineLua(s);
        registerSequenceLua(s);
        registerCfgmgrLua(s);
        registerMediaLua(s);
        registerFxLua(s);
        registerActorsLua(s);
    }
};

TEST_F(ActorsAnimationLua, TheAnimationMembersAlsoFromACoroutine) {
    Knight k;
    auto l = loaded(k);
    k.root->transform().setLocalPosition({0, 2, 0});
    // Pushing the shared pointer makes the script a co-owner of the record, and setting the global
    // pops it from the Lua stack again.
    lua::Stack<std::shared_ptr<ZqActorLoader>>::push(s.L(), l);
    lua_setglobal(s.L(), "knight");
    // out and co are globals on purpose: the second chunk below has to reach them, and locals
    // would end with this chunk. The script yields once, so the calls split into a group before
    // the frame and a group after it.
    auto r = s.doString(R"(
        out = {}
        co = coroutine.create(function()
            local mgr = ZqActorMgr()
            table.insert(out, tostring(mgr == ZqActorMgr.instance))
            table.insert(out, tostring(knight.animator ~= nil))
            knight:AnimatorSetFloat("ui", 0.5)
            table.insert(out, knight:AnimatorGetFloat("ui"))
            knight:PlayAnim("attack", 0, 0)
            knight:PauseAnim()
            knight:SetAnimatorSpeed(2)
            coroutine.yield()
            knight:ContinueAnim()
            table.insert(out, string.format("%.2f", knight:GetCurAnimLeftTime()))
            knight:PlayMatAnim("skill2")
            knight:StopAllSound()
            knight:CheckPlayDeadAnimation("dead")
            knight:DoDeadEffect(2, nil, "pulse", 0)
            local fx = knight:CreateActorEffect(3001, nil, function(i) table.insert(out, i.fxName) end)
            table.insert(out, tostring(fx.transRoot.parent == knight.transRoot))
            knight:SetSubObjActive(1003, false)
            knight:CreateSubActor()
            knight:PlayAnim("hurt")
        end)
        coroutine.resume(co)
    )");
    (void)r;
    EXPECT_FLOAT_EQ(k.animator->speed, 2) << "paused, then speed 2";
    // Without this frame the attack trigger would not have been taken up, and the time left read
    // after the resume would be that of the state before it, not attack's 1.50.
    frames(1);
    // On success the coroutine returns nothing, so err is nil and the joined results are returned.
    // On failure the error text takes their place and appears in the assertion message.
    auto r2 = s.doString(R"(
        local ok, err = coroutine.resume(co)
        return ok, err or table.concat(out, "|")
    )");
    ASSERT_EQ(r2.size(), 2u);
    EXPECT_TRUE(r2[0].asFlag()) << r2[1].toString();
    // Attack (1.5 s) has just begun; the effect template was already held, so it came at once.
    EXPECT_EQ(r2[1].toString(), "true|true|0.5|1.50|spark|true");
    EXPECT_EQ(l->curPlayingAnimName(), "hurt");
    EXPECT_EQ(l->destroyToClearSequence.size(), 1u) << "the sink of CheckPlayDeadAnimation";
    // No frame has run since the resume, so the dissolve swap with delay 0 is in place while the
    // material step PlayMatAnim scheduled for skill2 has not added its glow.
    EXPECT_EQ(names(k.body->sharedMaterials()), Names{"knight_body_dissolve"});
    ASSERT_TRUE(l->dicSubActor);
    // One entry remains after the explicit CreateSubActor, and SetSubObjActive(1003, false) before
    // it did not remove or add one.
    EXPECT_EQ(l->dicSubActor->size(), 1u);
    EXPECT_FLOAT_EQ(k.animator->speed, 2);
}

} // namespace
} // namespace zq
