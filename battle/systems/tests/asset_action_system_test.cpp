/*
 * Exercises the battle's effect views: where a view hangs, how long it lives, who shares it, and
 * when its effect and sounds are given back. Requests arrive by the command road (CreateFx) or the
 * buff road (CreateBuffEffect), and several tests compare the two. The fixture loads effect and
 * sound rows and records the sounds played and the effects parked in the pool; a second fixture
 * uses the client's sound manager instead. frames() runs the engine, while a direct OnUpdate call
 * steps the system by an exact time.
 */
#include "battle/systems/asset_action_system.h"
#include "battle/systems/tests/battle_views_stage.h"
#include "platform/engine/engine.h"
#include "platform/media/audio.h"
#include "world/fx/zq_fx_info.h"
#include "world/sound/tests/sound_fixture.h"
#include "world/sound/zq_sound_mgr.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zq {
namespace {

using test::EffectRow;
using math::approx;

constexpr int kSlash = 100, kShared = 101, kScene = 102, kDir = 103, kConn = 105, kConnPlain = 106, kRawScene = 107,
              kFast = 108, kBadConn = 109, kSharedAtPosition = 110, kBoneRot = 111, kSceneRot = 112,
              kVoiced = 113, kHighlightOnly = 11005;

// Holds the recorders that the tests read: sounds lists what was asked of the player, and parked
// counts, per effect name, how often an effect went back to the pool.
struct EffectViews : test::BattleViews {
    std::vector<std::tuple<int, float, float>> sounds; // id, time played, speed
    std::map<std::string, int> parked;

    void SetUp() override {
        fxNames = {"fx_slash", "fx_shared", "fx_scene", "fx_dir", "fx_line_3", "fx_line_10", "fx_line_", "fx_head", "fx_hl"};
        BattleViews::SetUp();
        EffectRow slash{.id = kSlash, .res = "fx_slash", .offset = {0, 0, 0.1f}, .dur = 1};
        // showCount 2 lets two requests for this row on one actor share a view.
        EffectRow shared{.id = kShared, .res = "fx_shared", .dur = 1, .showCount = 2};
        EffectRow scene{.id = kScene, .res = "fx_scene", .hang = {"1", "1"}, .dur = 1};
        // Both ends of each range are equal, so the random offset is known beforehand: 1 forward,
        // 0 up and 2 to the right.
        EffectRow dir{.id = kDir, .res = "fx_dir", .effectType = 7, .bind = 1, .rotation = {0, 10, 0}, .dur = 1,
                      .random = {{1, 1}, {0, 0}, {2, 2}}};
        // The first number of an entry is the length it serves and also ends the effect's name, so
        // "3,0.5,2" leads to fx_line_3.
        EffectRow conn{.id = kConn, .res = "fx_line", .effectType = 6, .dur = -1, .targetPoint = {"0"},
                       .fxNameParam = {"3,0.5,2", "10,1,3"}, .head = "fx_head", .speed = 2};
        EffectRow plain{.id = kConnPlain, .res = "fx_line", .effectType = 6, .targetPoint = {"0"}};
        // Its entry has two fields where three are needed.
        EffectRow bad{.id = kBadConn, .res = "fx_line", .effectType = 6, .targetPoint = {"0"}, .fxNameParam = {"3,0.5"}};
        EffectRow raw{.id = kRawScene, .res = "fx_scene", .bind = 2, .hang = {"1", "2"}};
        // At unit speed 2 the duration becomes 1 s and the sound delays 0.2 s and 0.5 s.
        EffectRow fast{.id = kFast, .res = "fx_slash", .dur = 2, .needChangeSpeed = 1, .sounds = {{0.4f, 501}, {1.0f, 502}}};
        EffectRow hl{.id = kHighlightOnly, .res = "fx_hl"};
        EffectRow atPosition{.id = kSharedAtPosition, .res = "fx_shared", .bind = 1, .hang = {"0", "tail"}, .showCount = 2};
        EffectRow boneRot{.id = kBoneRot, .res = "fx_slash", .bind = 4, .rotation = {0, 20, 0}};
        EffectRow sceneRot{.id = kSceneRot, .res = "fx_scene", .bind = 4, .hang = {"1", "2"}, .rotation = {0, 20, 0}};
        EffectRow voiced{.id = kVoiced, .res = "fx_slash", .dur = -1, .sounds = {{0, 502}, {0.5f, 501}}};
        test::loadEffectRows(
            {slash, shared, scene, dir, conn, plain, bad, raw, fast, hl, atPosition, boneRot, sceneRot, voiced});
        test::loadSoundRows({{501, {"swish", 0}}, {502, {"clang", 1}}});
        // The nodes on which scene effects hang: 1 and 2 for friendly characters, 101 and 102 for
        // enemies.
        for (const char* n : {"1", "2", "101", "102"}) GameObject::create(n, sceneRoot->find("BattleCommon/RespawnFX"));
        // Takes the place of real playback and keeps the engine's time of the call, so that delays
        // can be measured.
        sys().sfxPlayer = [this](int id, bool, float, float speed, int, int, float, bool) {
            sounds.emplace_back(id, static_cast<float>(engine->time().time()), speed);
        };
        ZqFxMgr::Instance().onPoolMove = [this](const FxPoolMove& m) {
            // Other kinds of pool moves are ignored, so the count is that of effects given back.
            if (m.kind == FxPoolMove::Kind::Parked) ++parked[m.fxName];
        };
    }
    static AssetActionSystem& sys() { return *GS::AssetAction(); }
    static CreateBattleObjectStruct request(int id, int cfgId) {
        CreateBattleObjectStruct r;
        r.Id = id;
        r.cfgId = cfgId;
        return r;
    }
    // The command road: the angle and the target travel in the bone struct, the ids in the
    // request.
    void fx(int id, int cfgId, int actor, float angle = 0, bool highlight = false, int target = 0) {
        sys().CreateFx(request(id, cfgId), BoneEffectStruct{actor, angle, target}, highlight);
    }
    // The character must exist and have a loader, as neither is checked.
    Transform* actorRoot(int id) { return BattleUnitRegistry::Instance().GetCharacterUnit(id)->actorLoader->transRoot.get(); }
};

TEST_F(EffectViews, ABoneEffectHangsOnTheBonePathWithTheRootBoneOffset) {
    character(101);
    fx(1, kSlash, 101);
    // A view exists as soon as it is requested, but its root appears only when the pooled effect
    // has loaded, which these frames allow for.
    frames(3);
    AssetViewAction* v = sys().View(1);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->m_strBoneName, "root/spine/arm_r/hand_r");
    Transform* r = v->root();
    ASSERT_NE(r, nullptr) << "the pooled effect loaded";
    EXPECT_EQ(r->parent(), actorRoot(101)->find("root/spine/arm_r/hand_r"));
    // The 0.5 in y comes from the root bone offset and the 0.1 in z from the row.
    EXPECT_TRUE(approx(r->localPosition(), Vector3{0, 0.5f, 0.1f}));
    EXPECT_FLOAT_EQ(v->m_fLifeTime, 1);
    EXPECT_FLOAT_EQ(v->m_dispearDur, 0.3f);
}

TEST_F(EffectViews, StaticStateRowsNeedTheHighlight) {
    character(101);
    fx(1, kHighlightOnly, 101, 0, false);
    EXPECT_EQ(sys().View(1), nullptr);
    fx(2, kHighlightOnly, 101, 0, true);
    ASSERT_NE(sys().View(2), nullptr);
    EXPECT_EQ(sys().View(2)->fxInfo->highlightState, ZqFxInfo::kHighlightOn);
    // No Pause came before; Resume alone switches the highlight off.
    sys().Resume();
    EXPECT_EQ(sys().View(2)->fxInfo->highlightState, ZqFxInfo::kHighlightOff) << "resume switches every highlight off";
}

TEST_F(EffectViews, ARegisteredIdBuildsNothingAndTheLiveViewStays) {
    character(101);
    fx(1, kSlash, 101);
    AssetViewAction* first = sys().View(1);
    // A different row is asked for under the same id, so a replaced view could not be mistaken for
    // the first.
    fx(1, kScene, 101);
    EXPECT_EQ(sys().View(1), first);
    EXPECT_EQ(sys().effectUIList().size(), 1u);
}

TEST_F(EffectViews, ASharedViewLivesUntilBothIdsStopAndFadesOnce) {
    character(101);
    fx(1, kShared, 101);
    fx(2, kShared, 101);
    ASSERT_EQ(sys().View(1), sys().View(2));
    AssetViewAction* v = sys().View(1);
    // The view belongs to id 1; listSameId holds just the ids that joined later.
    EXPECT_EQ(v->listSameId, std::vector<int>{2});
    // Each id brings the row's duration: 1 + 1 = 2.
    EXPECT_FLOAT_EQ(v->m_curLifeTime, 2) << "one full lifetime more";
    // Id 1 still holds the view.
    sys().StopFx(2);
    EXPECT_EQ(sys().View(1), v) << "stopping the later id keeps it";
    frames(3);
    sys().Pause();
    EXPECT_TRUE(v->fxInfo->paused);
    sys().Resume();
    EXPECT_FALSE(v->fxInfo->paused);
    // With id 2 gone already, this is the last holder, so the view is dropped at once and its
    // effect begins to fade.
    sys().StopFx(1);
    EXPECT_EQ(sys().View(1), nullptr);
    EXPECT_TRUE(v->disposed());
    // Ten frames fall within the fade, and thirty in all outlast it.
    frames(10);
    EXPECT_EQ(parked["fx_shared"], 0) << "still fading";
    frames(20);
    EXPECT_EQ(parked["fx_shared"], 1);
}

TEST_F(EffectViews, ASharedViewCountsDownOncePerIdAndIsGivenBackOnce) {
    character(101);
    fx(1, kShared, 101);
    fx(2, kShared, 101);
    frames(3);
    AssetViewAction* v = sys().View(1);
    const float before = v->m_curLifeTime;
    sys().OnUpdate(0.1f, 0);
    // The view is listed under two ids and so is ticked twice: 2 x 0.1 = 0.2. The doubled lifetime
    // makes up for that.
    EXPECT_NEAR(v->m_curLifeTime, before - 0.2f, 1e-4f);
    // A shared pointer of the test's own, so that the view can still be read after the system has
    // let go of it.
    AssetViewActionPtr keep = sys().effectUIList().front().second;
    // With no life left the view expires at the next tick.
    keep->m_curLifeTime = 0;
    sys().OnUpdate(0.1f, 0);
    EXPECT_TRUE(sys().effectUIList().empty());
    // A visit lists the id it came by and then listSameId: 1, 2 from the first entry and 2, 2 from
    // the second.
    EXPECT_EQ(sys().listofeffect(), (std::vector<int>{1, 2, 2, 2})) << "visited once per id, each visit lists both ids";
    frames(30);
    EXPECT_EQ(parked["fx_shared"], 1) << "one view, one effect, given back once";
    EXPECT_EQ(keep->fxInfo, nullptr);
}

TEST_F(EffectViews, SharedRowsPlacedAtAPositionMakeAViewEachTime) {
    character(101);
    fx(1, kSharedAtPosition, 101); // "tail" is no bone of the model: an empty anchor
    fx(2, kSharedAtPosition, 101);
    // The row allows sharing with showCount 2, yet each request placed at a position gets a view
    // of its own.
    ASSERT_NE(sys().View(1), nullptr);
    EXPECT_NE(sys().View(1), sys().View(2));
    EXPECT_TRUE(sys().View(1)->listSameId.empty());
}

TEST_F(EffectViews, TheSceneAnchorSearchesSevenIdsBackForTheCamp) {
    // Slot 1 in the enemy camp: the centre point of this character is 1 + 100 = 101.
    character(103, 1, CharacterCampType::Enemy);
    fx(1, kScene, 110); // 110 - 7 = 103: the seventh try
    ASSERT_NE(sys().View(1), nullptr);
    EXPECT_EQ(sys().View(1)->m_strBoneName, "101") << "an enemy's centre point is n + 100";
    // 111 - 7 = 104, so 103 lies one id out of reach, no camp is found and no view is made.
    fx(2, kScene, 111); // 104..110: none
    EXPECT_EQ(sys().View(2), nullptr);
    // The first float of a buff request is the id of the effect row.
    std::vector<float> param{static_cast<float>(kScene)};
    sys().CreateBuffEffect(3, 110, 0, param, false, 0);
    EXPECT_EQ(sys().View(3), nullptr) << "the buff road does not search";
}

TEST_F(EffectViews, OnlyBindPosOnTheCommandRoadTakesTheRawHangPointName) {
    character(101, 1, CharacterCampType::Enemy);
    // The row's hang point is "2". For an enemy the resolved name would be 2 + 100 = 102, so the
    // name shows which one was used.
    fx(1, kRawScene, 101);
    ASSERT_NE(sys().View(1), nullptr);
    EXPECT_EQ(sys().View(1)->m_strBoneName, "2");
    std::vector<float> param{static_cast<float>(kRawScene)};
    sys().CreateBuffEffect(2, 101, 0, param, false, 0);
    EXPECT_EQ(sys().View(2)->m_strBoneName, "102") << "the buff road takes the resolved one";
}

TEST_F(EffectViews, BoneAndRotationAttachesOnTheCommandRoadAndStandsOnTheBuffRoad) {
    // The row's rotation is 20 and the request's angle 70, so the angle read back tells which of
    // them was applied.
    SceneCharacter* c = character(101);
    fx(1, kBoneRot, 101, 70);
    fx(2, kSceneRot, 101, 70);
    sys().CreateBuffEffect(3, 101, 0, {static_cast<float>(kBoneRot)}, false, 70);
    frames(3);
    EXPECT_EQ(sys().View(1)->root()->parent(), actorRoot(101)->find("root/spine/arm_r/hand_r"));
    EXPECT_NEAR(sys().View(1)->root()->localEulerAngles().y, 20, 1e-3f) << "a bone keeps the row's rotation";
    Transform* node = sceneRoot->find("BattleCommon/RespawnFX/2");
    EXPECT_EQ(sys().View(2)->root()->parent(), node);
    EXPECT_NEAR(sys().View(2)->root()->localEulerAngles().y, 70, 1e-3f) << "a scene node takes the request's angle";
    EXPECT_FALSE(sys().View(3)->m_hasBoneName);
    // The buff road leaves the bone aside: the effect stands under the scene root at the
    // character's position.
    EXPECT_EQ(sys().View(3)->root()->parent(), sceneRoot);
    EXPECT_TRUE(approx(sys().View(3)->root()->localPosition(), c->pos3d()));
}

TEST_F(EffectViews, ADirectionEffectAddsTheAngleAndOnlyTheCommandRoadIsRandom) {
    SceneCharacter* c = character(101);
    fx(1, kDir, 101, 30);
    frames(3);
    Transform* r = sys().View(1)->root();
    ASSERT_NE(r, nullptr);
    EXPECT_NEAR(r->localEulerAngles().y, 40, 1e-3f);
    // The row's 10 and the request's 30 add up to 40, and the offset is turned by the same angle.
    const Quaternion q = Quaternion::euler(0, 40, 0);
    const Vector3 expected = c->pos3d() + (q * Vector3::forward()) * 1 + (q * Vector3::right()) * 2;
    EXPECT_TRUE(approx(r->localPosition(), expected)) << "both ends of a range are in it";
    std::vector<float> param{static_cast<float>(kDir)};
    sys().CreateBuffEffect(2, 101, 0, param, false, 30);
    frames(3);
    EXPECT_TRUE(approx(sys().View(2)->root()->localPosition(), c->pos3d())) << "no random offset, the row's is zero";
}

TEST_F(EffectViews, SoundsWaitTheirDelayOverTheSpeedAndPlayAtIt) {
    SceneCharacter* c = character(101);
    // Speed 2 shortens the lifetime and the sound delays, and it is also the speed at which the
    // sounds play.
    c->SetPlaySpeed(2);
    // The sound's speed is multiplied by the time scale, so that is fixed at 1 here.
    engine->time().setTimeScale(1);
    const float t0 = static_cast<float>(engine->time().time());
    fx(1, kFast, 101);
    EXPECT_FLOAT_EQ(sys().View(1)->m_fLifeTime, 1) << "two seconds at speed 2";
    // Fifteen frames lie past the first delay of 0.4 / 2 = 0.2 s but short of the second, 1.0 / 2
    // = 0.5 s.
    frames(15);
    ASSERT_EQ(sounds.size(), 1u) << "0.4 s over 2";
    EXPECT_EQ(std::get<0>(sounds[0]), 501);
    // A sound starts on a frame, not at the exact moment, hence the tolerance.
    EXPECT_NEAR(std::get<1>(sounds[0]) - t0, 0.2f, 0.04f);
    EXPECT_FLOAT_EQ(std::get<2>(sounds[0]), 2);
    frames(20);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_NEAR(std::get<1>(sounds[1]) - t0, 0.5f, 0.04f);
    EXPECT_FLOAT_EQ(std::get<2>(sounds[1]), 2) << "a speed-up row times the time scale, 1 here";
}

TEST_F(EffectViews, AUnitSpeedOfZeroNeverRunsOut) {
    SceneCharacter* c = character(101);
    c->SetPlaySpeed(0);
    fx(1, kFast, 101);
    AssetViewAction* v = sys().View(1);
    // The lifetime is 2 / 0, which is infinity in floating point; taking 1000 s off leaves it
    // infinite.
    EXPECT_TRUE(std::isinf(v->m_fLifeTime));
    sys().OnUpdate(1000, 0);
    EXPECT_EQ(sys().View(1), v);
}

TEST_F(EffectViews, PausedViewsFollowButDoNotExpire) {
    character(101);
    // Built by hand and not listed in the system, so just the OnUpdate calls made here tick it.
    AssetViewActionPtr v = std::make_shared<AssetViewAction>(ZqCfgMgr::GetConfigById<EffectCfg>(kSlash));
    v->Init(9, 101, 0, "fx_slash", 0.1f, 0.3f, true, 1);
    v->SetFollowPosition("root/spine", {0, 1, 0}, {});
    frames(3);
    v->Pause();
    Transform* bone = actorRoot(101)->find("root/spine");
    bone->setPosition({5, 0, 5});
    // A whole second on a lifetime of 0.1 s would end the view if the pause did not hold the
    // count.
    EXPECT_FALSE(v->OnUpdate(1));
    // The bone's position plus the offset: (5, 0, 5) + (0, 1, 0).
    EXPECT_TRUE(approx(v->root()->position(), Vector3{5, 1, 5}));
    v->Resume();
    // The lifetime goes from 0.1 to 0.05 and then to -0.05; the third call finds it spent and
    // reports the end.
    EXPECT_FALSE(v->OnUpdate(0.05f));
    EXPECT_FALSE(v->OnUpdate(0.1f));
    EXPECT_TRUE(v->OnUpdate(0.1f));
    // No system owns this view, so the test gives its effect back itself.
    v->Clear();
}

TEST_F(EffectViews, AConnectionTakesTheVariantOfItsLengthAndGrowsTowardItsEnd) {
    character(101);
    character(102, 3);
    // The second float sets the fade time, checked below as m_dispearDur.
    std::vector<float> param{static_cast<float>(kConn), 0.5f};
    sys().CreateBuffEffect(1, 101, 102, param, false, 0);
    AssetViewAction* v = sys().View(1);
    ASSERT_NE(v, nullptr);
    // The connection runs from the other character's "Root" to the hand of 101, raised by the root
    // bone offset of 0.5.
    const float d = Vector3::distance(actorRoot(102)->find("Root")->position(),
                                      actorRoot(101)->find("root/spine/arm_r/hand_r")->position() + Vector3{0, 0.5f, 0});
    EXPECT_EQ(v->m_strAssetName, "fx_line");
    EXPECT_EQ(v->fxInfo->fxName, d <= 3 ? "fx_line_3" : "fx_line_10");
    EXPECT_EQ(v->actorId, 102) << "the view starts on the other character";
    EXPECT_FLOAT_EQ(v->m_dispearDur, 0.5f);
    ASSERT_NE(v->fxInfoHead, nullptr);
    frames(3);
    const float before = v->currConnDist;
    // At least 0.2 must be left to grow, or reaching the end would cut the next step short and
    // spoil the speed check.
    ASSERT_LT(before + 0.2f, v->connDist);
    sys().OnUpdate(0.1f, 0);
    // 0.1 s at growth speed 2.
    EXPECT_NEAR(v->currConnDist - before, 0.2f, 1e-4f) << "growth speed 2";
    // The length of the connection is the z scale of its root.
    EXPECT_NEAR(v->root()->localScale().z, v->currConnDist, 1e-4f);
    // Four seconds at speed 2 allow 8 units of growth.
    for (int i = 0; i < 40; ++i) sys().OnUpdate(0.1f, 0);
    const Vector3 end = actorRoot(101)->find("root/spine/arm_r/hand_r")->position() + Vector3{0, 0.5f, 0};
    EXPECT_NEAR(v->root()->localScale().z, Vector3::distance(end, v->root()->position()), 1e-3f)
        << "grown, it tracks the true length";
    EXPECT_NEAR(v->fxInfoHead->transRoot.get()->position().y, end.y, 1e-3f) << "the head sits at the end";
    sys().Pause();
    // Moving the spine carries the hand along, so the end shifts while the view is paused.
    actorRoot(101)->find("root/spine")->setLocalPosition({0, 2, 0});
    const float life = v->m_curLifeTime;
    sys().OnUpdate(0.1f, 0);
    const Vector3 moved = actorRoot(101)->find("root/spine/arm_r/hand_r")->position() + Vector3{0, 0.5f, 0};
    EXPECT_NEAR(v->root()->localScale().z, Vector3::distance(moved, v->root()->position()), 1e-3f)
        << "a paused connection still tracks its end";
    EXPECT_EQ(v->m_curLifeTime, life) << "but its lifetime stands";
}

TEST_F(EffectViews, AConnectionWithoutVariantsUsesTheBareNameAndABadEntryDropsIt) {
    character(101);
    character(102, 3);
    std::vector<float> plain{static_cast<float>(kConnPlain)};
    sys().CreateBuffEffect(1, 101, 102, plain, false, 0);
    ASSERT_NE(sys().View(1), nullptr);
    // No variant list means nothing follows the underscore, and the scale clamp stays at 1 to 1.
    EXPECT_EQ(sys().View(1)->fxInfo->fxName, "fx_line_");
    EXPECT_EQ(sys().View(1)->con_scale_clamp.x, 1);
    EXPECT_EQ(sys().View(1)->con_scale_clamp.y, 1);
    std::vector<float> bad{static_cast<float>(kBadConn)};
    sys().CreateBuffEffect(2, 101, 102, bad, false, 0);
    EXPECT_EQ(sys().View(2), nullptr) << "an entry without three fields";
    sys().CreateBuffEffect(3, 101, 102, {}, false, 0);
    EXPECT_EQ(sys().View(3), nullptr) << "an empty parameter list";
}

TEST_F(EffectViews, DisposeGivesEveryEffectBackAtOnce) {
    character(101);
    fx(1, kSlash, 101);
    fx(2, kShared, 101);
    fx(3, kShared, 101);
    frames(3);
    // Index 1 is the entry of id 2. Holding the view keeps it alive past Dispose, so that a late
    // second return would show in the count below.
    AssetViewActionPtr shared = sys().effectUIList()[1].second;
    sys().Dispose();
    EXPECT_TRUE(sys().effectUIList().empty());
    EXPECT_EQ(parked["fx_slash"], 1);
    // Ids 2 and 3 share one view, so there is one effect to park.
    EXPECT_EQ(parked["fx_shared"], 1);
    frames(30);
    EXPECT_EQ(parked["fx_shared"], 1) << "no fade follows";
}

TEST_F(EffectViews, AMissingRowOrAModellessSourceDropsTheRequest) {
    // The three requests fail for different reasons: no effect row, a character without a model,
    // and no character at all.
    character(101, 1, CharacterCampType::Friendly, 44); // hero 44: a model without a row
    fx(1, 999, 101);
    fx(2, kSlash, 101);
    fx(3, kSlash, 555);
    EXPECT_TRUE(sys().effectUIList().empty());
}

// The sounds reach the client's sound manager: stopping the view stops what
// plays, and a sound still waiting for its delay plays all the same.
struct EffectSounds : EffectViews {
    ZqSoundMgr* mgr = nullptr;
    void SetUp() override {
        const std::string clip = test::pythonWav(1);
        // A plain WAV header takes 44 bytes, so a longer clip holds samples.
        ASSERT_GT(clip.size(), 44u) << "python3 made no WAV";
        content.add("Sound/clang.wav", clip);
        content.add("Sound/swish.wav", clip);
        EffectViews::SetUp();
        // The base SetUp installed the recorder; it must be cleared afterwards for sounds to reach
        // the manager.
        sys().sfxPlayer = nullptr;
        mgr = &GameObject::find("main")->addComponent<ZqSoundMgr>();
    }
    bool playing(const std::string& name) const {
        // A clip that has not been played may have no pool entry yet, which counts as not playing.
        auto it = mgr->pool().find(name);
        if (it == mgr->pool().end()) return false;
        // References to sound objects can be dead, so each is checked before its source is asked.
        for (auto& ref : it->second->listSfxObject)
            if (GameObject* g = ref.get())
                if (auto* s = g->getComponent<AudioSource>(); s && s->isPlaying()) return true;
        return false;
    }
};

TEST_F(EffectSounds, StoppingAViewStopsItsSoundsButNotTheOnesStillWaiting) {
    character(101);
    // The row plays clang without a delay and swish after 0.5 s.
    fx(1, kVoiced, 101);
    // Six frames are enough for the first sound and too few for the second.
    frames(6);
    ASSERT_TRUE(playing("clang")) << "the sound without a delay plays";
    EXPECT_FALSE(playing("swish"));
    sys().StopFx(1);
    EXPECT_FALSE(playing("clang")) << "stopped with its view";
    // Now 36 frames have passed in all, beyond the delay of 0.5 s, though the view has long been
    // stopped.
    frames(30);
    EXPECT_TRUE(playing("swish")) << "the delayed one was not cancelled";
    EXPECT_FALSE(playing("clang"));
}

} // namespace
} // namespace zq
