/*
 * Checks that widgets described in JSON templates come out with their settings and references in
 * place. The fixture registers the component readers, serves three templates as content and loads
 * them through the resource manager; the tests then instantiate a template and read the fields on
 * the copy. Plain values are carried over, while node paths must end up pointing into the copy's
 * own tree. A value that a reader can't take makes the whole load fail.
 */
#include "platform/ui/templates/ui_component_readers.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/zq_res_mgr.h"
#include "ui/widgets/tests/content_fixture.h"
#include "ui/widgets/zq_coin_fly_util.h"
#include "ui/widgets/zq_countdown_utils.h"
#include "ui/widgets/zq_ui_button_effect.h"
#include "ui/widgets/zq_ui_extend.h"
#include "ui/widgets/zq_ui_fx_sorting_order_ctrl.h"
#include "ui/widgets/zq_ui_highlight_mask.h"
#include "ui/widgets/zq_ui_particle_clip.h"
#include "ui/widgets/zq_widget_readers.h"
#include "platform/ui/canvas.h"

namespace zq {
namespace {

using namespace widgettest;

// Nodes are named by their path from the template's root, hence coins/box even in a component that
// sits on coins. itemPos2 is absent, which lets the test see the default.
constexpr const char* kList = R"({"name": "list", "components": [
    {"type": "RectTransform", "sizeDelta": [400, 1000]},
    {"type": "ScrollRect", "content": "Content"},
    {"type": "ZqLoopScrollView", "direction": "Vertical", "rowOrColumn": 2, "spacingY": 4,
     "playItemAni": "FadeIn", "listFrameUpdate": false, "firstArrow": "up", "endArrow": "down",
     "cellTemplate": "Content/Item", "itemPos1": [0, -6]}],
  "children": [
    {"name": "Content", "components": [{"type": "RectTransform"}], "children": [
      {"name": "Item", "components": [{"type": "RectTransform", "sizeDelta": [200, 100]}]}]},
    {"name": "up", "components": [{"type": "RectTransform"}]},
    {"name": "down", "components": [{"type": "RectTransform"}]},
    {"name": "time", "components": [{"type": "RectTransform"}, {"type": "Text"},
      {"type": "ZqCountdownUtils", "prefix": "in ", "manyDaysIsShowHours": false}]},
    {"name": "coins", "components": [{"type": "ZqCoinFlyUtil", "flopEasy": "OutQuart", "FlyRangeX": 2,
      "transBox": "coins/box"}], "children": [{"name": "box"}, {"name": "Template"}]}]})";

// A window with an effect that follows its canvas, a pressed control, a
// localised label and a tutorial mask.
constexpr const char* kWindow = R"({"name": "window", "components": [
    {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 40}, {"type": "GraphicRaycaster"}],
  "children": [
    {"name": "fx", "components": [{"type": "ZqUIFxSortingOrderCtrl", "canvas": "", "_sortingOrderOffset": 5,
      "listRenderer": ["fx/a"]}, {"type": "ZqUIParticleClip", "renderQueue": 3100}],
     "children": [{"name": "a", "components": [{"type": "Renderer"}]}, {"name": "b", "components": [{"type": "Renderer"}]}]},
    {"name": "ok", "components": [{"type": "RectTransform"},
      {"type": "ZqUIButtonEffect", "soundId": 2006, "needScale": false, "duration": 0.5}]},
    {"name": "label", "components": [{"type": "RectTransform"}, {"type": "Text"},
      {"type": "ZqUIExtend", "fixedLangKey": "[GO]", "needToUppercase": true}]},
    {"name": "mask", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "ZqUIHighlightMask", "rectPath": "", "padding": 4, "isDynamic": true}]}]})";

// Sideways is not an item animation the list's reader accepts, so the component has to be refused.
constexpr const char* kBad = R"({"name": "bad", "components": [
    {"type": "ZqLoopScrollView", "playItemAni": "Sideways"}]})";

struct WidgetReaders : ContentWorld {
    void SetUp() override {
        ContentWorld::SetUp();
        // The readers have to be in place before a template is loaded, since they turn its
        // component entries into components. The platform's UI types and the widgets are
        // registered by separate calls.
        UiComponentReaders::registerAll();
        registerWidgetsContent(content::TemplateComponentReaders::Instance());
        load({{"UI/list.prefab.json", kList}, {"UI/window.prefab.json", kWindow}, {"UI/bad.prefab.json", kBad}});
    }
    // Turns the asynchronous load into a plain call: it steps frames until the template arrives, a
    // reason is written to failure or ten frames have passed. On failure or timeout the result is
    // null. Without a failure pointer the reason is lost and a failing load waits out all ten
    // frames.
    std::shared_ptr<GameObject> loaded(const std::string& name, std::string* failure = nullptr) {
        std::shared_ptr<GameObject> tpl;
        ZqResMgr::Instance()->LoadPrefabAsync(
            1, name, {}, [&](const std::shared_ptr<GameObject>& g) { tpl = g; },
            [&](const std::string& why) {
                if (failure) *failure = why;
            });
        // The condition is checked before the first step, so a load that answers at once costs no
        // frame.
        for (int i = 0; i < 10 && !tpl && (!failure || failure->empty()); ++i) step();
        return tpl;
    }
};

TEST_F(WidgetReaders, ATemplateCarriesTheListsSettingsAndCopiesPointAtTheirOwnNodes) {
    auto tpl = loaded("list");
    ASSERT_TRUE(tpl);
    GameObject& copy = instantiate(*tpl, &canvas->transform());
    auto* list = copy.getComponent<ZqLoopScrollView>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->direction, ZqLoopScrollView::Direction::Vertical);
    EXPECT_EQ(list->rowOrColumn, 2);
    EXPECT_EQ(list->spacingY, 4);
    EXPECT_EQ(list->playItemAni, ZqLoopScrollView::ItemAnimType::FadeIn);
    EXPECT_FALSE(list->listFrameUpdate);
    EXPECT_EQ(list->itemPos1, (Vector2{0, -6}));
    EXPECT_EQ(list->itemPos2, (Vector2{0, -1.2f})) << "left out: the default";
    // The references are compared with nodes found under copy, so one that still pointed into the
    // template would fail here.
    EXPECT_EQ(list->firstArrow.get(), copy.transform().find("up"));
    EXPECT_EQ(list->endArrow.get(), copy.transform().find("down"));
    EXPECT_EQ(&list->cellTemplate->transform(), copy.transform().find("Content/Item"));
    auto* time = copy.transform().find("time")->gameObject().getComponent<ZqCountdownUtils>();
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->prefix, "in ");
    EXPECT_FALSE(time->manyDaysIsShowHours);
    auto* coins = copy.transform().find("coins")->gameObject().getComponent<ZqCoinFlyUtil>();
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->flopEasy, Ease::OutQuart);
    EXPECT_EQ(coins->FlyRangeX, 2);
    EXPECT_EQ(coins->transBox.get(), copy.transform().find("coins/box"));
    // The copy fills as any list.
    Binds binds;
    // Five cells in two columns make three lines of 100 + 4, which is 312 units in a view of 1000.
    // All five are therefore bound, with indices 0 to 4.
    list->Init(5, binds.callback());
    step(2);
    EXPECT_EQ(binds.indices, range(0, 4));
}

TEST_F(WidgetReaders, AFieldOfTheWrongShapeFailsTheTemplate) {
    std::string failure;
    // Passing the string lets the wait end with the refusal, and shows that a reason was given
    // besides the null template.
    auto tpl = loaded("bad", &failure);
    EXPECT_FALSE(tpl);
    EXPECT_FALSE(failure.empty());
}

TEST_F(WidgetReaders, EffectControlAndMaskComponentsComeFromTheTemplate) {
    auto tpl = loaded("window");
    ASSERT_TRUE(tpl);
    GameObject& copy = instantiate(*tpl);
    auto* ctrl = copy.transform().find("fx")->gameObject().getComponent<ZqUIFxSortingOrderCtrl>();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->canvas.get(), copy.getComponent<Canvas>()) << "the copy's own canvas";
    EXPECT_EQ(ctrl->_sortingOrderOffset, 5);
    // A list given in the template stands in for collecting the renderers under the node. That is
    // why fx/b, a child of the same node, is left out below.
    ASSERT_TRUE(ctrl->listRenderer);
    ASSERT_EQ(ctrl->listRenderer->size(), 1u);
    auto* a = copy.transform().find("fx/a")->gameObject().getComponent<Renderer>();
    auto* b = copy.transform().find("fx/b")->gameObject().getComponent<Renderer>();
    EXPECT_EQ((*ctrl->listRenderer)[0].get(), a);
    step();
    // 40 from the window's canvas plus the offset of 5.
    EXPECT_EQ(a->sortingOrder, 45);
    EXPECT_EQ(b->sortingOrder, 0) << "only the listed renderer";
    EXPECT_EQ(copy.transform().find("fx")->gameObject().getComponent<ZqUIParticleClip>()->renderQueue, 3100);
    // From here on the components are checked for the values they were given, not for what they do
    // with them: no click, text change or mask update is set off.
    auto* button = copy.transform().find("ok")->gameObject().getComponent<ZqUIButtonEffect>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->soundId, 2006);
    EXPECT_FALSE(button->needScale);
    EXPECT_FLOAT_EQ(button->duration, 0.5f);
    auto* ext = copy.transform().find("label")->gameObject().getComponent<ZqUIExtend>();
    ASSERT_NE(ext, nullptr);
    EXPECT_EQ(ext->fixedLangKey, "[GO]");
    EXPECT_TRUE(ext->needToUppercase);
    auto* mask = copy.transform().find("mask")->gameObject().getComponent<ZqUIHighlightMask>();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->rectPath, "");
    EXPECT_EQ(mask->padding, 4);
    EXPECT_TRUE(mask->isDynamic);
}

} // namespace
} // namespace zq
