/*
 * Opens, hides, wakes and removes windows through the window manager, with a fake template source
 * that can answer at once, later or with a failure. An open makes a record, asks the source for a
 * template and binds the instance to that record; a removal undoes this in steps, some of which
 * wait for the event bus's next update or for a late template. The tests follow these steps
 * through three traces: lines logged by the window scripts, events from the bus, and load and
 * unload counts in the source. Further tests cover configuration parsing, canvas setup, safe-area
 * anchors and analytics.
 */
#include "core/common/singleton_registry.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/util/zq_util.h"
#include "platform/android/java_stand_in.h"
#include "platform/android/java_world.h"
#include "platform/base/main_thread.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"
#include "resources/assets/resource_unit_list.h"
#include "resources/pools/zq_object_pool.h"
#include "sdk/sdk_adapter.h"
#include "sdk/sdk_agent.h"
#include "sdk/sdk_interface.h"
#include "ui/zq_safe_area_adapter.h"
#include "ui/zq_ui_base.h"
#include "ui/zq_ui_mgr.h"
#include "ui/tests/ui_test_support.h"
#include "ui/zq_ui_types.h"

#include <gtest/gtest.h>

#include <functional>

#include <map>
#include <string>
#include <vector>

namespace zq {
namespace {

using namespace zq::test;

struct UiMgrTest : ::testing::Test {
    Engine engine;
    std::shared_ptr<FakeSource> source = std::make_shared<FakeSource>();
    ZqUIMgr* mgr = nullptr;
    // Window scripts made from the templates write here, for example "S1 awake" or "S1 param 7".
    std::vector<std::string> log;
    void SetUp() override {
        resetSingletons();
        MainThread::bindCurrent();
        makeWindowManager(source, mgr);
        for (const char* n : {"B", "S1", "S2", "T", "T2", "F", ZqUIMgr::kWaitingUIName})
            source->templates[n] = makeTemplate(n, &log);
        // The third argument marks S2 as a window that hides the others when it opens; the rest
        // leave them visible.
        mgr->InitConfig({entry("B", BOTTOM), entry("S1", STACK), entry("S2", STACK, true), entry("T", TOP),
                         entry("T2", TOP), entry("F", FLOAT), entry(ZqUIMgr::kWaitingUIName, TOP)});
        for (int id : {ZqEventType::CORE_START_REMOVE_UI, ZqEventType::CORE_REMOVE_UI_FINISHED,
                       ZqEventType::CORE_AWAKE_UI_EXCEPT_CREATE})
            ZqEventMgr::Instance().Register(id, EventObjectHandler::from([this, id](const Value& v) {
                                                events.push_back(std::to_string(id) + " " + v.toString());
                                            }));
    }
    // The handlers registered in SetUp capture this fixture, so they must not outlive it.
    void TearDown() override { resetSingletons(); }
    std::vector<std::string> events;
    // The window must be on the list, because the lookup result is used unchecked.
    int order(const std::string& n) { return mgr->GetUIByName(n)->sortingOrder; }
    // Reads the order from the live canvas rather than the record, so the window must also have
    // its root loaded.
    int canvasOrder(const std::string& n) {
        return mgr->GetUIByName(n)->transRoot->gameObject().getComponent<Canvas>()->sortingOrder;
    }
};

TEST_F(UiMgrTest, SortingOrdersByLayer) {
    mgr->CreateUI("T", Value());
    mgr->CreateUI("T2", Value());
    mgr->CreateUI("B", Value());
    mgr->CreateUI("S1", Value());
    mgr->CreateUI("F", Value());
    // T opens on an empty list and gets 200. From there each window takes 20 more than its
    // reference: T2 is 200 + 20, S1 is B's 10 + 20, and F is T2's 220 + 20.
    EXPECT_EQ(order("T"), 200);
    EXPECT_EQ(order("T2"), 220);
    EXPECT_EQ(order("B"), 10);
    EXPECT_EQ(order("S1"), 30);
    EXPECT_EQ(order("F"), 240);
    EXPECT_EQ(canvasOrder("T2"), 220);
    std::vector<std::string> names;
    for (auto& r : mgr->listCachedUI()) names.push_back(r->uiName);
    // The list is ordered by layer, not by time: B and S1 opened after T and T2 but stand before
    // them.
    EXPECT_EQ(names, (std::vector<std::string>{"B", "S1", "T", "T2", "F"}));
    // Bound windows sit under the UI root, named, at plane distance 50, blocking rays.
    auto r = mgr->GetUIByName("S1");
    EXPECT_EQ(r->transRoot->parent(), mgr->transUIRoot());
    EXPECT_EQ(r->transRoot->gameObject().name(), "S1");
    EXPECT_EQ(r->canvasRoot->planeDistance, 50);
    EXPECT_TRUE(r->canvasGroupRoot->blocksRaycasts);
    // F is last in the list and has the highest order, yet T2 is reported, so a FLOAT window does
    // not count as the top one.
    EXPECT_EQ(mgr->GetTopUI()->uiName, "T2");
    EXPECT_EQ(mgr->GetBottomUI().value_or(""), "B");
}

TEST_F(UiMgrTest, StackWindowsGoUnderTheTopWindowThatTookAStackWindowAsReference) {
    struct Step {
        const char* name;
        int order;
        std::vector<std::string> list;
    };
    // Every order is the reference's order plus 20. S2 and T both come to 50, since each was
    // placed over S1's 30, and T2's 70 shows that T kept its 50 when S2 was put before it.
    const Step steps[] = {
        {"B", 10, {"B"}},
        {"S1", 30, {"B", "S1"}},
        // No TOP or FLOAT window is listed: the last window, S1, is the reference.
        {"T", 50, {"B", "S1", "T"}},
        // The last window that is neither TOP nor FLOAT is S1: S2 goes after it, before T.
        {"S2", 50, {"B", "S1", "S2", "T"}},
        // The last TOP window is the reference now.
        {"T2", 70, {"B", "S1", "S2", "T", "T2"}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        mgr->CreateUI(s.name, Value());
        EXPECT_EQ(order(s.name), s.order);
        EXPECT_EQ(canvasOrder(s.name), s.order);
        std::vector<std::string> names;
        for (auto& r : mgr->listCachedUI()) names.push_back(r->uiName);
        EXPECT_EQ(names, s.list);
    }
    EXPECT_EQ(mgr->GetTopUI()->uiName, "T2");
}

TEST_F(UiMgrTest, WindowsWhoseScriptsClosedAreDroppedBeforeTheNextOpenOrRemove) {
    using Call = std::function<void(ZqUIMgr&)>;
    // Each call has to sweep out closed windows before doing its own work; the three share one
    // setup and one set of checks.
    const std::pair<const char*, Call> calls[] = {
        {"CreateUI", [](ZqUIMgr& m) { m.CreateUI("S1", Value(7)); }},
        {"RemoveUI", [](ZqUIMgr& m) { m.RemoveUI("T", true); }},
        {"RemoveAllUI", [](ZqUIMgr& m) { m.RemoveAllUI(nullptr, true, true, false); }},
    };
    for (const auto& [what, call] : calls) {
        SCOPED_TRACE(what);
        // Rows share the fixture, so each starts by emptying the list left by the one before.
        mgr->RemoveAllUI(nullptr, false, true, true);
        mgr->CreateUI("S1", Value(1));
        mgr->CreateUI("T", Value());
        auto stale = mgr->GetUIByName("S1");
        // Only the script's flag is set; the manager is not told, so its list still holds S1 when
        // the call begins.
        stale->transRoot->gameObject().getComponent<test::RecordingBase>()->scriptsClosed = true;
        log.clear();
        events.clear();
        // The unload count runs on across rows, so the check compares it with its value just
        // before the call.
        const int released = source->unloads["S1"];
        call(*mgr);
        // A param line is logged when an already listed window is opened again. Its absence shows
        // that CreateUI did not treat the closed S1 as still open.
        EXPECT_EQ(std::count(log.begin(), log.end(), "S1 param 7"), 0) << "nothing reaches the old scripts";
        EXPECT_EQ(source->unloads["S1"], released + 1) << "the dropped window gave its template back";
        EXPECT_NE(std::find(events.begin(), events.end(),
                            std::to_string(ZqEventType::CORE_REMOVE_UI_FINISHED) + " S1"),
                  events.end());
        // Just the CreateUI row opens S1 again; after the other two calls the name is gone and
        // this check is skipped.
        if (auto again = mgr->GetUIByName("S1")) {
            EXPECT_NE(again, stale) << "the name opened afresh";
        }
    }
}

TEST_F(UiMgrTest, HideSleepWakeAndEventOrder) {
    mgr->CreateUI("B", Value());
    mgr->CreateUI("S1", Value());
    EXPECT_EQ(order("S1"), 30);
    EXPECT_FALSE(mgr->IsUISleep("B"));
    mgr->CreateUI("S2", Value()); // hides what is below and, with two STACK windows, sleeps it
    EXPECT_EQ(order("S2"), 50);
    EXPECT_TRUE(mgr->IsUISleep("B"));
    EXPECT_TRUE(mgr->IsUISleep("S1"));
    EXPECT_FALSE(mgr->IsUIActive("B"));
    EXPECT_FALSE(mgr->IsUIActive("S1"));
    // Lines from the opening are dropped so that the later comparison sees the effects of the
    // removal alone.
    log.clear();
    // The call itself only announces the removal. The bus's next update takes S2 off the list,
    // reports the finish, and then reports that S1 was woken.
    mgr->RemoveUI("S2", false, true);
    EXPECT_EQ(events, (std::vector<std::string>{"1082 S2"}));
    EXPECT_TRUE(mgr->ContainsUI("S2")); // until the bus's next update
    ZqEventMgr::Instance().Update(0.016f);
    EXPECT_EQ(events, (std::vector<std::string>{"1082 S2", "1084 S2", "1083 S1"}));
    EXPECT_FALSE(mgr->ContainsUI("S2"));
    EXPECT_TRUE(mgr->IsUIActive("S1"));
    // Being shown and being awake are separate states: B becomes visible again along with S1 but
    // stays asleep.
    EXPECT_TRUE(mgr->IsUIActive("B"));
    EXPECT_FALSE(mgr->IsUISleep("S1"));
    EXPECT_TRUE(mgr->IsUISleep("B")); // only the new top is woken
    EXPECT_EQ(log, (std::vector<std::string>{"S1 awake"}));
    EXPECT_EQ(source->unloads["S2"], 1);
    EXPECT_EQ(source->atlasUnloads["S2"], 1);
    // A second open of an open name hands over the parameter and reports it.
    mgr->CreateUI("S1", Value(7));
    EXPECT_EQ(log.back(), "S1 param 7");
}

TEST_F(UiMgrTest, DeferredAndFailingLoadsAndTheWaitingWindow) {
    // In this mode the source keeps the request open until Deliver is called, so the test can
    // inspect the record in between.
    source->modes["S1"] = FakeSource::Mode::Deferred;
    mgr->CreateUI("S1", Value());
    auto r = mgr->GetUIByName("S1");
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isLoading);
    EXPECT_TRUE(r->triggerdResourceNotReadyWaiting);
    // The caller passed no not-ready callback, so the manager puts up its own waiting window.
    EXPECT_TRUE(mgr->IsUIActive(ZqUIMgr::kWaitingUIName));
    source->Deliver("S1");
    EXPECT_TRUE(r->transRoot.get());
    // The waiting window closes through the same deferred removal as others, so it leaves the list
    // only after a bus update.
    ZqEventMgr::Instance().Update(0.016f);
    EXPECT_FALSE(mgr->ContainsUI(ZqUIMgr::kWaitingUIName));

    // A failing template: the fail callback gets the path, the waiting window it opened closes.
    source->modes["S2"] = FakeSource::Mode::Fail;
    std::string failed;
    bool notReadyRan = false;
    mgr->CreateUI(
        "S2", Value(), [&](const std::string&) { notReadyRan = true; }, nullptr,
        [&](const std::string& p) { failed = p; });
    // The fake source reports the bare window name as the path.
    EXPECT_EQ(failed, "S2");
    EXPECT_FALSE(notReadyRan);
    EXPECT_TRUE(mgr->ContainsUI("S2")); // stays listed without a root
    EXPECT_FALSE(mgr->GetUIByName("S2")->transRoot.get());

    // Removal while loading: never instantiated, the template released once.
    source->modes["T"] = FakeSource::Mode::Deferred;
    mgr->CreateUI("T", Value(), [](const std::string&) {});
    mgr->RemoveUI("T", true, true);
    // Nothing has been delivered yet, so there is nothing to give back; the release has to wait
    // for the late template.
    EXPECT_EQ(source->unloads["T"], 0);
    source->Deliver("T");
    EXPECT_EQ(source->unloads["T"], 1);
    EXPECT_EQ(source->atlasUnloads["T"], 1);
    // Finding no object of that name shows that the late template was released without being
    // instantiated.
    EXPECT_EQ(GameObject::find("T"), nullptr);
}

TEST_F(UiMgrTest, ABlurredWindowIsPendingUntilTheEndOfTheFrame) {
    auto blurred = entry("Blur", STACK);
    // In such a pair the first value says that the field is present and the second is its content.
    blurred.needBlurBg = {true, true};
    mgr->InitConfig({entry("B", BOTTOM), blurred});
    source->templates["Blur"] = makeTemplate("Blur", &log);
    mgr->CreateUI("B", Value());
    // Both opens fall in the same frame; the second finds the first one pending and adds neither a
    // record nor a load.
    mgr->CreateUI("Blur", Value(1));
    mgr->CreateUI("Blur", Value(2));
    EXPECT_FALSE(mgr->GetUIByName("Blur")) << "not listed before the capture";
    ASSERT_EQ(mgr->listTempUIInstance().size(), 1u);
    EXPECT_EQ(source->loads["Blur"], 0);
    // Stepping the engine reaches the end of the frame, where the pending window moves to the real
    // list and its template is first requested.
    engine.step(0.02);
    auto r = mgr->GetUIByName("Blur");
    ASSERT_TRUE(r);
    EXPECT_TRUE(mgr->listTempUIInstance().empty());
    EXPECT_EQ(source->loads["Blur"], 1);
    // B has 10, and a STACK window goes 20 above it.
    EXPECT_EQ(r->sortingOrder, 30) << "stacked over the bottom window";
    ASSERT_TRUE(r->transRoot.get());
    // Two opens led to one blur request, just as they led to one load.
    EXPECT_EQ(mgr->blurRequests(), std::vector<std::string>{"Blur"});
    EXPECT_EQ(mgr->listCachedUI().size(), 2u);
}

TEST_F(UiMgrTest, UnconfiguredNameKeepsNoPendingRecord) {
    // An open that fails for lack of configuration must leave nothing pending, or the later open
    // of the same name would be taken for a repeat and ignored.
    mgr->CreateUI("Later", Value());
    EXPECT_TRUE(mgr->listTempUIInstance().empty());
    EXPECT_FALSE(mgr->ContainsUI("Later"));
    source->templates["Later"] = makeTemplate("Later", &log);
    mgr->InitConfig({entry("Later", STACK)});
    mgr->CreateUI("Later", Value());
    EXPECT_TRUE(mgr->IsUIActive("Later"));
}

TEST_F(UiMgrTest, HiddenWhileLoadingStaysHiddenAndOverrideSorting) {
    ZqUIConfigEntry e = entry("S1", STACK);
    e.overrideSortingOrder = {true, 77};
    mgr->InitConfig({e});
    source->modes["S1"] = FakeSource::Mode::Deferred;
    mgr->CreateUI("S1", Value(), [](const std::string&) {});
    auto r = mgr->GetUIByName("S1");
    // There is no root to switch off yet, so the record has to remember the state and apply it
    // when the template arrives.
    r->SetActive(false);
    source->Deliver("S1");
    EXPECT_FALSE(r->transRoot->gameObject().activeSelf());
    // The override goes to the canvas alone. The record keeps the computed order, 20 for a STACK
    // window on an empty list, so later windows are not stacked from 77.
    EXPECT_EQ(canvasOrder("S1"), 77);
    EXPECT_EQ(r->sortingOrder, 20);
}

TEST_F(UiMgrTest, RemoveAllInHideModeThenClearTheMarks) {
    mgr->CreateUI("S1", Value());
    mgr->CreateUI("T", Value());
    std::vector<std::string> keep{"T"};
    // With these flags the call marks and hides windows instead of removing them; those named in
    // the keep list are left untouched.
    mgr->RemoveAllUI(&keep, true, true, false);
    EXPECT_TRUE(mgr->GetUIByName("S1")->markAsAlwaysHide);
    EXPECT_FALSE(mgr->GetUIByName("T")->markAsAlwaysHide);
    EXPECT_FALSE(mgr->IsUIActive("S1"));
    EXPECT_TRUE(mgr->IsUIActive("T"));
    EXPECT_EQ(mgr->listCachedUI().size(), 2u); // hidden, not removed
    // Only the marks are checked after this, not whether S1 becomes visible again.
    mgr->ClearAlwaysHideSign();
    for (auto& r : mgr->listCachedUI()) EXPECT_FALSE(r->markAsAlwaysHide);
}

TEST_F(UiMgrTest, SubWindowsLoadUnderTheirParentAndReleaseOnce) {
    mgr->CreateUI("S1", Value());
    // This raw pointer stays usable because S1 remains open for the rest of the test.
    Transform* parent = mgr->GetUIByName("S1")->transRoot.get();
    // The returned record is the caller's only handle: a sub-window cannot be looked up by name,
    // so removal takes the record itself.
    auto sub = mgr->CreateSubUI("B", Value(3), parent);
    ASSERT_TRUE(sub->transRoot.get());
    EXPECT_EQ(sub->transRoot->parent(), parent);
    EXPECT_EQ(sub->transRoot->gameObject().name(), "B");
    EXPECT_FALSE(mgr->ContainsUI("B")); // sub-windows are not on the stack
    // The repeated removal is deliberate. Releasing the template twice would take away a hold that
    // might belong to another user of it.
    mgr->RemoveSubUI(sub);
    mgr->RemoveSubUI(sub);
    EXPECT_EQ(source->unloads["B"], 1);
    // Removed while loading: the template that arrives later is released, once.
    source->modes["T"] = FakeSource::Mode::Deferred;
    auto late = mgr->CreateSubUI("T", Value(), parent, [](const std::string&) {});
    // The record is removed before its template exists, so the release happens at delivery and no
    // root is ever bound.
    mgr->RemoveSubUI(late);
    source->Deliver("T");
    EXPECT_FALSE(late->transRoot.get());
    EXPECT_EQ(source->unloads["T"], 1);
}

TEST(UiBase, ClearPreloadResourceTwiceReturnsTheListOnce) {
    Engine engine;
    using Pool = ZqFw::ZqObjectPool<Core::ResourceUnitList>;
    // The pool is shared by the whole process, so it is emptied first to make the idle counts
    // below exact.
    Pool::Clear();
    auto& b = GameObject::create("w").addComponent<ZqUIBase>();
    ASSERT_TRUE(b.PreloadResourceList);
    EXPECT_EQ(Pool::IdleCount(), 0u);
    // The second call must find the list already gone; returning it twice would let two windows
    // later share one list.
    b.ClearPreloadResource();
    b.ClearPreloadResource();
    EXPECT_EQ(b.preloadListsReturned(), 1);
    EXPECT_FALSE(b.PreloadResourceList);
    EXPECT_EQ(Pool::IdleCount(), 1u) << "the list went back to the pool, once";
    // The next window takes that list.
    auto& next = GameObject::create("w2").addComponent<ZqUIBase>();
    // The idle count falls from 1 to 0, which shows that the new window reused the list; the zero
    // resource count shows that it came without old entries.
    EXPECT_EQ(Pool::IdleCount(), 0u);
    EXPECT_EQ(next.PreloadResourceList->AllResourceCount, 0);
    Pool::Clear();
}

TEST(UiConfig, DefaultsTruncationAndReplacement) {
    resetSingletons();
    ZqUIConfigEntry only;
    only.name = "A";
    ZqUIConfigEntry cut = entry("C", 0);
    // Numbers arrive as doubles and are cut toward zero: 1.9 becomes 1 and -0.5 becomes 0. The
    // latter matters because -1 is what a missing uiSize gives.
    cut.layer = {true, 1.9};
    cut.uiSize = {true, -0.5};
    // A value too large for int is held at the int maximum instead of overflowing in the
    // conversion.
    cut.effectIn = {true, 1e300};
    cut.effectOut = {true, std::numeric_limits<double>::quiet_NaN()};
    // C appears twice in one list, with layers 1.9 and 2; the entry read last decides.
    ZqUIConfig::Instance().InitConfig({only, cut, entry("C", 2)});
    auto a = ZqUIConfig::Instance().Find("A");
    EXPECT_EQ(a->layer, 3);
    EXPECT_TRUE(a->forbidOtherUITouch);
    EXPECT_EQ(a->uiSize, -1);
    EXPECT_EQ(a->effectIn, 0);
    EXPECT_FALSE(a->hideOtherWhenOpen);
    EXPECT_EQ(ZqUIConfig::Instance().Find("C")->layer, 2); // the later entry wins
    // A later call with the same name replaces the earlier entry, so C goes from layer 2 to the
    // truncated 1.
    ZqUIConfig::Instance().InitConfig({cut});
    auto c = ZqUIConfig::Instance().Find("C");
    EXPECT_EQ(c->layer, 1);
    EXPECT_EQ(c->uiSize, 0);
    EXPECT_EQ(c->effectIn, std::numeric_limits<int>::max());
    EXPECT_EQ(c->effectOut, 0); // not finite: missing
    // A property made directly has other defaults than one built from an entry with missing
    // fields: effectIn is 1 instead of 0, and uiSize is 2 instead of -1.
    ZqUIProperty p;
    EXPECT_EQ(p.effectIn, 1);
    EXPECT_EQ(p.uiSize, 2);
    resetSingletons();
}

// The last two members are expected results: the scaler's match value, and whether the Main child
// is drawn in at top and bottom.
struct ScreenCase {
    int w, h;
    float match;
    bool inset;
};

TEST(UiBase, CanvasSetUpByAspectRatio) {
    // Height over width is about 1.78, 2.17 and 1.33. Only the tallest screen gets the inset, and
    // only the squarest matches by height.
    for (ScreenCase c : {ScreenCase{1080, 1920, 0, false}, ScreenCase{1080, 2340, 0, true},
                         ScreenCase{1536, 2048, 1, false}}) {
        resetSingletons();
        Engine engine;
        engine.screen().width = c.w;
        engine.screen().height = c.h;
        // The safe area covers the full screen, so the inset below comes from the aspect ratio and
        // not from a notch.
        engine.screen().safeArea = {0, 0, static_cast<float>(c.w), static_cast<float>(c.h)};
        auto& uiRoot = GameObject::create("ui_root");
        GameObject::create("ui_camera", &uiRoot.transform());
        auto& mgr = uiRoot.addComponent<ZqUIMgr>();
        mgr.isOpenUIAdaptive = true;
        auto t = GameObject::createTemplate("W");
        t->addComponent<RectTransform>();
        t->addComponent<Canvas>();
        t->addComponent<CanvasScaler>();
        // Main starts with anchors from 0 to 1, so an inset shows directly as 0.03 and 0.97.
        GameObject::create("Main", &t->transform()).addComponent<RectTransform>().stretchToParent();
        t->addComponent<ZqUIBase>();
        // The window is instantiated without CreateUI, so the canvas settings checked here come
        // from its base script.
        GameObject& w = instantiate(*t);
        auto* scaler = w.getComponent<CanvasScaler>();
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match) << c.w << "x" << c.h;
        EXPECT_EQ(scaler->uiScaleMode, ScaleMode::ScaleWithScreenSize);
        auto* canvas = w.getComponent<Canvas>();
        EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceCamera);
        // The plane distance is 0 here, while a window bound by the manager gets 50.
        EXPECT_EQ(canvas->planeDistance, 0);
        auto* main = w.transform().find("Main")->gameObject().getComponent<RectTransform>();
        EXPECT_NEAR(main->anchorMin().y, c.inset ? 0.03f : 0, 1e-6);
        EXPECT_NEAR(main->anchorMax().y, c.inset ? 0.97f : 1, 1e-6);
    }
    resetSingletons();
}

TEST(UiAdapters, SafeAreaExampleAndAnchorEvents) {
    resetSingletons();
    MainThread::bindCurrent();
    Engine engine;
    engine.screen().width = 1080;
    engine.screen().height = 2340;
    // The area starts at the bottom and is 2214 high, which leaves 2340 - 2214 = 126 at the top.
    // The upper anchor therefore becomes 1 - 126/2340, about 0.946.
    engine.screen().safeArea = {0, 0, 1080, 2214};
    auto& p1 = GameObject::create("P1");
    auto& rt1 = p1.addComponent<RectTransform>();
    rt1.stretchToParent();
    auto& a1 = p1.addComponent<ZqSafeAreaAdapter>();
    a1.AdapteBySafeArea(&p1.transform());
    EXPECT_NEAR(a1.anchorMinY(), 0, 1e-6);
    EXPECT_NEAR(a1.anchorMaxY(), 1 - 126.0f / 2340, 1e-5);
    auto& p2 = GameObject::create("P2");
    auto& rt2 = p2.addComponent<RectTransform>();
    // This rect spans 0.8 of the height, which is too little to be treated as a full-height panel.
    rt2.setAnchorMin({0.2f, 0.2f});
    rt2.setAnchorMax({1, 1});
    p2.addComponent<ZqSafeAreaAdapter>();
    EXPECT_NEAR(rt2.anchorMin().y, 0.2f, 1e-6); // not nearly full height: not fitted
    // Anchor events apply to every listening adapter, including the one that was not fitted by
    // safe area.
    ZqEventMgr::Instance().SendEvent(ZqEventType::UPDATE_ANCHOR_MIN_Y, 0.05f);
    ZqEventMgr::Instance().SendEvent(ZqEventType::UPDATE_ANCHOR_MAX_Y, 0.9f);
    for (RectTransform* rt : {&rt1, &rt2}) {
        // The events also set x to 0.5 on both anchors, replacing whatever was there, such as the
        // 0.2 and 1 of the second rect.
        EXPECT_EQ(rt->anchorMin().x, 0.5f);
        EXPECT_NEAR(rt->anchorMin().y, 0.05f, 1e-6);
        EXPECT_EQ(rt->anchorMax().x, 0.5f);
        EXPECT_NEAR(rt->anchorMax().y, 0.9f, 1e-6);
    }
    // The next event is sent after one listener is destroyed: it must not reach the dead adapter,
    // and the remaining one must still follow.
    destroyImmediate(p2);
    ZqEventMgr::Instance().SendEvent(ZqEventType::UPDATE_ANCHOR_MIN_Y, 0.07f);
    EXPECT_NEAR(rt1.anchorMin().y, 0.07f, 1e-6);
    resetSingletons();
}

// Each opening reaches the publisher's SDK through the Java side as one
// "create_ui" analytics call, an unconfigured name included, a second
// opening of a window on the list too.
TEST(UiMgrAnalytics, EveryOpeningIsSentToTheSdkAsCreateUi) {
    // The SDK classes keep static state of their own, which is cleared here separately from the
    // singletons.
    SDKFramework::SDKAdapter::ResetForTests();
    SDKFramework::SDKInterface::ResetSlotsForTests();
    PXSDK::SDKAgent::ResetForTests();
    PXSDK::SDKAgent::SetSettings({});
    resetSingletons();
    {
        Engine engine;
        MainThread::bindCurrent();
        engine.application().platform = "Android";
        JavaStandIn world(engine, JavaStandIn::Options{true, "/nonexistent/java_world.json"});
        world.setAnswerDelay(0);
        GameObject::create("sdk").addComponent<SDKFramework::SDKInterface>();
        auto source = std::make_shared<FakeSource>();
        source->templates["S1"] = makeTemplate("S1", nullptr);
        source->templates["Blur"] = makeTemplate("Blur", nullptr);
        auto& main = GameObject::create("main");
        auto& uiRoot = GameObject::create("ui_root", &main.transform());
        auto& mgr = uiRoot.addComponent<ZqUIMgr>();
        mgr.SetTemplateSource(source);
        auto blurred = entry("Blur", STACK);
        blurred.needBlurBg = {true, true};
        mgr.InitConfig({entry("S1", STACK), blurred});
        // Calls made during setup are discarded, so what remains comes from the openings alone.
        JavaWorld::instance().clearCalls();

        mgr.CreateUI("S1", Value());
        mgr.CreateUI("Nowhere", Value());
        mgr.CreateUI("S1", Value());
        // A blurred window waits for the frame's end: the second call in the
        // frame finds it pending and neither opens nor reports anything.
        mgr.CreateUI("Blur", Value());
        mgr.CreateUI("Blur", Value());
        world.waitIdle();
        // The blurred window opens at the end of this frame, and only then is its analytics call
        // made; without the step the last entry would be absent.
        engine.step(0.02);

        std::vector<std::string> sent;
        for (auto& c : JavaWorld::instance().callsTo("GATrack")) {
            ASSERT_FALSE(c.args.empty());
            ASSERT_TRUE(c.args[0].asText());
            sent.push_back(*c.args[0].asText());
        }
        // The jsonInfo value is JSON held as text inside JSON, so its quotes are escaped: for S1
        // it reads {"ui_name":"S1"}. The name is inserted as it is, which suits only names that
        // need no escaping.
        auto call = [](const char* name) {
            return std::string(
                       R"({"eventType":"GAME","logEventKey":"create_ui","jsonInfo":"{\"ui_name\":\")") +
                   name + R"(\"}"})";
        };
        // Five calls give four reports, because the second Blur call was ignored while the first
        // was pending.
        EXPECT_EQ(sent, (std::vector<std::string>{call("S1"), call("Nowhere"), call("S1"), call("Blur")}));
        EXPECT_EQ(source->loads["Blur"], 1);
    }
    resetSingletons();
}

} // namespace
} // namespace zq
