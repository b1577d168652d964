/*
 * Runs damage and popup texts from request to sent event and checks both what is sent and what the
 * systems keep afterwards. The fixture listens to the two text events and stores each payload, a
 * test registers a character, asks GS for a text and steps frames, then reads the stored payloads
 * or the system's item list. The character has to be registered before the request, because the
 * text is placed from its loaded actor.
 */
#include "battle/systems/damage_text_system.h"
#include "battle/systems/gs.h"
#include "battle/systems/popup_text_system.h"
#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_character.h"
#include "battle/units/scene_unit_factory.h"
#include "battle/units/tests/battle_world.h"
#include "core/events/zq_event_mgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace zq {
namespace {

using test::BattleWorld;
using Payload = std::vector<Value>;

struct BattleTexts : BattleWorld {
    std::vector<Payload> damage, popups;

    void SetUp() override {
        BattleWorld::SetUp();
        GS::RuntimeOnLoad();
        // The payload is copied out of the event value, so a test can still read it after the
        // dispatch has ended.
        ZqEventMgr::Instance().Register(DamageTextAction::kEvent, EventObjectHandler::from([this](const Value& v) {
            damage.push_back(*v.unbox<Payload>());
        }));
        ZqEventMgr::Instance().Register(PopTextAction::kEvent, EventObjectHandler::from([this](const Value& v) {
            popups.push_back(*v.unbox<Payload>());
        }));
    }
    // The reference returned outlives the local shared_ptr, so it holds only while another owner,
    // such as the registry, keeps the unit.
    SceneCharacter& character(int id, CharacterCampType camp) {
        CreateBattleObjectStruct r;
        r.Id = id;
        r.respawn = id % 5;
        r.campType = camp;
        r.cfgId = 42;
        r.position[0] = 1;
        r.position[1] = -3.5f;
        auto unit = std::dynamic_pointer_cast<SceneCharacter>(SceneUnitFactory::CreateSceneUnit(SceneObjectType::Character, r));
        EXPECT_TRUE(unit);
        BattleUnitRegistry::Instance().AddCharacter(unit);
        settle();
        return *unit;
    }
    static Vector3 above(const SceneCharacter& c, float height) {
        Vector3 p = c.actorLoader->transRoot->position();
        p.y += height;
        return p;
    }
};

TEST_F(BattleTexts, ADamageOfMinus250IsSentOnTheNextSequenceRunWithPositionTextAndType) {
    auto& c = character(101, CharacterCampType::Friendly);
    // View type 2 puts the text 2.0 above the actor's root; the popup payload test leaves the view
    // type alone and expects 1.5.
    BattleUnitRegistry::Instance().cameraViewType = 2;
    GS::DamageText()->PlayDamageText(101, -250, DamageTextSystem::CRIT);
    EXPECT_TRUE(damage.empty()) << "not within the request";
    frames(1);
    ASSERT_EQ(damage.size(), 1u);
    const Payload& p = damage[0];
    ASSERT_EQ(p.size(), 3u);
    const Vector3 want = above(c, 2.0f);
    EXPECT_EQ(*p[0].unbox<Vector3>(), want);
    EXPECT_EQ(*p[1].asText(), "-250");
    EXPECT_EQ(p[2].asInteger(), 2);
    // Sending the event does not end the record, which stays listed until its lifetime has run
    // out.
    EXPECT_EQ(GS::DamageText()->texts().items().size(), 1u);
}

TEST_F(BattleTexts, UnknownCharactersAndViewsOutsideTheHeightsGiveNoText) {
    character(101, CharacterCampType::Friendly);
    GS::DamageText()->PlayDamageText(999, 5, 1);
    // Changed after the request for 999, so that one fails on the unknown id and the next two on a
    // view type without a height.
    BattleUnitRegistry::Instance().cameraViewType = 3;
    GS::DamageText()->PlayDamageText(101, 5, 1);
    GS::PopupText()->CreatePopupText(101, 1, 7, 1, 0, 0);
    frames(2);
    EXPECT_TRUE(damage.empty());
    EXPECT_TRUE(popups.empty());
}

TEST_F(BattleTexts, TheColourFlagIsOneForHelpOnAFriendAndHarmOnAnEnemy) {
    character(101, CharacterCampType::Friendly);
    character(112, CharacterCampType::Enemy);
    struct Case {
        // The flag is 1 when help and friendship agree: 112 is an enemy, so hasHelp 0 gives 1 and
        // hasHelp 1 gives 0.
        int actor, hasHelp, colour;
    } cases[] = {{101, 1, 1}, {112, 0, 1}, {101, 0, 0}, {112, 1, 0}};
    for (auto& k : cases) {
        popups.clear();
        GS::PopupText()->CreatePopupText(k.actor, k.hasHelp, 7, 0.5f, 0, 2);
        frames(1);
        ASSERT_EQ(popups.size(), 1u) << k.actor << " " << k.hasHelp;
        EXPECT_EQ(popups[0][2].asInteger(), k.colour) << k.actor << " " << k.hasHelp;
    }
}

TEST_F(BattleTexts, APopupPayloadIsPositionTextColourDurationImage) {
    auto& c = character(101, CharacterCampType::Friendly);
    // After the actor and help flag come text 7, duration 0.5, delay 0 and image 2; the delay is
    // not part of the payload.
    GS::PopupText()->CreatePopupText(101, 1, 7, 0.5f, 0, 2);
    frames(1);
    ASSERT_EQ(popups.size(), 1u);
    const Payload& p = popups[0];
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(*p[0].unbox<Vector3>(), above(c, 1.5f));
    EXPECT_EQ(p[1].asInteger(), 7);
    EXPECT_EQ(p[2].asInteger(), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(p[3].asNumber()), 0.5f);
    EXPECT_EQ(p[4].asInteger(), 2);
}

TEST_F(BattleTexts, ADelayedPopupSurvivesADisposeAndIsListedAfterIt) {
    character(101, CharacterCampType::Friendly);
    GS::PopupText()->CreatePopupText(101, 1, 7, 1, 1, 0);
    // 30 steps of 0.02 make 0.6 s, short of the 1 s delay, so the dispose finds the popup still
    // waiting. The second batch reaches 1.2 s, past the delay but within the popup's own 1 s
    // duration, so it is sent and still listed.
    frames(30, 0.02);
    GS::GameSystemDispose();
    EXPECT_TRUE(popups.empty());
    frames(30, 0.02);
    EXPECT_EQ(popups.size(), 1u) << "sent a second after the request";
    EXPECT_EQ(GS::PopupText()->texts().items().size(), 1u);
}

TEST_F(BattleTexts, APauseHoldsNeitherTextsNorRecords) {
    character(101, CharacterCampType::Friendly);
    GS::PopupText()->CreatePopupText(101, 1, 7, 0.1f, 0, 0);
    GS::GameSystemPause();
    frames(1);
    EXPECT_EQ(popups.size(), 1u);
    EXPECT_EQ(GS::PopupText()->texts().items().size(), 1u);
    // Ten steps add 0.2 s, twice the popup's duration.
    frames(10, 0.02);
    EXPECT_TRUE(GS::PopupText()->texts().items().empty()) << "its 0.1 s ran out while paused";
}

TEST_F(BattleTexts, RecordsGoBackToThePoolAndAReusedDamageRecordLeavesAtItsFirstTick) {
    using Pool = ZqFw::ZqObjectPool<DamageTextAction>;
    // The pool is shared by the whole process, so it is emptied first to make the exact idle
    // counts below hold.
    Pool::Clear();
    character(101, CharacterCampType::Friendly);
    GS::DamageText()->PlayDamageText(101, 1, 1);
    frames(1);
    ASSERT_EQ(GS::DamageText()->texts().items().size(), 1u);
    // Ticking the system directly spends the whole 5 s lifetime in one call, without stepping the
    // world.
    GS::DamageText()->OnUpdate(5, 5);
    EXPECT_TRUE(GS::DamageText()->texts().items().empty());
    EXPECT_EQ(Pool::IdleCount(), 1u) << "back in the pool after its 5 s";
    GS::DamageText()->PlayDamageText(101, 2, 1);
    EXPECT_EQ(Pool::IdleCount(), 0u) << "the same record handed out again";
    frames(1);
    EXPECT_EQ(*damage.back()[1].asText(), "2");
    GS::DamageText()->OnUpdate(0.01f, 0.01f);
    EXPECT_TRUE(GS::DamageText()->texts().items().empty()) << "its spent lifetime is not set again";
    GS::PopupText()->CreatePopupText(101, 1, 7, 3, 0, 0);
    frames(1);
    GS::PopupText()->Dispose();
    EXPECT_TRUE(GS::PopupText()->texts().items().empty());
    // The popup pool was not cleared at the start, so records from earlier tests may be idle too
    // and just a lower bound can be checked.
    EXPECT_GE(ZqFw::ZqObjectPool<PopTextAction>::IdleCount(), 1u);
}

TEST_F(BattleTexts, UnsupportedOperationsSaySo) {
    DamageTextAction d;
    EXPECT_THROW(d.Stop(), std::logic_error);
    PopTextAction p;
    EXPECT_THROW(p.Pause(), std::logic_error);
}

} // namespace
} // namespace zq
