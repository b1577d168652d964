#include "platform/ui/templates/ui_component_readers.h"

#include "core/common/singleton_registry.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

#include <gtest/gtest.h>

#include <functional>

namespace zq {
namespace {

using content::Resources;
using test_support::TempDir;

struct Fixture {
    TempDir dir{"ui_templates"};
    Engine engine;
    Fixture() {
        resetSingletons();
        UiComponentReaders::registerAll();
        Resources::setPackagedFolder(dir.path().string());
    }
    ~Fixture() {
        Resources::setPackagedFolder("");
        resetSingletons();
    }
    // A template "Win" whose child "Node" carries the given components.
    std::shared_ptr<ObjectTemplate> load(const std::string& components) {
        test_support::writeText(dir / "Resources" / "Win.prefab.json",
                                R"({"name": "Win", "components": [{"type": "RectTransform"}],
                                    "children": [{"name": "Node", "components": )" +
                                    components + "}]}");
        return exactAs<ObjectTemplate>(Resources::Load("Win", AssetKind::ObjectTemplate));
    }
};

struct Row {
    const char* what;
    const char* components;
    std::function<void(GameObject&)> check;
};

TEST(UiComponentReaders, TemplatesCarryTheirComponentsThroughInstantiation) {
    Fixture f;
    const Row rows[] = {
        {"rect transform", R"([{"type": "RectTransform", "anchorMin": [0, 0.25], "anchorMax": [1, 0.75],
                               "pivot": [0, 1], "sizeDelta": [-20, 40], "anchoredPosition": [5, -6]}])",
         [](GameObject& g) {
             auto* rt = g.getComponent<RectTransform>();
             ASSERT_TRUE(rt);
             EXPECT_EQ(rt->anchorMin, (Vector2{0, 0.25f}));
             EXPECT_EQ(rt->anchorMax, (Vector2{1, 0.75f}));
             EXPECT_EQ(rt->pivot, (Vector2{0, 1}));
             EXPECT_EQ(rt->sizeDelta, (Vector2{-20, 40}));
             EXPECT_EQ(rt->anchoredPosition, (Vector2{5, -6}));
         }},
        {"left-out fields keep the defaults", R"([{"type": "RectTransform"}])",
         [](GameObject& g) {
             auto* rt = g.getComponent<RectTransform>();
             ASSERT_TRUE(rt);
             EXPECT_EQ(rt->sizeDelta, (Vector2{100, 100}));
             EXPECT_EQ(rt->pivot, (Vector2{0.5f, 0.5f}));
         }},
        {"canvas and scaler", R"([{"type": "Canvas", "renderMode": "ScreenSpaceCamera", "planeDistance": 50,
                                   "sortingOrder": 30, "overrideSorting": true},
                                  {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                                   "referenceResolution": [720, 1280], "matchWidthOrHeight": 1}])",
         [](GameObject& g) {
             auto* c = g.getComponent<Canvas>();
             auto* s = g.getComponent<CanvasScaler>();
             ASSERT_TRUE(c && s);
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
             EXPECT_EQ(t->text, "<color=#ff0000>Hi</color>");
             EXPECT_EQ(t->fontSize, 28);
             EXPECT_EQ(t->lineSpacing, 1.5f);
             EXPECT_FALSE(t->supportRichText);
             EXPECT_EQ(t->alignment, TextAnchor::MiddleCenter);
             EXPECT_EQ(t->horizontalOverflow, HorizontalWrapMode::Overflow);
             EXPECT_EQ(t->color.g, 1);
             EXPECT_EQ(t->color.a, 1);
         }},
        {"button and toggle", R"([{"type": "Image"}, {"type": "Button", "interactable": false},
                                  {"type": "Toggle", "isOn": true}])",
         [](GameObject& g) {
             auto* b = g.getComponent<Button>();
             auto* t = g.getComponent<Toggle>();
             ASSERT_TRUE(b && t);
             EXPECT_FALSE(b->interactable);
             EXPECT_TRUE(t->isOn());
         }},
        {"a second entry fills the first", R"([{"type": "CanvasGroup", "alpha": 0.2}, {"type": "CanvasGroup",
                                               "interactable": false}])",
         [](GameObject& g) {
             EXPECT_EQ(g.getComponents<CanvasGroup>().size(), 1u);
             EXPECT_EQ(g.getComponent<CanvasGroup>()->alpha, 0.2f);
             EXPECT_FALSE(g.getComponent<CanvasGroup>()->interactable);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        auto t = f.load(row.components);
        ASSERT_TRUE(t);
        GameObject& copy = instantiate(*t->root);
        EXPECT_TRUE(copy.getComponent<RectTransform>());
        Transform* node = copy.transform().find("Node");
        ASSERT_TRUE(node);
        row.check(node->gameObject());
        destroyImmediate(copy);
    }
}

TEST(UiComponentReaders, AnEntryTheReadersRefuseFailsTheWholeTemplate) {
    Fixture f;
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
    };
    for (const char* row : rows) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(f.load(row));
    }
}

TEST(UiComponentReaders, WithoutTheToolkitsReadersComponentsAreRefused) {
    Fixture f;
    content::TemplateComponentReaders::ResetInstance();
    EXPECT_FALSE(f.load(R"([{"type": "RectTransform"}])"));
    test_support::writeText(f.dir / "Resources" / "Plain.prefab.json",
                            R"({"name": "Plain", "children": [{"name": "A"}]})");
    EXPECT_TRUE(Resources::Load("Plain", AssetKind::ObjectTemplate));
}

} // namespace
} // namespace zq
