/*
 * Checks the UI helpers on small widget trees, cameras and colliders built in code, with results
 * that follow from the sizes given. The fixture replaces the gray material loader by one that only
 * records requests: a test calls a gray helper, looks at the widgets while the load is pending,
 * then calls arrive() or a request's fail() and looks again. Work that components do per frame
 * happens only when a test calls engine.step(). The other tests use the engine directly, setting
 * its screen, mouse position and touches before calling a helper.
 */
#include "ui/util/zq_util_ui.h"

#include "core/common/singleton_registry.h"
#include "platform/engine/engine.h"
#include "platform/render/material.h"
#include "platform/engine/physics.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/tests/ui_builder.h"
#include "platform/ui/text.h"
#include "ui/util/zq_gray_materials.h"
#include "ui/widgets/zq_text_font_gray.h"
#include "ui/widgets/zq_ui_highlight_mask.h"

#include "platform/base/log.h"
#include "platform/media/tween_manager.h"

#include "core/behavior/zq_lua_behavior.h"
#include "platform/media/animator.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/mask.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace zq {
namespace {

using uitest::canvasRoot;
using uitest::node;

// A portrait screen of 1080 x 1920 and a material loader that answers only
// when the test says so, as the content layer does a frame or more later.
class ZqUtilUITest : public ::testing::Test {
protected:
    // The gray materials live in a singleton. Without the reset, a material held since an earlier
    // test would be applied at once, and the load counts would be wrong.
    void SetUp() override {
        resetSingletons();
        ZqGrayMaterials::Instance().SetLoader(
            [this](const std::string& address, ZqGrayMaterials::Ready ready, std::function<void()> fail) {
                // Counts requests per address, so a test can show that a held material is not
                // asked for again. The callbacks are kept, not called, which leaves the moment of
                // the answer to the test.
                ++loads[address];
                pending.push_back({address, std::move(ready), std::move(fail)});
            });
    }
    // The loader captures this fixture, so the singleton must not keep it after the test has
    // ended.
    void TearDown() override { resetSingletons(); }

    // Answers every pending load with a material of the address's shader.
    void arrive() {
        // The list is moved out before any callback runs. A callback that starts another load then
        // appends to the emptied member and not to the vector being walked; such a load waits for
        // the next arrive().
        auto now = std::move(pending);
        pending.clear();
        for (auto& p : now) {
            auto m = std::make_shared<Material>();
            m->name = p.address;
            // The shader name follows from the address, which lets a test tell by shaderName()
            // which of the two gray materials reached an image.
            m->shader = Shader::Named(p.address == ZqUtilUI::kCtrlGrayMaterial ? "UI/CtrlGray" : "UI/Gray");
            p.ready(m);
        }
    }

    // One unanswered request. A test calls either ready or fail, and must drop the entry itself if
    // it calls fail, since only arrive() empties the list.
    struct Pending {
        std::string address;
        ZqGrayMaterials::Ready ready;
        std::function<void()> fail;
    };
    // Declared before the pending list, so the stored callbacks are destroyed first and the engine
    // after them.
    Engine engine;
    std::vector<Pending> pending;
    std::map<std::string, int> loads;
};

// A widget tree: an image root, an active image child, an active text child,
// and an inactive branch with an image and a text.
struct Tree {
    // Members are initialised in the order of declaration, and the later ones use root and hidden
    // as parents, so these must stay ahead of their children.
    RectTransform& root = canvasRoot("Panel");
    Image& rootImage = root.gameObject().addComponent<Image>();
    Image& icon = node("Icon", &root.transform(), {0, 0}, {1, 1}, {0, 0}).gameObject().addComponent<Image>();
    Text& label = node("Label", &root.transform(), {0, 0}, {1, 1}, {0, 0}).gameObject().addComponent<Text>();
    GameObject& hidden = node("Hidden", &root.transform(), {0, 0}, {1, 1}, {0, 0}).gameObject();
    Image& hiddenImage =
        node("Img", &hidden.transform(), {0, 0}, {1, 1}, {0, 0}).gameObject().addComponent<Image>();
    Text& hiddenText =
        node("Txt", &hidden.transform(), {0, 0}, {1, 1}, {0, 0}).gameObject().addComponent<Text>();
    Tree() {
        // The two texts get different colours, neither of them gray, so a change and its undoing
        // both show up.
        label.color = {1, 0, 0, 1};
        hiddenText.color = {0, 0, 1, 1};
        // Switched off only after its children exist. They stay active themselves and are inactive
        // only through this parent.
        hidden.setActive(false);
    }
};

// Follows one gray cycle: request, arrival, a frame, a second request and the clearing. The hidden
// branch is checked along the way, because the walk must skip it for images and texts alike.
TEST_F(ZqUtilUITest, GrayOverActiveAndInactiveTrees) {
    Tree t;
    ZqUtilUI::SetColorToGray(&t.root.transform(), true);
    EXPECT_EQ(t.icon.material, nullptr) << "nothing before the material arrives";
    arrive();
    ASSERT_TRUE(t.icon.material);
    EXPECT_EQ(t.icon.material->shaderName(), "UI/Gray");
    EXPECT_EQ(t.rootImage.material, t.icon.material) << "the one held material";
    EXPECT_EQ(t.hiddenImage.material, nullptr) << "inactive branches are not visited";
    ASSERT_TRUE(t.label.gameObject().getComponent<ZqTextFontGray>());
    EXPECT_FALSE(t.hiddenText.gameObject().getComponent<ZqTextFontGray>());
    // The component added to the label recolours it during a frame, so the gray can be checked
    // only after a step.
    engine.step(0.02);
    EXPECT_EQ(t.label.color, (Color{0.8f, 0.8f, 0.8f, 1})) << "the gray at the text's own alpha";
    EXPECT_EQ(t.hiddenText.color, (Color{0, 0, 1, 1}));

    // A second gray asks nothing of the content layer: the material is held.
    ZqUtilUI::SetColorToGray(&t.root.transform(), true);
    EXPECT_EQ(loads[ZqUtilUI::kCommonGrayMaterial], 1);
    EXPECT_TRUE(pending.empty());

    // Clearing takes effect at once for the image material and the text colour. The removal of the
    // component is checked after one more frame.
    ZqUtilUI::SetColorToGray(&t.root.transform(), false);
    EXPECT_EQ(t.icon.material, nullptr) << "the default again";
    EXPECT_EQ(t.label.color, (Color{1, 0, 0, 1}));
    engine.step(0.02);
    EXPECT_FALSE(t.label.gameObject().getComponent<ZqTextFontGray>());
}

// Both requests are made before any material arrives. The late answer must follow the newest
// request, or a widget that was cleared would turn gray afterwards.
TEST_F(ZqUtilUITest, TheLatestRequestWinsWhenTheMaterialIsLate) {
    Tree t;
    ZqUtilUI::SetColorToGray(&t.root.transform(), true);
    ZqUtilUI::SetColorToGray(&t.root.transform(), false);
    arrive();
    EXPECT_EQ(t.icon.material, nullptr) << "the clearing came last";
    EXPECT_FALSE(t.label.gameObject().getComponent<ZqTextFontGray>());

    ZqUtilUI::SetColorToGrayCtrl(&t.root.transform(), true, 0.5f);
    // The same rule for the adjustable gray: of two waiting values, 0.5 and 0.25, the last one
    // asked for ends up in the material.
    ZqUtilUI::SetColorToGrayCtrl(&t.root.transform(), true, 0.25f);
    arrive();
    ASSERT_TRUE(t.icon.material);
    EXPECT_EQ(t.icon.material->floats["_GrayOffset"], 0.25);
}

// A value of zero or more is used as it is, even when isGray is false: 0.75 stays 0.75. A negative
// one means that the flag decides, giving 1 for gray and 0 for not gray, and -2 acts like -1.
TEST_F(ZqUtilUITest, GrayOffsetValues) {
    struct Row {
        bool isGray;
        float value;
        double offset;
    } rows[] = {{true, 0.5f, 0.5}, {true, -1, 1}, {false, -1, 0}, {false, 0.75f, 0.75}, {true, -2, 1}};
    for (const Row& r : rows) {
        Tree t;
        // A gray image of the ctrl shader first, so the clearing rows have a material to set.
        ZqUtilUI::SetColorToGrayCtrl(&t.root.transform(), true, -1);
        // Harmless when nothing is waiting, since the loop then runs over an empty list. The rows
        // therefore need not know whether the material was already held.
        arrive();
        ZqUtilUI::SetColorToGrayCtrl(&t.root.transform(), r.isGray, r.value);
        arrive();
        ASSERT_TRUE(t.icon.material);
        EXPECT_EQ(t.icon.material->shaderName(), "UI/CtrlGray");
        EXPECT_EQ(t.icon.material->floats["_GrayOffset"], r.offset) << r.isGray << " " << r.value;
        EXPECT_EQ(t.rootImage.material->floats["_GrayOffset"], r.offset);
        // The offset is stored in the material, so images sharing one would also share their
        // offset. The plain gray has no such value and uses one material for all.
        EXPECT_NE(t.icon.material, t.rootImage.material) << "each image its own copy";
        EXPECT_EQ(t.hiddenImage.material, nullptr);
        // A weak pointer watches the copy without keeping it alive, so it expires only if nothing
        // else still holds the material after the image is destroyed.
        std::weak_ptr<Material> copy = t.icon.material;
        // The references in the tree dangle from here on, so nothing may read them in the rest of
        // this pass.
        destroyImmediate(t.root.gameObject());
        EXPECT_TRUE(copy.expired()) << "an image's copy goes with the image";
    }
}

TEST_F(ZqUtilUITest, AFailedMaterialLeavesTheWidgets) {
    Tree t;
    ZqUtilUI::SetColorToGray(&t.root.transform(), true);
    ASSERT_EQ(pending.size(), 1u);
    // Answers with a failure instead of arrive(). The text must stay untouched as well, since it
    // waits for the same request as the images.
    pending[0].fail();
    pending.clear();
    EXPECT_EQ(t.icon.material, nullptr);
    EXPECT_FALSE(t.label.gameObject().getComponent<ZqTextFontGray>());
    ZqUtilUI::SetColorToGray(&t.root.transform(), true);
    EXPECT_EQ(loads[ZqUtilUI::kCommonGrayMaterial], 2) << "the next request tries again";
}

// Runs one mask through its ways of being set, in order: a target path, a rectangle, a raw vector
// and a path that finds nothing. Later checks rely on what the earlier calls left behind.
TEST_F(ZqUtilUITest, HighlightMaskFields) {
    LogCapture log;
    TweenManager tweens(engine);
    RectTransform& root = canvasRoot("Guide");
    root.stretchToParent();
    RectTransform& maskRt = node("Mask", &root.transform(), {0, 0}, {1, 1}, {0, 0});
    maskRt.gameObject().addComponent<Image>();
    auto& mask = maskRt.gameObject().addComponent<ZqUIHighlightMask>();
    // Anchors and pivot are at the lower left corner, so the target's screen rectangle is simply
    // position 200, 300 and size 100 x 50.
    RectTransform& target = node("Target", &root.transform(), {0, 0}, {0, 0}, {100, 50}, {200, 300}, {0, 0});

    ZqUtilUI::ShowHighlightMaskLegacy(&mask, "Guide/Target", 10, true);
    EXPECT_EQ(mask.targetRt.get(), &target);
    EXPECT_TRUE(mask.isDynamic);
    EXPECT_EQ(mask.padding, 10);
    auto* image = maskRt.gameObject().getComponent<Image>();
    ASSERT_TRUE(image->material);
    // The padding of 10 is added on every side: 200 - 10 = 190, 300 - 10 = 290, 100 + 20 = 120 and
    // 50 + 20 = 70.
    EXPECT_EQ(image->material->vectors["_Rect"], (Vector4{190, 290, 120, 70}));
    EXPECT_EQ(mask.animationsStarted(), 0);

    // Only the target moves and no helper is called. The next frame must carry the hole along,
    // from x = 190 to 400 - 10 = 390.
    target.setAnchoredPosition({400, 300});
    engine.step(0.02);
    EXPECT_EQ(image->material->vectors["_Rect"], (Vector4{390, 290, 120, 70})) << "followed while dynamic";

    ZqUtilUI::ShowHighlightMaskLegacy(&mask, Rect{10, 20, 30, 40}, 5, false);
    // The rectangle replaces the target, so the mask no longer has an object to follow.
    EXPECT_EQ(mask.targetRt.get(), nullptr);
    EXPECT_EQ(mask.maskRectSP, (Rect{10, 20, 30, 40}));
    EXPECT_TRUE(mask.isDynamic) << "the rectangle form does not store it";
    EXPECT_EQ(image->material->vectors["_Rect"], (Vector4{10, 20, 30, 40})) << "a direct rectangle is unpadded";
    EXPECT_EQ(mask.animationsStarted(), 1);

    // Writes the material's vector only. The mask's own rectangle keeps the value of the call
    // before, which the check after the failed path shows.
    ZqUtilUI::ShowHighlightMaskRect(&mask, {1, 2, 3, 4});
    EXPECT_EQ(image->material->vectors["_Rect"], (Vector4{1, 2, 3, 4}));
    EXPECT_NE(image->material, Graphic::defaultMaterial()) << "its own copy, not the shared default";

    ZqUtilUI::ShowHighlightMaskLegacy(&mask, "Guide/Nothing", 0, false);
    EXPECT_TRUE(log.contains("ShowHighlightMaskLegacy: nothing at \"Guide/Nothing\"")) << "a warning, no change";
    EXPECT_EQ(mask.maskRectSP, (Rect{10, 20, 30, 40}));
    ZqUtilUI::ShowHighlightMaskLegacy(&target, "Guide/Nothing", 0, false); // no mask: nothing

    GameObject& button = target.gameObject();
    ZqUtilUI::CreateHighlightUI(&button, 30);
    ASSERT_TRUE(button.getComponent<Canvas>());
    EXPECT_TRUE(button.getComponent<Canvas>()->overrideSorting);
    EXPECT_EQ(button.getComponent<Canvas>()->sortingOrder, 30);
    ZqUtilUI::RemoveHighlightUI(&button);
    EXPECT_FALSE(button.getComponent<Canvas>());
}

TEST_F(ZqUtilUITest, SafeAreaAnchors) {
    struct Row {
        Vector2 anchors; // min y, max y of the window
        Rect safe;
        Vector2 expected;
    } rows[] = {
        {{0, 1}, {0, 100, 1080, 1700}, {100.0f / 1920, 1 - (1920.0f - 100 - 1700) / 1920}},
        {{0.2f, 0.8f}, {0, 100, 1080, 1700}, {0.2f, 0.8f}}, // not full height: unchanged
        {{0, 1}, {0, 100, 0, 1700}, {0, 1}},                // zero width: unchanged
        {{0.05f, 0.95f}, {0, 0, 540, 960}, {0, 1 - (960.0f - 960) / 960}},
    };
    for (const Row& r : rows) {
        engine.screen().safeArea = r.safe;
        // Both Vector2 fields of a row hold vertical anchors: x is the lower one and y the upper
        // one. The horizontal anchors are always 0 and 1, and must stay so.
        RectTransform& w = node("Window", nullptr, {0, r.anchors.x}, {1, r.anchors.y}, {0, 0});
        ZqUtilUI::AdapteBySafeArea(&w.transform());
        EXPECT_FLOAT_EQ(w.anchorMin().y, r.expected.x) << r.safe.width;
        EXPECT_FLOAT_EQ(w.anchorMax().y, r.expected.y) << r.safe.width;
        EXPECT_EQ(w.anchorMin().x, 0);
        EXPECT_EQ(w.anchorMax().x, 1);
    }
    // A null transform is accepted and ignored.
    ZqUtilUI::AdapteBySafeArea(nullptr);
}

TEST_F(ZqUtilUITest, World2UIOnASimpleCamera) {
    RectTransform& root = canvasRoot("Hud");
    root.stretchToParent();
    RectTransform& rect = node("Area", &root.transform(), {0, 0}, {0, 0}, {200, 200}, {540, 960});
    // Without a camera argument the main camera is looked up. There is none yet, so the result is
    // zero; this check must come before the camera below is created.
    EXPECT_EQ(ZqUtilUI::World2UILP({1, 2, 3}, rect, nullptr), (Vector2{0, 0})) << "no camera at all";

    GameObject& camGo = GameObject::create("Main Camera");
    // The tag is what makes this the camera found when a helper is given null.
    camGo.setTag("MainCamera");
    auto& cam = camGo.addComponent<Camera>();
    cam.orthographic = true;
    // The size is half the visible height: 19.2 units cover 1920 pixels.
    cam.orthographicSize = 9.6f; // 100 pixels per unit on 1920 pixels
    camGo.transform().setLocalPosition({0, 0, -10});
    // The screen's middle is the rectangle's pivot; a point 1 unit right and
    // 2 up is 100 and 200 pixels from it.
    EXPECT_EQ(ZqUtilUI::World2UILP({1, 2, 0}, rect, nullptr), (Vector2{100, 200}));
    // The same point in canvas coordinates: the pivot at 540, 960 plus the offset of 100, 200.
    EXPECT_EQ(ZqUtilUI::World2UIWP({1, 2, 0}, rect, &cam), (Vector2{640, 1160}));

    cam.orthographic = false;
    cam.fieldOfView = 90; // 960 pixels per unit at distance 1
    // The camera stands at z = -10 and the point at z = 0, so 960 / 10 = 96 pixels for one unit.
    EXPECT_EQ(ZqUtilUI::World2UILP({1, 0, 0}, rect, &cam), (Vector2{96, 0})) << "at distance 10";

    GameObject& t = GameObject::create("Node");
    t.transform().setLocalPosition({5, 0, 0});
    t.transform().setLocalScale({2, 2, 2});
    // Scale first, then position: 1 * 2 + 5 = 7 and 1 * 2 + 0 = 2. The next line goes back the
    // same way.
    EXPECT_EQ(ZqUtilUI::TransformPoint2World(t.transform(), {1, 1, 0}), (Vector3{7, 2, 0}));
    EXPECT_EQ(ZqUtilUI::TransformWorld2Point(t.transform(), {7, 2, 0}), (Vector3{1, 1, 0}));
    auto corners = ZqUtilUI::GetRectTransformWolrdCorners(rect);
    // Corner 0 is the lower left and corner 2 the upper right: 540 and 960, less or plus half of
    // the size of 200.
    EXPECT_EQ(corners[0], (Vector3{440, 860, 0}));
    EXPECT_EQ(corners[2], (Vector3{640, 1060, 0}));
}

// Three boxes stand one behind another on the ray through the middle of the screen, each on its
// own layer. A wrong layer filter therefore returns a different box and does not merely miss.
TEST_F(ZqUtilUITest, RayAndLayerMaskChecks) {
    GameObject& camGo = GameObject::create("Main Camera");
    camGo.setTag("MainCamera");
    auto& cam = camGo.addComponent<Camera>();
    cam.orthographicSize = 9.6f;
    camGo.transform().setLocalPosition({0, 0, -10});
    engine.input().mousePosition = {540, 960}; // the screen's middle: the ray along +z through x = y = 0

    // Sets the layer and position before adding the collider. The x and y of 0 put each box on the
    // ray, so only z differs.
    auto box = [](const char* name, int layer, float z) -> GameObject& {
        GameObject& g = GameObject::create(name);
        g.setLayer(layer);
        g.transform().setLocalPosition({0, 0, z});
        g.addComponent<BoxCollider>();
        return g;
    };
    GameObject& near5 = box("near", 5, 0);
    GameObject& far0 = box("far", 0, 20);
    GameObject& farther2 = box("farther", 2, 50);

    EXPECT_TRUE(ZqUtilUI::RayCheck(near5.transform())) << "the nearest hit";
    // This box is on the ray too, but the near one is hit first, and RayCheck accepts only the
    // nearest hit.
    EXPECT_FALSE(ZqUtilUI::RayCheck(far0.transform()));
    EXPECT_EQ(ZqUtilUI::GetRaycastGo(&cam, 5), &near5) << "layer 5 itself";
    // Boxes on other layers do not block the ray: the near box stands in front and is passed over.
    EXPECT_EQ(ZqUtilUI::GetRaycastGo(&cam, 0), &far0) << "not the layers of the bit mask 5 (0 and 2)";
    EXPECT_EQ(ZqUtilUI::GetRaycastGo(&cam, 2), &farther2);
    // 37 - 32 = 5, so the same box as for layer 5.
    EXPECT_EQ(ZqUtilUI::GetRaycastGo(&cam, 37), &near5) << "layer numbers modulo 32";
    EXPECT_EQ(ZqUtilUI::GetRaycastGo(&cam, 7), nullptr);
    // With two layers the nearer hit wins, whatever the order of the arguments: layer 2 is named
    // first, but its box is farther away.
    EXPECT_EQ(ZqUtilUI::GetRaycastGoMore(&cam, 2, 0), &far0);
    // From the camera at z = -10 the box is now 1210 units away. It is moved last because the
    // checks above need it within reach.
    farther2.transform().setLocalPosition({0, 0, 1200});
    EXPECT_EQ(ZqUtilUI::GetRaycastGo(&cam, 2), nullptr) << "beyond 1000 units";
    EXPECT_EQ(ZqUtilUI::GetRaycastGo(nullptr, 5), nullptr);

    engine.input().mousePosition = {100, 100};
    EXPECT_FALSE(ZqUtilUI::RayCheck(near5.transform())) << "off the boxes";
    EXPECT_EQ(ZqUtilUI::LayerBit(5), 32);
}

// The button covers 0 to 100 on both axes, so the touch at 50, 50 is on it and the one at 500, 500
// is not.
TEST_F(ZqUtilUITest, PointerOverUi) {
    EXPECT_FALSE(ZqUtilUI::IsPointerOverUi(0)) << "no event system";
    GameObject& es = GameObject::create("EventSystem");
    es.addComponent<EventSystem>();
    engine.step(0.02);
    RectTransform& root = canvasRoot("Hud");
    root.stretchToParent();
    RectTransform& button = node("Button", &root.transform(), {0, 0}, {0, 0}, {100, 100}, {0, 0}, {0, 0});
    button.gameObject().addComponent<Image>();

    // The touches carry the numbers 3 and 4 but are asked for as 0 and 1: the argument is a
    // position in the list, not the number stored in the touch.
    engine.input().touches = {TouchInfo{3, {50, 50}, true}, TouchInfo{4, {500, 500}, false}};
    EXPECT_TRUE(ZqUtilUI::IsPointerOverUi(0));
    EXPECT_FALSE(ZqUtilUI::IsPointerOverUi(1));
    EXPECT_FALSE(ZqUtilUI::IsPointerOverUi(2)) << "past the touch count";
    // A negative index is answered with false, like one past the end, and is not used to read the
    // list.
    EXPECT_FALSE(ZqUtilUI::IsPointerOverUi(-1));
    EXPECT_TRUE(ZqUtilUI::CheckOverUIByRay());
    EXPECT_TRUE(ZqUtilUI::IsPointerOverGameObject({10, 10}));
    EXPECT_FALSE(ZqUtilUI::IsPointerOverGameObject({700, 700}));
    // CheckOverUIByRay takes its position from the touches here, so without any of them it must
    // report nothing.
    engine.input().touches.clear();
    EXPECT_FALSE(ZqUtilUI::CheckOverUIByRay());
}

TEST_F(ZqUtilUITest, ObjectsAndLayout) {
    RectTransform& root = canvasRoot("Win");
    root.stretchToParent();
    RectTransform& child = node("Child", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10}, {3, 4});
    child.gameObject().addComponent<Image>();
    ZqUtilUI::SetActive(&child, false);
    EXPECT_FALSE(child.gameObject().activeSelf());
    // The cast picks the overload for components; a bare nullptr would fit the one for game
    // objects equally well and not compile.
    ZqUtilUI::SetActive(static_cast<Component*>(nullptr), true);
    ZqUtilUI::SetUISize(&child, 30, 40);
    EXPECT_EQ(child.sizeDelta(), (Vector2{30, 40}));
    ZqUtilUI::SetUIAnchoredPosX(&child.transform(), 9);
    // Only x changes, from 3 to 9; y keeps the 4 given when the node was built.
    EXPECT_EQ(child.anchoredPosition(), (Vector2{9, 4}));
    EXPECT_EQ(ZqUtilUI::GetImage(root.transform(), "Child"), child.gameObject().getComponent<Image>());
    // A missing child is an error here, unlike the null arguments that other helpers ignore.
    EXPECT_THROW(ZqUtilUI::GetImage(root.transform(), "Nope"), std::invalid_argument);
    GameObject& empty = ZqUtilUI::CreateEmptyUI("Empty", &root.transform());
    EXPECT_TRUE(empty.getComponent<RectTransform>());
    EXPECT_EQ(empty.transform().parent(), &root.transform());
    EXPECT_EQ(empty.transform().localScale(), (Vector3{1, 1, 1}));
}

// Covers the helpers that look up components on an object: what happens when one is missing, when
// it is there, and when the helper is called twice.
TEST_F(ZqUtilUITest, GuideComponentsMasksAndTheHighlightCanvas) {
    RectTransform& root = canvasRoot("Guide");
    root.stretchToParent();
    GameObject& g = root.gameObject();
    auto& raycaster = *g.getComponent<GraphicRaycaster>(); // the touchable root's own
    auto& behavior = g.addComponent<ZqLuaBehavior>();
    Canvas& canvas = *g.getComponent<Canvas>();
    // Everything starts switched off, so each component found enabled later was enabled by the
    // helper.
    canvas.setEnabled(false);
    raycaster.setEnabled(false);
    behavior.setEnabled(false);
    // A missing animator: an error naming it, and nothing switched on.
    try {
        // All needed components must be found before the first one is enabled. Otherwise the error
        // would leave the guide half switched on, which the checks after the catch would notice.
        ZqUtilUI::ReopenGuideUIComps(root.transform());
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("has no Animator"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(canvas.enabled());
    EXPECT_FALSE(raycaster.enabled());
    auto& animator = g.addComponent<Animator>();
    animator.setEnabled(false);
    ZqUtilUI::ReopenGuideUIComps(root.transform());
    EXPECT_TRUE(canvas.enabled() && raycaster.enabled() && behavior.enabled() && animator.enabled());

    RectTransform& clipRt = node("Clip", &root.transform(), {0, 0}, {0, 0}, {100, 100}, {0, 0}, {0, 0});
    auto& clip = clipRt.gameObject().addComponent<RectMask2D>();
    // The vector runs from left in x to top in w. On the 100 x 100 mask this leaves x from 10 and
    // y up to 100 - 20 = 80, so 5, 50 and 50, 90 fall outside.
    ZqUtilUI::SetRectMask2DPadding(&clipRt.transform(), {10, 0, 0, 20});
    EXPECT_EQ(clip.padding, (Vector4{10, 0, 0, 20}));
    EXPECT_FALSE(clip.Contains({5, 50})) << "inside the left padding";
    EXPECT_TRUE(clip.Contains({15, 50}));
    EXPECT_FALSE(clip.Contains({50, 90})) << "inside the top padding";
    ZqUtilUI::SetRectMask2DPadding(&root.transform(), {1, 1, 1, 1}); // no mask: nothing
    ZqUtilUI::SetRectMask2DPadding(nullptr, {1, 1, 1, 1});

    // The highlight canvas: a canvas and a raycaster above the mask, both gone again.
    GameObject& button = node("Button", &root.transform(), {0, 0}, {0, 0}, {10, 10}).gameObject();
    ZqUtilUI::CreateHighlightUI(&button, 30);
    ASSERT_TRUE(button.getComponent<Canvas>());
    EXPECT_TRUE(button.getComponent<GraphicRaycaster>());
    EXPECT_TRUE(button.getComponent<Canvas>()->overrideSorting);
    // A second call on the same object must reuse what is there: the check finds one raycaster,
    // not two.
    ZqUtilUI::CreateHighlightUI(&button, 31);
    EXPECT_EQ(button.getComponents<GraphicRaycaster>().size(), 1u);
    ZqUtilUI::RemoveHighlightUI(&button);
    EXPECT_FALSE(button.getComponent<GraphicRaycaster>());
    EXPECT_FALSE(button.getComponent<Canvas>());
}

} // namespace
} // namespace zq
