/*
 * Drives a row of digit cells through setting and rolling text, then checks what each cell shows,
 * how wide it is and whether it holds a glow effect. The row starts from one hand-built cell, and
 * further cells are copies of it. Control goes from the row to its cells. A roll starts a sequence
 * in a cell, frames are stepped by hand for about a second, and the result is read back from the
 * cell's first text. Cells are not removed when a text gets shorter but hidden, so child indices
 * stay stable between calls.
 */
#include "platform/base/log.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/ui_pose.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/zq_res_mgr.h"
#include "ui/widgets/tests/content_fixture.h"
#include "ui/widgets/zq_digital_scroll_item_utils.h"
#include "ui/widgets/zq_digital_scroll_utils.h"
#include "world/fx/zq_fx_info.h"

namespace zq {
namespace {

using namespace widgettest;
using Cell = ZqDigitalScrollItemUtils;

// The child with a Renderer is there so that the effect layer has something to act on: tests read
// its sortingOrder after a roll and after a layer change.
constexpr const char* kGlow = R"({"name": "com0__fx_ui_campaign_gundong", "children": [
    {"name": "spark", "components": [{"type": "Renderer"}]}]})";

// Shared scene for the tests below. Call build() first, because the pointers stay null until then.
struct RollingNumbers : ContentWorld {
    ZqDigitalScrollUtils* digits = nullptr;
    Transform* content = nullptr;

    // Pass false to leave the glow prefab out. Texts and widths do not need it, and one test
    // relies on a glow that never finishes loading.
    void build(bool withGlow = true) {
        if (withGlow) load({{"FX/com0__fx_ui_campaign_gundong.prefab.json", kGlow}});
        auto& root = rect("Digits", &canvas->transform(), {200, 100});
        digits = &root.gameObject().addComponent<ZqDigitalScrollUtils>();
        auto& c = rect("content", &root.transform(), {200, 100});
        // The layout group places the cells next to each other. Without it the check that cell 1
        // starts where cell 0 ends would have nothing to prove.
        c.gameObject().addComponent<LayoutGroup>().axis = LayoutAxis::Horizontal;
        content = &c.transform();
        auto& cell = rect("cell", content, {30, 100});
        auto& t1 = rect("t1", &cell.transform(), {30, 40}, {0.5f, 0.5f}, {0.5f, 0.5f});
        t1.gameObject().addComponent<Text>();
        auto& t2 = rect("t2", &cell.transform(), {30, 40}, {0.5f, 0.5f}, {0.5f, 0.5f});
        t2.gameObject().addComponent<Text>();
        auto& item = cell.gameObject().addComponent<Cell>();
        // A cell needs both texts: the first holds the character at rest, the second takes part in
        // the roll and is inactive afterwards.
        item.text1 = &t1.transform();
        item.text2 = &t2.transform();
        // These values feed the numbers expected below: widths are multiples of 30, the glow scale
        // uses 40 and 70, and the sorting order is 9.
        digits->contentNode = content;
        digits->fontSize = 40;
        digits->fontWidth = 30;
        digits->visibilityRegion = {200, 70};
        digits->effectLayer = 9;
    }
    // The index must be below the child count, since nothing is checked here. Hidden cells still
    // count as children and can be read.
    Cell& cell(std::size_t i) { return *content->getChild(i).gameObject().getComponent<Cell>(); }
    std::string rest(std::size_t i) { return cell(i).text1->gameObject().getComponent<Text>()->text; }
    float width(std::size_t i) {
        return content->getChild(i).gameObject().getComponent<RectTransform>()->rect().width;
    }
    // Counts the outstanding holds on the glow asset. The tests expect one for each cell that
    // keeps a glow, so a leaked or doubled load shows up as a wrong number.
    static int holds() { return AddressableAssetManager::CountOf("FX/com0__fx_ui_campaign_gundong"); }
};

TEST_F(RollingNumbers, NinetyNineRollsToOneHundred) {
    build();
    digits->SetText("99");
    ASSERT_EQ(content->childCount(), 2u);
    digits->SetTextByRoll("100");
    ASSERT_EQ(content->childCount(), 3u) << "copies of the first cell";
    // Width factors depend on the character: "1" is narrow, 0.67 * 30 = 20.1, and "0" is wide, 1.2
    // * 30 = 36. They already apply when the roll starts, not when it ends.
    const float want[] = {0.67f, 1.2f, 1.2f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(width(i), want[i] * 30, 1e-3) << i;
        ASSERT_TRUE(cell(i).seq && cell(i).seq->isActive()) << "every cell rolls: " << i;
        Transform* glow = cell(i).transform().find(Cell::kGlowName);
        ASSERT_NE(glow, nullptr) << i;
        EXPECT_TRUE(glow->gameObject().activeSelf());
        EXPECT_EQ(glow->gameObject().layer(), Cell::kLayerUI);
        EXPECT_EQ(glow->find("spark")->gameObject().getComponent<Renderer>()->sortingOrder, 9);
        // The glow is stretched to fit: x follows the font size, 40 / 35 = 1.143, and y follows
        // the height of the visible region, 70 / 35 = 2.
        EXPECT_NEAR(glow->localScale().x, 40.0f / 35, 1e-4);
        EXPECT_NEAR(glow->localScale().y, 70.0f / 35, 1e-4);
    }
    EXPECT_EQ(holds(), 3);
    // A roll lasts one second, which is 60 frames. The extra frame makes sure the end is passed in
    // spite of rounding in the summed frame times.
    step(61);
    EXPECT_EQ(rest(0), "1");
    EXPECT_EQ(rest(1), "0");
    EXPECT_EQ(rest(2), "0");
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(cell(i).transform().find(Cell::kGlowName)->gameObject().activeSelf()) << "hidden after";
        EXPECT_FALSE(cell(i).text2->gameObject().activeSelf());
        EXPECT_NEAR(UiPose::localPosition(*cell(i).text1).y, 0, 1e-3) << "at rest";
        EXPECT_NEAR(cell(i).text1->gameObject().getComponent<Text>()->color.a, 1, 1e-4);
    }
}

TEST_F(RollingNumbers, OneHundredToTwelveHidesTheThirdAfterTheRoll) {
    build();
    digits->SetText("100");
    digits->SetTextByRoll("12");
    // Half a second in, the surplus third cell must still be visible. The next 31 steps bring the
    // total to 61 and so past the end of the roll.
    step(30);
    EXPECT_TRUE(content->getChild(2).gameObject().activeSelf()) << "it rolls random digits first";
    step(31);
    EXPECT_FALSE(content->getChild(2).gameObject().activeSelf());
    EXPECT_EQ(rest(0), "1");
    EXPECT_EQ(rest(1), "2");
    EXPECT_EQ(holds(), 2) << "the hidden cell gave its glow back";
    EXPECT_FALSE(cell(2).effectFx);
}

TEST_F(RollingNumbers, OnePointFiveKHasFourCells) {
    build(false);
    digits->SetText("1.5K");
    ASSERT_EQ(content->childCount(), 4u);
    const float want[] = {0.67f, 1, 1, 1.33f};
    const char* chars[] = {"1", ".", "5", "K"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(width(i), want[i] * 30, 1e-3) << i;
        EXPECT_EQ(rest(i), chars[i]);
    }
    // Cells lie side by side as the layout group puts them.
    Rect a = content->getChild(0).gameObject().getComponent<RectTransform>()->screenRect();
    Rect b = content->getChild(1).gameObject().getComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(b.x, a.x + a.width, 1e-3);
    digits->SetFontWidth(20, "1111111"); // more positions than cells: those are skipped
    // The fourth character of the string is "1", so the fourth cell becomes 0.67 * 20 = 13.4 wide
    // although it shows "K": the widths come from the string passed in, not from the text on
    // display.
    EXPECT_NEAR(width(3), 0.67f * 20, 1e-3);
    digits->SetText("");
    EXPECT_EQ(rest(0), "1") << "an empty text changes nothing";
    // A cell per character, whatever its length in bytes.
    digits->SetText("2\u4e07");
    // In UTF-8 this text has four bytes, one for the digit and three for the other character, yet
    // it fills two cells. Splitting by bytes would leave the third cell visible.
    EXPECT_EQ(rest(1), "\u4e07");
    EXPECT_FALSE(content->getChild(2).gameObject().activeSelf());
    EXPECT_NEAR(width(1), 30, 1e-3);
}

TEST_F(RollingNumbers, NoNineWhileRolling) {
    build();
    // The rolling digits are random, so a single round could miss a stray 9 by luck. Twenty rounds
    // make that unlikely.
    for (int round = 0; round < 20; ++round) {
        digits->SetText("0");
        digits->SetTextByRoll("9");
        // The new character comes in the last half-step (from 0.9 s); before
        // it both texts show only digits 0 to 8.
        for (int f = 0; f < 53; ++f) {
            // 53 frames are 0.883 s, just short of the 0.9 s at which the final character may
            // appear.
            step();
            for (Transform* t : {cell(0).text1.get(), cell(0).text2.get()}) {
                const std::string& s = t->gameObject().getComponent<Text>()->text;
                EXPECT_NE(s, "9") << "round " << round << " frame " << f;
            }
        }
        // This reaches frame 60, and the single step after it passes the end of the second.
        step(7);
        step();
        EXPECT_EQ(rest(0), "9");
    }
}

TEST_F(RollingNumbers, ASecondRollHalfwayStopsTheFirstAndStartsOver) {
    build();
    digits->SetText("0");
    digits->SetTextByRoll("5");
    // Keeps a handle on the first sequence, because the second roll puts a new one in the cell and
    // the old one could not be inspected any more.
    auto first = cell(0).seq;
    step(30);
    digits->SetTextByRoll("7");
    EXPECT_FALSE(first->isActive()) << "stopped at once";
    EXPECT_FALSE(first->isComplete()) << "without completing";
    // 30 + 40 = 70 frames have passed since the first roll began, so a roll that kept the old
    // start time would be over by now. Counted from the second call it is 40 of 60.
    step(40);
    EXPECT_TRUE(cell(0).seq->isActive()) << "the second roll takes its whole second";
    EXPECT_NE(rest(0), "5");
    step(21);
    EXPECT_EQ(rest(0), "7");
    EXPECT_EQ(holds(), 1) << "one glow for the cell";
    // A longer text copies the first cell without its (kept) glow.
    digits->SetTextByRoll("78");
    EXPECT_EQ(holds(), 2);
    Transform& copy = content->getChild(1);
    // The first cell already has a glow child when it is copied. If the copy took it along and
    // then loaded its own, two children would bear that name.
    int glows = 0;
    for (std::size_t i = 0; i < copy.childCount(); ++i) glows += copy.getChild(i).gameObject().name() == Cell::kGlowName;
    EXPECT_EQ(glows, 1);
}

TEST_F(RollingNumbers, NoSecondGlowWhileTheFirstLoadsAndNoCellNoText) {
    build(false); // no resource manager: the glow never arrives
    digits->SetText("3");
    digits->SetTextByRoll("4");
    // The handle exists as soon as the load is requested, while its transRoot stays empty until
    // the effect arrives. Getting the same handle after another roll shows that no second request
    // was made.
    auto loading = cell(0).effectFx;
    ASSERT_TRUE(loading);
    EXPECT_FALSE(loading->transRoot);
    digits->SetTextByRoll("5");
    EXPECT_EQ(cell(0).effectFx, loading);
    step(61);
    EXPECT_EQ(rest(0), "5") << "the roll goes on without its glow";

    // The capture has to exist before SetText so that it sees the message. With no cell to copy, a
    // text of two characters must give one error, not one per character.
    LogCapture log;
    auto& empty = rect("Empty", &canvas->transform(), {10, 10});
    auto& w = empty.gameObject().addComponent<ZqDigitalScrollUtils>();
    w.contentNode = &rect("content", &empty.transform(), {10, 10}).transform();
    w.SetText("12");
    int errors = 0;
    for (auto& e : log.entries()) errors += e.level == LogLevel::Error;
    EXPECT_EQ(errors, 1);
}

TEST_F(RollingNumbers, FontSizeColourRegionAndLayers) {
    build();
    digits->SetText("12");
    // The roll creates the glows, which the layer check further down needs to find.
    digits->SetTextByRoll("34");
    digits->SetFontSize(70);
    EXPECT_EQ(digits->fontSize, 40) << "the field is not changed";
    // Half the new font size: 70 / 2 = 35. The setter passes the size on to the cells and leaves
    // the widget's own field at 40.
    EXPECT_NEAR(cell(1).hight, 35, 1e-4);
    EXPECT_EQ(cell(1).text2->gameObject().getComponent<Text>()->fontSize, 70);
    digits->SetFontColor({1, 0, 0, 1});
    EXPECT_EQ(cell(0).text1->gameObject().getComponent<Text>()->color.g, 0);
    digits->SetVisibilityRegion({120, 52.7f});
    // The fraction of the height is dropped before dividing: 52.7 becomes 52, and 52 / 35 = 1.486.
    // The width, 120, goes to the widget's own rectangle.
    EXPECT_NEAR(cell(0).hightScale, 52.0f / 35, 1e-5);
    EXPECT_NEAR(digits->gameObject().getComponent<RectTransform>()->rect().width, 120, 1e-3);
    digits->SetEffectLayer(30);
    EXPECT_EQ(cell(1).effectLayer, 30);
    // The new layer must also reach a glow that is already there, whose renderer had order 9 until
    // now.
    EXPECT_EQ(cell(1).transform().find(Cell::kGlowName)->find("spark")->gameObject().getComponent<Renderer>()->sortingOrder,
              30);
    digits->SetAlignment(TextAnchor::MiddleRight);
    EXPECT_EQ(content->gameObject().getComponent<LayoutGroup>()->childAlignment, TextAnchor::MiddleRight);
}

} // namespace
} // namespace zq
