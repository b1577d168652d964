/*
 * Drives the looping list, countdowns, rolling digits, flying icons and coins, and text effects
 * from Lua, then checks the C++ side. The fixture builds a small canvas scene and a Lua state for
 * each test that uses it. Most scripts leave a coroutine in a global, and the test alternates
 * between resuming it and stepping frames, so that each stage can be checked before the next
 * begins. Values that a script yields are compared with the state of the widgets themselves.
 */
#include "core/language/zq_language.h"
#include "core/sequence/zq_sequence_mgr.h"
#include "platform/base/log.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/ui_pose.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_state.h"
#include "platform/media/lua/media_lua.h"
#include "platform/ui/lua/uikit_lua.h"
#include "ui/widgets/lua/widgets_lua.h"
#include "ui/widgets/tests/coin_fixture.h"
#include "ui/widgets/tests/list_fixture.h"
#include "ui/widgets/zq_coin_fly_util.h"
#include "ui/widgets/zq_coin_shadow_ctrl.h"
#include "ui/widgets/zq_countdown_utils.h"
#include "ui/widgets/zq_digital_scroll_item_utils.h"
#include "ui/widgets/zq_digital_scroll_utils.h"
#include "ui/widgets/zq_draggable_item.h"
#include "ui/widgets/zq_fix_digit_countdown_utils.h"
#include "ui/widgets/zq_liveness_ani.h"
#include "ui/widgets/zq_play_item_ani.h"
#include "ui/widgets/zq_no_drawing_ray_cast.h"
#include "ui/widgets/zq_text_gradient.h"
#include "ui/widgets/zq_ui_circle_image.h"
#include "ui/widgets/zq_text_outline_ex.h"
#include "platform/render/material.h"
#include "ui/zq_ui_event_trigger.h"

namespace zq {
namespace {

using namespace widgettest;

// Holds a scene that the tests find by path: a list 1000 high with rows of 100, a countdown label,
// a digit roller with one template cell, an icon and its goal. The Lua state is dropped before the
// world is torn down.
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
        // Only text1 is set on this cell; the test that rolls numbers builds its own cell with
        // both texts.
        item.text1 = &rect("t1", &cell.transform(), {30, 40}).transform();
        item.text1->gameObject().addComponent<Text>();
        d.contentNode = &content.transform();
        rect("icon", &canvas->transform(), {20, 20}).gameObject().addComponent<ZqLivenessAni>();
        rect("goal", &canvas->transform(), {20, 20});
        // One frame runs before the test body, so the components have woken and started by the
        // time a script looks them up.
        step();
    }
    void TearDown() override {
        s.reset();
        WidgetWorld::TearDown();
    }
    // Resumes the global coroutine co: its yielded values after the flag.
    std::vector<Value> resume() {
        // A fresh chunk does the resuming, so co has to be a global of the script. Values not
        // yielded come back as nil, which keeps the indices fixed: the flag at 0, the yielded
        // values from 1 to 4.
        auto r = s->doString("local ok, a, b, c, d = coroutine.resume(co) return ok, a, b, c, d");
        EXPECT_TRUE(r.at(0).asFlag()) << r.at(1).toString();
        return r;
    }
};

// The list from the scripts: Lua callbacks fill its items, a click reaches
// the click callback, members are called from the main chunk and from inside
// a coroutine, and the scripts make their own ZqCellInfo.
TEST_F(WidgetsLua, TheListFilledByScriptsAlsoFromACoroutine) {
    // The names list, seen, clicked and done are globals on purpose: the callbacks write them
    // later, during frames and clicks, and the second chunk reads them. With listFrameUpdate off,
    // a single step is enough to bind the rows checked below.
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
    // The cell info made by the script keeps its index and its free-form param, and the enum value
    // arrives as a plain number.
    EXPECT_EQ(r[0].asInteger(), 4);
    EXPECT_EQ(r[1].toString(), "kept");
    EXPECT_EQ(r[2].asInteger(), 1);
    EXPECT_EQ(r[3].asInteger(), 3);
    step();
    ASSERT_TRUE(p.list->hasShowList());
    // Both ends of the range are included. Rows 0 to 9 fill the view of 1000, and row 10 starts
    // exactly at its lower edge, which still counts as bound.
    EXPECT_EQ(boundSlots(*p.list), range(0, 10));
    // Slots are addressed by row index, not by place in the view. The text was written by the Lua
    // callback, so finding it here shows that info.obj is the real item.
    auto* label = p.list->slots()[7]->info->obj->transform().find("body/label");
    EXPECT_EQ(label->gameObject().getComponent<Text>()->text, "Row 7");
    // The trigger sits on the item's first child. Calling it directly leaves out ray casts and
    // input, so only the way from the trigger to the Lua callback is tested.
    auto& trigger = *p.list->slots()[3]->info->obj->transform().getChild(0).gameObject().getComponent<ZqUIEventTrigger>();
    PointerEventData tap;
    trigger.OnPointerClick(tap);

    // The jump is yielded from inside the coroutine and the rest runs on the second resume, so the
    // list is called on both sides of a yield. The clicked and done values were set by callbacks
    // before this chunk began.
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
    // Row 4711 starts at 4711 * 100, as this list has no spacing.
    EXPECT_DOUBLE_EQ(r[1].asNumber(), 471100);
    EXPECT_EQ(r[3].asInteger(), 3) << "the click callback";
    EXPECT_TRUE(r[4].asFlag());
    step();
    // The view now covers 471100 to 472100. Row 4710 ends at the upper edge and row 4721 starts at
    // the lower one; both touch the view and stay bound, which makes twelve rows.
    EXPECT_EQ(boundSlots(*p.list), range(4710, 4721));
    label = p.list->slots()[4711]->info->obj->transform().find("body/label");
    EXPECT_EQ(label->gameObject().getComponent<Text>()->text, "Row 4711");
}

// Widgets with a clock or with static settings, called on both sides of one yield. The values
// computed at once are checked first; the texts and cells are checked after a frame.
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
    // The fraction of 3661.7 is dropped.
    EXPECT_EQ(r[1].asInteger(), 3661);
    // Assigning rigNormalName replaces the first name given to SetRigName and leaves the second
    // one alone.
    EXPECT_EQ(r[2].toString(), "rest/open");
    EXPECT_EQ(r[3].toString(), "goal");
    // At t = 0.5 the cubic weights are 1/8, 3/8, 3/8 and 1/8, so the heights 0, 4, 4, 0 give 1.5 +
    // 1.5 = 3.
    EXPECT_DOUBLE_EQ(r[4].asNumber(), 3);
    step();
    auto* time = GameObject::find("Canvas/time");
    // 3661 seconds are one hour, one minute and one second; under a day the loaded day unit does
    // not appear.
    EXPECT_EQ(time->getComponent<Text>()->text, "01:01:01");
    Transform& content = *GameObject::find("Canvas/digits")->transform().find("content");
    // The string 1.5K takes one cell for each character, the point included, so the single
    // template cell has become four.
    EXPECT_EQ(content.childCount(), 4u);
}

// The list's other members, each reached from inside one coroutine that the
// test resumes between frames.
TEST_F(WidgetsLua, TheListsOtherMembersFromInsideACoroutine) {
    // The arrow is made here because the shared list has none; the script's jump to the end and
    // the drag listener are what switch it on.
    auto& arrow = rect("first", &p.view->transform(), {10, 10});
    p.list->firstArrow = &arrow.transform();
    // Each call that starts or ends an item action is followed by a bare yield, so the test can
    // read the list's flags before a frame passes. The callbacks are wrapped with New this time,
    // whereas the first list test passes plain functions.
    s->doString(R"(
        co = coroutine.create(function()
            local list = GameObject.Find('Canvas/List'):GetComponent('ZqLoopScrollView')
            list.listFrameUpdate = false
            list.animOnlyOnce = false
            list.spacingX = 2
            list.spacingY = 10
            list.itemMoveTime = 0.5
            list.cellTemplate = GameObject.Find('Canvas/List/Content/Item'):GetComponent('RectTransform')
            local inits, seen = 0, {}
            list:SetOnFinishInitAction(function() inits = inits + 1 end)
            list:Init(50, ZqLoopScrollView.OnItemChangeDelegate.New(function(info)
                seen[info.index] = info.obj.name .. '/' .. tostring(info.transCell ~= nil)
            end), ZqLoopScrollView.OnItemClickDelegate.New(function() end))
            coroutine.yield(inits)
            coroutine.yield(seen[3], list.spacingY, list.animOnlyOnce, list.cellTemplate.gameObject.name)
            list:MoveItemAction(0)
            coroutine.yield()
            list:clearMoveItemAction()
            coroutine.yield()
            list:ScaleItemAction(1)
            coroutine.yield()
            list:JumpToEnd()
            coroutine.yield()
            list:OnDragListener()
            return list.itemMoveTime
        end)
    )");
    // No frame has run since the chunk was loaded, so a count of 1 cannot come from a later
    // update.
    EXPECT_EQ(resume().at(1).asInteger(), 1) << "the finish-init action ran inside Init";
    step();
    ASSERT_TRUE(p.list->hasShowList());
    // A row takes 110 with its spacing. Row 9 starts at 990 and is just in view, while row 10
    // would start at 1100.
    EXPECT_EQ(boundSlots(*p.list), range(0, 9)) << "rows of 100 + 10";
    // Positions go down the negative y axis, so the second row lies one row and one gap below the
    // first.
    EXPECT_FLOAT_EQ(p.list->slots()[1]->pos.y, -110);
    auto r = resume();
    // The item object is named after its row index, and transCell is already set when the callback
    // runs.
    EXPECT_EQ(r.at(1).toString(), "3/true");
    EXPECT_DOUBLE_EQ(r.at(2).asNumber(), 10);
    EXPECT_FALSE(r.at(3).asFlag());
    EXPECT_EQ(r.at(4).toString(), "Item");

    resume(); // MoveItemAction(0)
    // The flag is up straight after the call, before any frame.
    EXPECT_EQ(p.list->moveActionFlag(), 1u);
    EXPECT_FALSE(p.scroll->enabled()) << "no scrolling while an item moves";
    resume(); // clearMoveItemAction()
    // Clearing takes effect at once: the flag falls and scrolling returns without a frame in
    // between.
    EXPECT_EQ(p.list->moveActionFlag(), 0u);
    EXPECT_TRUE(p.scroll->enabled());
    step(60);
    resume(); // ScaleItemAction(1)
    // Unlike the move above, this action is not cleared by the script. The flag has to fall by
    // itself once the action has run its time.
    EXPECT_EQ(p.list->moveActionFlag(), 1u);
    step(60);
    EXPECT_EQ(p.list->moveActionFlag(), 0u);
    EXPECT_TRUE(p.scroll->enabled());

    resume(); // JumpToEnd()
    step();
    // The content is 50 * 110 = 5500 high, the gap after the last row included; less the view of
    // 1000 that leaves an offset of 4500. Row 40 ends there, at 4400 + 100.
    EXPECT_FLOAT_EQ(p.content->anchoredPosition().y, 50 * 110 - 1000);
    EXPECT_EQ(boundSlots(*p.list), range(40, 49)) << "row 40 touches the top edge";
    EXPECT_TRUE(arrow.gameObject().activeSelf()) << "at the end the first arrow shows";
    // Hidden by hand, so that only OnDragListener can be what shows it again.
    arrow.gameObject().setActive(false);
    r = resume(); // OnDragListener()
    EXPECT_TRUE(arrow.gameObject().activeSelf());
    // The coroutine's return value arrives in the same place as a yielded one. After it co is dead
    // and must not be resumed.
    EXPECT_DOUBLE_EQ(r.at(1).asNumber(), 0.5);
}

// The other widgets' members from inside a coroutine: the entry animation of
// a plain list, the flying icon and its clean-up, both countdowns, the
// rolling number's settings, the coins and their shadow, the draggable type.
TEST_F(WidgetsLua, TheOtherWidgetsFromInsideACoroutine) {
    ZqLanguage::LoadText(R"({Custom}
Custom:[{"COMMON_H":"h"},{"COMMON_M":"m"},{"COMMON_S":"s"},{"COMMON_AGO":" ago"}])");
    // The script animations below run over many frames, so the test sets up the sequence manager
    // before the first step.
    GameObject::create("seq").addComponent<ZqSequenceMgr>();
    auto& plain = rect("plain", &canvas->transform(), {400, 300});
    std::vector<GameObject*> kids;
    for (int i = 0; i < 2; ++i) {
        auto& k = rect("k" + std::to_string(i), &plain.transform(), {400, 100});
        rect("body", &k.transform(), {400, 100});
        // The items start hidden, so seeing them active later proves that the entry animation
        // showed them.
        k.gameObject().setActive(false);
        kids.push_back(&k.gameObject());
    }
    plain.gameObject().addComponent<ZqPlayItemAni>();
    auto& fixed = rect("fixed", &canvas->transform(), {200, 40});
    auto& fixedText = fixed.gameObject().addComponent<Text>();
    fixed.gameObject().addComponent<ZqFixDigitCountdownUtils>();
    auto& roll = rect("roll", &canvas->transform(), {200, 100});
    roll.gameObject().addComponent<ZqDigitalScrollUtils>();
    auto& cells = rect("cells", &roll.transform(), {200, 100});
    // The script's SetAlignment is checked on this layout, which is why it is built by hand
    // together with a cell that has both texts.
    auto& layout = cells.gameObject().addComponent<LayoutGroup>();
    layout.axis = LayoutAxis::Horizontal;
    auto& cell = rect("cell", &cells.transform(), {30, 100});
    auto& cellItem = cell.gameObject().addComponent<ZqDigitalScrollItemUtils>();
    // Both texts are centred in the cell and of equal size; the cell's two pointers are filled
    // through the loop.
    for (auto* t : {&cellItem.text1, &cellItem.text2}) {
        auto& tr = rect("t", &cell.transform(), {30, 40}, {0.5f, 0.5f}, {0.5f, 0.5f});
        tr.gameObject().addComponent<Text>();
        *t = &tr.transform();
    }
    auto& coins = GameObject::create("coins");
    coins.addComponent<ZqCoinFlyUtil>();
    auto& coin = GameObject::create("coin");
    // Three different coordinates, so that a mix-up of axes would show in the shadow's position.
    coin.transform().setPosition({2, 5, 7});
    auto& shadow = GameObject::create("shadow");
    coin.addComponent<ZqCoinShadowCtrl>();
    rect("drag", &canvas->transform(), {10, 10}).gameObject().addComponent<ZqDraggableItem>();
    // The goal is moved well away from the flyer, so that a few frames of flight give a distance
    // that can be measured.
    GameObject::find("Canvas/goal")->getComponent<RectTransform>()->setAnchoredPosition({300, -400});
    auto& flyer = rect("flyer", &canvas->transform(), {20, 20});
    auto& flyerGroup = flyer.gameObject().addComponent<CanvasGroup>();
    flyer.gameObject().addComponent<ZqLivenessAni>();
    step();
    // Taken before the script starts the flight, as the point from which the movement is measured.
    const Vector3 flyerAt = UiPose::position(flyer.transform());
    // The stages follow the yields: first the list, the flight and both countdowns; then the
    // clean-up and a limited count-up; then the fixed limited form; then the roller, the shadow
    // and the coins. The roller's fields are assigned before its setters are called, so that the
    // checks can tell a stored field from an applied setting.
    s->doString(R"(
        co = coroutine.create(function()
            local plain = GameObject.Find('Canvas/plain'):GetComponent('ZqPlayItemAni')
            plain.listFrameUpdate = false
            plain.playItemAni = ZqPlayItemAni.ItemAnimType.None
            plain:StartPlayListAni()
            local icon = GameObject.Find('Canvas/flyer'):GetComponent('ZqLivenessAni')
            icon.target = GameObject.Find('Canvas/goal')
            icon:playMoveAni()
            local time = GameObject.Find('Canvas/time'):GetComponent('ZqCountdownUtils')
            time:SetCountUpTime('up ', 5, '', 0)
            local fixed = GameObject.Find('Canvas/fixed'):GetComponent('ZqFixDigitCountdownUtils')
            fixed:SetCountDownTime(45, 0, '%time', true)
            coroutine.yield(plain.listFrameUpdate, plain.playItemAni, fixed:GetLeftTime())
            icon:OnDestroy()
            time:SetCountUpTimeWithLimit('', 8, '', 9, 0)
            fixed:SetCountUpTime(3600, 0, '%time', true)
            coroutine.yield()
            fixed:SetCountUpTimeWithLimit(3, 5, 0, 'T %time', false)
            coroutine.yield()
            fixed:ChangeSelfText()
            local roll = GameObject.Find('Canvas/roll'):GetComponent('ZqDigitalScrollUtils')
            roll.contentNode = GameObject.Find('Canvas/roll/cells').transform
            roll.fontWidth = 20
            roll.fontSize = 30
            roll.effectLayer = 4
            roll.visibilityRegion = Vector2(200, 70)
            roll.text = 'kept'
            roll.alignment = 3
            roll.fontColor = Color(1, 0, 0, 1)
            roll:SetText('10')
            roll:SetFontWidth(10, '10')
            roll:SetAlignment(5)
            roll:SetFontSize(24)
            roll:SetFontColor(Color(0, 1, 0, 1))
            roll:SetVisibilityRegion(Vector2(150, 35))
            roll:SetEffectLayer(6)
            roll:SetTextByRoll('7')
            local shadow = GameObject.Find('coin'):GetComponent('ZqCoinShadowCtrl')
            shadow.Shadow = GameObject.Find('shadow').transform
            shadow:SetShadowHeightPos(1.5)
            local coins = GameObject.Find('coins'):GetComponent('ZqCoinFlyUtil')
            coins:Init(GameObject.Find('coin').transform, GameObject.Find('shadow').transform)
            coins:Fly(GameObject.Find('coin').transform, nil, 2)
            coroutine.yield(roll.text, roll.alignment, roll.fontColor.r, shadow.Height)
            return GameObject.Find('Canvas/drag'):GetComponent('ZqDraggableItem') ~= nil, roll.fontSize,
                   roll.effectLayer, roll.visibilityRegion.y
        end)
    )");
    auto r = resume();
    EXPECT_FALSE(r.at(1).asFlag());
    EXPECT_EQ(r.at(2).asInteger(), 0);
    // Read right after the countdown was set, so no time has been taken off the 45 seconds yet.
    EXPECT_EQ(r.at(3).asInteger(), 45);
    step(6);
    for (GameObject* k : kids) EXPECT_TRUE(k->activeSelf()) << "the plain list's items in one step";
    EXPECT_EQ(GameObject::find("Canvas/time")->getComponent<Text>()->text, "up 00:00:05");
    // The minutes are written even at zero, while the hours are left out. The units come from the
    // language text loaded at the top.
    EXPECT_EQ(fixedText.text, "0m 45s");
    EXPECT_GT((UiPose::position(flyer.transform()) - flyerAt).magnitude(), 1) << "the icon flies to its target";
    EXPECT_FLOAT_EQ(flyerGroup.alpha, 1);

    resume(); // OnDestroy, the limited count-up, the relative fixed form
    step(60);
    // OnDestroy was called by the script while the flight was under way. Sixty frames later the
    // icon is still fully visible.
    EXPECT_FLOAT_EQ(flyerGroup.alpha, 1) << "the run's hiding step was cleared";
    EXPECT_EQ(GameObject::find("Canvas/time")->getComponent<Text>()->text, "00:00:08");
    // 3600 seconds make exactly one hour. With the last argument true the count-up gives one unit
    // and the loaded word for the past, where the countdown gave minutes and seconds.
    EXPECT_EQ(fixedText.text, "1h ago");
    resume(); // the fixed limited count-up
    step();
    // The time replaces %time inside the given text, and with the last argument false nothing is
    // added about the past.
    EXPECT_EQ(fixedText.text, "T 0m 3s");

    // The capture has to exist before this resume, because the coins write their message during
    // the call.
    LogCapture log;
    r = resume(); // ChangeSelfText, the rolling number, the shadow, the coins
    EXPECT_EQ(fixedText.text, "") << "cleared by ChangeSelfText";
    // The field still holds what the script assigned: neither SetText nor SetTextByRoll writes to
    // it.
    EXPECT_EQ(r.at(1).toString(), "kept");
    EXPECT_EQ(r.at(2).asInteger(), 3) << "stored only: SetAlignment sets the layout's";
    EXPECT_DOUBLE_EQ(r.at(3).asNumber(), 1) << "stored only: SetFontColor sets the cells'";
    EXPECT_DOUBLE_EQ(r.at(4).asNumber(), 1.5);
    // The two characters of 10 made two cells. Rolling to the single 7 does not remove the second
    // one at once; it is switched off at the end of the roll.
    EXPECT_EQ(cells.transform().childCount(), 2u);
    // The script's 5 is the number of this anchor; the assigned field kept its 3.
    EXPECT_EQ(layout.childAlignment, TextAnchor::MiddleRight);
    EXPECT_EQ(cellItem.effectLayer, 6);
    EXPECT_EQ(cellItem.text1->gameObject().getComponent<Text>()->fontSize, 24);
    // SetVisibilityRegion resizes the roller's own rectangle, although the field of the same name
    // keeps its old value.
    EXPECT_EQ(roll.sizeDelta(), (Vector2{150, 35}));
    EXPECT_TRUE(log.contains("Template")) << "the coins name what they lack";
    step();
    // The shadow takes x and z from the coin and lies Height below it: 5 - 1.5 = 3.5. It is in
    // place after a frame.
    EXPECT_EQ(shadow.transform().position(), (Vector3{2, 3.5f, 7}));

    r = resume();
    EXPECT_TRUE(r.at(0).asFlag());
    EXPECT_TRUE(r.at(1).asFlag()) << "the draggable type";
    // The field keeps the assigned 30, while SetFontSize put 24 on the cell's text.
    EXPECT_EQ(r.at(2).asInteger(), 30);
    EXPECT_EQ(r.at(3).asInteger(), 6) << "SetEffectLayer stores it";
    EXPECT_DOUBLE_EQ(r.at(4).asNumber(), 70) << "SetVisibilityRegion leaves the field";
    // The roll needs time, so the final digit and the hidden cell are checked only after these
    // frames.
    step(70);
    EXPECT_EQ(cellItem.text1->gameObject().getComponent<Text>()->text, "7");
    EXPECT_FALSE(cells.transform().getChild(1).gameObject().activeSelf()) << "the second cell rolled away";
}

// A fly started by a script from inside a coroutine, into the media
// stand-in's skeleton graphic: the box opens once and goes back to idle.
struct CoinsLua : CoinWorld {};

// The leading yield puts the fly into the second resume, so it really starts from a coroutine that
// has been suspended before. The Lua state is a local here and ends with the test body, before the
// fixture is torn down.
TEST_F(CoinsLua, AFlyFromACoroutineOpensTheSkeletonBox) {
    build();
    lua::LuaState s;
    registerEngineLua(s);
    registerUikitLua(s);
    // The script looks up SkeletonGraphic by name, so the media types are registered as well; the
    // other fixture does without them.
    registerMediaLua(s);
    registerWidgetsLua(s);
    auto r = s.doString(R"(
        local co = coroutine.create(function()
            local coins = GameObject.Find('coins'):GetComponent('ZqCoinFlyUtil')
            local box = GameObject.Find('Canvas/box'):GetComponent('SkeletonGraphic')
            coroutine.yield()
            coins:Fly(GameObject.Find('start').transform, box, 2)
            return box.AnimationState ~= nil
        end)
        local ok = coroutine.resume(co)
        local ok2, hasState = coroutine.resume(co)
        return ok and ok2, hasState
    )");
    ASSERT_EQ(r.size(), 2u);
    EXPECT_TRUE(r[0].asFlag());
    EXPECT_TRUE(r[1].asFlag());
    // The 2 passed by the script is not the number of coins: this fly has three.
    EXPECT_EQ(util->coinsOfLastFly().size(), 3u);
    step(400);
    std::vector<std::string> names;
    // A looping play is marked with a tilde, so that the order of the plays and their loop flags
    // can be compared in one list.
    for (auto& p : plays) names.push_back(p.name + (p.loop ? "~" : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"w1", "w~"}));
    // There is one return to the set-up pose for each of the two plays.
    EXPECT_EQ(box->skeleton().setupPoses(), 2);
}

// One owner per script name: the face cannot be bound twice on a state.
TEST_F(WidgetsLua, TheFaceIsTheOnlyOwnerOfItsNames) {
    // SetUp has already registered the widgets on this state, so this is the second binding, and
    // it must fail with an error instead of replacing the first.
    EXPECT_THROW(registerWidgetsLua(*s), lua::LuaError);
}

// The text effects the scripts reach: the gradient's colours and its mesh
// hook, the outline's set-up, from the main chunk and inside a coroutine.
TEST_F(WidgetsLua, TextEffectsFromTheScriptsAlsoFromACoroutine) {
    auto& label = rect("fx", &canvas->transform(), {200, 40});
    auto& text = label.gameObject().addComponent<Text>();
    text.text = "ab";
    label.gameObject().addComponent<ZqTextGradient>();
    auto& outline = label.gameObject().addComponent<ZqTextOutlineEx>();
    outline.OutlineMaterial = std::make_shared<Material>();
    // The width is placed in the material before the first step, and the outline takes its 2 from
    // there, as the main chunk's return value shows.
    outline.OutlineMaterial->SetInt("_OutlineWidth", 2);
    step();
    // The script builds a VertexHelper of its own and hands it to the gradient, so the mesh hook
    // is tested without a text being laid out. Later yields check the outline and the emptied
    // helper.
    auto r = s->doString(R"(
        local go = GameObject.Find('Canvas/fx')
        grad = go:GetComponent('ZqTextGradient')
        outline = go:GetComponent('ZqTextOutlineEx')
        co = coroutine.create(function()
            grad.topColor = Color(1, 0, 0)
            grad.bottomColor = Color(0, 0, 1)
            local vh = VertexHelper()
            vh:AddGlyphQuad(0, 0, 10, 10)
            grad:ModifyMesh(vh)
            coroutine.yield(vh.currentVertCount, vh:GetColor(0).r, vh:GetColor(2).b, grad.topColor.r)
            outline.OutlineWidth = 7
            outline:init()
            outline:_Refresh()
            coroutine.yield(outline.OutlineWidth, vh.currentIndexCount)
            vh:Clear()
            coroutine.yield(vh.currentVertCount)
        end)
        return grad.bottomColor.b, outline.OutlineWidth
    )");
    EXPECT_FLOAT_EQ(r.at(0).asNumber(), 0) << "black by default";
    EXPECT_EQ(r.at(1).asInteger(), 2);
    auto y = resume();
    // A glyph quad is stored as two triangles with three vertices each, none of them shared.
    // Vertex 0 takes the top colour and vertex 2 the bottom one.
    EXPECT_EQ(y.at(1).asInteger(), 6);
    EXPECT_FLOAT_EQ(y.at(2).asNumber(), 1);
    EXPECT_FLOAT_EQ(y.at(3).asNumber(), 1);
    EXPECT_FLOAT_EQ(y.at(4).asNumber(), 1);
    y = resume();
    // The script's 7 is overwritten by the 2 from the material, so a width that should last has to
    // be set after init or in the material.
    EXPECT_EQ(y.at(1).asInteger(), 2) << "init reads the material again";
    EXPECT_EQ(y.at(2).asInteger(), 6);
    // The refresh only marks the text; its mesh is rebuilt in the step that follows, and the check
    // after that step reads the gradient's top colour from the real mesh.
    EXPECT_TRUE(text.verticesDirty());
    step();
    EXPECT_EQ(text.mesh().vertices.at(0).color, (Color32{255, 0, 0, 255}));
    y = resume();
    EXPECT_EQ(y.at(1).asInteger(), 0);
    // A new helper has no vertex 0, and reading one raises a script error instead of returning a
    // default colour.
    EXPECT_THROW(s->doString("return VertexHelper():GetColor(0)"), lua::LuaError);

    // The invisible ray target's invalidations, and the image types by name.
    auto& catcher = rect("catcher", &canvas->transform(), {20, 20});
    auto& ray = catcher.gameObject().addComponent<ZqNoDrawingRayCast>();
    catcher.gameObject().addComponent<ZqUICircleImage>();
    // This replaces the earlier co, which is still suspended at its last yield; resume then works
    // on the new coroutine.
    auto n = s->doString(R"(
        local go = GameObject.Find('Canvas/catcher')
        local ray = go:GetComponent('ZqNoDrawingRayCast')
        co = coroutine.create(function()
            ray:SetMaterialDirty()
            ray:SetVerticesDirty()
            coroutine.yield(go:GetComponent('ZqUICircleImage') ~= nil)
        end)
        return ray ~= nil
    )");
    EXPECT_TRUE(n.at(0).asFlag());
    y = resume();
    EXPECT_TRUE(y.at(1).asFlag());
    // SetVerticesDirty was called from the script, yet the target is not marked, so it asks for no
    // mesh rebuild.
    EXPECT_FALSE(ray.verticesDirty());
}

} // namespace
} // namespace zq
