/*
 * Decodes object templates from JSON text with the render readers registered, then looks at the
 * components that come out. The fixture supplies an engine, a log capture and a resolver that
 * knows a single material, so asset references can both succeed and fail without files. One test
 * reads a full scene back field by field and instantiates it; the other feeds in one bad component
 * at a time and expects no template and an error that says why.
 */
#include "platform/render/templates/render_component_readers.h"

#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/content/asset_decoder.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/physics.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/lod_group.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/post_process_layer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/universal_additional_camera_data.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// Both SetUp and TearDown reset the singletons, so readers registered by one test do not carry
// over into the next.
class RenderReaders : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;
    // Kept as a member so that tests can compare pointers: a renderer has to hold this very
    // object, not an equal one.
    std::shared_ptr<Material> gray = std::make_shared<Material>(Shader::Named("UI/Gray"));
    void SetUp() override {
        // The reset comes before the registration; the other way round it would throw the new
        // readers away.
        resetSingletons();
        RenderComponentReaders::registerAll(content::TemplateComponentReaders::Instance());
    }
    void TearDown() override { resetSingletons(); }
    std::shared_ptr<ObjectTemplate> load(const std::string& text, std::string& error) {
        // Address and kind must both match, so asking for "Material/gray" as a sprite fails too.
        // The text put in why surfaces in the decoding error, as in "no Material at
        // Material/none".
        content::AssetDecoder::AssetResolver assets = [this](const std::string& address, AssetKind kind,
                                                             std::string& why) -> std::shared_ptr<Asset> {
            if (address == "Material/gray" && kind == AssetKind::Material) return gray;
            why = "no " + std::string(assetKindName(kind)) + " at " + address;
            return nullptr;
        };
        // Decoding yields a plain Asset, which exactAs narrows to the template type. On failure
        // the result is null and error holds the reason.
        return exactAs<ObjectTemplate>(content::AssetDecoder::decode(AssetKind::ObjectTemplate, text, nullptr,
                                                                     ImageCaps{}, error, assets));
    }
};

// Flag gives its SpriteRenderer a size but no sprite, and Sun a colour of three numbers, so
// optional parts are covered as well. Rock and Main Camera carry several components on one object.
constexpr const char* kScene = R"({"name": "Scene", "children": [
  {"name": "Main Camera", "tag": "MainCamera", "components": [
     {"type": "Camera", "depth": -1, "orthographic": false, "fieldOfView": 40, "cullingMask": ["Default", "UI"],
      "cameraType": "Game"},
     {"type": "UniversalAdditionalCameraData", "renderType": "Base", "renderPostProcessing": true,
      "antialiasing": "FastApproximateAntialiasing", "stopNaN": true, "rendererIndex": 0},
     {"type": "PostProcessLayer", "antialiasingMode": "FastApproximateAntialiasing", "stopNaNPropagation": false}]},
  {"name": "Sun", "components": [
     {"type": "Light", "lightType": "Directional", "shadows": "Soft", "intensity": 1.5, "color": [1, 0.9, 0.8]}]},
  {"name": "Rock", "components": [
     {"type": "MeshRenderer", "sharedMaterial": "Material/gray", "sortingOrder": 3, "lightmapIndex": 2},
     {"type": "LODGroup", "lodCount": 3}, {"type": "BoxCollider", "center": [0, 1, 0], "size": [2, 3, 4]}]},
  {"name": "Flag", "components": [{"type": "SpriteRenderer", "sortingOrder": 10, "size": [1.6, 0.2]}]},
  {"name": "Spark", "components": [
     {"type": "TrailRenderer", "sharedMaterial": "Material/gray", "time": 0.5, "minVertexDistance": 0.2,
      "emitting": false}]}]})";

TEST_F(RenderReaders, ATemplateCarriesItsCamerasLightsAndRenderers) {
    std::string error;
    auto t = load(kScene, error);
    ASSERT_TRUE(t) << error;
    const GameObject& root = *t->root;
    auto* cam = root.transform().find("Main Camera")->gameObject().getComponent<Camera>();
    ASSERT_TRUE(cam);
    EXPECT_FLOAT_EQ(cam->depth, -1);
    EXPECT_FALSE(cam->orthographic);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 40);
    // The layer names become bits: Default is layer 0 and UI is layer 5, so the mask is 1 + 32 =
    // 33.
    EXPECT_EQ(cam->cullingMask, (1 << 0) | (1 << 5));
    auto* data = cam->additionalData();
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->renderPostProcessing);
    EXPECT_EQ(data->antialiasing, AntialiasingMode::FastApproximateAntialiasing);
    EXPECT_TRUE(data->stopNaN);
    EXPECT_EQ(data->rendererIndex, 0);
    EXPECT_FALSE(cam->gameObject().getComponent<PostProcessLayer>()->stopNaNPropagation);
    auto* sun = root.transform().find("Sun")->gameObject().getComponent<Light>();
    EXPECT_EQ(sun->shadows, LightShadows::Soft);
    // The scene gives three numbers for the colour; the alpha left out is expected to be 1.
    EXPECT_EQ(sun->color, (Color{1, 0.9f, 0.8f, 1}));
    auto* rock = root.transform().find("Rock")->gameObject().getComponent<MeshRenderer>();
    EXPECT_EQ(rock->sharedMaterial, gray);
    EXPECT_EQ(rock->sortingOrder, 3);
    EXPECT_EQ(rock->lightmapIndex, 2);
    EXPECT_EQ(rock->gameObject().getComponent<LODGroup>()->lodCount, 3);
    auto* box = rock->gameObject().getComponent<BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->center, (Vector3{0, 1, 0}));
    EXPECT_EQ(box->size, (Vector3{2, 3, 4}));
    EXPECT_EQ(root.transform().find("Flag")->gameObject().getComponent<SpriteRenderer>()->sortingOrder, 10);
    EXPECT_FLOAT_EQ(root.transform().find("Flag")->gameObject().getComponent<SpriteRenderer>()->size.x, 1.6f);
    EXPECT_FLOAT_EQ(root.transform().find("Flag")->gameObject().getComponent<SpriteRenderer>()->size.y, 0.2f);
    auto* spark = root.transform().find("Spark")->gameObject().getComponent<TrailRenderer>();
    ASSERT_TRUE(spark);
    EXPECT_EQ(spark->sharedMaterial, gray);
    EXPECT_FLOAT_EQ(spark->time, 0.5f);
    EXPECT_FLOAT_EQ(spark->minVertexDistance, 0.2f);
    EXPECT_FALSE(spark->emitting);

    // A copy in the scene renders: the pipeline knows its renderers and cameras.
    GameObject& copy = instantiate(root);
    // The main camera has to be the copy's and not the template's, although both carry the
    // MainCamera tag: objects inside a template do not count as part of the scene.
    EXPECT_EQ(Camera::main(), copy.transform().find("Main Camera")->gameObject().getComponent<Camera>());
    EXPECT_EQ(copy.transform().find("Rock")->gameObject().getComponent<MeshRenderer>()->sharedMaterial, gray);
}

TEST_F(RenderReaders, AWrongFieldFailsTheTemplateWithItsName) {
    struct Case {
        const char* component;
        const char* why;
    };
    // Pairs a faulty component with the words its error must contain. The faults differ in kind:
    // an unknown layer, an unknown enum name, a number where a name belongs, a missing asset, a
    // count below the limit and a vector one number short.
    const Case cases[] = {
        {R"({"type": "Camera", "cullingMask": ["Nowhere"]})", "cullingMask names no layer Nowhere"},
        {R"({"type": "Camera", "cameraType": "VR"})", "cameraType has no value VR"},
        {R"({"type": "Light", "shadows": 3})", "shadows is not one of its names"},
        {R"({"type": "MeshRenderer", "sharedMaterial": "Material/none"})", "no Material at Material/none"},
        {R"({"type": "LODGroup", "lodCount": 0})", "lodCount is below 1"},
        {R"({"type": "BoxCollider", "size": [1, 2]})", "size is not [x, y, z]"},
    };
    for (const Case& c : cases) {
        std::string error;
        auto t = load(std::string(R"({"name": "T", "components": [)") + c.component + "]}", error);
        EXPECT_FALSE(t) << c.component;
        // Searches for the reason inside the error instead of comparing the whole text, so the
        // decoder may add its own context around it.
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

} // namespace
} // namespace zq
