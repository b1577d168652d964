/*
 * Feeds buffs of each kind to the visual buff system and compares what it sends with expected
 * text. The fixture loads the configuration rows and subscribes to events 4101, for creation, and
 * 4103, for removal; each list that arrives is turned into a line and appended to a shared record.
 * Tests clear that record between steps so that each comparison covers one step. Effect buffs send
 * nothing there and are checked through the effect views instead.
 */
#include "battle/systems/asset_action_system.h"
#include "battle/systems/tests/battle_views_stage.h"
#include "battle/systems/visual_buff_system.h"
#include "core/events/zq_event_mgr.h"
#include "platform/base/value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace zq {
namespace {

using test::BuffViewRow;
using test::EffectRow;

// The values are the row ids that add() passes as cfgId. kNoRow has no row loaded, which makes it
// the missing-configuration case.
enum Row { kPopup = 1, kAnimation, kFreeze, kHide, kScale, kMaterial, kModel, kIdle, kHpBar, kEffect, kShortScale,
           kHalfHelp, kNoRow = 99 };

// One list that reached the bus, as text: "4101 12 101 7".
std::string describe(int event, const Value& v) {
    std::string out = std::to_string(event);
    auto list = v.unbox<std::vector<Value>>();
    // A payload that is not a list becomes "?", so an unexpected type shows up as a failed
    // comparison instead of a null access.
    if (!list) return out + " ?";
    for (const Value& item : *list) {
        if (auto r = item.unbox<RemoveObjectStruct>()) out += " {" + std::to_string(r->Id) + "," + std::to_string(r->actorId) + "}";
        else if (auto f = item.unbox<std::vector<float>>()) out += " " + RequestLog::describe(&*f);
        else if (auto s = item.unbox<std::vector<std::string>>()) out += " " + RequestLog::describe(&*s);
        else if (item.isNull()) out += " none";
        else out += " " + item.toString();
    }
    return out;
}

struct Buffs : test::BattleViews {
    std::vector<std::string> sent;

    void SetUp() override {
        fxNames = {"fx_buff"};
        BattleViews::SetUp();
        // Each row holds its id, its kind, its numbers and its names. kShortScale repeats the kind
        // of kScale with two numbers instead of four, and kHalfHelp that of kPopup with 0.5 as its
        // first number, to reach the cases where no request is sent.
        test::loadBuffViewRows({
            {kPopup, 1, std::vector<float>{1, 3.5f}, {}},
            {kAnimation, 2, std::vector<float>{1}, {}},
            {kFreeze, 3, {}, {}},
            {kHide, 4, {}, std::vector<std::string>{"body"}},
            {kScale, 5, std::vector<float>{0.5f, 1, 0, 1}, {}},
            {kMaterial, 6, std::vector<float>{2, 1}, std::vector<std::string>{"mat"}},
            {kModel, 7, {}, {}},
            {kIdle, 8, std::vector<float>{0.2f, 1, 0.3f}, {}},
            {kHpBar, 9, {}, {}},
            {kEffect, 0, std::vector<float>{500, 0.6f}, {}},
            {kShortScale, 5, std::vector<float>{0.5f, 1}, {}},
            {kHalfHelp, 1, std::vector<float>{0.5f, 3}, {}},
        });
        // The id matches the first number of the kEffect row and the resource matches fxNames, so
        // the buff can find its effect.
        EffectRow fx{.id = 500, .res = "fx_buff", .showCount = 2};
        test::loadEffectRows({fx});
        for (int event : {4101, 4103})
            ZqEventMgr::Instance().Register(event, EventObjectHandler::from([this, event](const Value& v) {
                                                sent.push_back(describe(event, v));
                                            }));
    }
    static VisualBuffSystem& sys() { return *GS::VisualBuff(); }
    void add(int entry, int cfg, int actor = 101, int target = 0) {
        CreateBattleObjectStruct r;
        r.Id = entry;
        r.cfgId = cfg;
        sys().AddBuff(r, BoneEffectStruct{actor, 15, target}, false);
    }
};

TEST(BuffPopupText, TheSecondValueChoosesTextAndImage) {
    // For the cases from 2 up to 12, the text is 6 plus half the whole part, rounded down, and the
    // image is 1 for an even whole part and 2 for an odd one: 3.5 gives 7 and 2, 10 gives 11 and
    // 1. Below 2 the pair is 6 and 0; 12 and NaN give two zeros.
    struct Case {
        float v;
        int text, image;
    } cases[] = {{3.5f, 7, 2}, {4.0f, 8, 1}, {1.9f, 6, 0}, {12, 0, 0}, {2, 7, 1}, {11.9f, 11, 2}, {10, 11, 1},
                 {-3, 6, 0}, {std::numeric_limits<float>::quiet_NaN(), 0, 0}};
    for (auto c : cases) {
        EXPECT_EQ(BuffAction::PopupTextOf(c.v), (std::pair<int, int>{c.text, c.image})) << c.v;
    }
}

TEST_F(Buffs, EachKindSendsItsCreateListAndItsRemoval) {
    int entry = 10;
    // Entries run from 10 to 18 in this order. The popup's line carries no entry id: its 7 and 2
    // are the text and image for 3.5. Entries 11 and 16, animation and model, leave gaps in the
    // ids.
    for (int cfg : {kPopup, kAnimation, kFreeze, kHide, kScale, kMaterial, kModel, kIdle, kHpBar}) add(entry++, cfg);
    EXPECT_EQ(sent, (std::vector<std::string>{
                        "4101 6 101 1 7 0.5 0 2",
                        "4101 12 101 12",
                        "4101 13 101 13 [\"body\"]",
                        "4101 14 101 14 [0.5, 1, 0, 1]",
                        "4101 15 101 15 [2, 1] [\"mat\"]",
                        "4101 16 101 17 [0.2, 1, 0.3]",
                        "4101 17 101 18",
                    }))
        << "animation and model buffs show nothing";
    EXPECT_EQ(sys().GetActorBuffEntries(101).size(), 9u) << "but are listed";
    sent.clear();
    // All nine are removed but six messages follow, since the popup, animation and model buffs
    // have nothing to take back.
    for (int e = 10; e < entry; ++e) sys().RemoveBuff(101, e);
    EXPECT_EQ(sent, (std::vector<std::string>{"4103 12 {12,101}", "4103 13 {13,101}", "4103 14 {14,101}",
                                              "4103 15 {15,101}", "4103 16 {17,101}", "4103 17 {18,101}"}));
    EXPECT_TRUE(sys().GetActorBuffEntries(101).empty());
}

TEST_F(Buffs, ATriggerReplaysTheFirstOfAnEntryAndARemovalEndsThemAll) {
    add(7, kFreeze);
    add(7, kHpBar);
    // Entry 7 now has two actions, and only the first, the freeze, is sent again.
    sys().TriggerBuff(101, 7);
    EXPECT_EQ(sent, (std::vector<std::string>{"4101 12 101 7", "4101 17 101 7", "4101 12 101 7"}));
    sent.clear();
    sys().RemoveBuff(101, 7);
    EXPECT_EQ(sent, (std::vector<std::string>{"4103 12 {7,101}", "4103 12 {7,101}", "4103 17 {7,101}"}))
        << "the triggered freeze ends every entry it stacked";
    sent.clear();
    // The entry is gone, entry 8 never existed and character 55 has no buffs, so none of the three
    // calls may send anything.
    sys().TriggerBuff(101, 7);
    sys().RemoveBuff(101, 8);
    sys().TriggerBuff(55, 1);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(sys().allBuffEntry().count(55), 1u) << "a trigger makes the character's list";
}

TEST_F(Buffs, MissingRowsAndShortListsDropTheRequestButKeepTheAction) {
    add(1, kNoRow);
    add(2, kShortScale);
    add(3, kHalfHelp);
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(sys().GetActorBuffEntries(101).size(), 3u);
    sys().RemoveBuff(101, 2);
    EXPECT_TRUE(sent.empty()) << "nothing was made, so nothing is removed";
}

TEST_F(Buffs, AnEffectBuffOnASharedViewLivesUntilTheOtherStops) {
    character(101);
    add(1, kEffect);
    add(2, kEffect);
    AssetActionSystem& fx = *GS::AssetAction();
    // The view is dereferenced below, so a missing one must stop the test here.
    ASSERT_NE(fx.View(1), nullptr);
    EXPECT_EQ(fx.View(1), fx.View(2));
    EXPECT_FLOAT_EQ(fx.View(1)->m_dispearDur, 0.6f);
    // The test keeps its own handle, because it asks for the disposed state after the last buff
    // has gone.
    AssetViewActionPtr view = fx.effectUIList().front().second;
    sys().RemoveBuff(101, 1);
    EXPECT_FALSE(view->disposed());
    EXPECT_EQ(fx.View(2), view.get());
    sys().RemoveBuff(101, 2);
    EXPECT_TRUE(view->disposed());
    EXPECT_TRUE(sent.empty()) << "effects go straight to the effect views";
}

TEST_F(Buffs, NoBuffEndsByItself) {
    add(1, kFreeze);
    // Even a step of 1000 leaves the buff listed; it takes RemoveBuff to end it.
    sys().OnUpdate(1000, 0);
    EXPECT_EQ(sys().GetActorBuffEntries(101).size(), 1u);
}

} // namespace
} // namespace zq
