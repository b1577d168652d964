// The layout pass over a root: which groups it runs, as objects come, go,
// and turn on and off between passes.
#include "platform/engine/engine.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/tests/ui_builder.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using namespace uitest;

// A vertical group with one child, which holds a grid of two cells: each
// pass places the cells at the grid's cell size, as far as the pass reaches.
struct Nest {
    RectTransform& root = canvasRoot("Root");
    RectTransform& column = node("Column", &root.transform(), {0, 0}, {1, 1}, {0, 0});
    LayoutGroup& outer = column.gameObject().addComponent<LayoutGroup>();
    RectTransform& box = node("Box", &column.transform(), {0, 1}, {0, 1}, {400, 400});
    LayoutGroup& grid = box.gameObject().addComponent<LayoutGroup>();
    RectTransform& a = node("a", &box.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1});
    RectTransform& b = node("b", &box.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1});
    Nest() {
        grid.axis = LayoutAxis::Grid;
        grid.cellSize = {30, 20};
    }
    // Lays out with a new cell size and says whether the cells took it.
    bool laidAt(float width) {
        grid.cellSize = {width, 20};
        RebuildLayouts(root);
        return a.sizeDelta().x == width && b.sizeDelta().x == width;
    }
};

TEST(UiLayoutPass, RunsTheGroupsOfActiveObjectsAsTheyAreAtEachPass) {
    Engine engine;
    Nest n;
    EXPECT_TRUE(n.laidAt(30));
    EXPECT_GT(n.b.anchoredPosition().x, n.a.anchoredPosition().x);

    // Activity moves no structure: each pass looks at it again.
    n.box.gameObject().setActive(false);
    EXPECT_FALSE(n.laidAt(40)) << "under an inactive object";
    n.box.gameObject().setActive(true);
    EXPECT_TRUE(n.laidAt(50));
    n.column.gameObject().setActive(false);
    EXPECT_FALSE(n.laidAt(60)) << "under an inactive ancestor";
    n.column.gameObject().setActive(true);
    EXPECT_TRUE(n.laidAt(70));

    n.grid.setEnabled(false);
    EXPECT_FALSE(n.laidAt(80)) << "a disabled group";
    n.grid.setEnabled(true);
    EXPECT_TRUE(n.laidAt(90));

    // A group added after a pass takes part in the next one.
    RectTransform& c = node("c", &n.box.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1});
    RectTransform& d = node("d", &c.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1});
    auto& inner = c.gameObject().addComponent<LayoutGroup>();
    inner.axis = LayoutAxis::Grid;
    inner.cellSize = {7, 7};
    EXPECT_TRUE(n.laidAt(100));
    EXPECT_EQ(d.sizeDelta(), (Vector2{7, 7}));

    // A group that goes is not run, and one moved out of the root neither.
    destroyImmediate(inner);
    d.setSizeDelta({1, 1});
    RebuildLayouts(n.root);
    EXPECT_EQ(d.sizeDelta(), (Vector2{1, 1}));
    n.box.transform().setParent(nullptr);
    EXPECT_FALSE(n.laidAt(110)) << "a group moved out of the root";
}

// Below an object without a rectangle the pass does not go on.
TEST(UiLayoutPass, StopsAtAnObjectWithoutARectangle) {
    Engine engine;
    RectTransform& root = canvasRoot("Root");
    GameObject& plain = GameObject::create("Plain", &root.transform());
    RectTransform& box = node("Box", &plain.transform(), {0, 1}, {0, 1}, {400, 400});
    RectTransform& a = node("a", &box.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1});
    auto& grid = box.gameObject().addComponent<LayoutGroup>();
    grid.axis = LayoutAxis::Grid;
    grid.cellSize = {30, 20};
    RebuildLayouts(root);
    EXPECT_EQ(a.sizeDelta(), (Vector2{1, 1}));
    RebuildLayouts(box);
    EXPECT_EQ(a.sizeDelta(), (Vector2{30, 20}));
}

} // namespace
} // namespace zq
