/*
 * Checks how an actor record turns an animation name into animator parameters, root movement and
 * timed steps for effects, sounds, materials and visibility. Each test loads a knight from the
 * shared fixture, calls the record's methods, advances engine time and then looks at the objects
 * or the play log. Time matters throughout: a frame is 0.05 s, and the waits are chosen to fall
 * just before or after a step's due time.
 */
#include "world/actors/tests/actor_world.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zq {
namespace {

using test::ActorWorld;

struct ActorAnimation : ActorWorld {};

TEST_F(ActorAnimation, BattleActorsMapTheirNamesOntoTheAnimatorsParameters) {
    // One row per call to PlayAnim, with the animator values expected right after it.
    struct Case {
        const char* name;
        float exitTime;
        float speed;
        const char* trigger; // the trigger left set, none when nullptr
        const char* flag;    // a bool parameter, with its value
        bool flagValue;
    };
    // The rows show three rules. run and campaign set speed to 1 and the others set it to 0;
    // campaign and attack also leave a trigger. For win and dead the flag follows the exit time:
    // -1 gives false, while 0 for win or 1 for dead gives true.
    const Case cases[] = {{"run", 0, 1, nullptr, nullptr, false},     {"campaign", 0, 1, "campaign", nullptr, false},
                          {"idle", 0, 0, nullptr, nullptr, false},    {"win", -1, 0, nullptr, "win", false},
                          {"win", 0, 0, nullptr, "win", true},        {"dead", -1, 0, nullptr, "dead", false},
                          {"dead", 1, 0, nullptr, "dead", true},      {"attack", 0, 0, "attack", nullptr, false}};
    Knight k;
    auto l = loaded(k, 1001, true);
    for (const Case& c : cases) {
        // 0.5 is a speed that no row expects, so a call that forgot to write the parameter would
        // be caught.
        k.animator->SetFloat("speed", 0.5f);
        // No frame runs in this loop, so a trigger set by one row would still be set in the next
        // unless cleared here.
        for (const char* t : {"attack", "campaign", "run", "idle"}) k.animator->ResetTrigger(t);
        l->PlayAnim(c.name, c.exitTime, 0);
        EXPECT_FLOAT_EQ(k.animator->GetFloat("speed"), c.speed) << c.name;
        for (const char* t : {"attack", "campaign", "run", "idle"})
            EXPECT_EQ(k.animator->GetBool(t), c.trigger && std::string(c.trigger) == t) << c.name << " " << t;
        if (c.flag) {
            EXPECT_EQ(k.animator->GetBool(c.flag), c.flagValue) << c.name << " " << c.exitTime;
        }
    }
    EXPECT_EQ(l->curPlayingAnimName(), "attack");
}

TEST_F(ActorAnimation, HurtKeepsTheRootsPositionAndANewNameResetsIt) {
    // The expected moves depend on the record's last played name, so the steps must run in this
    // order on one record.
    Knight k;
    auto l = loaded(k);
    Transform& root = k.root->transform();
    struct Step {
        const char* name;
        bool keeps;
    };
    // The first trigger of a fresh record and the same name again keep it too.
    const Step steps[] = {{"attack", true}, {"attack", true}, {"hurt", true}, {"skill", false}, {"idle", true}};
    for (const Step& s : steps) {
        // The root is moved off the origin before each step, otherwise a reset to zero would look
        // the same as no reset.
        root.setLocalPosition({1, 0, 2});
        l->PlayAnim(s.name, 0, 0);
        EXPECT_EQ(root.localPosition(), s.keeps ? (Vector3{1, 0, 2}) : (Vector3{0, 0, 0})) << s.name;
    }
    // Since idle does not become the current name, skill is still remembered after it.
    EXPECT_EQ(l->curPlayingAnimName(), "skill") << "idle fires nothing";
}

TEST_F(ActorAnimation, StepsRunOnTheSequenceAndAReplayCancelsThePendingOnes) {
    Knight k;
    auto l = loaded(k);
    l->PlayAnim("attack", 0, 0);
    settle();
    ASSERT_EQ(l->animFx().size(), 1u) << "3001 at once, 3003 (0.0011) scheduled";
    // Holding the shared pointer keeps this effect record readable after the replay has dropped it
    // from the list.
    ZqFxInfoPtr first = l->animFx()[0];
    Transform* fx = first->transRoot.get();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->parent(), k.hand) << "on its bone";
    EXPECT_EQ(fx->localPosition(), (Vector3{0, 1, 1})) << "the bone's offset plus the row's";
    // 0.15 s lies past the second effect at 0.0011 and the hide at 0.1, but before the sound at
    // 0.2.
    frames(3); // 0.15 s
    EXPECT_EQ(l->animFx().size(), 2u);
    EXPECT_FALSE(k.cape->gameObject().activeSelf()) << "hidden at 0.1";
    EXPECT_EQ(playingPitch("sfx_hit"), -1) << "the sound is due at 0.2";

    l->PlayAnim("attack", 0, 0);
    EXPECT_TRUE(k.cape->gameObject().activeSelf()) << "the replay shows what the first play hid";
    EXPECT_FALSE(first->hasObject()) << "the first play's effects are released";
    settle();
    EXPECT_EQ(l->animFx().size(), 1u);
    // This is 0.15 s into the replay but about 0.3 s after the first play. A surviving first
    // sequence would have started its sound at 0.2, so silence here proves the cancellation.
    frames(3);
    EXPECT_EQ(playingPitch("sfx_hit"), -1) << "the first play's sound step died with its sequence";
    // Two more frames bring the replay to 0.25 s, past its own sound step at 0.2.
    frames(2);
    EXPECT_NE(playingPitch("sfx_hit"), -1);
    EXPECT_EQ(l->listCachedSoundName, Names{"sfx_hit"});
    // Ten frames later the replay is at 0.75 s, beyond the show step at 0.6.
    frames(10);
    EXPECT_TRUE(k.cape->gameObject().activeSelf()) << "shown again at 0.6";
    const Names plays = played();
    // The log keeps both plays, so counting whole lines separates what ran twice from what ran
    // once: two triggers, but a single sound.
    auto count = [&](const std::string& line) { return std::count(plays.begin(), plays.end(), line); };
    EXPECT_EQ(count("knight trigger attack"), 2);
    EXPECT_EQ(count("knight sound 2001 sfx_hit speed 1.00"), 1) << "the replay's only";
    EXPECT_GE(count("knight effect spark on Bip/hand_r"), 4) << "two per play, and the model's";
}

TEST_F(ActorAnimation, AHideWhoseShowComesFirstStaysUntilTheNextPlay) {
    Knight k;
    auto l = loaded(k);
    l->PlayAnim("skill", 0, 0);
    // Two seconds pass without the cape coming back, so the show step that came before the hide
    // has no later effect.
    seconds(2);
    EXPECT_FALSE(k.cape->gameObject().activeSelf());
    // hurt is a different animation, so showing the hidden parts again belongs to starting a play
    // and not to replaying the same name.
    l->PlayAnim("hurt", 0, 0);
    EXPECT_TRUE(k.cape->gameObject().activeSelf());
}

TEST_F(ActorAnimation, PauseThenSpeedTwoRunsTheAnimatorAloneUntilContinue) {
    Knight k;
    auto l = loaded(k);
    l->PlayAnim("attack", 0, 0);
    // The pause comes before a frame has run, so the attack's steps are still pending, including
    // the hide at 0.1.
    l->PauseAnim();
    EXPECT_FLOAT_EQ(k.animator->speed, 0);
    seconds(1);
    EXPECT_TRUE(k.cape->gameObject().activeSelf()) << "the sequence stands";
    // A speed set during the pause reaches the animator at once but does not restart the sequence.
    // The cape would be hidden within the next second if it did.
    l->SetAnimatorSpeed(2);
    EXPECT_FLOAT_EQ(k.animator->speed, 2);
    seconds(1);
    EXPECT_TRUE(k.cape->gameObject().activeSelf()) << "still paused";
    l->ContinueAnim();
    EXPECT_FLOAT_EQ(k.animator->speed, 2) << "the remembered speed";
    // 0.15 s after the resume the hide step at 0.1 has run, so the sequence carried on from where
    // it stood.
    frames(3);
    EXPECT_FALSE(k.cape->gameObject().activeSelf());
    // PauseAnim puts 0 on the animator and not in AnimatorSpeed; otherwise the second continue
    // would bring back 0 instead of 2.
    l->PauseAnim();
    l->ContinueAnim();
    EXPECT_FLOAT_EQ(l->AnimatorSpeed, 2);
}

TEST_F(ActorAnimation, ASpeedUpSoundFollowsTheTimeScaleAndTheResetStopsTheSounds) {
    Knight k;
    auto l = loaded(k);
    // Speed 2 and time scale 0.5 multiply to 1, so the two kinds of sound give different pitches:
    // 2 when the scale is ignored and 1 when it is applied.
    l->SetAnimatorSpeed(2);
    engine->time().setTimeScale(0.5f);
    // The clips (1 s) play in real time, so each is read while it plays.
    l->PlayAnim("hurt", 0, 0);
    frames(2);
    EXPECT_FLOAT_EQ(playingPitch("sfx_swish"), 2) << "SpeedUp 0: the animator's speed";
    l->PlayAnim("attack", 0, 0);
    // The sound step is due at 0.2 s of game time, which takes 0.4 s of real time at this scale.
    seconds(0.5); // 0.25 s of game time
    EXPECT_FLOAT_EQ(playingPitch("sfx_hit"), 1) << "SpeedUp 1 at time scale 0.5 on speed 2";
    EXPECT_EQ(l->listCachedSoundName, (Names{"sfx_swish", "sfx_hit"}));
    l->StopAllSound();
    EXPECT_EQ(playingPitch("sfx_hit"), -1);
    EXPECT_EQ(playingPitch("sfx_swish"), -1);
    // The sound is started afresh because StopAllSound has just silenced it, and the assertion
    // below makes sure Recovery really has something to stop.
    l->PlayAnim("hurt", 0, 0);
    frames(2);
    ASSERT_NE(playingPitch("sfx_swish"), -1);
    l->Recovery(1);
    EXPECT_EQ(playingPitch("sfx_swish"), -1);
    EXPECT_TRUE(l->listCachedSoundName.empty());
}

TEST_F(ActorAnimation, MaterialStepsByTypeChangeAttachOrOnlyPlay) {
    struct Case {
        const char* anim;
        Names during;
        Names after;
    };
    // skill replaces the body material and the change stays; skill2 adds a second material and
    // takes it away again; skill3 leaves the materials as they are and just records the step.
    const Case cases[] = {{"skill", {"knight_body_glow"}, {"knight_body_glow"}},
                          {"skill2", {"knight_body", "knight_body_glow"}, {"knight_body"}},
                          {"skill3", {"knight_body"}, {"knight_body"}}};
    for (const Case& c : cases) {
        Knight k;
        auto l = loaded(k);
        l->PlayAnim(c.anim, 0, 0);
        EXPECT_EQ(names(k.body->sharedMaterials()), Names{"knight_body"}) << c.anim << " before 0.1";
        // Four frames reach 0.2 s, between the start at 0.1 and the clear at 0.4; the six after
        // them reach 0.5 s.
        frames(4);
        EXPECT_EQ(names(k.body->sharedMaterials()), c.during) << c.anim;
        frames(6);
        EXPECT_EQ(names(k.body->sharedMaterials()), c.after) << c.anim << " after 0.4";
        const Names plays = played();
        ASSERT_GE(plays.size(), 2u);
        // The clear is recorded in each case, even for skill, whose glow material stays on the
        // body.
        EXPECT_EQ(plays.back(), "knight material clear");
        // rfind with position 0 is a prefix test: the line before the clear must be a material
        // step too.
        EXPECT_EQ(plays[plays.size() - 2].rfind("knight material ", 0), 0u) << plays[plays.size() - 2];
        // Each case builds its own knight, so the old one is reset and destroyed before the next
        // is loaded.
        l->Recovery(0);
        destroy(*k.root);
    }
}

TEST_F(ActorAnimation, PlayMatAnimWithoutASequenceStartsItsOwn) {
    Knight k;
    auto l = loaded(k);
    // With no sequence passed in, the method has to start one, or the step at 0.1 would not have
    // run by 0.2 s.
    l->PlayMatAnim("skill2", nullptr);
    frames(4);
    EXPECT_EQ(names(k.body->sharedMaterials()), (Names{"knight_body", "knight_body_glow"}));
}

TEST_F(ActorAnimation, DeadWithoutEntriesSinksThreeUnitsOverFiveSecondsFromThree) {
    Knight k;
    auto l = loaded(k, 1001, true);
    k.root->transform().setLocalPosition({0, 2, 0});
    // The exit time of -1 sets the dead flag to false, as the mapping test shows, yet the sink is
    // still scheduled.
    l->PlayAnim("dead", -1, 0);
    EXPECT_EQ(l->destroyToClearSequence.size(), 1u) << "also with a negative exit time";
    // The sink begins at 3 s, so at 2.9 s the root is still at its starting height of 2.
    seconds(2.9);
    EXPECT_FLOAT_EQ(k.root->transform().localPosition().y, 2);
    // At 5.5 s the sink is halfway through its 5 s. The test asks just for a height between 2 and
    // -1, so it does not fix the shape of the movement.
    seconds(2.6);
    const float mid = k.root->transform().localPosition().y;
    EXPECT_LT(mid, 2);
    EXPECT_GT(mid, -1);
    // At 8.5 s the sink, due to end at 3 + 5 = 8 s, is over: 2 - 3 = -1.
    seconds(3);
    EXPECT_NEAR(k.root->transform().localPosition().y, -1, 1e-4);
}

TEST_F(ActorAnimation, ADeathEntryDissolvesWithItsTrigger) {
    Knight k;
    auto l = loaded(k, 1002);
    l->PlayAnim("dead", 0, 0);
    // The swap falls between 0.4 s and 0.6 s, so the two checks bracket the entry's delay. The
    // unchanged height afterwards tells this path from the default sink.
    seconds(0.4);
    EXPECT_EQ(names(k.body->sharedMaterials()), Names{"slime_body"});
    seconds(0.2);
    EXPECT_EQ(names(k.body->sharedMaterials()), Names{"slime_body_dissolve"});
    EXPECT_FLOAT_EQ(k.root->transform().localPosition().y, 0) << "no sink";
}

TEST_F(ActorAnimation, TheDynamicBoneIsOffForTheListedAnimationsForTheCurrentStatesLength) {
    // The list lives on the manager, not on the record, so it applies to actors loaded afterwards
    // as well.
    ZqActorMgr::Instance().InitDynamicBoneSetting({"attack"});
    Knight k;
    auto l = loaded(k);
    l->PlayAnim("attack", 0, 0);
    EXPECT_FALSE(k.dynamicBone->gameObject().activeSelf());
    // The waits bracket 2 s, the length of the idle state current when PlayAnim was called.
    // Attack's own length of 1.5 s would have turned the bone back on before the first check.
    seconds(1.9);
    EXPECT_FALSE(k.dynamicBone->gameObject().activeSelf());
    seconds(0.2);
    EXPECT_TRUE(k.dynamicBone->gameObject().activeSelf()) << "idle, playing at the call, lasts 2 s";
    // Switched off by hand, so the next check can tell that playing an unlisted animation turns it
    // on.
    k.dynamicBone->gameObject().setActive(false);
    l->PlayAnim("hurt", 0, 0);
    EXPECT_TRUE(k.dynamicBone->gameObject().activeSelf()) << "not listed: on";
}

TEST_F(ActorAnimation, WithoutAnAnimatorOrWhileFrozenNothingPlays) {
    Knight k;
    auto l = loaded(k);
    // Freezing blocks the play before a trigger is set or a sequence is made, so nothing is left
    // waiting for the unfreeze.
    l->SetFreezeForbidAniState(true);
    l->PlayAnim("attack", 0, 0);
    EXPECT_FALSE(k.animator->GetBool("attack"));
    EXPECT_EQ(l->animSequence(), nullptr);
    l->SetFreezeForbidAniState(false);

    // This record has its config but no loaded object, hence no animator. The getters answer 0 and
    // the setters do nothing; SetAnimatorSpeed(3) leaves AnimatorSpeed at 1.
    auto bare = std::make_shared<ZqActorLoader>();
    bare->Init(ZqCfgMgr::GetConfigById<ModelCfg>(1001), false);
    bare->PlayAnim("dead", 0, 0);
    EXPECT_TRUE(bare->destroyToClearSequence.empty()) << "no death effects either";
    EXPECT_FLOAT_EQ(bare->GetCurAnimLeftTime(), 0);
    EXPECT_FLOAT_EQ(bare->AnimatorGetFloat("speed"), 0);
    bare->AnimatorSetFloat("speed", 1);
    bare->SetAnimatorSpeed(3);
    EXPECT_FLOAT_EQ(bare->AnimatorSpeed, 1) << "nothing remembered";
}

TEST_F(ActorAnimation, TheTimeLeftIsInTheCurrentCycle) {
    Knight k;
    auto l = loaded(k);
    // Ten frames are 0.5 s, leaving 2 - 0.5 = 1.5 s of the idle loop. After 2 s more the total is
    // 2.5 s, again 0.5 s into a cycle, so the answer is the same 1.5 and does not go negative.
    frames(10); // idle, 2 s looping
    EXPECT_NEAR(l->GetCurAnimLeftTime(), 1.5f, 1e-3);
    seconds(2);
    EXPECT_NEAR(l->GetCurAnimLeftTime(), 1.5f, 1e-3);
    l->AnimatorSetFloat("ui", 0.25f);
    EXPECT_FLOAT_EQ(l->AnimatorGetFloat("ui"), 0.25f);
}

TEST_F(ActorAnimation, TheResetStopsTheSequenceAndReleasesTheAnimationsEffects) {
    Knight k;
    auto l = loaded(k);
    l->PlayAnim("attack", 0, 0);
    settle();
    ASSERT_EQ(l->animFx().size(), 1u);
    // The local pointer lets the test ask the record about its object after Recovery has emptied
    // the list.
    ZqFxInfoPtr fx = l->animFx()[0];
    l->Recovery(1);
    EXPECT_FALSE(fx->hasObject());
    EXPECT_TRUE(l->animFx().empty());
    // The second effect was due at 0.0011 s, so one second is ample for it to appear if the
    // sequence had outlived the reset.
    seconds(1);
    EXPECT_TRUE(l->animFx().empty()) << "3003's step never fires";
    EXPECT_TRUE(k.cape->gameObject().activeSelf()) << "the hide step never fired either";
}

} // namespace
} // namespace zq
