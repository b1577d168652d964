#include "core/language/zq_language.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_state.h"
#include "platform/ui/lua/uikit_lua.h"
#include "ui/widgets/lua/widgets_lua.h"
#include "ui/widgets/tests/list_fixture.h"
#include "ui/widgets/zq_coin_fly_util.h"
#include "ui/widgets/zq_countdown_utils.h"
#include "ui/widgets/zq_digital_scroll_item_utils.h"
#include "ui/widgets/zq_digital_scroll_utils.h"
#include "ui/widgets/zq_liveness_ani.h"
#include "ui/zq_ui_event_trigger.h"

namespace zq {
namespace {

using namespace widgettest;

struct WidgetsLua : WidgetWorld {
    std::unique_ptr<lua::LuaState> s;
    ListParts p;
    void SetUp() override {
        WidgetWorld::SetUp();
        s = std::make_unique<lua::LuaState>();
        registerEngineLua(*s);
        registerUikitLua(*s);
        registerWidgetsLua(*s);
        p = makeList(*canvas, "List", {400, 1000}, {400, 100});
        auto& time = rect("time", &canvas->transform(), {200, 40});
        time.gameObject().addComponent<Text>();
        time.gameObject().addComponent<ZqCountdownUtils>();
        auto& digits = rect("digits", &canvas->transform(), {200, 100});
        auto& d = digits.gameObject().addComponent<ZqDigitalScrollUtils>();
        auto& content = rect("content", &digits.transform(), {200, 100});
        auto& cell = rect("cell", &content.transform(), {30, 100});
        auto& item = cell.gameObject().addComponent<ZqDigitalScrollItemUtils>();
        item.text1 = &rect("t1", &cell.transform(), {30, 40}).transform();
        item.text1->gameObject().addComponent<Text>();
        d.contentNode = &content.transform();
        rect("icon", &canvas->transform(), {20, 20}).gameObject().addComponent<ZqLivenessAni>();
        rect("goal", &canvas->transform(), {20, 20});
        step();
    }
    void TearDown() override {
        s.reset();
        WidgetWorld::TearDown();
    }
};

// The list from the scripts: Lua callbacks fill its items, a click reaches
// the click callback, members are called from the main chunk and from inside
// a coroutine, and the scripts make their own ZqCellInfo.
TEST_F(WidgetsLua, TheListFilledByScriptsAlsoFromACoroutine) {
    auto r = s->doString(R"(
        list = GameObject.Find('Canvas/List'):GetComponent('ZqLoopScrollView')
        list.listFrameUpdate = false
        list.direction = ZqLoopScrollView.Direction.Vertical
        list.playItemAni = ZqLoopScrollView.ItemAnimType.None
        seen, clicked, done = {}, nil, false
        list:SetOnFinishUpdateAction(function() done = true end)
        list:Init(10000, function(info)
            seen[#seen + 1] = info.index
            info.obj.transform:Find('body/label'):GetComponent('Text').text = 'Row ' .. info.index
        end, function(info) clicked = info.index end)
        local mine = ZqCellInfo()
        mine.index = 4
        mine.param = 'kept'
        return mine.index, mine.param, list.rowOrColumn, ZqLoopScrollView.ItemAnimType.UnilateralSliding
    )");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].asInteger(), 4);
    EXPECT_EQ(r[1].toString(), "kept");
    EXPECT_EQ(r[2].asInteger(), 1);
    EXPECT_EQ(r[3].asInteger(), 3);
    step();
    ASSERT_TRUE(p.list->hasShowList());
    EXPECT_EQ(boundSlots(*p.list), range(0, 10));
    auto* label = p.list->slots()[7]->info->obj->transform().find("body/label");
    EXPECT_EQ(label->gameObject().getComponent<Text>()->text, "Row 7");
    auto& trigger = *p.list->slots()[3]->info->obj->transform().getChild(0).gameObject().getComponent<ZqUIEventTrigger>();
    PointerEventData tap;
    trigger.OnPointerClick(tap);

    r = s->doString(R"(
        local co = coroutine.create(function()
            list:JumpToIndex(4711)
            coroutine.yield(list:GetJumpToIndexPosition(4711).y)
            list:UpdateList()
            list:MoveItem(4712)
            return #seen
        end)
        local ok, y = coroutine.resume(co)
        local ok2, count = coroutine.resume(co)
        return ok and ok2, y, count, clicked, done
    )");
    ASSERT_EQ(r.size(), 5u);
    EXPECT_TRUE(r[0].asFlag());
    EXPECT_DOUBLE_EQ(r[1].asNumber(), 471100);
    EXPECT_EQ(r[3].asInteger(), 3) << "the click callback";
    EXPECT_TRUE(r[4].asFlag());
    step();
    EXPECT_EQ(boundSlots(*p.list), range(4710, 4721));
    label = p.list->slots()[4711]->info->obj->transform().find("body/label");
    EXPECT_EQ(label->gameObject().getComponent<Text>()->text, "Row 4711");
}

TEST_F(WidgetsLua, CountdownsRollingNumbersLivenessAndCoinsFromTheScripts) {
    ZqLanguage::LoadText("{Custom}\nCustom:[{\"COMMON_D\":\"d\"}]");
    auto r = s->doString(R"(
        local co = coroutine.create(function()
            local time = GameObject.Find('Canvas/time'):GetComponent('ZqCountdownUtils')
            time:SetCountDownTime('', 3661.7, '', 7)
            local digits = GameObject.Find('Canvas/digits'):GetComponent('ZqDigitalScrollUtils')
            digits.fontWidth = 20
            digits:SetText('1.5K')
            local icon = GameObject.Find('Canvas/icon'):GetComponent('ZqLivenessAni')
            icon.target = GameObject.Find('Canvas/goal')
            ZqCoinFlyUtil.SetRigName('idle', 'open')
            ZqCoinFlyUtil.rigNormalName = 'rest'
            coroutine.yield(time:GetLeftTime())
            return ZqCoinFlyUtil.rigNormalName .. '/' .. ZqCoinFlyUtil.rigOpenName, icon.target.name,
                   ZqCoinFlyUtil.BezierPoint(0.5, Vector3(0, 0, 0), Vector3(0, 4, 0), Vector3(4, 4, 0), Vector3(4, 0, 0)).y
        end)
        local ok, left = coroutine.resume(co)
        local ok2, names, target, y = coroutine.resume(co)
        return ok and ok2, left, names, target, y
    )");
    ASSERT_EQ(r.size(), 5u);
    EXPECT_TRUE(r[0].asFlag());
    EXPECT_EQ(r[1].asInteger(), 3661);
    EXPECT_EQ(r[2].toString(), "rest/open");
    EXPECT_EQ(r[3].toString(), "goal");
    EXPECT_DOUBLE_EQ(r[4].asNumber(), 3);
    step();
    auto* time = GameObject::find("Canvas/time");
    EXPECT_EQ(time->getComponent<Text>()->text, "01:01:01");
    Transform& content = *GameObject::find("Canvas/digits")->transform().find("content");
    EXPECT_EQ(content.childCount(), 4u);
}

// One owner per script name: the face cannot be bound twice on a state.
TEST_F(WidgetsLua, TheFaceIsTheOnlyOwnerOfItsNames) {
    EXPECT_THROW(registerWidgetsLua(*s), lua::LuaError);
}

} // namespace
} // namespace zq
