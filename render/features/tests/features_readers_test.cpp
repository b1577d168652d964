/*
 * Decodes object templates from JSON text and checks that the component readers fill in fields,
 * resolve asset addresses and object names, and refuse wrong values. The fixture registers the
 * readers, and load() runs the decoder with a small resolver that knows three asset addresses.
 * Assets are shared between a template and its copies, whereas references to objects inside the
 * template must point into the copy after instantiation. The second test feeds in one bad field at
 * a time and expects no template and an error that names the field.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/content/asset_decoder.h"
#include "platform/content/template_component_readers.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/shader.h"
#include "platform/render/templates/render_component_readers.h"
#include "platform/render/wind_zone.h"
#include "render/features/command_draw_fur.h"
#include "render/features/depth_renderer.h"
#include "render/features/draw_volumetric_cloud.h"
#include "render/features/eye.h"
#include "render/features/features_component_readers.h"
#include "render/features/mirror_reflection.h"
#include "render/features/multi_lits_container.h"
#include "render/features/planar_reflections.h"
#include "render/features/shader_include.h"
#include "render/features/windzone_extended.h"
#include "render/features/wobble_fur.h"
#include "render/features/zq_post_process_volume_ctrl.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

struct FeatureReaders : ::testing::Test {
    LogCapture log;
    Engine engine;
    std::shared_ptr<Material> fur = std::make_shared<Material>(Shader::Named("Fur"));
    std::shared_ptr<Mesh> quad = std::make_shared<Mesh>();
    std::shared_ptr<Shader> eyeShader = std::make_shared<Shader>();
    FeatureReaders() {
        // Comes before the registering, which writes to a shared instance that a later reset could
        // clear.
        resetSingletons();
        // Both sets are registered because the scene mixes engine components such as Light and
        // WindZone with the ones from the features.
        RenderComponentReaders::registerAll(content::TemplateComponentReaders::Instance());
        registerRenderFeaturesContent(content::TemplateComponentReaders::Instance());
        fur->name = "fur";
        quad->name = "quad";
        eyeShader->name = "Eye";
    }
    ~FeatureReaders() override { resetSingletons(); }
    // The decoder returns a general asset, which is narrowed here to an object template. On
    // failure the result is null and the reason is left in error. The resolver captures the
    // fixture, so it hands out the very objects that the tests compare against.
    std::shared_ptr<ObjectTemplate> load(const std::string& text, std::string& error) {
        // The requested kind is ignored, so an address gives back its asset even where another
        // kind was wanted. Refusing a material in a mesh field is therefore left to the code that
        // receives it, and the quadMesh case below depends on that.
        auto assets = [this](const std::string& address, AssetKind,
                             std::string& err) -> std::shared_ptr<Asset> {
            if (address == "Materials/fur") return fur;
            if (address == "Meshes/quad") return quad;
            if (address == "Shaders/eye") return eyeShader;
            err = "no asset " + address;
            return nullptr;
        };
        return exactAs<ObjectTemplate>(content::AssetDecoder::decode(AssetKind::ObjectTemplate, text, nullptr,
                                                                     ImageCaps{}, error, assets));
    }
};

TEST_F(FeatureReaders, ASceneTemplateGivesEveryComponentItsValuesAndItsCopiesTheirOwnReferences) {
    // Plain names such as "sun" refer to objects within this template, and the type of the field
    // decides what is taken from them: the Light component for MainLight, the game object for
    // objs, the transform for dirObject. Addresses such as "Materials/fur" go to the resolver
    // instead.
    const char* text = R"({"name": "land", "components": [
        {"type": "CommandDrawFur", "material": "Materials/fur", "DrawCount": 6, "EnableDynamicFur": false,
         "defaultFurLength": 0.1},
        {"type": "WobbleFur", "MaxWobble": 0.1, "WobbleSpeed": 2, "Recovery": 0.5},
        {"type": "ResetMaterialTool"},
        {"type": "ShaderInclude", "list": ["Shaders/eye"]}],
      "children": [
        {"name": "sun", "components": [{"type": "Light"}]},
        {"name": "cloud", "components": [{"type": "DrawVolumetricCloud", "horizontalStackSize": 12,
            "cloudHeight": 2, "quadMesh": "Meshes/quad", "cloudMaterial": "Materials/fur", "MainLight": "sun",
            "castShadows": true, "useGpuInstancing": true}]},
        {"name": "vignette", "components": [{"type": "ZqPostProcessVolumeCtrl", "vigColor": [1, 0, 0, 1],
            "vigCenter": [0.4, 0.6], "vigIntensity": 0.3, "vigSmoothness": 0.2}]},
        {"name": "mirror", "components": [{"type": "MirrorReflection",
            "planarSettings": {"m_ResolutionMultiplier": "Quarter", "m_ClipPlaneOffset": 0.1, "m_Shadows": true}}]},
        {"name": "depth", "components": [{"type": "DepthRenderer", "objs": ["sun", "cloud"],
            "mat": "Materials/fur"}]},
        {"name": "lights", "components": [{"type": "MultiLitsContainer", "pointLightList": ["sun"],
            "multiLitDistance": 3}]},
        {"name": "wind", "components": [{"type": "WindZone", "windMain": 2},
            {"type": "WindzoneExtended", "zone": "wind", "shaderProp": "_Wind"}]},
        {"name": "eye", "components": [{"type": "eye", "dirObject": "sun", "depth": 1.2, "IOR": 0.5}]}]})";
    std::string error;
    auto t = load(text, error);
    ASSERT_TRUE(t) << error;
    GameObject& root = *t->root;
    // The root's values are read from the template itself; the children are read from a copy
    // further down, so that the redirecting of references is covered too.
    auto* f = root.getComponent<CommandDrawFur>();
    ASSERT_NE(f, nullptr);
    // Compared by pointer: the field must hold the fixture's own material, not an equal one.
    EXPECT_EQ(f->material, fur);
    EXPECT_EQ(f->DrawCount, 6);
    EXPECT_FALSE(f->EnableDynamicFur);
    EXPECT_FLOAT_EQ(f->defaultFurLength, 0.1f);
    EXPECT_FLOAT_EQ(root.getComponent<WobbleFur>()->WobbleSpeed, 2);
    ASSERT_EQ(root.getComponent<ShaderInclude>()->list.size(), 1u);
    EXPECT_EQ(root.getComponent<ShaderInclude>()->list[0], eyeShader);

    // Everything below is looked up by child name in the copy. If the copying kept the old
    // references, they would still point at the template's objects and the pointer comparisons
    // would fail.
    GameObject& copy = instantiate(root);
    Transform* sun = copy.transform().find("sun");
    ASSERT_NE(sun, nullptr);
    auto* cloud = copy.transform().find("cloud")->gameObject().getComponent<DrawVolumetricCloud>();
    EXPECT_EQ(cloud->horizontalStackSize, 12);
    EXPECT_FLOAT_EQ(cloud->cloudHeight, 2);
    EXPECT_EQ(cloud->quadMesh, quad);
    EXPECT_TRUE(cloud->castShadows);
    EXPECT_TRUE(cloud->useGpuInstancing);
    EXPECT_EQ(cloud->MainLight.get(), sun->gameObject().getComponent<Light>()) << "the copy's own light";
    auto* vig = copy.transform().find("vignette")->gameObject().getComponent<ZqPostProcessVolumeCtrl>();
    EXPECT_EQ(vig->vigCenter, (Vector2{0.4f, 0.6f}));
    EXPECT_FLOAT_EQ(vig->vigIntensity, 0.3f);
    auto* mirror = copy.transform().find("mirror")->gameObject().getComponent<MirrorReflection>();
    // The enum is written as text in the template and sits in a nested object, so this covers both
    // the name lookup and the descent into planarSettings.
    EXPECT_EQ(mirror->planarSettings.m_ResolutionMultiplier,
              PlanarReflections::ResolutionMulltiplier::Quarter);
    EXPECT_TRUE(mirror->planarSettings.m_Shadows);
    auto* depth = copy.transform().find("depth")->gameObject().getComponent<DepthRenderer>();
    ASSERT_EQ(depth->objs.size(), 2u);
    // The same name that gave a Light above gives the game object itself here, and the list keeps
    // the order of the template.
    EXPECT_EQ(depth->objs[0].get(), &sun->gameObject());
    EXPECT_EQ(depth->mat, fur);
    auto* lights = copy.transform().find("lights")->gameObject().getComponent<MultiLitsContainer>();
    ASSERT_EQ(lights->pointLightList.size(), 1u);
    EXPECT_EQ(lights->pointLightList[0].get(), sun->gameObject().getComponent<Light>());
    EXPECT_FLOAT_EQ(lights->multiLitDistance, 3);
    auto* wind = copy.transform().find("wind")->gameObject().getComponent<WindzoneExtended>();
    EXPECT_EQ(wind->shaderProp, "_Wind");
    // The zone names the object its own component sits on, so a reference back to the same object
    // must also end up inside the copy.
    EXPECT_EQ(wind->zone.get(), copy.transform().find("wind")->gameObject().getComponent<WindZone>());
    EXPECT_FLOAT_EQ(wind->zone.get()->windMain, 2);
    auto* e = copy.transform().find("eye")->gameObject().getComponent<eye>();
    EXPECT_EQ(e->dirObject.get(), sun);
    EXPECT_FLOAT_EQ(e->depth, 1.2f);
    // The template gives depth and IOR but no radius, and a field that is not mentioned must keep
    // the value the component starts with.
    EXPECT_FLOAT_EQ(e->radius, 0.143f) << "left out: the default";
}

TEST_F(FeatureReaders, BadValuesAreRefusedWithTheFieldNamed) {
    struct Case {
        const char* entry;
        const char* says;
    };
    // Each row breaks a different rule: text where a number belongs, an enum name that does not
    // exist, an asset of the wrong kind, and a single name where a list is expected.
    const Case cases[] = {
        {R"({"type": "CommandDrawFur", "DrawCount": "many"})", "DrawCount"},
        {R"({"type": "MirrorReflection", "planarSettings": {"m_ResolutionMultiplier": "Tenth"}})",
         "m_ResolutionMultiplier"},
        {R"({"type": "DrawVolumetricCloud", "quadMesh": "Materials/fur"})", "quadMesh"},
        {R"({"type": "MultiLitsContainer", "pointLightList": "sun"})", "pointLightList"},
    };
    for (const Case& c : cases) {
        std::string error;
        // Wraps the component in the smallest template that can hold it, so the bad field is the
        // only thing that can be refused.
        auto t = load(std::string(R"({"name": "bad", "components": [)") + c.entry + "]}", error);
        EXPECT_FALSE(t) << c.entry;
        // Only the field name is searched for, so the rest of the message may be reworded freely.
        // For the nested case the inner field must be named; mentioning planarSettings alone would
        // not do.
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

} // namespace
} // namespace zq
