/*
 * Exercises the factory, both kinds of unit and the registry against a small battle scene built
 * anew for each fixture test. The usual path is to create a unit from a record, let settle load
 * the actor and give it an animator, then send calls or update records and read the transform, the
 * animator or the log. Time moves in two ways: step calls OnUpdate on one unit, while frames runs
 * the engine, which loading needs. Tests that read the animator must settle first.
 */
#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_character.h"
#include "battle/units/scene_object.h"
#include "battle/units/scene_unit_factory.h"
#include "battle/units/tests/battle_world.h"
#include "core/events/zq_event_mgr.h"
#include "platform/render/trail_renderer.h"
#include "world/fx/zq_fx_info.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zq {
namespace {

using test::BattleWorld;

CreateBattleObjectStruct record(int id, int respawn, CharacterCampType camp, int cfgId, float x = 0, float z = 0,
                                float height = 0, float angleY = 0) {
    CreateBattleObjectStruct r;
    r.Id = id;
    r.respawn = respawn;
    r.campType = camp;
    r.cfgId = cfgId;
    r.position[0] = x;
    r.position[1] = z;
    r.height = height;
    r.angleY = angleY;
    return r;
}

// Creates characters through the factory and registers them, since settle gives animators only to
// the registry's characters. A failed creation returns null and registers nothing; a taken id is
// refused by the registry, but the unit is still returned.
struct Units : BattleWorld {
    std::shared_ptr<SceneCharacter> character(int id = 101, int respawn = 1, int cfgId = 42,
                                              CharacterCampType camp = CharacterCampType::Friendly) {
        auto unit = std::dynamic_pointer_cast<SceneCharacter>(
            SceneUnitFactory::CreateSceneUnit(SceneObjectType::Character, record(id, respawn, camp, cfgId, 1, -3.5f)));
        if (unit) BattleUnitRegistry::Instance().AddCharacter(unit);
        return unit;
    }
    float yaw(const SceneUnit& u) { return u.transform()->eulerAngles().y; }
    void step(SceneUnit& u, float seconds, float dt = 0.02f) {
        // The small margin keeps rounding in t from adding one more update: 0.18 s at 0.02 s is
        // nine calls.
        for (float t = 0; t < seconds - 1e-6f; t += dt) u.OnUpdate(dt);
    }
};

TEST(SceneUnitFactoryIds, TheConfigurationIdSplitsIntoHeroAndMaterial) {
    struct Case {
        // 12010001 shows the split: the remainder by 100000 is 10001 and the quotient by 1000000
        // is 12. 99999 is the largest hero id that fits.
        int cfgId, hero, material;
    } cases[] = {{3000042, 42, 3}, {42, 42, 0}, {99999, 99999, 0}, {12010001, 10001, 12}};
    for (auto c : cases) {
        EXPECT_EQ(SceneUnitFactory::HeroIdOf(c.cfgId), c.hero) << c.cfgId;
        EXPECT_EQ(SceneUnitFactory::MaterialTypeOf(c.cfgId), c.material) << c.cfgId;
    }
}

TEST(SceneUnitFactoryIds, RespawnPointsAreNamedByCamp) {
    EXPECT_EQ(SceneUnitFactory::RespawnPointName(CharacterCampType::Friendly, 3), "03");
    EXPECT_EQ(SceneUnitFactory::RespawnPointName(CharacterCampType::Enemy, 4), "14");
    EXPECT_EQ(SceneUnitFactory::RespawnPointName(CharacterCampType::Neutral, 4), "");
}

// 3000042 gives hero 42 and material 3, and Enemy with respawn 2 gives point 12. The loader knows
// model and material at once, but its root is looked at only after the frames of settle.
TEST_F(Units, ACharacterStandsOnItsRespawnPointWithHeroAndMaterialOfItsId) {
    auto c = character(101, 2, 3000042, CharacterCampType::Enemy);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->gameObject(), &sceneRoot->find("BattleCommon/Respawn/12")->gameObject());
    EXPECT_EQ(c->_cfgId, 42);
    EXPECT_EQ(c->actorLoader->defaultMatTypeMask, 3);
    EXPECT_EQ(c->actorLoader->modelId, 1001);
    EXPECT_EQ(c->speed, 1.0f);
    EXPECT_FALSE(c->m_IsSummoneder);
    EXPECT_EQ(c->GetCampType(), CharacterCampType::Enemy);
    const Vector3 p = c->pos3d();
    EXPECT_FLOAT_EQ(p.x, 1);
    EXPECT_FLOAT_EQ(p.z, -3.5f);
    EXPECT_FLOAT_EQ(c->transform()->localScale().x, 1);
    EXPECT_TRUE(log.contains("create character:12"));
    settle();
    ASSERT_NE(c->actorLoader->transRoot.get(), nullptr) << "the actor loaded below its root";
    EXPECT_TRUE(c->actorLoader->transRoot->isChildOf(*c->transform()));
}

// Hero 43 has model 2, inside the range 1 to 3 that is scaled; model 1001 of hero 42 stays at 1.
TEST_F(Units, SmallModelsStandAtEightTenths) {
    auto c = character(101, 1, 43);
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->transform()->localScale().y, 0.8f);
}

TEST_F(Units, AMissingRespawnPointIsReportedAndMakesNothing) {
    // The stage builds enemy points 10 to 14 only, so respawn 9 asks for a point 19 that is not
    // there.
    EXPECT_FALSE(character(5, 9, 42, CharacterCampType::Enemy));
    EXPECT_TRUE(log.contains("角色:5,Enemy,9找不到根节点:19")) << "verbatim";
}

TEST_F(Units, ASummonedCharacterOwnsItsRootAndDestroysIt) {
    auto c = character(77, 0, 42);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->transform()->parent(), sceneRoot->find("BattleCommon/RespawnNpc"));
    EXPECT_EQ(c->gameObject()->name(), "77");
    EXPECT_TRUE(c->m_IsSummoneder);
    GameObject* root = c->gameObject();
    c->Destroy(0);
    frames();
    EXPECT_EQ(sceneRoot->find("BattleCommon/RespawnNpc/77"), nullptr);
    EXPECT_EQ(c->gameObject(), nullptr);
    (void)root;
}

TEST_F(Units, AMissingHeroOrModelRowMakesNoCharacterAndLeavesNoSummonedRoot) {
    // 44 has a hero row whose model 5555 has no row; 55 has no hero row at all. Both fail after
    // the summoned root was made, so it has to be removed again.
    for (int cfgId : {44, 55}) {
        EXPECT_FALSE(character(80, 0, cfgId)) << cfgId;
        frames();
        EXPECT_EQ(sceneRoot->find("BattleCommon/RespawnNpc/80"), nullptr) << cfgId;
    }
    EXPECT_FALSE(character(81, 1, 44));
    EXPECT_NE(sceneRoot->find("BattleCommon/Respawn/01"), nullptr) << "a respawn point stays";
}

TEST_F(Units, ATurnFrom350To10GoesTheShortWayIn0378SecondsReachedByStepping) {
    auto c = character();
    c->transform()->setEulerAngles({0, 350, 0});
    // The duration comes from the plain difference of the angles, 350 - 10 = 340, at 0.1 s for 90
    // degrees: 340 / 90 * 0.1 = 0.378 s. The motion itself starts from -10, the same facing as
    // 350, and so covers only 20 degrees.
    c->SetTargetDir2D(10, -1, 1);
    EXPECT_FLOAT_EQ(c->m_fTargetDir, 10);
    EXPECT_FLOAT_EQ(c->m_fCurDir, -10);
    EXPECT_NEAR(c->_targetDirTime, 340.0 / 90 * 0.1, 1e-5);
    EXPECT_NEAR(yaw(*c), 350, 1e-3) << "not snapped";
    step(*c, 0.18f);
    const float mid = yaw(*c);
    EXPECT_TRUE(mid > 355 || mid < 5) << mid << ": through north, not back through 180";
    step(*c, 0.3f);
    EXPECT_NEAR(yaw(*c), 10, 1e-3);
    EXPECT_EQ(c->_targetDirTime, 0);
}

TEST_F(Units, ShortTurnsAndTurnsWithoutTimeSnap) {
    struct Case {
        float from, to, time;
    } cases[] = {{0, 20, 1}, {90, 200, 0}};
    // The first turn is small though it has a time; the second is 110 degrees but has a time of 0.
    for (auto k : cases) {
        auto c = character();
        c->transform()->setEulerAngles({0, k.from, 0});
        c->SetTargetDir2D(k.to, -1, k.time);
        EXPECT_NEAR(yaw(*c), k.to, 1e-3) << k.from << " to " << k.to;
        EXPECT_EQ(c->_targetDirTime, 0);
        // Frees id 101, which the next pass uses again and the registry would otherwise refuse.
        BattleUnitRegistry::Instance().RemoveCharacter(101);
    }
}

TEST_F(Units, AnAngleXTiltsAndANegativeAngleLeavesItsAxis) {
    auto c = character();
    c->transform()->setEulerAngles({0, 30, 0});
    c->SetTargetDir2D(-1, 15, 1);
    EXPECT_NEAR(c->transform()->eulerAngles().x, 15, 1e-3);
    EXPECT_NEAR(yaw(*c), 30, 1e-3);
}

TEST_F(Units, MovesKeepTheHeightOutsideTheLimitsAndForNaN) {
    struct Case {
        // 9999 and -9999 already count as outside and leave the height of 2 set before each move;
        // 9998.5 is still taken. NaN leaves it too, while x and z move in every case.
        float h, expected;
    } cases[] = {{9999, 2}, {9998.5f, 9998.5f}, {-9999, 2}, {std::numeric_limits<float>::quiet_NaN(), 2}, {0.5f, 0.5f}};
    auto c = character();
    for (auto k : cases) {
        c->setPos3d({0, 2, 0});
        c->SetTaregtPos2D(4, 5, 0.3f, k.h);
        EXPECT_FLOAT_EQ(c->pos3d().y, k.expected) << k.h;
        EXPECT_FLOAT_EQ(c->pos3d().x, 4);
        EXPECT_FLOAT_EQ(c->pos3d().z, 5);
        EXPECT_FLOAT_EQ(c->_targetPosTime, 0.3f);
        EXPECT_EQ(c->_timePosCount, 0);
    }
}

TEST_F(Units, AnimationsAtSpeedOneAndAHalf) {
    auto c = character();
    settle();
    Animator* a = giveAnimator(*c);
    ASSERT_TRUE(a);
    struct Case {
        // Speed 1.5 goes only to names that IsSkillOrAttack accepts: attac has 5 letters, needs
        // more, and plays at 1. idle and run fire no trigger; run sets the blend target to 1, the
        // skill and attack rows and attac set it to 0, and idle and hurt leave it.
        const char* name;
        float animatorSpeed;
        bool plays;
        float blendTarget; // -1: left as it was
    } cases[] = {{"idle", 1, false, -1},  {"run", 1, false, 1},       {"skill", 1.5f, true, 0},
                 {"skill01", 1.5f, true, 0}, {"attack", 1.5f, true, 0}, {"attac", 1, true, 0},
                 {"hurt", 1, true, -1}};
    c->SetPlaySpeed(1.5f);
    for (auto k : cases) {
        // 0.5 is neither blend end, and win is none of the cases, so a target or state that was
        // left alone can be told from one that was set.
        c->m_fTargetParaValue = 0.5f;
        a->Play("win");
        c->PlayAnimation(k.name, 0);
        EXPECT_FLOAT_EQ(a->speed, k.animatorSpeed) << k.name;
        EXPECT_EQ(playing(*c), k.plays ? k.name : "win") << k.name;
        EXPECT_FLOAT_EQ(c->m_fTargetParaValue, k.blendTarget < 0 ? 0.5f : k.blendTarget) << k.name;
    }
}

TEST_F(Units, RunBlendsTheSpeedParameterOverTwoTenths) {
    auto c = character();
    settle();
    Animator* a = giveAnimator(*c);
    a->SetFloat("ui", 0.5f);
    c->PlayAnimation("run", 0);
    EXPECT_FLOAT_EQ(a->GetFloat("ui"), 0);
    // Half of the 0.2 s blend from 0 to 1 gives 0.5. The next update brings the count to 0.3 s,
    // past the end, and the value must stop at 1.
    c->OnUpdate(0.1f);
    EXPECT_NEAR(a->GetFloat("speed"), 0.5f, 1e-5);
    c->OnUpdate(0.2f);
    EXPECT_FLOAT_EQ(a->GetFloat("speed"), 1);
}

TEST_F(Units, PauseAndResumeHoldTheAnimator) {
    auto c = character();
    settle();
    Animator* a = giveAnimator(*c);
    UpdateBattleObjectStruct r{101, UpdateObjectEnumType::Animation, UpdateObjectStateType::Pause, 0};
    c->UpdateObjectType(r, {});
    EXPECT_EQ(a->speed, 0);
    r.state = UpdateObjectStateType::Resume;
    c->UpdateObjectType(r, {});
    EXPECT_EQ(a->speed, 1);
}

// The character plays through its actor loader: a resume gives back the
// skill's speed, and a frozen actor takes no animation.
TEST_F(Units, AnimationsGoThroughTheActorLoader) {
    auto c = character();
    settle();
    Animator* a = giveAnimator(*c);
    c->SetPlaySpeed(1.5f);
    c->PlayAnimation("skill", 0);
    EXPECT_EQ(playing(*c), "skill");
    EXPECT_EQ(c->actorLoader->curPlayingAnimName(), "skill");
    c->PauseAnimation();
    EXPECT_EQ(a->speed, 0);
    c->ResumeAnimation();
    EXPECT_FLOAT_EQ(a->speed, 1.5f) << "the skill's speed, not 1";
    c->actorLoader->SetFreezeForbidAniState(true);
    c->PlayAnimation("attack", 0);
    EXPECT_EQ(playing(*c), "skill") << "frozen";
    c->actorLoader->SetFreezeForbidAniState(false);
    c->PlayAnimation("attack", 0);
    EXPECT_EQ(playing(*c), "attack");
}

TEST_F(Units, AHighlightReachesTheActorOnlyWhenItChanges) {
    auto c = character();
    c->SetHighlight(true);
    EXPECT_EQ(c->actorLoader->highlightState, 3 + 8) << "a battle highlight";
    // Overwriting the loader's value by hand makes a repeated call visible: it would no longer be
    // 0.
    c->actorLoader->highlightState = 0;
    c->SetHighlight(true);
    EXPECT_EQ(c->actorLoader->highlightState, 0) << "the second call does not reach the actor";
    c->SetHighlight(false);
    EXPECT_EQ(c->actorLoader->highlightState, 5 + 8);
}

TEST_F(Units, UpdateRecordsDispatchByType) {
    auto c = character();
    settle();
    using T = UpdateObjectEnumType;
    using S = UpdateObjectStateType;
    c->UpdateObjectType({101, T::Position, S::Runing, 0}, Value::box(std::make_shared<TargetPosData>(TargetPosData{2, 3, 0, 0.5f})));
    EXPECT_FLOAT_EQ(c->pos3d().x, 2);
    c->UpdateObjectType({101, T::AcceSpeed, S::Runing, 0}, Value("1.25"));
    EXPECT_FLOAT_EQ(c->speed, 1.25f);
    c->UpdateObjectType({101, T::AcceSpeed, S::Runing, 0}, Value(2.0f));
    EXPECT_FLOAT_EQ(c->speed, 2);
    c->UpdateObjectType({101, T::Scale, S::Runing, 0}, Value::box(std::make_shared<std::vector<float>>(std::vector<float>{2, 3})));
    EXPECT_FLOAT_EQ(c->actorLoader->transRoot->localScale().x, 2);
    EXPECT_FLOAT_EQ(c->actorLoader->transRoot->localScale().z, 3);
    EXPECT_THROW(c->UpdateObjectType({101, T::Scale, S::Runing, 0}, Value(2)), std::invalid_argument);
    // 1002 is the model whose resource is weapon, the name of the child that is switched off.
    c->UpdateObjectType({101, T::SubObj, S::Runing, 0}, Value::box(std::make_shared<SubObjData>(SubObjData{1002, false})));
    EXPECT_FALSE(c->actorLoader->transRoot->find("weapon")->gameObject().activeSelf());
    // Pausing comes before the new target. A turn of 180 degrees would take 180 / 90 * 0.1 = 0.2
    // s, so after one second a yaw still at 0 means that it was held.
    c->UpdateObjectType({101, T::Dir, S::Pause, 0}, Value::box(std::make_shared<TargetDirData>()));
    c->transform()->setEulerAngles({0, 0, 0});
    c->SetTargetDir2D(180, -1, 1);
    step(*c, 1);
    EXPECT_NEAR(yaw(*c), 0, 1e-3) << "a paused turn does not move";
    c->UpdateObjectType({101, T::Dir, S::End, 0}, Value::box(std::make_shared<TargetDirData>()));
    EXPECT_NEAR(c->m_fTargetDir, 0, 1e-3) << "End keeps the current facing";
}

TEST_F(Units, TheHeadBarFollowsTheCameraViewsHeight) {
    auto c = character(101, 3, 42);
    std::vector<Value> got;
    ZqEventMgr::Instance().Register(3006, EventObjectHandler::from([&](const Value& v) {
        got = *v.unbox<std::vector<Value>>();
    }));
    c->setPos3d({1, 0, 2});
    // View 2 takes the second of the model's heights, 1.5 and 2, above a unit standing at 0; view
    // 3 has no third height, so no event is sent.
    BattleUnitRegistry::Instance().cameraViewType = 2;
    c->OnUpdate(0.02f);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].asInteger(), 1);
    EXPECT_EQ(got[1].asInteger(), 3) << "a respawned character goes by its point";
    EXPECT_FLOAT_EQ(got[2].unbox<Vector3>()->y, 2.0f);
    got.clear();
    BattleUnitRegistry::Instance().cameraViewType = 3;
    c->OnUpdate(0.02f);
    EXPECT_TRUE(got.empty()) << "no height for that view";
}

TEST_F(Units, SkillUnitsComeFromThePoolAndGoBackOnTheirEnd) {
    auto r = record(500, 0, CharacterCampType::Friendly, 7, 3, 4, 1, 90);
    auto s = std::dynamic_pointer_cast<SceneObject>(SceneUnitFactory::CreateSceneUnit(SceneObjectType::Skill, r));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->transform()->parent(), sceneRoot);
    EXPECT_EQ(s->tempAssetName, "bullet");
    EXPECT_FLOAT_EQ(s->pos3d().x, 3);
    EXPECT_FLOAT_EQ(s->pos3d().y, 1);
    EXPECT_NEAR(s->transform()->localEulerAngles().y, 90, 1e-3);
    EXPECT_TRUE(s->active());
    s->OnUpdate(0.5f);
    EXPECT_FLOAT_EQ(s->_timePosCount, 0.5f);
    s->SetHighlight(true);
    EXPECT_EQ(s->_visualObj->highlightState, ZqFxInfo::kHighlightOn);
    s->UpdateObjectType({500, UpdateObjectEnumType::Bone, UpdateObjectStateType::End, 0},
                        Value::box(std::make_shared<BoneEffectStruct>()));
    // The unit keeps its effect after End, so the parked root can still be read; the error is not
    // logged because the root was present when Destroy ran.
    EXPECT_FALSE(s->_visualObj->transRoot->gameObject().activeSelf()) << "parked in the pool";
    EXPECT_FALSE(log.contains("被错误莫名销毁"));
}

TEST_F(Units, ASkillUnitFromThePoolStartsWithItsTrailsCleared) {
    auto r = record(500, 0, CharacterCampType::Friendly, 7);
    auto first = std::dynamic_pointer_cast<SceneObject>(SceneUnitFactory::CreateSceneUnit(SceneObjectType::Skill, r));
    ASSERT_TRUE(first);
    GameObject* object = first->gameObject();
    // Added after the first unit was built, so the single clear counted below is from the second
    // construction. The trail goes to the pool with the effect's root, which is why both units
    // must get the same object.
    auto& trail = GameObject::create("trail", first->transform()).addComponent<TrailRenderer>();
    first->Destroy(0);
    r.Id = 501;
    auto again = std::dynamic_pointer_cast<SceneObject>(SceneUnitFactory::CreateSceneUnit(SceneObjectType::Skill, r));
    ASSERT_TRUE(again);
    ASSERT_EQ(again->gameObject(), object) << "the pool gave the same effect back";
    EXPECT_EQ(trail.clears(), 1);
}

TEST_F(Units, ASkillUnitWithoutItsResourceIsReported) {
    // Effect 8 has a row, but its resource is not packed. The message names the respawn number 6,
    // not the id 501.
    auto r = record(501, 6, CharacterCampType::Friendly, 8);
    EXPECT_FALSE(SceneUnitFactory::CreateSceneUnit(SceneObjectType::Skill, r));
    EXPECT_TRUE(log.contains("子弹特效:6创建时,加载资源失败!"));
    EXPECT_FALSE(SceneUnitFactory::CreateSceneUnit(static_cast<SceneObjectType>(3), r));
}

TEST_F(Units, TheRegistryRefusesATakenIdAndStepsInCreationOrder) {
    // Id 2 is made before id 1, so finding it first in the list shows creation order and not id
    // order.
    auto a = character(2, 1, 42);
    auto b = character(1, 2, 42);
    auto& reg = BattleUnitRegistry::Instance();
    EXPECT_FALSE(reg.AddCharacter(std::make_shared<SceneCharacter>(record(2, 1, CharacterCampType::Friendly, 42),
                                                                   nullptr, nullptr, nullptr)));
    EXPECT_EQ(reg.GetCharacterUnit(2), a.get()) << "the first stays";
    EXPECT_EQ(reg.GetCfgId(1), 42);
    EXPECT_EQ(reg.GetCfgId(3), 0);
    ASSERT_EQ(reg.characters().size(), 2u);
    EXPECT_EQ(reg.characters()[0], a);
    EXPECT_EQ(reg.RemoveCharacter(2), a);
    EXPECT_EQ(reg.GetCharacterUnit(2), nullptr);
    EXPECT_EQ(reg.characters().size(), 1u);
}

} // namespace
} // namespace zq
