/*
 * The tests decode JSON object templates and check that the component readers put the values into
 * the right fields. Each one passes its text through load, which registers the readers on first
 * use, decodes the text and returns the template, or null with a message in error. The components
 * are then read straight from the template's root object and its children, without making a copy
 * in a scene. Besides plain values the tests cover references by object name, defaults for fields
 * left out, and the errors for values of the wrong shape.
 */
#include "devtools/tools/dev_tools_component_readers.h"
#include "devtools/tools/camera_operator.h"
#include "devtools/tools/cm_boss_test1.h"
#include "devtools/tools/human_rotate.h"
#include "devtools/tools/test_cylinder.h"
#include "devtools/tools/demo_generator.h"
#include "devtools/tools/fog_settings_tool.h"
#include "devtools/tools/fx_delay_in_editor.h"
#include "devtools/tools/mesh_show_hide_tool.h"
#include "devtools/tools/scene_quality_test.h"
#include "devtools/tools/scene_traverse_tool.h"
#include "platform/content/asset_decoder.h"
#include "platform/content/template_component_readers.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "platform/gui/log_viewer.h"
#include "platform/gui/mobile_touch_camera.h"
#include "platform/render/camera.h"
#include "platform/render/texture_2d.h"
#include "platform/render/templates/render_component_readers.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// Content addresses under "Pictures/" name pictures, "Sounds/" sounds; nothing else exists.
std::shared_ptr<Asset> pictures(const std::string& address, AssetKind, std::string& err) {
    // The requested kind is ignored. An address under "Sounds/" gives an asset that is not a
    // Texture2D, which lets a test name an existing asset of the wrong type in a picture field.
    if (address.starts_with("Pictures/")) return std::make_shared<Texture2D>();
    if (address.starts_with("Sounds/")) return std::make_shared<ObjectTemplate>();
    err = "no asset " + address;
    return nullptr;
}

// Gives null and fills error when the text does not decode. Without withPictures every content
// address fails to resolve, so a text that names a picture needs the flag.
std::shared_ptr<ObjectTemplate> load(const std::string& text, std::string& error, bool withPictures = false) {
    // The reader registry is shared by the whole process, so the static's initialiser registers
    // the readers on the first call and later calls skip it. The value true has no use beyond
    // that.
    static const bool registered = [] {
        registerDevToolsContent(content::TemplateComponentReaders::Instance());
        registerRenderContent(content::TemplateComponentReaders::Instance());
        // The animator's own reader reads clips and controllers the viewers do not need.
        content::TemplateComponentReaders::Instance().add(
            "Animator", [](GameObject& go, const nlohmann::json&) { go.addComponent<Animator>(); });
        return true;
    }();
    (void)registered;
    using Resolver = content::AssetDecoder::AssetResolver;
    // Both things matter on failure: the null result and the message, which tells the address that
    // was asked for.
    auto noAssets = [](const std::string& address, AssetKind, std::string& err) -> std::shared_ptr<Asset> {
        err = "no asset " + address;
        return nullptr;
    };
    return exactAs<ObjectTemplate>(content::AssetDecoder::decode(AssetKind::ObjectTemplate, text, nullptr, ImageCaps{},
                                                                 error, withPictures ? Resolver(pictures) : Resolver(noAssets)));
}

TEST(DevToolsReaders, ATestSceneTemplateSetsTheToolsFields) {
    // The engine is declared before the template in each of these tests, so it outlives the
    // objects the template holds.
    Engine engine;
    std::string error;
    auto t = load(R"({"name": "tools", "components": [
        {"type": "SceneTraverseTool", "listSceneName": ["a", "b"], "quality": 1},
        {"type": "FogSettingsTool", "EnableFog": true, "FogStart": 10, "FogColor": [1, 0, 0]},
        {"type": "SceneQualityTest", "transCamera": "cam"},
        {"type": "MeshShowHideTool", "listMeshItem": [{"mesh": "cam", "showDelay": 1, "duration": -1}]}],
        "children": [{"name": "cam", "components": [{"type": "FxDelayInEditor", "delayTime": 0.5}]}]})",
                  error);
    ASSERT_TRUE(t) << error;
    // The template owns this object and its children. The references and pointers taken below hold
    // only while t lives.
    const GameObject& root = *t->root;
    const auto* traverse = root.getComponent<SceneTraverseTool>();
    ASSERT_NE(traverse, nullptr);
    EXPECT_EQ(traverse->listSceneName, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(traverse->quality, 1);
    const auto* fog = root.getComponent<FogSettingsTool>();
    EXPECT_TRUE(fog->EnableFog);
    EXPECT_FLOAT_EQ(fog->FogStart, 10);
    EXPECT_FLOAT_EQ(fog->FogEnd, 60) << "a field left out keeps its default";
    // The text gives three colour numbers, and the fourth, alpha, comes out as 1.
    EXPECT_EQ(fog->FogColor, (Color{1, 0, 0, 1}));
    Transform* cam = root.transform().find("cam");
    ASSERT_NE(cam, nullptr);
    // The root's fields name "cam" before the text reaches the children, so the name has to be
    // resolved against the finished tree.
    EXPECT_EQ(root.getComponent<SceneQualityTest>()->transCamera.get(), cam);
    const auto& items = root.getComponent<MeshShowHideTool>()->listMeshItem;
    ASSERT_EQ(items.size(), 1u);
    // The same name gives a different target by field type: the transform for transCamera above,
    // the game object for mesh here.
    EXPECT_EQ(items[0].mesh.get(), &cam->gameObject());
    // A negative duration is kept as written, neither clamped to 0 nor refused.
    EXPECT_FLOAT_EQ(items[0].duration, -1);
    EXPECT_FLOAT_EQ(cam->gameObject().getComponent<FxDelayInEditor>()->delayTime, 0.5f);
}

TEST(DevToolsReaders, TheInstancingDemoTemplateSetsCameraAndCrowd) {
    Engine engine;
    std::string error;
    auto t = load(R"({"name": "demo", "components": [
        {"type": "CameraOperator", "mainCamera": "cam", "distanceRange": [10, 60], "scallSpeed": 4},
        {"type": "DemoGenerator", "templates": ["a", "b"], "generateCount": 3, "range": [20, 8]}],
        "children": [{"name": "cam", "components": [{"type": "Camera"}, {"type": "CameraHelper"}]},
                     {"name": "a"}, {"name": "b"}]})",
                  error);
    ASSERT_TRUE(t) << error;
    const GameObject& root = *t->root;
    const auto* op = root.getComponent<EasyGPUInstancing::CameraOperator>();
    ASSERT_NE(op, nullptr);
    Transform* cam = root.transform().find("cam");
    ASSERT_NE(cam, nullptr);
    // Here the name of the child leads to the Camera component on it, not to the child itself.
    EXPECT_EQ(op->mainCamera.get(), cam->gameObject().getComponent<Camera>());
    EXPECT_EQ(op->distanceRange, (Vector2{10, 60}));
    EXPECT_FLOAT_EQ(op->scallSpeed, 4);
    EXPECT_FLOAT_EQ(op->currentDistance, 30) << "a field left out keeps its default";
    const auto* gen = root.getComponent<DemoGenerator>();
    ASSERT_EQ(gen->templates.size(), 2u);
    // The list keeps the order of the text, so index 1 must be the object named "b".
    EXPECT_EQ(gen->templates[1].get(), &root.transform().find("b")->gameObject());
    EXPECT_EQ(gen->generateCount, 3);
    EXPECT_EQ(gen->range, (Vector2{20, 8}));
    // A single string is not taken as a list of one. The template fails as a whole, and the
    // message has to name the field so that its author can find it.
    EXPECT_FALSE(load(R"({"name": "t", "components": [{"type": "DemoGenerator", "templates": "a"}]})", error));
    EXPECT_NE(error.find("templates"), std::string::npos) << error;
}

TEST(DevToolsReaders, TheViewerTemplatesSetTheirFields) {
    Engine engine;
    std::string error;
    auto t = load(R"({"name": "viewer", "components": [
        {"type": "TestCylinder", "clipCount": 12, "radius": 80},
        {"type": "HumanRotate", "meshtrans": "model"},
        {"type": "CM_Boss_test1", "bianshenqian": "model", "bianshenhou": null}],
        "children": [{"name": "model", "components": [{"type": "Animator"}]}]})",
                  error);
    ASSERT_TRUE(t) << error;
    const GameObject& root = *t->root;
    EXPECT_EQ(root.getComponent<TestCylinder>()->clipCount, 12);
    EXPECT_FLOAT_EQ(root.getComponent<TestCylinder>()->radius, 80);
    // The text does not set this field, so 3 is the component's default.
    EXPECT_EQ(root.getComponent<TestCylinder>()->cachedItemCount, 3);
    Transform* model = root.transform().find("model");
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(root.getComponent<HumanRotate>()->meshtrans.get(), model);
    const auto* boss = root.getComponent<CM_Boss_test1>();
    // The child needs an Animator for this reference to resolve, which is why load registers a
    // reader for that type.
    EXPECT_EQ(boss->bianshenqian.get(), model->gameObject().getComponent<Animator>());
    // An explicit null is valid and leaves the reference empty, where a wrong shape would fail the
    // template.
    EXPECT_FALSE(boss->bianshenhou);
}

TEST(DevToolsReaders, TheLogViewerTakesItsPicturesAndTheTouchCameraItsZoom) {
    Engine engine;
    std::string error;
    auto t = load(R"({"name": "tools", "components": [
        {"type": "LogViewer", "barImage": "Pictures/bar", "errorImage": null},
        {"type": "MobileTouchCamera", "CamZoomMin": 20, "CamZoom": 40}]})",
                  error, true);
    ASSERT_TRUE(t) << error;
    const auto* viewer = t->root->getComponent<LogViewer>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_NE(viewer->barImage, nullptr);
    // A null picture is accepted without asking for an asset, so the field stays empty and the
    // decode still succeeds.
    EXPECT_EQ(viewer->errorImage, nullptr);
    const auto* cam = t->root->getComponent<MobileTouchCamera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_FLOAT_EQ(cam->CamZoomMin, 20);
    EXPECT_FLOAT_EQ(cam->CamZoomMax, 100) << "a field left out keeps its default";
    EXPECT_FLOAT_EQ(cam->CamZoom, 40);

    // Two ways for a picture field to fail: the address exists but its asset is no picture, and
    // the value is a number and not an address.
    for (const char* bad : {R"({"name": "t", "components": [{"type": "LogViewer", "errorImage": "Sounds/beep"}]})",
                            R"({"name": "t", "components": [{"type": "LogViewer", "barImage": 3}]})"}) {
        EXPECT_FALSE(load(bad, error, true)) << bad;
        // Both field names, errorImage and barImage, contain "Image", so one search fits both
        // messages.
        EXPECT_NE(error.find("Image"), std::string::npos) << error;
    }
}

TEST(DevToolsReaders, AFieldOfTheWrongShapeFailsTheTemplate) {
    Engine engine;
    std::string error;
    // This is the list rule again for a list of plain strings: a lone "a" is refused, not wrapped.
    EXPECT_FALSE(load(R"({"name": "t", "components": [{"type": "SceneTraverseTool", "listSceneName": "a"}]})", error));
    EXPECT_NE(error.find("listSceneName"), std::string::npos) << error;
}

} // namespace
} // namespace zq
