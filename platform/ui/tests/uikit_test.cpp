#include "platform/engine/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font_metrics.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/mask.h"
#include "platform/ui/mesh_modifier.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_pose.h"
#include "platform/ui/tests/ui_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace zq {
namespace {

using namespace uitest;

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3) << "x";
    EXPECT_NEAR(r.y, y, 1e-3) << "y";
    EXPECT_NEAR(r.width, w, 1e-3) << "w";
    EXPECT_NEAR(r.height, h, 1e-3) << "h";
}

// The safe-area panel of a window under a width-matched scaler, with a
// vertical list of three 100-unit rows and a centred button in the second.
TEST(UiLayout, NestedCornersFollowTheScreenAndTheScaler) {
    struct Case {
        int w, h;
        float scale;
    };
    for (Case c : {Case{1080, 1920, 1.0f}, Case{540, 1170, 0.5f}}) {
        Engine engine;
        engine.screen().width = c.w;
        engine.screen().height = c.h;
        RectTransform& root = canvasRoot("Root");
        auto& scaler = root.gameObject().addComponent<CanvasScaler>();
        scaler.uiScaleMode = ScaleMode::ScaleWithScreenSize;
        scaler.referenceResolution = {1080, 1920};
        scaler.matchWidthOrHeight = 0;
        scaler.Apply();
        EXPECT_NEAR(root.gameObject().getComponent<Canvas>()->scaleFactor, c.scale, 1e-5);
        // Inset 100 units at the top, like a notch.
        RectTransform& main = node("Main", &root.transform(), {0, 0}, {1, 1}, {0, -100}, {0, -50});
        RectTransform& list = node("List", &main.transform(), {0, 1}, {1, 1}, {-40, 300}, {0, 0}, {0.5f, 1});
        auto& lg = list.gameObject().addComponent<LayoutGroup>();
        lg.axis = LayoutAxis::Vertical;
        lg.childControlWidth = true;
        lg.childForceExpandHeight = false;
        lg.spacing = 10;
        std::vector<RectTransform*> rows;
        for (int i = 0; i < 3; ++i)
            rows.push_back(&node("Row" + std::to_string(i), &list.transform(), {0, 1}, {0, 1}, {0, 90}));
        RebuildLayouts(root);
        float s = c.scale;
        float H = static_cast<float>(c.h) / s; // canvas height in units
        // List: 1040 wide, 300 high, its top at the panel's top (H - 100).
        expectRect(list.screenRect(), 20 * s, (H - 100 - 300) * s, 1040 * s, 300 * s);
        // Rows: 90 high, 10 apart, the first at the list's top.
        expectRect(rows[1]->screenRect(), 20 * s, (H - 100 - 90 - 10 - 90) * s, 0, 90 * s);
        auto corners = rows[0]->worldCorners();
        EXPECT_NEAR(corners[1].y, (H - 100) * s, 1e-3);
        EXPECT_NEAR(corners[2].x, 20 * s, 1e-3);
    }
}

// Rectangles keep their frames between asks; every change they are made
// from must show at the next ask, as a window built afresh with the final
// values shows it.
TEST(UiLayout, KeptFramesFollowEveryChangeTheyAreMadeFrom) {
    Engine engine;
    engine.screen().width = 1080;
    engine.screen().height = 1920;
    struct Tree {
        RectTransform* root;
        RectTransform* panel;
        RectTransform* leaf;
    };
    auto build = [](const std::string& name) {
        Tree t;
        t.root = &canvasRoot(name);
        t.panel = &node(name + "/Panel", &t.root->transform(), {0, 0}, {1, 1}, {-100, -200});
        t.leaf = &node(name + "/Leaf", &t.panel->transform(), {0, 1}, {0, 1}, {50, 40}, {30, -20});
        return t;
    };
    Tree kept = build("Kept");
    auto warm = [&] {
        for (auto* rt : {kept.root, kept.panel, kept.leaf}) (void)rt->screenRect();
    };
    struct Change {
        const char* name;
        std::function<void(Tree&)> apply;
    };
    const std::vector<Change> changes = {
        {"own size", [](Tree& t) { t.leaf->setSizeDelta({70, 10}); }},
        {"own anchors", [](Tree& t) { t.leaf->setAnchorMin({0.5f, 0.5f}); }},
        {"own pivot", [](Tree& t) { t.leaf->setPivot({0, 0}); }},
        {"parent's size", [](Tree& t) { t.panel->setSizeDelta({-300, -50}); }},
        {"parent's position", [](Tree& t) { t.panel->setAnchoredPosition({12, -7}); }},
        {"parent's scale", [](Tree& t) { t.panel->transform().setLocalScale({2, 0.5f, 1}); }},
        {"canvas scale", [](Tree& t) { t.root->gameObject().getComponent<Canvas>()->scaleFactor = 1.5f; }},
        {"screen size", [](Tree&) { Engine::current().screen().width = 720; }},
        {"canvas in the world",
         [](Tree& t) { t.root->gameObject().getComponent<Canvas>()->renderMode = RenderMode::WorldSpace; }},
        {"root's own size", [](Tree& t) { t.root->setSizeDelta({400, 300}); }},
        {"canvas on the screen again",
         [](Tree& t) { t.root->gameObject().getComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceOverlay; }},
        {"screen size again", [](Tree&) { Engine::current().screen().height = 1280; }},
        {"parent gone", [](Tree& t) { t.leaf->transform().setParent(&t.root->transform(), false); }},
        {"canvas turned off", [](Tree& t) { t.root->gameObject().getComponent<Canvas>()->setEnabled(false); }},
    };
    for (const auto& c : changes) {
        // A fresh tree with the changes before this one, then the kept tree
        // asked, so that the change alone stands between its ask and the next.
        Tree fresh = build(std::string("Fresh ") + c.name);
        for (const auto& d : changes) {
            if (&d == &c) break;
            if (std::string(d.name) != "screen size") d.apply(fresh);
        }
        warm();
        c.apply(kept);
        if (std::string(c.name) != "screen size") c.apply(fresh);
        for (int k = 0; k < 3; ++k) {
            RectTransform* a = k == 0 ? kept.root : k == 1 ? kept.panel : kept.leaf;
            RectTransform* b = k == 0 ? fresh.root : k == 1 ? fresh.panel : fresh.leaf;
            const Rect ra = a->screenRect(), rb = b->screenRect();
            EXPECT_EQ(ra, rb) << c.name << ", rectangle " << k;
        }
        destroyImmediate(fresh.root->gameObject());
    }
}

TEST(UiText, PreferredSizeAndWrappingFollowTheMetricTable) {
    Engine engine;
    RectTransform& root = canvasRoot("Root");
    RectTransform& rt = node("Label", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50});
    auto& t = rt.gameObject().addComponent<Text>();
    t.fontSize = 20;
    t.text = "Hello world!";
    // H 650, e 500, l 250, l 250, o 500, space 250, w 800, o 500, r 350, l 250, d 500 (units of 1/1000 em).
    EXPECT_NEAR(t.preferredWidth(),
                20 * (650 + 500 + 250 + 250 + 500 + 250 + 800 + 500 + 350 + 250 + 500 + 250) / 1000.0f, 1e-3);
    auto lay = t.LayInRect();
    ASSERT_EQ(lay.lines.size(), 2u); // "Hello" (43) + " world!" (58) does not fit in 100
    EXPECT_NEAR(lay.lines[0].width, 20 * 2150 / 1000.0f, 1e-3);
    EXPECT_NEAR(t.preferredHeight(), 2 * 20 * 1.2f, 1e-3);
    // A word longer than the line breaks inside.
    t.text = "MMMMMMMM"; // 8 * 18 = 144
    EXPECT_EQ(t.LayInRect().lines.size(), 2u);
    // Rich text: tags are not measured, colours reach the glyph quads, links are found.
    t.text = "<color=#ff0000>ab</color><link=shop>c</link>";
    EXPECT_EQ(t.parsedText(), "abc");
    t.Rebuild();
    ASSERT_EQ(t.mesh().vertices.size(), 12u);
    EXPECT_EQ(t.mesh().vertices[0].color, toColor32(Color{1, 0, 0, 1}));
    EXPECT_EQ(t.mesh().vertices[8].color, toColor32(t.color));
    // "c" sits after "ab" (20 units) from the left edge (540 - 50).
    float cx = 1080 / 2.0f - 50 + 20 + 5;
    EXPECT_EQ(t.LinkAt({cx, 960 + 25 - 5}).value_or(""), "shop");
    EXPECT_FALSE(t.LinkAt({1080 / 2.0f - 50 + 5, 960 + 25 - 5}).has_value());
    // An unknown tag stays as text; ideographs break anywhere.
    t.text = "<x>";
    EXPECT_EQ(t.parsedText(), "<x>");
    t.text =
        "\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80"; // six ideographs, 20 each
    EXPECT_EQ(t.LayInRect().lines.size(), 2u);
    EXPECT_EQ(t.LayInRect().lines[0].end, 5u) << "five fit the 100 units";
}

struct Circle : Component, ICanvasRaycastFilter {
    Vector2 centre;
    float radius = 10;
    bool IsRaycastLocationValid(Vector2 p, const Camera*) const override { return (p - centre).magnitude() <= radius; }
};

TEST(UiEvents, ClickGoesThroughFiltersGroupsAndSortingOrder) {
    Engine engine;
    auto& es = GameObject::create("EventSystem").addComponent<EventSystem>();
    RectTransform& low = canvasRoot("Low", 10);
    RectTransform& high = canvasRoot("High", 20);
    auto& b1 = node("B1", &low.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}).gameObject();
    b1.addComponent<Image>();
    auto& btn1 = b1.addComponent<Button>();
    auto& b2 = node("B2", &high.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 200}).gameObject();
    b2.addComponent<Image>();
    auto& btn2 = b2.addComponent<Button>();
    auto& circle = b2.addComponent<Circle>();
    circle.centre = {540, 960};
    circle.radius = 50;
    std::vector<std::string> clicks;
    btn1.onClick.AddListener([&] { clicks.push_back("B1"); });
    btn2.onClick.AddListener([&] { clicks.push_back("B2"); });

    es.Click({540, 960});           // inside the circle: the higher canvas wins
    es.Click({540 + 80, 960 + 80}); // in B2's square but outside its circle: B1 below gets it
    auto& group = high.gameObject().addComponent<CanvasGroup>();
    group.blocksRaycasts = false;
    es.Click({540, 960}); // the group lets rays through
    group.blocksRaycasts = true;
    group.interactable = false;
    es.Click({540, 960}); // hit but not interactable: nothing
    EXPECT_EQ(clicks, (std::vector<std::string>{"B2", "B1", "B1"}));
    // A press that moves off the button before the release is no click.
    group.interactable = true;
    es.PointerDown({540, 960});
    es.PointerUp({10, 10});
    EXPECT_EQ(clicks.size(), 3u);
}

TEST(UiEvents, AClickOnAnObjectIsRaycastAtItsCentre) {
    Engine engine;
    auto& es = GameObject::create("EventSystem").addComponent<EventSystem>();
    RectTransform& low = canvasRoot("Low", 10);
    RectTransform& high = canvasRoot("High", 20);
    auto& ok = node("Ok", &low.transform(), {0, 0}, {0, 0}, {100, 60}, {200, 300}).gameObject();
    ok.addComponent<Image>();
    auto& button = ok.addComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(es.ClickObject(ok));
    EXPECT_EQ(clicks, 1);
    // Whatever lies over the centre takes the click, as it would a finger's.
    auto& cover = node("Cover", &high.transform(), {0, 0}, {0, 0}, {20, 20}, {200, 300}).gameObject();
    cover.addComponent<Image>();
    EXPECT_TRUE(es.ClickObject(ok));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(es.ClickObject(GameObject::create("Plain")));
}

// A portrait phone's screen with an event system on it.
EventSystem& phoneWithEvents(Engine& engine) {
    engine.screen().width = 1080;
    engine.screen().height = 1920;
    return GameObject::create("EventSystem").addComponent<EventSystem>();
}

// A canvas's graphics take rays only through an enabled raycaster on that
// canvas: a nested canvas without its own lets the ray reach what is below.
TEST(UiEvents, OnlyACanvasWithAnEnabledRaycasterTakesRays) {
    Engine engine;
    auto& es = phoneWithEvents(engine);
    RectTransform& root = canvasRoot("Root");
    node("Below", &root.transform(), {0, 0}, {0, 0}, {100, 100}, {200, 200}).gameObject().addComponent<Image>();
    GameObject& layer = node("Layer", &root.transform(), {0, 0}, {1, 1}, {0, 0}).gameObject();
    auto& nested = layer.addComponent<Canvas>();
    nested.overrideSorting = true;
    nested.sortingOrder = 5;
    node("Above", &layer.transform(), {0, 0}, {0, 0}, {100, 100}, {200, 200}).gameObject().addComponent<Image>();
    auto top = [&] {
        auto hits = es.RaycastAll({200, 200});
        return hits.empty() ? std::string() : hits.front().gameObject->name();
    };
    EXPECT_EQ(top(), "Below") << "the nested canvas has no raycaster of its own";
    auto& raycaster = layer.addComponent<GraphicRaycaster>();
    EXPECT_EQ(top(), "Above");
    raycaster.setEnabled(false);
    EXPECT_EQ(top(), "Below") << "a disabled raycaster takes no rays";
    root.gameObject().getComponent<GraphicRaycaster>()->setEnabled(false);
    EXPECT_EQ(top(), "");
}

// The event system keeps the graphics and their rectangles between rays;
// what a ray finds must follow every change of the scene and the layout.
TEST(UiEvents, RaysFollowEveryChangeOfGraphicsAndRectangles) {
    Engine engine;
    engine.screen().width = 1080;
    engine.screen().height = 1920;
    auto& es = GameObject::create("EventSystem").addComponent<EventSystem>();
    RectTransform& root = canvasRoot("Root");
    auto button = [&](const std::string& name, Vector2 pos) -> GameObject& {
        auto& g = node(name, &root.transform(), {0, 0}, {0, 0}, {100, 100}, pos).gameObject();
        g.addComponent<Image>();
        return g;
    };
    GameObject& a = button("A", {200, 200});
    auto top = [&](Vector2 p) -> std::string {
        auto hits = es.RaycastAll(p);
        return hits.empty() ? "" : hits.front().gameObject->name();
    };
    EXPECT_EQ(top({200, 200}), "A");
    EXPECT_EQ(top({600, 600}), "");
    GameObject& b = button("B", {600, 600}); // added
    EXPECT_EQ(top({600, 600}), "B");
    b.getComponent<RectTransform>()->setAnchoredPosition({900, 900}); // moved
    EXPECT_EQ(top({600, 600}), "");
    EXPECT_EQ(top({900, 900}), "B");
    b.transform().setLocalScale({4, 4, 1}); // scaled: 400 wide round its centre
    EXPECT_EQ(top({1050, 900}), "B");
    b.transform().setLocalScale({1, 1, 1});
    b.getComponent<RectTransform>()->setAnchoredPosition({200, 200}); // over A, drawn after it
    EXPECT_EQ(top({200, 200}), "B");
    a.transform().setAsLastSibling(); // now A is drawn last
    EXPECT_EQ(top({200, 200}), "A");
    a.setActive(false);
    EXPECT_EQ(top({200, 200}), "B");
    a.setActive(true);
    a.getComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(top({200, 200}), "B");
    a.getComponent<Image>()->raycastTarget = true;
    GameObject& copy = instantiate(a, &root.transform()); // a tree copied in
    copy.getComponent<RectTransform>()->setAnchoredPosition({500, 1500});
    EXPECT_EQ(top({500, 1500}), "A(Clone)");
    destroyImmediate(copy);
    EXPECT_EQ(top({500, 1500}), "");
    root.gameObject().getComponent<Canvas>()->scaleFactor = 2; // everything twice as far
    EXPECT_EQ(top({200, 200}), "");
    EXPECT_EQ(top({400, 400}), "A");
    engine.screen().width = 2160; // the root canvas spans the screen
    EXPECT_EQ(top({400, 400}), "A");
    EXPECT_EQ(top({-10, 400}), "") << "off the screen";
}

// A ray cast from an onDestroy sees the dying window still listed; once it
// is gone, the next ray must not find (or touch) its freed graphics.
struct RayOnDestroy : Component {
    std::size_t* hits = nullptr;
    void onDestroy() override { *hits = EventSystem::current()->RaycastAll({540, 960}).size(); }
};

TEST(UiEvents, ARayFromAnOnDestroyLeavesNothingOfTheDeadWindowBehind) {
    Engine engine;
    auto& es = phoneWithEvents(engine);
    RectTransform& root = canvasRoot("Window");
    node("Cover", &root.transform(), {0, 0}, {1, 1}, {0, 0}).gameObject().addComponent<Image>();
    std::size_t seenWhileDying = 0;
    root.gameObject().addComponent<RayOnDestroy>().hits = &seenWhileDying;
    engine.step(0.02f);
    ASSERT_EQ(es.RaycastAll({540, 960}).size(), 1u);
    destroyImmediate(root.gameObject());
    EXPECT_EQ(seenWhileDying, 1u);
    EXPECT_EQ(es.RaycastAll({540, 960}).size(), 0u);
}

TEST(UiEvents, DragMovesScrollViewContentAndReportsItsValue) {
    Engine engine;
    auto& es = GameObject::create("EventSystem").addComponent<EventSystem>();
    RectTransform& root = canvasRoot("Root");
    RectTransform& view = node("View", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400});
    view.gameObject().addComponent<Image>();
    view.gameObject().addComponent<Mask>();
    auto& sr = view.gameObject().addComponent<ScrollRect>();
    sr.horizontal = false;
    sr.movementType = MovementType::Clamped;
    RectTransform& content = node("Content", &view.transform(), {0, 1}, {1, 1}, {0, 1000}, {0, 0}, {0.5f, 1});
    sr.content = content;
    // A row inside the content, below the view, cannot be hit through the mask.
    auto& hidden =
        node("Hidden", &content.transform(), {0, 1}, {1, 1}, {0, 100}, {0, -800}, {0.5f, 1}).gameObject();
    hidden.addComponent<Image>();
    hidden.addComponent<Button>();
    std::vector<float> values;
    sr.onValueChanged.AddListener([&](Vector2 v) { values.push_back(v.y); });
    EXPECT_NEAR(sr.verticalNormalizedPosition(), 1, 1e-5);
    EXPECT_EQ(es.RaycastAll({540, 960 - 200 - 800 + 150}).size(), 0u);
    es.Drag({540, 900}, {540, 1200}, 3); // drag up by 300: content moves up
    EXPECT_NEAR(content.anchoredPosition().y, 300,
                1e-3); // the drag starts past the threshold but moves by the whole way
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.back(), 0.5f, 1e-4);
    es.Drag({540, 900}, {540, 1800}, 2); // beyond the end: clamped at the bottom
    EXPECT_NEAR(content.anchoredPosition().y, 600, 1e-3);
    EXPECT_NEAR(values.back(), 0, 1e-5);
}

// Moves made by other code than the scroll view's own (a jump setting the
// anchored position, a tween, a resize) reach the listeners once, from the
// late update; a disabled scroll view does not drag.
TEST(UiEvents, ScrollViewReportsEveryMoveOnceAndIgnoresDragsWhileDisabled) {
    Engine engine;
    auto& es = GameObject::create("EventSystem").addComponent<EventSystem>();
    RectTransform& root = canvasRoot("Root");
    RectTransform& view = node("View", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400});
    view.gameObject().addComponent<Image>();
    auto& sr = view.gameObject().addComponent<ScrollRect>();
    sr.horizontal = false;
    RectTransform& content = node("Content", &view.transform(), {0, 1}, {1, 1}, {0, 1000}, {0, 0}, {0.5f, 1});
    sr.content = content;
    std::vector<float> values;
    sr.onValueChanged.AddListener([&](Vector2 v) { values.push_back(v.y); });
    engine.step(0.02);
    EXPECT_TRUE(values.empty()) << "nothing moved";
    content.setAnchoredPosition({content.anchoredPosition().x, 300});
    EXPECT_TRUE(values.empty());
    engine.step(0.02);
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0], 0.5f, 1e-4);
    engine.step(0.02);
    EXPECT_EQ(values.size(), 1u) << "one report per change";
    content.setSizeDelta({content.sizeDelta().x, 700});
    engine.step(0.02);
    ASSERT_EQ(values.size(), 2u);
    EXPECT_NEAR(values[1], 0, 1e-4);
    es.Drag({540, 900}, {540, 800}, 2);
    std::size_t afterDrag = values.size();
    EXPECT_GT(afterDrag, 2u) << "its own moves report at once";
    engine.step(0.02);
    EXPECT_EQ(values.size(), afterDrag) << "and not again from the late update";
    sr.setEnabled(false);
    float y = content.anchoredPosition().y;
    es.Drag({540, 900}, {540, 1100}, 2);
    EXPECT_EQ(content.anchoredPosition().y, y);
    sr.StopMovement();
    EXPECT_EQ(sr.stopMovementCalls(), 1);
}

// A row of cells narrower than its group sits where the alignment says.
TEST(UiLayout, HorizontalGroupAlignsItsChildrenInTheFreeSpace) {
    Engine engine;
    RectTransform& root = canvasRoot("Root");
    RectTransform& row = node("Row", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 100});
    auto& lg = row.gameObject().addComponent<LayoutGroup>();
    lg.axis = LayoutAxis::Horizontal;
    lg.spacing = 10;
    RectTransform& a = node("a", &row.transform(), {0, 1}, {0, 1}, {40, 20});
    RectTransform& b = node("b", &row.transform(), {0, 1}, {0, 1}, {60, 40});
    struct Case {
        TextAnchor align;
        float ax, ay, bx, by; // top-left corners relative to the row's top-left
    };
    const Case cases[] = {{TextAnchor::UpperLeft, 0, 0, 50, 0},
                          {TextAnchor::MiddleCenter, 95, 40, 145, 30},
                          {TextAnchor::LowerRight, 190, 80, 240, 60}};
    for (const Case& c : cases) {
        lg.childAlignment = c.align;
        lg.SetLayout();
        Rect r = row.screenRect(), ra = a.screenRect(), rb = b.screenRect();
        float top = r.y + r.height;
        EXPECT_NEAR(ra.x - r.x, c.ax, 1e-3) << static_cast<int>(c.align);
        EXPECT_NEAR(top - (ra.y + ra.height), c.ay, 1e-3) << static_cast<int>(c.align);
        EXPECT_NEAR(rb.x - r.x, c.bx, 1e-3) << static_cast<int>(c.align);
        EXPECT_NEAR(top - (rb.y + rb.height), c.by, 1e-3) << static_cast<int>(c.align);
    }
}

// A UI object's local position is its anchor reference plus its anchored
// position; its world position is its pivot on the screen.
TEST(UiLayout, LocalAndWorldPositionsOfUiObjects) {
    Engine engine;
    RectTransform& root = canvasRoot("Root");
    RectTransform& content = node("Content", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 1000}, {0, 0},
                                  {0, 1});
    RectTransform& item = node("Item", &content.transform(), {0, 1}, {0, 1}, {400, 100}, {0, -200}, {0, 1});
    Vector3 lp = UiPose::localPosition(item.transform());
    EXPECT_NEAR(lp.x, 0, 1e-4) << "the content's pivot is its top-left corner";
    EXPECT_NEAR(lp.y, -200, 1e-4);
    UiPose::setLocalPosition(item.transform(), {5, -300, 2});
    EXPECT_NEAR(item.anchoredPosition().x, 5, 1e-4);
    EXPECT_NEAR(item.anchoredPosition().y, -300, 1e-4);
    EXPECT_NEAR(UiPose::localPosition(item.transform()).z, 2, 1e-4);
    // Centred anchors and pivot: the reference is the parent's centre.
    RectTransform& mid = node("Mid", &content.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {3, 4});
    lp = UiPose::localPosition(mid.transform());
    EXPECT_NEAR(lp.x, 200 + 3, 1e-4);
    EXPECT_NEAR(lp.y, -500 + 4, 1e-4);
    Vector3 wp = UiPose::position(mid.transform());
    Rect r = mid.screenRect();
    EXPECT_NEAR(wp.x, r.x + r.width / 2, 1e-3);
    EXPECT_NEAR(wp.y, r.y + r.height / 2, 1e-3);
    UiPose::setPosition(mid.transform(), {wp.x + 7, wp.y - 9, 0});
    EXPECT_NEAR(mid.anchoredPosition().x, 10, 1e-3);
    EXPECT_NEAR(mid.anchoredPosition().y, -5, 1e-3);
    // An object without a rectangle keeps its transform's positions.
    auto& plain = GameObject::create("plain");
    UiPose::setLocalPosition(plain.transform(), {1, 2, 3});
    EXPECT_EQ(plain.transform().localPosition(), (Vector3{1, 2, 3}));
}

TEST(UiEvents, TypingGoesThroughTheValidatorAndTheCaret) {
    Engine engine;
    auto& es = GameObject::create("EventSystem").addComponent<EventSystem>();
    RectTransform& root = canvasRoot("Root");
    auto& go = node("Input", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {300, 60}).gameObject();
    go.addComponent<Image>();
    auto& in = go.addComponent<InputField>();
    in.characterValidation = CharacterValidation::Integer;
    in.characterLimit = 5;
    in.onValidateInput = [](const std::string&, int, char32_t c) -> char32_t { return c == '7' ? 0 : c; };
    std::vector<std::string> changes;
    std::string ended;
    in.onValueChanged.AddListener([&](std::string s) { changes.push_back(s); });
    in.onEndEdit.AddListener([&](std::string s) { ended = s; });
    es.TypeText("12"); // not selected yet: ignored
    EXPECT_EQ(in.text(), "");
    es.Click({540, 960});
    EXPECT_TRUE(in.isFocused());
    es.TypeText("-1a7-2345678");
    EXPECT_EQ(in.text(), "-1234");
    EXPECT_EQ(in.caretPosition(), 5);
    in.setCaretPosition(1);
    es.TypeText("\b");
    EXPECT_EQ(in.text(), "1234");
    es.TypeText("\n");
    EXPECT_EQ(ended, "1234");
    EXPECT_EQ(changes.front(), "-");
    EXPECT_EQ(changes.back(), "1234");
}

TEST(UiControls, SliderToggleAndMeshes) {
    Engine engine;
    auto& es = GameObject::create("EventSystem").addComponent<EventSystem>();
    RectTransform& root = canvasRoot("Root");
    auto& sgo = node("Slider", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 40}).gameObject();
    sgo.addComponent<Image>();
    auto& slider = sgo.addComponent<Slider>();
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    std::vector<float> vals;
    slider.onValueChanged.AddListener([&](float v) { vals.push_back(v); });
    es.Drag({340, 960}, {540 + 100, 960}, 2);
    EXPECT_EQ(slider.value(), 8);
    auto& tgo = node("Toggle", &root.transform(), {0, 0}, {0, 0}, {50, 50}, {100, 100}).gameObject();
    tgo.addComponent<Image>();
    auto& toggle = tgo.addComponent<Toggle>();
    bool state = false;
    toggle.onValueChanged.AddListener([&](bool on) { state = on; });
    es.Click({100, 100});
    EXPECT_TRUE(state);
    // A sliced image keeps its borders; a gradient modifier colours the mesh.
    auto& img = sgo.getComponent<Image>()[0];
    img.type = ImageType::Sliced;
    auto frame = std::make_shared<Sprite>();
    frame->name = "frame";
    frame->rect = {0, 0, 64, 64};
    frame->border = {10, 10, 10, 10};
    img.sprite = frame;
    auto& grad = sgo.addComponent<VerticalGradient>();
    grad.top = {1, 1, 1, 1};
    grad.bottom = {0, 0, 0, 1};
    img.Rebuild();
    EXPECT_EQ(img.mesh().vertices.size(), 36u);
    EXPECT_NEAR(img.mesh().vertices[1].position.y - img.mesh().vertices[0].position.y, 10, 1e-4);
    EXPECT_NEAR(img.mesh().vertices[0].color.r, 0, 1e-5);
    img.type = ImageType::Filled;
    img.fillAmount = 0.25f;
    img.Rebuild();
    ASSERT_EQ(img.mesh().vertices.size(), 4u);
    EXPECT_NEAR(img.mesh().vertices[3].position.x - img.mesh().vertices[0].position.x, 100, 1e-4);
    img.SetNativeSize();
    EXPECT_EQ(sgo.getComponent<RectTransform>()->sizeDelta().x, 64);
}

// A group without switch-off turns the others off when one comes on, also
// from code; only its last one on cannot be turned off alone.
TEST(UiControls, AToggleGroupKeepsOneOn) {
    Engine engine;
    RectTransform& root = canvasRoot("Root");
    auto& group = root.gameObject().addComponent<ToggleGroup>();
    auto& a = node("A", &root.transform(), {0, 0}, {0, 0}, {50, 50}).gameObject().addComponent<Toggle>();
    auto& b = node("B", &root.transform(), {0, 0}, {0, 0}, {50, 50}).gameObject().addComponent<Toggle>();
    a.group = &group;
    b.group = &group;
    std::vector<bool> aChanges;
    a.onValueChanged.AddListener([&](bool on) { aChanges.push_back(on); });
    a.setIsOn(true);
    b.setIsOn(true);
    EXPECT_FALSE(a.isOn());
    EXPECT_TRUE(b.isOn());
    EXPECT_EQ(aChanges, (std::vector<bool>{true, false}));
    b.setIsOn(false);
    EXPECT_TRUE(b.isOn()) << "the last one on stays on";
}

} // namespace
} // namespace zq
