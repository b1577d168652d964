#include "devtools/tools/dev_event_bus_ticker.h"
#include "devtools/tools/ui_flow_dev_scene.h"
#include "devtools/tools/ui_flow_start_tool.h"
#include "devtools/tools/ui_flow_tool.h"

#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/event_data.h"
#include "platform/ui/event_system.h"
#include "ui/tests/ui_test_support.h"
#include "ui/zq_lua_event_trigger_listener.h"
#include "ui/zq_ui_mgr.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zq {
namespace {

using namespace zq::test;

struct UIFlowTest : ::testing::Test {
    Engine engine;
    LogCapture capture;
    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    ZqUIMgr* mgr = nullptr;
    std::vector<std::string> log;

    void SetUp() override {
        resetSingletons();
        MainThread::bindCurrent();
        makeWindowManager(source, mgr).addComponent<DevEventBusTicker>();
    }
    void TearDown() override { resetSingletons(); }

    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) engine.step(0.1);
    }
    // A window template whose tool wires the given entries to buttons named
    // after them (an entry without a name gets no button).
    UIFlowTool& window(const std::string& name,
                       std::vector<std::pair<std::string, UIFlowTool::ButtonClickParam>> entries) {
        source->templates[name] = makeTemplate(name, &log);
        GameObject& t = *source->templates[name];
        auto& tool = t.addComponent<UIFlowTool>();
        for (auto& [button, e] : entries) {
            if (!button.empty()) e.button = GameObject::create(button, t.transform().find("Main"));
            tool.ButtonClickList.push_back(e);
        }
        return tool;
    }
    static UIFlowTool::ButtonClickParam param(UIFlowTool::ClickType type, std::string ui = {}) {
        UIFlowTool::ButtonClickParam p;
        p.clickType = type;
        p.uiName = std::move(ui);
        return p;
    }
    void click(const std::string& window, const std::string& button) {
        auto r = mgr->GetUIByName(window);
        ASSERT_TRUE(r) << window;
        Transform* b = r->transRoot->find("Main/" + button);
        ASSERT_TRUE(b) << button;
        auto* l = b->gameObject().getComponent<ZqLuaEventTriggerListener>();
        ASSERT_TRUE(l) << button;
        PointerEventData data;
        l->OnPointerClick(data);
        // Windows opened by the click start, and those closed go, in the next
        // frame (the bus's timer events close them).
        engine.step(0.1);
    }
    void create(const std::string& name) {
        mgr->CreateUI(name, Value());
        engine.step(0.1);
    }
    std::vector<std::string> open() const {
        std::vector<std::string> names;
        for (auto& r : mgr->listCachedUI()) names.push_back(r->uiName);
        return names;
    }
};

TEST_F(UIFlowTest, AnUnconfiguredStartWindowOpensAfterASecondAsAStackWindow) {
    window("Start", {});
    GameObject::create("starter").addComponent<UIFlowStartTool>().startUIName = "Start";
    run(0.9);
    EXPECT_TRUE(open().empty());
    EXPECT_FALSE(ZqUIConfig::Instance().Find("Start"));
    run(0.2);
    EXPECT_EQ(open(), std::vector<std::string>{"Start"});
    auto p = ZqUIConfig::Instance().Find("Start");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->layer, 3);
    EXPECT_EQ(p->effectIn, 0);
    EXPECT_EQ(p->effectOut, 0);
    EXPECT_FALSE(p->hideOtherWhenOpen);
    EXPECT_TRUE(p->forbidOtherUITouch);
    EXPECT_FALSE(p->needBlurBg);
    EXPECT_FALSE(p->openUIAdaptive);
    EXPECT_EQ(p->uiSize, ZqUIProperty{}.uiSize);
}

TEST_F(UIFlowTest, AConfiguredStartWindowKeepsItsProperties) {
    window("Start", {});
    ZqUIConfigEntry e = entry("Start", 1);
    e.forbidOtherUITouch = {true, false};
    mgr->InitConfig({e});
    auto before = ZqUIConfig::Instance().Find("Start");
    GameObject::create("starter").addComponent<UIFlowStartTool>().startUIName = "Start";
    run(1.1);
    EXPECT_EQ(open(), std::vector<std::string>{"Start"});
    EXPECT_EQ(ZqUIConfig::Instance().Find("Start"), before);
    EXPECT_EQ(before->layer, 1);
    EXPECT_FALSE(before->forbidOtherUITouch);
}

TEST_F(UIFlowTest, SwitchAndRemoveDriveTheWindowManager) {
    auto toB = param(UIFlowTool::ClickType::SwitchUI, "B");
    toB.uiParam = Value(7);
    auto toBAlone = toB;
    toBAlone.removeSelfUI = true;
    window("A", {{"Btn_B", toB}, {"Btn_BAlone", toBAlone}});
    window("B", {{"Btn_Close", param(UIFlowTool::ClickType::RemoveUI, "B")}});
    mgr->InitConfig({entry("A", 3), entry("B", 3)});
    create("A");
    click("A", "Btn_B");
    EXPECT_EQ(open(), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(capture.contains("<color=green>点击按钮：Btn_B，类型：SwitchUI</color>"));
    // B is open: it is handed the parameter again.
    log.clear();
    click("A", "Btn_B");
    EXPECT_EQ(std::count(log.begin(), log.end(), "B param 7"), 1) << testing::PrintToString(log);
    click("B", "Btn_Close");
    EXPECT_EQ(open(), std::vector<std::string>{"A"});
    EXPECT_TRUE(capture.contains("<color=green>点击按钮：Btn_Close，类型：RemoveUI</color>"));
    click("A", "Btn_BAlone");
    EXPECT_EQ(open(), std::vector<std::string>{"B"});
}

TEST_F(UIFlowTest, ShowAndHideListsEndWithTheHidden) {
    source->templates["A"] = makeTemplate("A", &log);
    GameObject& t = *source->templates["A"];
    Transform* main = t.transform().find("Main");
    GameObject& both = GameObject::create("both", main);
    GameObject& shown = GameObject::create("shown", main);
    GameObject& hidden = GameObject::create("hidden", main);
    shown.setActive(false);
    auto& tool = t.addComponent<UIFlowTool>();
    auto e = param(UIFlowTool::ClickType::HideOrShowUINode);
    e.button = GameObject::create("Btn", main);
    e.showObjList = std::vector<Ref<GameObject>>{Ref<GameObject>(both), Ref<GameObject>(shown)};
    e.hideObjList = std::vector<Ref<GameObject>>{Ref<GameObject>(both), Ref<GameObject>(hidden)};
    tool.ButtonClickList.push_back(e);
    auto onlyShow = param(UIFlowTool::ClickType::HideOrShowUINode);
    onlyShow.button = GameObject::create("BtnShow", main);
    onlyShow.showObjList = std::vector<Ref<GameObject>>{Ref<GameObject>(hidden)};
    tool.ButtonClickList.push_back(onlyShow);
    mgr->InitConfig({entry("A", 3)});
    create("A");
    Transform* copy = mgr->GetUIByName("A")->transRoot->find("Main");
    click("A", "Btn");
    EXPECT_FALSE(copy->find("both")->gameObject().activeSelf());
    EXPECT_TRUE(copy->find("shown")->gameObject().activeSelf());
    EXPECT_FALSE(copy->find("hidden")->gameObject().activeSelf());
    // The template is left alone.
    EXPECT_TRUE(both.activeSelf());
    // An absent hide list is skipped.
    click("A", "BtnShow");
    EXPECT_TRUE(copy->find("hidden")->gameObject().activeSelf());
}

TEST_F(UIFlowTest, EntriesWithoutAButtonGetNoHandlerAndUnknownTypesDoNothing) {
    auto odd = param(static_cast<UIFlowTool::ClickType>(9), "B");
    window("A", {{"", param(UIFlowTool::ClickType::SwitchUI, "B")}, {"Btn_Odd", odd}});
    GameObject::create("Btn_Plain", source->templates["A"]->transform().find("Main"));
    mgr->InitConfig({entry("A", 3), entry("B", 3)});
    create("A");
    Transform* main = mgr->GetUIByName("A")->transRoot->find("Main");
    EXPECT_FALSE(main->find("Btn_Plain")->gameObject().getComponent<ZqLuaEventTriggerListener>());
    auto* l = main->find("Btn_Odd")->gameObject().getComponent<ZqLuaEventTriggerListener>();
    ASSERT_TRUE(l);
    EXPECT_EQ(l->onPointerClick.size(), 1u);
    click("A", "Btn_Odd");
    EXPECT_EQ(open(), std::vector<std::string>{"A"});
    EXPECT_TRUE(capture.contains("<color=green>点击按钮：Btn_Odd，类型：9</color>"));
}

TEST_F(UIFlowTest, TheDevSceneOpensHomeThenTheBag) {
    engine.scenes().unregisterScene(UIFlowDevScene::kName);
    UIFlowDevScene::Register(engine);
    ASSERT_TRUE(engine.scenes().loadScene(UIFlowDevScene::kName));
    run(1.2);
    ZqUIMgr* dev = ZqUIMgr::Instance();
    ASSERT_TRUE(dev);
    mgr = dev;
    EXPECT_EQ(open(), std::vector<std::string>{UIFlowDevScene::kHome});
    click(UIFlowDevScene::kHome, "Btn_ShowHint");
    EXPECT_TRUE(
        mgr->GetUIByName(UIFlowDevScene::kHome)->transRoot->find("Main/Hint")->gameObject().activeSelf());
    click(UIFlowDevScene::kHome, "Btn_OpenBag");
    EXPECT_EQ(open(), std::vector<std::string>{UIFlowDevScene::kBag});
    click(UIFlowDevScene::kBag, "Btn_Home");
    EXPECT_EQ(open(), std::vector<std::string>{UIFlowDevScene::kHome});

    // Taps on the screen reach the buttons too: the first row opens the bag,
    // whose first row closes it.
    ASSERT_TRUE(EventSystem::current());
    EventSystem::current()->Click({540, 1060});
    engine.step(0.1);
    EXPECT_EQ(open(), std::vector<std::string>{UIFlowDevScene::kBag});
    EXPECT_TRUE(capture.contains("<color=green>点击按钮：Btn_OpenBag，类型：SwitchUI</color>"));
    EventSystem::current()->Click({540, 1060});
    engine.step(0.1);
    EXPECT_TRUE(open().empty());
}

} // namespace
} // namespace zq
