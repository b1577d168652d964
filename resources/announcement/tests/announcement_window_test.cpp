/*
 * Drives the announcement window through clicks and engine frames, then reads the panel's fields,
 * its row objects and the manager's state. A window usually opens over the model built in SetUp,
 * which the manager already holds, so no download is needed. Opening and tab changes take effect
 * within the call, while the strip's scroll and the removal of a closed window need frames to be
 * stepped.
 */
#include "resources/announcement/announcement_panel.h"
#include "resources/announcement/tests/board_fixture.h"

#include "platform/engine/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace zq::announcement_test {
namespace {

// The label colour of the selected tab; the tests tell selected from unselected by comparing with
// it.
constexpr Color kWhite{1, 1, 1, 1};

// Compares each channel with a tolerance of 0.01 and leaves alpha out: a red of 0.995 counts as 1,
// one of 0.98 does not.
bool near(Color a, Color b) {
    return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
}

// A model of six tabs in code: "news" (an entry with two sub-titles of two
// paragraphs, and one without sub-titles), "event" (one entry, one sub-title),
// then four tabs without entries.
class WindowTest : public BoardTest {
protected:
    // The base must run first, because it creates the manager that receives the model at the end.
    void SetUp() override {
        BoardTest::SetUp();
        info = std::make_shared<ZqAnnouncementInfo>("Board", "Not today");
        auto news = std::make_shared<ZqAnnouncementData>("news", "News", "What is new");
        auto e0 = std::make_shared<ZqAnnouncementContent>("2020-01-01", "Opening");
        // Gives "Servers" the paragraphs "Servers one" and "Servers two", and "Rewards" the same
        // pair; BuildsTheFirstTab checks the second one by its text.
        for (const char* t : {"Servers", "Rewards"}) {
            auto sub = std::make_shared<ZqAnnouncementSubContent>(t);
            sub->AddContent(std::string(t) + " one");
            sub->AddContent(std::string(t) + " two");
            e0->AddContent(sub);
        }
        news->AddContent(e0);
        news->AddContent(std::make_shared<ZqAnnouncementContent>("2020-01-02", "Plain"));
        info->AddContent(news);
        auto event = std::make_shared<ZqAnnouncementData>("event", "Events", "This season");
        auto e1 = std::make_shared<ZqAnnouncementContent>("2020-03-01", "Festival");
        auto sub = std::make_shared<ZqAnnouncementSubContent>("Dates");
        sub->AddContent("From 1 March.");
        e1->AddContent(sub);
        event->AddContent(e1);
        info->AddContent(event);
        // Tabs 2 to 5 exist to make the strip longer than its view, so that scrolling to a late
        // tab has an end to stop at.
        for (int i = 0; i < 4; ++i)
            info->AddContent(std::make_shared<ZqAnnouncementData>("t" + std::to_string(i),
                                                                  "Tab " + std::to_string(i), ""));
        // Stored under the current language code, the model is the one that open() shows.
        mgr->currentLanguageCode = "zh_cn";
        mgr->announcementInfoDictionary["zh_cn"] = info;
    }
    // Creates the window within the call, without a frame. The reference is good only until the
    // window's object is destroyed. EXPECT is used because ASSERT cannot appear in a function that
    // returns a value.
    AnnouncementPanel& open() {
        mgr->CreateAnnouncementImmediate(uiRoot);
        EXPECT_TRUE(mgr->announcementPanel);
        return *mgr->announcementPanel->getComponent<AnnouncementPanel>();
    }
    // Throws instead of returning null, so a renamed template child fails the test with its path
    // in the message.
    static Transform& child(Transform& root, const std::string& path) {
        Transform* t = root.find(path);
        if (!t) throw std::runtime_error("no " + path);
        return *t;
    }
    // Here i is both the position in the strip and the index in the model. The click goes to the
    // tab's "ClickBgBtn" child, not to the tab object itself.
    static GameObject& tabButton(AnnouncementPanel& p, int i) {
        return child(p.TypeContentRoot->getChild(static_cast<std::size_t>(i)), "ClickBgBtn").gameObject();
    }
    // Lists rows in child order, folded (inactive) ones included.
    static std::vector<std::string> rowNames(AnnouncementPanel& p) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < p.SubContentRoot->childCount(); ++i)
            out.push_back(p.SubContentRoot->getChild(i).gameObject().name());
        return out;
    }
    // True does not mean that the panel acted: a tap on a tab past the refilled list also returns
    // true and changes nothing.
    bool click(GameObject& go) { return EventSystem::current()->ClickObject(go); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }

    // Shared with the manager's dictionary, so a test that changes it changes the model behind an
    // open window.
    std::shared_ptr<ZqAnnouncementInfo> info;
};

TEST_F(WindowTest, BuildsTheFirstTab) {
    auto& p = open();
    EXPECT_EQ(p.TextTitle->text, "Board");
    EXPECT_EQ(p.TextPopUp->text, "Not today");
    EXPECT_TRUE(p.TipsGroup->gameObject().activeSelf());
    // The icon is the tick; it is hidden as long as isPopUp is true.
    EXPECT_FALSE(p.PopUpIcon->gameObject().activeSelf());
    ASSERT_EQ(p.TypeContentRoot->childCount(), 6u);
    EXPECT_EQ(p.itemTypeTextDictionary.at(0)->text, "News");
    // Labels are keyed by tab index and their objects are named after it, so the last of six is
    // "5".
    EXPECT_EQ(p.itemTypeTextDictionary.at(5)->gameObject().name(), "5");
    EXPECT_TRUE(near(p.itemTypeTextDictionary.at(0)->color, kWhite));
    EXPECT_FALSE(near(p.itemTypeTextDictionary.at(1)->color, kWhite));
    // The "Line" child is shown on the first tab but not on the last.
    EXPECT_TRUE(child(p.TypeContentRoot->getChild(0), "Line").gameObject().activeSelf());
    EXPECT_FALSE(child(p.TypeContentRoot->getChild(5), "Line").gameObject().activeSelf());
    EXPECT_EQ(p.TextDescription->text, "What is new");
    // The description, then per entry its heading and its sub-title blocks.
    EXPECT_EQ(rowNames(p), (std::vector<std::string>{"TextDescription", "news0", "ItemSubContent(Clone)",
                                                     "ItemSubContent(Clone)", "news1"}));
    // Child positions used here and in the folding test: 0 is the description, 1 the "news0"
    // heading, 2 and 3 its "Servers" and "Rewards" blocks, 4 the "news1" heading.
    Transform& block = p.SubContentRoot->getChild(2);
    EXPECT_EQ(child(block, "TextContentTitle").gameObject().getComponent<Text>()->text, "Servers");
    ASSERT_EQ(child(block, "SubContentLayout").childCount(), 2u);
    EXPECT_EQ(child(block, "SubContentLayout").getChild(1).gameObject().getComponent<Text>()->text,
              "Servers two");
    EXPECT_EQ(child(p.SubContentRoot->getChild(1), "TextSubTitle").gameObject().getComponent<Text>()->text,
              "Opening");
    // The rows stack from the top; the content is longer than the view, so the arrow shows.
    frame();
    auto* content = p.SubContentRoot->gameObject().getComponent<RectTransform>();
    EXPECT_GT(content->rect().height, 250.0f);
    // Screen y grows upwards, so the earlier row has the larger value.
    EXPECT_GT(p.SubContentRoot->getChild(1).gameObject().getComponent<RectTransform>()->screenRect().y,
              p.SubContentRoot->getChild(4).gameObject().getComponent<RectTransform>()->screenRect().y);
}

TEST_F(WindowTest, TabsSwitchScrollAndRecolour) {
    auto& p = open();
    frames(2);
    // The selected tab: nothing.
    Transform* firstHeading = &p.SubContentRoot->getChild(1);
    ASSERT_TRUE(click(tabButton(p, 0)));
    EXPECT_EQ(p.currentIndex, 0);
    // The same heading object in the same place shows that the rows were not rebuilt.
    EXPECT_EQ(&p.SubContentRoot->getChild(1), firstHeading);
    EXPECT_EQ(tweens->PlayingCount(), 0);
    // Another: the strip scrolls to it, both labels change colour, the content is rebuilt from its top.
    p.SubContentRoot->gameObject().getComponent<RectTransform>()->setAnchoredPosition({0, 300});
    ASSERT_TRUE(click(tabButton(p, 1)));
    EXPECT_EQ(p.currentIndex, 1);
    EXPECT_FALSE(near(p.itemTypeTextDictionary.at(0)->color, kWhite));
    EXPECT_TRUE(near(p.itemTypeTextDictionary.at(1)->color, kWhite));
    EXPECT_EQ(p.TextDescription->text, "This season");
    EXPECT_EQ(rowNames(p), (std::vector<std::string>{"TextDescription", "event0", "ItemSubContent(Clone)"}));
    // The content was moved to 300 before the click, so zero here can only come from the reset.
    EXPECT_EQ(p.SubContentRoot->gameObject().getComponent<RectTransform>()->anchoredPosition().y, 0.0f);
    EXPECT_EQ(tweens->PlayingCount(), 1);
    // Twenty steps of 1/60 s make a third of a second, by which time the scroll must have ended.
    frames(20);
    auto* strip = p.TypeContentRoot->gameObject().getComponent<RectTransform>();
    // One tab is 220 wide, so showing tab 1 moves the strip left by 1 * 220.
    EXPECT_FLOAT_EQ(strip->anchoredPosition().x, -220.0f);
    // Past what the strip can show: to its end.
    ASSERT_TRUE(click(tabButton(p, 4)));
    EXPECT_EQ(p.currentIndex, 4);
    frames(20);
    // Tab 4 alone would ask for -4 * 220 = -880; the strip stops instead at 900 minus its own
    // width.
    EXPECT_FLOAT_EQ(strip->anchoredPosition().x, 900.0f - strip->sizeDelta().x);
    EXPECT_EQ(p.SubContentRoot->childCount(), 1u) << "a tab without entries shows its description only";
}

TEST_F(WindowTest, HeadingsFoldTheirRows) {
    auto& p = open();
    frame();
    // Both references stay valid over the clicks, since folding switches rows off and on and does
    // not destroy them.
    Transform& heading = p.SubContentRoot->getChild(1);
    Transform& block = p.SubContentRoot->getChild(2);
    const float before = p.SubContentRoot->gameObject().getComponent<RectTransform>()->rect().height;
    ASSERT_TRUE(click(heading.gameObject()));
    EXPECT_FALSE(block.gameObject().activeSelf());
    EXPECT_FALSE(child(block, "SubContentLayout").gameObject().activeSelf());
    // One heading folds all blocks of its entry, so the "Rewards" block goes along with "Servers".
    EXPECT_FALSE(p.SubContentRoot->getChild(3).gameObject().activeSelf());
    // The key is the tab's type followed by the entry's index; false means folded.
    EXPECT_FALSE(p.currentDateTransformStatusDictionary.at("news0"));
    // No frame is stepped after the click, so the shorter height must be in place as soon as the
    // click returns.
    EXPECT_LT(p.SubContentRoot->gameObject().getComponent<RectTransform>()->rect().height, before);
    ASSERT_TRUE(click(heading.gameObject()));
    EXPECT_TRUE(block.gameObject().activeSelf());
    EXPECT_TRUE(child(block, "SubContentLayout").gameObject().activeSelf());
    // An entry without sub-titles folds nothing.
    ASSERT_TRUE(click(p.SubContentRoot->getChild(4).gameObject()));
    // With no blocks there is no row list to fold, and the status stays true even after the click.
    EXPECT_FALSE(p.currentDateTransformDictionary.count("news1"));
    EXPECT_TRUE(p.currentDateTransformStatusDictionary.at("news1"));
    for (std::size_t i = 0; i < p.SubContentRoot->childCount(); ++i)
        EXPECT_TRUE(p.SubContentRoot->getChild(i).gameObject().activeSelf());
}

// isPopUp is the reverse of the tick: ticking makes it false and stores 1 under a key that carries
// the clock's date, here 20260510. Unticking writes 0 to the same key.
TEST_F(WindowTest, TheToggleIsForTodayOnly) {
    auto& p = open();
    EXPECT_TRUE(p.isPopUp);
    ASSERT_TRUE(click(p.PopUpBtn->gameObject()));
    EXPECT_FALSE(p.isPopUp);
    EXPECT_TRUE(p.PopUpIcon->gameObject().activeSelf());
    EXPECT_EQ(ZqStorageTool::GetInt("AnnouncementDate_20260510"), 1);
    EXPECT_FALSE(mgr->CheckIsPopUp());
    // Stored at once: a new engine over the same folder sees it.
    ASSERT_TRUE(click(p.PopUpBtn->gameObject()));
    EXPECT_EQ(ZqStorageTool::GetInt("AnnouncementDate_20260510"), 0);
    // Ticks it a third time, so that the first day ends with 1 stored and the next day's result
    // cannot come from an unticked state.
    ASSERT_TRUE(click(p.PopUpBtn->gameObject()));
    mgr->DestroyAnnouncement();
    frame();
    // The next day the toggle starts unticked.
    wall->advanceMillis(24LL * 3600 * 1000);
    // The clock now stands on 11 May, whose key has not been written, so the tick stored for the
    // 10th no longer counts.
    EXPECT_TRUE(mgr->CheckIsPopUp());
    auto& next = open();
    EXPECT_TRUE(next.isPopUp);
    EXPECT_FALSE(next.PopUpIcon->gameObject().activeSelf());
}

TEST_F(WindowTest, OpenedByTheButtonTheWindowHasNoToggle) {
    // With no model at hand CreateAnnouncement has to load one first, so the window appears some
    // frames later and the test waits for it.
    mgr->announcementInfoDictionary.clear();
    mgr->CreateAnnouncement(uiRoot);
    ASSERT_TRUE(runUntil([&] { return static_cast<bool>(mgr->announcementPanel); }));
    auto& p = *mgr->announcementPanel->getComponent<AnnouncementPanel>();
    EXPECT_TRUE(mgr->CheckIsHidePopUp());
    EXPECT_FALSE(p.TipsGroup->gameObject().activeSelf());
    EXPECT_EQ(mgr->report().decision, "InitAnnouncementData CallByCreate");
    ASSERT_TRUE(click(p.CloseBtn->gameObject()));
    frame();
    EXPECT_FALSE(mgr->announcementPanel);
    // Closing must clear the mark of a button call, or the next window opened at once would have
    // no toggle either.
    EXPECT_FALSE(mgr->isCallByCreate);
    EXPECT_FALSE(mgr->CheckIsHidePopUp());
    // Opened at once (as 1180 does), it has one.
    auto& q = open();
    EXPECT_TRUE(q.TipsGroup->gameObject().activeSelf());
}

// The second case keeps the "loading" scene from the first pass around but not active, so it is
// the active scene that decides, not whether such a scene exists.
TEST_F(WindowTest, ClosingTellsWhetherTheLoadingSceneWasActive) {
    struct Case {
        const char* scene;
        bool inLoading;
    } cases[] = {{"loading", true}, {"main", false}};
    for (const auto& c : cases) {
        Scene& scene = engine->scenes().createScene(c.scene);
        engine->scenes().setActiveScene(scene);
        // Starts from the opposite answer, so a close that set nothing would fail.
        mgr->SetCloseInLoading(!c.inLoading);
        auto& p = open();
        ASSERT_TRUE(click(p.CloseBtn->gameObject()));
        // Read before the frame: the click itself sets the flag, while the window's object goes
        // only when the frame ends.
        EXPECT_EQ(mgr->CheckIsCloseInLoading(), c.inLoading) << c.scene;
        frame();
        EXPECT_FALSE(mgr->announcementPanel) << c.scene;
        EXPECT_EQ(uiRoot->childCount(), 0u) << c.scene;
    }
}

// Disabling must remove the button listeners that enabling adds, otherwise they pile up.
TEST_F(WindowTest, ReEnabledTheButtonsAnswerOnce) {
    auto& p = open();
    p.gameObject().setActive(false);
    EXPECT_EQ(p.PopUpBtn->onClick.GetListenerCount(), 0u);
    p.gameObject().setActive(true);
    EXPECT_EQ(p.PopUpBtn->onClick.GetListenerCount(), 1u);
    EXPECT_EQ(p.CloseBtn->onClick.GetListenerCount(), 1u);
    EXPECT_EQ(p.TypeContentRoot->childCount(), 6u) << "the strip is built again, not twice";
    ASSERT_TRUE(click(p.PopUpBtn->gameObject()));
    // Two listeners would flip the toggle twice and leave isPopUp true again.
    EXPECT_FALSE(p.isPopUp);
}

// The strip's measures are still unset before the first frame. The tap must work them out itself,
// since the scroll distance is the tab index times the cell width, here 1 * 220.
TEST_F(WindowTest, ATapBeforeTheFirstFrame) {
    auto& p = open();
    EXPECT_EQ(p._rowOrColumn, 0);
    ASSERT_TRUE(click(tabButton(p, 1)));
    EXPECT_EQ(p.currentIndex, 1);
    EXPECT_EQ(p._rowOrColumn, 1);
    EXPECT_FLOAT_EQ(p._cellWidth, 220.0f);
    EXPECT_EQ(p.TextDescription->text, "This season");
    frames(20);
    EXPECT_FLOAT_EQ(p.TypeContentRoot->gameObject().getComponent<RectTransform>()->anchoredPosition().x,
                    -220.0f);
}

TEST_F(WindowTest, ARefilledListLeavesTheWindowItsTabAndIgnoresTapsPastIt) {
    auto& p = open();
    frame();
    auto shown = p.currentAnnouncementData;
    // A later load of the language refills the same list in place.
    info->announcementDataList.clear();
    info->AddContent(std::make_shared<ZqAnnouncementData>("only", "Only", "d"));
    // Clearing the list drops only the list's hold on the tab; the window keeps its own, with both
    // entries.
    EXPECT_EQ(p.currentAnnouncementData, shown);
    EXPECT_EQ(shown->announcementContentList.size(), 2u);
    // The strip still shows six tabs while the list now has one, so index 4 is out of range and
    // the tap must leave the index and the rows alone.
    ASSERT_TRUE(click(tabButton(p, 4)));
    EXPECT_EQ(p.currentIndex, 0);
    EXPECT_EQ(p.TextDescription->text, "What is new");
}

TEST_F(WindowTest, TheArrowFollowsTheContentScroll) {
    auto& p = open();
    frame();
    auto* scroll = p.SubScrollViewRoot->gameObject().getComponent<ScrollRect>();
    // The events are raised by hand. The second number is the vertical position: 0 is the bottom,
    // where nothing is left to scroll to, and 0.4 has content below.
    scroll->onValueChanged.Invoke({0, 0});
    EXPECT_FALSE(p.IconArrow->gameObject().activeSelf());
    scroll->onValueChanged.Invoke({0, 0.4f});
    EXPECT_TRUE(p.IconArrow->gameObject().activeSelf());
}

// Two windows exist within one frame here. When the first is finally removed, its clean-up must
// not clear the manager's pointer to the second.
TEST_F(WindowTest, AWindowClosedAsAnotherOpensLeavesTheNewOne) {
    auto& first = open();
    ASSERT_TRUE(click(first.CloseBtn->gameObject()));
    // The manager still holds the closing window until the frame's end.
    mgr->DestroyAnnouncement();
    auto& second = open();
    // Kept for the comparison after the frame, when the reference to the first window is no longer
    // valid.
    GameObject* secondObject = &second.gameObject();
    frame();
    EXPECT_EQ(mgr->announcementPanel.get(), secondObject);
    EXPECT_EQ(uiRoot->childCount(), 1u);
}

TEST_F(WindowTest, WithoutAModelTheWindowShowsItsFrameOnly) {
    mgr->announcementInfoDictionary["zh_cn"] = std::make_shared<ZqAnnouncementInfo>("Empty", "");
    auto& p = open();
    EXPECT_EQ(p.TextTitle->text, "Empty");
    EXPECT_EQ(p.TypeContentRoot->childCount(), 0u);
    EXPECT_FALSE(p.currentAnnouncementData);
    // The one row left is the description, which belongs to the window and not to a tab.
    EXPECT_EQ(p.SubContentRoot->childCount(), 1u);
    // A frame must also pass without a current tab.
    frame();
}

} // namespace
} // namespace zq::announcement_test
