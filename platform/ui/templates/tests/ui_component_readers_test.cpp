/*
 * Writes small templates as JSON, loads them and checks what the component readers make of them.
 * One test compares fields on instantiated copies, others follow node references and stored button
 * calls into a copy, and the refusal tests expect no template, in one case with the error text as
 * well. The readers and the resource folder are process-wide state, so each test builds its own
 * Fixture, which resets the singletons, registers the readers and points Resources at a temporary
 * folder before a template is loaded.
 */
#include "platform/ui/templates/ui_component_readers.h"

#include "core/common/singleton_registry.h"
#include "platform/content/asset_decoder.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/message_receiver.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/dropdown.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/rich_input_field.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/mask.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace zq {
namespace {

using content::Resources;
using test_support::TempDir;

// The order of the members matters: the destructor's body runs first, then the engine goes and the
// temporary folder last, so the folder is still there during the reset.
struct Fixture {
    TempDir dir{"ui_templates"};
    Engine engine;
    Fixture() {
        // The reset comes before the registration, because the readers are kept in a singleton and
        // have to be in place for the loads that follow.
        resetSingletons();
        UiComponentReaders::registerAll();
        Resources::setPackagedFolder(dir.path().string());
    }
    ~Fixture() {
        // The folder setting is static and outlives the fixture, so it has to stop naming the
        // temporary directory before that is removed.
        Resources::setPackagedFolder("");
        resetSingletons();
    }
    // A template "Win" whose child "Node" carries the given components.
    std::shared_ptr<ObjectTemplate> load(const std::string& components) {
        // The components are pasted into the JSON as they stand, so they must form a complete
        // value. The refusal test uses this to put an object where the list belongs. Each call
        // overwrites the same file, so a row is tested on its own entries only when the load reads
        // the new contents.
        test_support::writeText(dir / "Resources" / "Win.prefab.json",
                                R"({"name": "Win", "components": [{"type": "RectTransform"}],
                                    "children": [{"name": "Node", "components": )" +
                                    components + "}]}");
        // A refused template comes back as null, which is what the refusal tests look for.
        return exactAs<ObjectTemplate>(Resources::Load("Win", AssetKind::ObjectTemplate));
    }
    // The same, the node with two children "A" and "B" that carry a
    // RectTransform, an Image and a Text ("B" also a Scrollbar).
    std::shared_ptr<ObjectTemplate> loadWithParts(const std::string& components) {
        // References are paths from the root without the root's own name, so "Node/A" and "Node/B"
        // name these two. A has no Text and no Scrollbar, which the test of refusal reasons relies
        // on.
        const char* parts = R"([{"name": "A", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                                {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Text"},
                                                             {"type": "Scrollbar"}]}])";
        test_support::writeText(dir / "Resources" / "Win.prefab.json",
                                R"({"name": "Win", "components": [{"type": "RectTransform"}],
                                    "children": [{"name": "Node", "children": )" +
                                    std::string(parts) + ", \"components\": " + components + "}]}");
        return exactAs<ObjectTemplate>(Resources::Load("Win", AssetKind::ObjectTemplate));
    }
};

// One case of the table: a label for failure messages, the JSON list for Node and the checks to
// run on the copied Node.
struct Row {
    const char* what;
    const char* components;
    // An ASSERT inside a check leaves that function alone, so the loop still destroys the copy and
    // goes on to the next row. For this the function has to return void.
    std::function<void(GameObject&)> check;
};

TEST(UiComponentReaders, TemplatesCarryTheirComponentsThroughInstantiation) {
    Fixture f;
    // The checks look at an instantiated copy and not at the template, so a field lost in decoding
    // and one lost in copying both show up.
    const Row rows[] = {
        {"rect transform", R"([{"type": "RectTransform", "anchorMin": [0, 0.25], "anchorMax": [1, 0.75],
                               "pivot": [0, 1], "sizeDelta": [-20, 40], "anchoredPosition": [5, -6]}])",
         [](GameObject& g) {
             auto* rt = g.getComponent<RectTransform>();
             ASSERT_TRUE(rt);
             // Each pair in this row holds two different numbers, so a reader that swapped x and y
             // would fail.
             EXPECT_EQ(rt->anchorMin(), (Vector2{0, 0.25f}));
             EXPECT_EQ(rt->anchorMax(), (Vector2{1, 0.75f}));
             EXPECT_EQ(rt->pivot(), (Vector2{0, 1}));
             EXPECT_EQ(rt->sizeDelta(), (Vector2{-20, 40}));
             EXPECT_EQ(rt->anchoredPosition(), (Vector2{5, -6}));
         }},
        {"event system", R"([{"type": "EventSystem", "pixelDragThreshold": 4}])",
         [](GameObject& g) {
             auto* es = g.getComponent<EventSystem>();
             ASSERT_TRUE(es);
             // 4 differs from the default of 10 that the next row expects, so a reader that
             // ignored the field would be noticed.
             EXPECT_FLOAT_EQ(es->pixelDragThreshold, 4);
         }},
        {"an event system's default drag threshold", R"([{"type": "EventSystem"}])",
         [](GameObject& g) {
             auto* es = g.getComponent<EventSystem>();
             ASSERT_TRUE(es);
             EXPECT_FLOAT_EQ(es->pixelDragThreshold, 10);
         }},
        {"left-out fields keep the defaults", R"([{"type": "RectTransform"}])",
         [](GameObject& g) {
             auto* rt = g.getComponent<RectTransform>();
             ASSERT_TRUE(rt);
             // The same fields as in the first row, now left out: the component's own defaults
             // have to survive the reader.
             EXPECT_EQ(rt->sizeDelta(), (Vector2{100, 100}));
             EXPECT_EQ(rt->pivot(), (Vector2{0.5f, 0.5f}));
         }},
        {"canvas and scaler", R"([{"type": "Canvas", "renderMode": "ScreenSpaceCamera", "planeDistance": 50,
                                   "sortingOrder": 30, "overrideSorting": true},
                                  {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                                   "referenceResolution": [720, 1280], "matchWidthOrHeight": 1}])",
         [](GameObject& g) {
             auto* c = g.getComponent<Canvas>();
             auto* s = g.getComponent<CanvasScaler>();
             ASSERT_TRUE(c && s);
             // The render mode and the scale mode are written as names here; the image row below
             // also gives an enum by its number.
             EXPECT_EQ(c->renderMode, RenderMode::ScreenSpaceCamera);
             EXPECT_EQ(c->planeDistance, 50);
             EXPECT_EQ(c->sortingOrder, 30);
             EXPECT_TRUE(c->overrideSorting);
             EXPECT_EQ(s->uiScaleMode, ScaleMode::ScaleWithScreenSize);
             EXPECT_EQ(s->referenceResolution, (Vector2{720, 1280}));
             EXPECT_EQ(s->matchWidthOrHeight, 1);
         }},
        {"canvas group",
         R"([{"type": "CanvasGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": false,
                              "ignoreParentGroups": true}])",
         [](GameObject& g) {
             auto* cg = g.getComponent<CanvasGroup>();
             ASSERT_TRUE(cg);
             // 0.5 has an exact binary form, so plain equality is enough for the float.
             EXPECT_EQ(cg->alpha, 0.5f);
             EXPECT_FALSE(cg->interactable);
             EXPECT_FALSE(cg->blocksRaycasts);
             EXPECT_TRUE(cg->ignoreParentGroups);
         }},
        {"image by names and by numbers",
         R"([{"type": "Image", "color": [1, 0, 0, 0.5], "raycastTarget": false,
                                   "imageType": 3, "fillMethod": "Radial360", "fillAmount": 0.25, "fillOrigin": 2,
                                   "fillCenter": false, "preserveAspect": true}])",
         [](GameObject& g) {
             auto* i = g.getComponent<Image>();
             ASSERT_TRUE(i);
             EXPECT_EQ(i->color.r, 1);
             EXPECT_EQ(i->color.a, 0.5f);
             EXPECT_FALSE(i->raycastTarget);
             // The type was written as the number 3 and the fill method as a name, so both ways of
             // giving an enum are covered.
             EXPECT_EQ(i->type, ImageType::Filled);
             EXPECT_EQ(i->fillMethod, FillMethod::Radial360);
             EXPECT_EQ(i->fillAmount, 0.25f);
             EXPECT_EQ(i->fillOrigin, 2);
             EXPECT_FALSE(i->fillCenter);
             EXPECT_TRUE(i->preserveAspect);
         }},
        {"raw image",
         R"([{"type": "RawImage", "texture": "bg", "textureSize": [64, 32], "uvRect": [0, 0, 0.5, 1]}])",
         [](GameObject& g) {
             auto* r = g.getComponent<RawImage>();
             ASSERT_TRUE(r);
             EXPECT_EQ(r->textureName, "bg");
             EXPECT_EQ(r->textureSize, (Vector2{64, 32}));
             EXPECT_EQ(r->uvRect.width, 0.5f);
         }},
        {"text", R"([{"type": "Text", "text": "<color=#ff0000>Hi</color>", "fontSize": 28, "lineSpacing": 1.5,
                      "supportRichText": false, "alignment": "MiddleCenter", "horizontalOverflow": "Overflow",
                      "color": [0, 1, 0]}])",
         [](GameObject& g) {
             auto* t = g.getComponent<Text>();
             ASSERT_TRUE(t);
             // The markup arrives as written: switching rich text off changes a separate field and
             // strips nothing from the stored text.
             EXPECT_EQ(t->text, "<color=#ff0000>Hi</color>");
             EXPECT_EQ(t->fontSize, 28);
             EXPECT_EQ(t->lineSpacing, 1.5f);
             EXPECT_FALSE(t->supportRichText);
             EXPECT_EQ(t->alignment, TextAnchor::MiddleCenter);
             EXPECT_EQ(t->horizontalOverflow, HorizontalWrapMode::Overflow);
             EXPECT_EQ(t->color.g, 1);
             // The color was given as three numbers, and the missing alpha becomes 1.
             EXPECT_EQ(t->color.a, 1);
         }},
        {"button and toggle", R"([{"type": "Image"}, {"type": "Button", "interactable": false},
                                  {"type": "Toggle", "isOn": true}])",
         [](GameObject& g) {
             auto* b = g.getComponent<Button>();
             auto* t = g.getComponent<Toggle>();
             ASSERT_TRUE(b && t);
             // Both controls sit on one node, and the flag was given for the button alone.
             EXPECT_FALSE(b->interactable);
             EXPECT_TRUE(t->isOn());
         }},
        {"slider", R"([{"type": "Slider", "minValue": 1, "maxValue": 11, "wholeNumbers": true,
                        "direction": "BottomToTop", "value": 3.6, "interactable": false}])",
         [](GameObject& g) {
             auto* s = g.getComponent<Slider>();
             ASSERT_TRUE(s);
             EXPECT_EQ(s->minValue, 1);
             EXPECT_EQ(s->maxValue, 11);
             EXPECT_EQ(s->direction, SliderDirection::BottomToTop);
             // 3.6 becomes 4 only if the bounds and wholeNumbers are in place before the value is
             // set. With the default bounds of 0 and 1, setValue() would have clamped it to 1.
             EXPECT_EQ(s->value(), 4);
             EXPECT_FALSE(s->interactable);
         }},
        {"scrollbar and scroll rect", R"([{"type": "Scrollbar", "direction": "LeftToRight", "size": 0.5,
                                          "numberOfSteps": 5, "value": 0.25},
                                         {"type": "ScrollRect", "horizontal": false, "movementType": "Clamped",
                                          "scrollSensitivity": 2}])",
         [](GameObject& g) {
             auto* b = g.getComponent<Scrollbar>();
             auto* r = g.getComponent<ScrollRect>();
             ASSERT_TRUE(b && r);
             EXPECT_EQ(b->direction, ScrollbarDirection::LeftToRight);
             EXPECT_EQ(b->size, 0.5f);
             EXPECT_EQ(b->numberOfSteps, 5);
             // Five steps allow multiples of 0.25, so the value passes the snapping unchanged:
             // round(0.25 * 4) / 4 = 0.25.
             EXPECT_EQ(b->value(), 0.25f);
             EXPECT_FALSE(r->horizontal);
             // Left out of the JSON, so it keeps its default although horizontal next to it was
             // changed.
             EXPECT_TRUE(r->vertical);
             EXPECT_EQ(r->movementType, MovementType::Clamped);
             EXPECT_EQ(r->scrollSensitivity, 2);
             // No content was named, and a reference that is left out stays empty without making
             // the template fail.
             EXPECT_FALSE(r->content);
         }},
        {"input field", R"([{"type": "InputField", "characterValidation": "Integer", "characterLimit": 6,
                             "multiLine": true, "text": "42"}])",
         [](GameObject& g) {
             auto* f = g.getComponent<InputField>();
             ASSERT_TRUE(f);
             EXPECT_EQ(f->characterValidation, CharacterValidation::Integer);
             EXPECT_EQ(f->characterLimit, 6);
             EXPECT_TRUE(f->multiLine);
             EXPECT_FALSE(f->readOnly);
             // "42" is a whole number and shorter than the limit of 6, so it arrives whole whether
             // or not those rules are applied while the template is read.
             EXPECT_EQ(f->text(), "42");
         }},
        {"rich input field", R"([{"type": "RichInputField", "characterLimit": 300, "text": "hi"}])",
         [](GameObject& g) {
             // Fetched as an InputField and then cast, which also shows that a lookup by the base
             // type finds the derived field.
             auto* f = dynamic_cast<RichInputField*>(g.getComponent<InputField>());
             ASSERT_TRUE(f);
             EXPECT_EQ(f->characterLimit, 300);
             EXPECT_EQ(f->text(), "hi");
         }},
        {"rich text with an outline", R"([{"type": "RichText", "text": "<sprite=1>", "fontSize": 22,
                                          "outlineColor": [0, 1, 0], "outlineWidth": 0.25}])",
         [](GameObject& g) {
             // The cast tells a RichText from a plain Text, which the lookup by base type would
             // accept as well.
             auto* t = dynamic_cast<RichText*>(g.getComponent<Text>());
             ASSERT_TRUE(t);
             EXPECT_EQ(t->fontSize, 22);
             EXPECT_FLOAT_EQ(t->outlineWidth(), 0.25f);
             EXPECT_FLOAT_EQ(t->outlineColor().g, 1);
             EXPECT_EQ(t->Lay(-1).glyphs.size(), 1u) << "a sprite tag is one glyph";
         }},
        {"dropdown", R"([{"type": "Dropdown", "options": ["a", "b", "c"], "value": 2}])",
         [](GameObject& g) {
             auto* d = g.getComponent<Dropdown>();
             ASSERT_TRUE(d);
             EXPECT_EQ(d->options.size(), 3u);
             // 2 is the last index of three options. The refusal test has the case one past the
             // end.
             EXPECT_EQ(d->value(), 2);
         }},
        {"grid layout and mask", R"([{"type": "GridLayoutGroup", "padding": [1, 2, 3, 4], "spacing": [5, 6],
                                      "cellSize": [40, 20], "childControlWidth": true},
                                     {"type": "Mask", "showMaskGraphic": false}])",
         [](GameObject& g) {
             auto* l = g.getComponent<LayoutGroup>();
             ASSERT_TRUE(l && g.getComponent<Mask>());
             // The grid, horizontal and vertical entries all become a LayoutGroup, told apart by
             // its axis.
             EXPECT_EQ(l->axis, LayoutAxis::Grid);
             // Left is the first number of the padding list and bottom the last; the four numbers
             // differ, so a mixed-up order would show in these two.
             EXPECT_EQ(l->paddingLeft, 1);
             EXPECT_EQ(l->paddingBottom, 4);
             // A grid's spacing is a pair and goes into gridSpacing, while the horizontal row
             // below gives one number that goes into spacing.
             EXPECT_EQ(l->gridSpacing, (Vector2{5, 6}));
             EXPECT_EQ(l->cellSize, (Vector2{40, 20}));
             EXPECT_TRUE(l->childControlWidth);
             // Width and height control are separate fields, so setting one must leave the other
             // at its default.
             EXPECT_FALSE(l->childControlHeight);
             EXPECT_FALSE(g.getComponent<Mask>()->showMaskGraphic);
         }},
        {"horizontal layout",
         R"([{"type": "HorizontalLayoutGroup", "spacing": 8, "childForceExpandWidth": true}])",
         [](GameObject& g) {
             auto* l = g.getComponent<LayoutGroup>();
             ASSERT_TRUE(l);
             EXPECT_EQ(l->axis, LayoutAxis::Horizontal);
             EXPECT_EQ(l->spacing, 8);
             EXPECT_TRUE(l->childForceExpandWidth);
             EXPECT_EQ(l->cellSize, (Vector2{100, 100}));
         }},
        {"vertical layout keeps its defaults", R"([{"type": "VerticalLayoutGroup"}, {"type": "Mask"}])",
         [](GameObject& g) {
             auto* l = g.getComponent<LayoutGroup>();
             ASSERT_TRUE(l);
             EXPECT_EQ(l->axis, LayoutAxis::Vertical);
             EXPECT_EQ(l->spacing, 0);
             EXPECT_TRUE(g.getComponent<Mask>()->showMaskGraphic);
         }},
        {"a second entry fills the first", R"([{"type": "CanvasGroup", "alpha": 0.2}, {"type": "CanvasGroup",
                                               "interactable": false}])",
         [](GameObject& g) {
             // Both entries end up in one component. The alpha of 0.2 comes from the first and
             // stays because the second does not mention it.
             EXPECT_EQ(g.getComponents<CanvasGroup>().size(), 1u);
             EXPECT_EQ(g.getComponent<CanvasGroup>()->alpha, 0.2f);
             EXPECT_FALSE(g.getComponent<CanvasGroup>()->interactable);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The ASSERTs in this loop end the whole test, unlike those inside a check, since later
        // rows say little once a template fails to load. The trace above names the row.
        auto t = f.load(row.components);
        ASSERT_TRUE(t);
        GameObject& copy = instantiate(*t->root);
        EXPECT_TRUE(copy.getComponent<RectTransform>());
        Transform* node = copy.transform().find("Node");
        ASSERT_TRUE(node);
        // The checks get Node and not the root, because Node is what carries the row's components.
        row.check(node->gameObject());
        // Removed at once, so that one row's event system or canvas is not still around while the
        // next row is checked.
        destroyImmediate(copy);
    }
}

TEST(UiComponentReaders, AnEntryTheReadersRefuseFailsTheWholeTemplate) {
    Fixture f;
    // Each row is refused for its content: an unknown or absent type, a wrong shape or kind of
    // value, or a number out of range. 4294967296 is 2 to the power of 32, which would turn into 0
    // if it were cut down to 32 bits. One option allows just the value 0, so 1 is refused. Two
    // different layout groups clash on one node because they share one LayoutGroup with a single
    // axis, unlike the repeated CanvasGroup above, whose entries are merged.
    const char* rows[] = {
        R"([{"type": "Nothing"}])",
        R"([{"anchorMin": [0, 0]}])",
        R"([{"type": "RectTransform", "anchorMin": [0]}])",
        R"([{"type": "RectTransform", "sizeDelta": ["a", 1]}])",
        R"([{"type": "Canvas", "renderMode": "Sideways"}])",
        R"([{"type": "Canvas", "renderMode": 7}])",
        R"([{"type": "Canvas", "sortingOrder": 1.5}])",
        R"([{"type": "Canvas", "sortingOrder": 4294967296}])",
        R"([{"type": "CanvasGroup", "interactable": 1}])",
        R"([{"type": "Text", "text": 5}])",
        R"({"type": "Text"})",
        R"([7])",
        R"([{"type": "Slider", "minValue": "low"}])",
        R"([{"type": "Slider", "direction": "Diagonal"}])",
        R"([{"type": "Scrollbar", "size": 1.5}])",
        R"([{"type": "Scrollbar", "numberOfSteps": -1}])",
        R"([{"type": "InputField", "characterValidation": "Hex"}])",
        R"([{"type": "InputField", "characterLimit": -3}])",
        R"([{"type": "Dropdown", "options": ["a", 1]}])",
        R"([{"type": "Dropdown", "options": ["a"], "value": 1}])",
        R"([{"type": "GridLayoutGroup", "spacing": 4}])",
        R"([{"type": "VerticalLayoutGroup", "padding": [1, 2]}])",
        R"([{"type": "VerticalLayoutGroup"}, {"type": "HorizontalLayoutGroup"}])",
        R"([{"type": "Mask", "showMaskGraphic": "yes"}])",
        R"([{"type": "RichText", "outlineWidth": "thin"}])",
        R"([{"type": "RichText", "spriteAsset": 3}])",
        R"([{"type": "RichInputField", "characterLimit": -1}])",
        R"([{"type": "Button", "targetGraphic": 4}])",
        R"([{"type": "EventSystem", "pixelDragThreshold": -1}])",
        R"([{"type": "EventSystem", "pixelDragThreshold": "far"}])",
    };
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        // EXPECT lets the remaining rows run after a failure, and the trace prints the row's JSON.
        // Reasons are compared in a separate test below.
        EXPECT_FALSE(f.load(row));
    }
}

TEST(UiComponentReaders, ReferencesNameNodesOfTheSameTemplateAndFollowEachCopy) {
    Fixture f;
    // The slider's value, the input's text and the dropdown's value each change another node when
    // they are set. The checks below therefore also show that the references were resolved before
    // those values were applied.
    auto t = f.loadWithParts(R"([{"type": "RectTransform"}, {"type": "Button", "targetGraphic": "Node/A"},
        {"type": "Slider", "fillRect": "Node/A", "handleRect": "Node/B", "targetGraphic": "Node/B", "value": 0.5},
        {"type": "ScrollRect", "content": "Node/A", "viewport": "Node", "verticalScrollbar": "Node/B"},
        {"type": "InputField", "textComponent": "Node/B", "placeholder": "Node/A", "text": "hi"},
        {"type": "Dropdown", "options": ["x", "y"], "value": 1, "template": "Node/A", "captionText": "Node/B",
         "itemText": "Node/B"}])");
    ASSERT_TRUE(t);
    // The template's own nodes, kept to compare the copy's references with.
    GameObject& tNode = t->root->transform().find("Node")->gameObject();
    GameObject& tA = t->root->transform().find("Node/A")->gameObject();
    // The path names a node, and the reader picks the component that suits the field: here the
    // Image, as the node's graphic.
    EXPECT_EQ(tNode.getComponent<Button>()->targetGraphic.get(), tA.getComponent<Image>());

    GameObject& copy = instantiate(*t->root);
    GameObject& node = copy.transform().find("Node")->gameObject();
    GameObject& a = copy.transform().find("Node/A")->gameObject();
    GameObject& b = copy.transform().find("Node/B")->gameObject();
    auto* button = node.getComponent<Button>();
    ASSERT_TRUE(button);
    // The copy's button targets the copy's own image, not the template's.
    EXPECT_EQ(button->targetGraphic.get(), a.getComponent<Image>());
    EXPECT_NE(button->targetGraphic.get(), tA.getComponent<Image>());
    auto* slider = node.getComponent<Slider>();
    EXPECT_EQ(slider->fillRect.get(), a.getComponent<RectTransform>());
    EXPECT_EQ(slider->handleRect.get(), b.getComponent<RectTransform>());
    // A Text serves as the target graphic just as an Image does; B carries no Image.
    EXPECT_EQ(slider->targetGraphic.get(), b.getComponent<Text>());
    // The value was set once the fill was known, so the fill shows it.
    EXPECT_EQ(slider->fillRect->anchorMax().x, 0.5f);
    auto* scroll = node.getComponent<ScrollRect>();
    EXPECT_EQ(scroll->content.get(), a.getComponent<RectTransform>());
    // The viewport names the very node that carries the ScrollRect, so a component may refer to
    // its own node.
    EXPECT_EQ(scroll->viewport.get(), node.getComponent<RectTransform>());
    EXPECT_EQ(scroll->verticalScrollbar.get(), b.getComponent<Scrollbar>());
    EXPECT_FALSE(scroll->horizontalScrollbar);
    auto* input = node.getComponent<InputField>();
    EXPECT_EQ(input->textComponent.get(), b.getComponent<Text>());
    // The placeholder takes an Image here, so it is not limited to texts.
    EXPECT_EQ(input->placeholder.get(), a.getComponent<Image>());
    auto* drop = node.getComponent<Dropdown>();
    EXPECT_EQ(drop->listTemplate.get(), a.getComponent<RectTransform>());
    EXPECT_EQ(drop->captionText.get(), b.getComponent<Text>());
    // The caption shows the chosen option; the copy changes only its own.
    EXPECT_EQ(b.getComponent<Text>()->text, "y");
    // The placeholder shows while the text is empty: the copy's own, the template's stays hidden.
    EXPECT_FALSE(a.getComponent<Image>()->enabled());
    input->setText("");
    EXPECT_TRUE(a.getComponent<Image>()->enabled());
    // Would fail if the copy's input field still pointed at the template's image, since emptying
    // the text would then have shown that one.
    EXPECT_FALSE(tA.getComponent<Image>()->enabled());

    // A second copy is independent of the first.
    GameObject& second = instantiate(*t->root);
    // Made after the first copy was changed and while it is still alive, so a reference to the
    // first copy's nodes would be noticed here.
    EXPECT_EQ(second.transform().find("Node")->gameObject().getComponent<Button>()->targetGraphic.get(),
              second.transform().find("Node/A")->gameObject().getComponent<Image>());
    destroyImmediate(second);
    destroyImmediate(copy);
}

// Notes the operations it is asked to run by name.
struct Calls : Component, IMessageReceiver {
    // Not owned, and used without a test in onMessage(), so it has to be set before a message
    // arrives.
    std::vector<std::string>* heard = nullptr;
    bool onMessage(std::string_view method) override {
        // Notes the node along with the method, so the list shows where a call arrived as well as
        // its place in the order.
        heard->push_back(gameObject().name() + "." + std::string(method));
        return true;
    }
};

// A button's stored calls run after its listeners, in their order, on the
// copy's own nodes; a button that is not interactable calls nothing.
TEST(UiComponentReaders, AButtonsStoredCallsReachTheCopysNodesByName) {
    Fixture f;
    // The calls name B before A, against the order of the nodes, so the result shows the order of
    // the list and not that of the tree.
    auto t = f.loadWithParts(R"([{"type": "Button", "onClick": [{"target": "Node/B", "method": "Close"},
                                                               {"target": "Node/A", "method": "Open"}]}])");
    ASSERT_TRUE(t);
    // The receivers added below write into this list through a pointer, so it has to be there for
    // as long as the button is clicked.
    std::vector<std::string> heard;
    GameObject& copy = instantiate(*t->root);
    for (const char* part : {"Node/A", "Node/B"})
        copy.transform().find(part)->gameObject().addComponent<Calls>().heard = &heard;
    // The template's A listens as well: a call that reached both it and the copy's node would add
    // a second "A.Open". It is added after the copy was made, so the copy's A has just the
    // receiver added above.
    t->root->transform().find("Node/A")->gameObject().addComponent<Calls>().heard = &heard;
    auto* button = copy.transform().find("Node")->gameObject().getComponent<Button>();
    ASSERT_TRUE(button);
    button->onClick.AddListener([&] { heard.push_back("listener"); });
    PointerEventData tap;
    button->OnPointerClick(tap);
    // The listener was added after the stored calls had been loaded and still comes first.
    EXPECT_EQ(heard, (std::vector<std::string>{"listener", "B.Close", "A.Open"}));
    button->interactable = false;
    button->OnPointerClick(tap);
    // Still the three entries of the first click, so neither the listener nor the stored calls
    // ran.
    EXPECT_EQ(heard.size(), 3u);
    destroyImmediate(copy);
}

TEST(UiComponentReaders, AReferenceToAMissingNodeOrComponentRefusesTheTemplateWithTheReason) {
    Fixture f;
    // The rows tell three failures apart: a path that leads to no node, a node without the
    // component the field needs, and an onClick entry that is incomplete or not a list. "Node/A/"
    // is refused although "Node/A" exists, so a trailing slash is not trimmed.
    struct {
        const char* components;
        // A part of the error text that has to appear, not the whole message.
        const char* reason;
    } rows[] = {
        {R"([{"type": "Button", "targetGraphic": "Nowhere"}])", "targetGraphic names no node \"Nowhere\""},
        {R"([{"type": "Button", "onClick": [{"target": "Nowhere", "method": "Open"}]}])",
         "target names no node \"Nowhere\""},
        {R"([{"type": "Button", "onClick": [{"target": "Node/A"}]}])", "an onClick call has no method name"},
        {R"([{"type": "Button", "onClick": [{"method": "Open"}]}])", "onClick call Open has no target"},
        {R"([{"type": "Button", "onClick": {"method": "Open"}}])", "onClick is not a list of calls"},
        {R"([{"type": "ScrollRect", "verticalScrollbar": "Node/A"}])",
         "verticalScrollbar: node \"A\" has no Scrollbar"},
        {R"([{"type": "InputField", "textComponent": "Node/A"}])", "textComponent: node \"A\" has no Text"},
        {R"([{"type": "Toggle", "group": "Node/A/"}])", "group names no node \"Node/A/\""},
        // Built-in templates have no content system to find assets in.
        {R"([{"type": "Image", "sprite": "Atlas/demo[icon]"}])",
         "sprite: Atlas/demo[icon]: no content system to find it"},
    };
    for (auto& row : rows) {
        SCOPED_TRACE(row.components);
        // Each row is tried twice: through Resources, where a refusal shows just as null, and then
        // through the decoder, which also hands back the error text.
        EXPECT_FALSE(f.loadWithParts(row.components));
        std::string error;
        // In this file the components sit on the root and not on Node. Paths start at the root, so
        // "Node/A" means the same place in both files.
        test_support::writeText(
            f.dir / "Resources" / "Lone.prefab.json",
            std::string(
                R"({"name": "Lone", "children": [{"name": "Node", "children": [{"name": "A", "components": [{"type": "Image"}]}]}], "components": )") +
                row.components + "}");
        auto a = content::AssetDecoder::decode(
            AssetKind::ObjectTemplate, test_support::readText(f.dir / "Resources" / "Lone.prefab.json"),
            nullptr, {}, error);
        EXPECT_FALSE(a);
        // Looks for the reason anywhere in the message, so text around it does not matter. The
        // full message is printed on failure.
        EXPECT_NE(error.find(row.reason), std::string::npos) << error;
    }
}

TEST(UiComponentReaders, WithoutTheToolkitsReadersComponentsAreRefused) {
    Fixture f;
    // Takes away the readers the fixture registered, so not even RectTransform is known
    // afterwards.
    content::TemplateComponentReaders::ResetInstance();
    EXPECT_FALSE(f.load(R"([{"type": "RectTransform"}])"));
    test_support::writeText(f.dir / "Resources" / "Plain.prefab.json",
                            R"({"name": "Plain", "children": [{"name": "A"}]})");
    // The counterpart to the refusal above: a template of names and children alone needs no
    // reader, so it is the component entry that fails there and not the loading itself.
    EXPECT_TRUE(Resources::Load("Plain", AssetKind::ObjectTemplate));
}

} // namespace
} // namespace zq
