/*
 * Checks that content written as JSON becomes renderer data, volume profiles and fog components
 * with the right values, and that bad content is refused with a message naming the place. The
 * fixture registers the component readers and fills a Store, a table from address to asset.
 * renderer() reads a data asset and then resolves its links itself, while scene() hands the
 * Store's resolver to the decoder. Assets that a text names must be in the Store before either is
 * called.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/content/asset_decoder.h"
#include "platform/content/data_asset.h"
#include "platform/content/template_component_readers.h"
#include "platform/content/template_fields.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "platform/render/material.h"
#include "platform/render/post_processing_effects.h"
#include "platform/render/shader.h"
#include "platform/render/templates/render_component_readers.h"
#include "platform/render/texture_2d.h"
#include "platform/render/volume.h"
#include "platform/render/volume_profile.h"
#include "render/features/cloud_shadow_feature.h"
#include "render/features/custom_forward_renderer.h"
#include "render/features/custom_forward_renderer_data.h"
#include "render/features/custom_render_objects.h"
#include "render/features/features_component_readers.h"
#include "render/features/fog_of_war.h"
#include "render/features/full_scene_tint.h"
#include "render/features/mobile_motion_blur.h"
#include "render/features/post_transition_blur_wave_pass.h"
#include "render/features/renderer_data_reader.h"
#include "render/features/volume_profile_reader.h"
#include "render/volume/circle_based_bloom.h"
#include "ui/texture_library.h"

#include <gtest/gtest.h>

#include <map>

namespace zq {
namespace {

// The name matters as well as the pixels, because a TextureLibrary takes a picture's number from
// it. The pixels are 4 x 4 with four bytes each, 64 zeros in all.
std::shared_ptr<Texture2D> picture(const std::string& name) {
    auto t = std::make_shared<Texture2D>();
    t->width = t->height = 4;
    t->pixels.assign(4 * 4 * 4, 0);
    t->name = name;
    return t;
}

// Content addresses answered from a table, as a template load's bundles do.
struct Store {
    std::map<std::string, std::shared_ptr<Asset>> assets;
    content::TemplateLinks::AssetResolver resolver() {
        // Captures this, so the Store must outlive the resolver. The asset kind is ignored, so a
        // material can be handed out where a shader was asked for; one refusal case relies on that
        // to reach the type check behind it.
        return [this](const std::string& address, AssetKind, std::string& error) -> std::shared_ptr<Asset> {
            auto it = assets.find(address);
            if (it != assets.end()) return it->second;
            error = "no asset " + address;
            return nullptr;
        };
    }
    void data(const std::string& address, const std::string& json) {
        assets[address] = content::DataAsset::parse(json);
        // The name is the part after the last slash: "Render/LandProfile" gives "LandProfile".
        // Without a slash rfind returns npos, npos + 1 wraps to 0 and the whole address becomes
        // the name.
        assets[address]->name = address.substr(address.rfind('/') + 1);
    }
};

struct ContentDataReaders : ::testing::Test {
    LogCapture log;
    Engine engine;
    Store store;
    std::shared_ptr<Shader> tintShader = std::make_shared<Shader>();
    std::shared_ptr<Material> tint;
    // The reset comes before the readers are registered, so that the registrations go into the
    // state the test will use. The shader and material are filed as the same objects the members
    // hold, which lets the tests compare pointers.
    ContentDataReaders() {
        resetSingletons();
        RenderComponentReaders::registerAll(content::TemplateComponentReaders::Instance());
        registerRenderFeaturesContent(content::TemplateComponentReaders::Instance());
        tintShader->name = "Project/FullSceneTint";
        tint = std::make_shared<Material>(tintShader);
        store.assets["Shader/Project/FullSceneTint"] = tintShader;
        store.assets["Render/FullSceneTint"] = tint;
    }
    ~ContentDataReaders() override { resetSingletons(); }

    // Two stages can fail: reading throws Bad for a wrong shape, and resolving returns false when
    // an address cannot be satisfied. Both come out as null with the reason in error. The data is
    // complete after the second stage, since reading just records the addresses on the links.
    std::shared_ptr<CustomForwardRendererData> renderer(const std::string& json, std::string& error) {
        auto data = content::DataAsset::parse(json);
        content::TemplateLinks links;
        std::shared_ptr<CustomForwardRendererData> out;
        try {
            out = readRendererData(*data, links);
        } catch (const content::fields::Bad& bad) {
            error = bad.what();
            return nullptr;
        }
        // resolve() takes an object, and renderer data belongs to none, so an empty one is passed.
        GameObject& none = GameObject::create("none");
        if (!links.resolve(none, error, store.resolver())) return nullptr;
        return out;
    }
    // The decoder gets the Store's resolver, so the assets named by the template, and those named
    // in turn by its data assets, come from the same table.
    std::shared_ptr<ObjectTemplate> scene(const std::string& text, std::string& error) {
        return exactAs<ObjectTemplate>(content::AssetDecoder::decode(AssetKind::ObjectTemplate, text, nullptr,
                                                                     ImageCaps{}, error, store.resolver()));
    }
};

TEST_F(ContentDataReaders, RendererDataListsItsFeaturesInOrderWithNamesFlagsSettingsAndResources) {
    std::string error;
    auto data = renderer(R"({"type": "CustomForwardRendererData", "fields": {
        "isUseCustomTarget": true,
        "shaders": ["Shader/Project/FullSceneTint"],
        "rendererFeatures": [
          {"type": "FogOfWarRenderFeature", "name": "FogOfWar"},
          {"type": "MotionRenderFeature", "name": "MotionBlur", "active": false},
          {"type": "DrawMeshInstancedRenderFeature", "name": "DrawInstance"},
          {"type": "PostTransitionBlurWavePass", "name": "Wave", "settings": {"blurResolustion": 2, "waveSpeed": 0.7}},
          {"type": "CloudShadowFeature", "name": "Clouds", "settings": {"m_Scale": 0.2, "m_StartXYSpeedXY": [1, 2, 3, 4]}},
          {"type": "FullSceneTint", "name": "Tint", "settings": {"mat": "Render/FullSceneTint", "Color": [1, 0, 0, 1]}},
          {"type": "CopyOpaqueColorTextureFeature", "name": "Copy"},
          {"type": "CustomRenderObjects", "name": "Objects", "settings": {"Event": 500,
             "filterSettings": {"RenderQueueType": "Transparent", "LayerMask": 6, "PassNames": ["A"]},
             "depthCompareFunction": "Always", "cameraSettings": {"cameraFieldOfView": 40}}}]}})",
                         error);
    ASSERT_TRUE(data) << error;
    EXPECT_TRUE(data->isUseCustomTarget());
    ASSERT_EQ(data->resources.size(), 1u);
    // Compares pointers: the address must lead to the very shader in the Store, not to another of
    // the same name.
    EXPECT_EQ(data->resources[0], tintShader);
    std::vector<std::string> names;
    for (auto& f : data->rendererFeatures) names.push_back(f->name);
    EXPECT_EQ(names, (std::vector<std::string>{"FogOfWar", "MotionBlur", "DrawInstance", "Wave", "Clouds", "Tint",
                                               "Copy", "Objects"}));
    // Feature 1 says "active": false; feature 2 leaves the key out and must come out active.
    EXPECT_FALSE(data->rendererFeatures[1]->isActive());
    EXPECT_TRUE(data->rendererFeatures[2]->isActive());
    // The casts show that the type string made the right class. Indexes follow the JSON list from
    // zero: 3 is Wave, 4 Clouds, 5 Tint and 7 Objects.
    auto* wave = dynamic_cast<PostTransitionBlurWavePass*>(data->rendererFeatures[3].get());
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->blurResolustion, 2);
    EXPECT_FLOAT_EQ(wave->waveSpeed, 0.7f);
    auto* clouds = dynamic_cast<CloudShadowFeature*>(data->rendererFeatures[4].get());
    ASSERT_NE(clouds, nullptr);
    EXPECT_FLOAT_EQ(clouds->m_Scale, 0.2f);
    EXPECT_EQ(clouds->m_StartXYSpeedXY, (Vector4{1, 2, 3, 4}));
    auto* t = dynamic_cast<FullSceneTint*>(data->rendererFeatures[5].get());
    ASSERT_NE(t, nullptr);
    // The settings give mat as an address, so it is filled when the links resolve, not while the
    // settings are read.
    EXPECT_EQ(t->mysetting.mat, tint);
    EXPECT_EQ(t->mysetting.Color, (Color{1, 0, 0, 1}));
    auto* objects = dynamic_cast<CustomRenderObjects*>(data->rendererFeatures[7].get());
    ASSERT_NE(objects, nullptr);
    // The JSON gives this event as the number 500, but the queue type and the compare function by
    // name; both forms must reach their enums.
    EXPECT_EQ(objects->settings.Event, RenderPassEvent::AfterRenderingTransparents);
    EXPECT_EQ(objects->settings.filterSettings.RenderQueueType, CustomRenderObjectsPass::RenderQueueType::Transparent);
    EXPECT_EQ(objects->settings.filterSettings.LayerMask, 6);
    EXPECT_EQ(objects->settings.filterSettings.PassNames, (std::vector<std::string>{"A"}));
    EXPECT_EQ(objects->settings.depthCompareFunction, CompareFunction::Always);
    EXPECT_FLOAT_EQ(objects->settings.cameraSettings.cameraFieldOfView, 40);

    // The renderer it makes keeps the resources and the live list.
    auto made = data->Create();
    EXPECT_TRUE(made->m_isUseCustomTarget);
    EXPECT_EQ(made->resources, data->resources);
    // The inactive MotionBlur is among the eight: its flag does not take it off the list.
    EXPECT_EQ(made->GetRendererFeatures().size(), 8u);
}

TEST_F(ContentDataReaders, RendererDataOfAWrongShapeIsRefusedNamingTheField) {
    struct Case {
        const char* json;
        const char* why;
    };
    // The first four are refused while reading, before an address is looked up. The last two have
    // a valid shape and fail on resolving: one address has no entry, the other leads to a material
    // where a shader is needed. A prefix such as rendererFeatures[0] gives the position in the
    // list.
    const Case cases[] = {
        {R"({"type": "Other", "fields": {}})", "not CustomForwardRendererData"},
        {R"({"type": "CustomForwardRendererData", "fields": {"rendererFeatures": [{"type": "Nope"}]}})",
         "rendererFeatures[0]: no renderer feature Nope"},
        {R"({"type": "CustomForwardRendererData", "fields": {"rendererFeatures": [{"name": "x"}]}})",
         "rendererFeatures[0] has no type"},
        {R"({"type": "CustomForwardRendererData", "fields": {"rendererFeatures": [
            {"type": "CloudShadowFeature", "settings": {"m_Scale": "big"}}]}})",
         "rendererFeatures[0]: m_Scale"},
        {R"({"type": "CustomForwardRendererData", "fields": {"shaders": ["Shader/None"]}})", "no asset Shader/None"},
        {R"({"type": "CustomForwardRendererData", "fields": {"shaders": ["Render/FullSceneTint"]}})",
         "not a Shader"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(renderer(c.json, error), nullptr) << c.json;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
}

TEST_F(ContentDataReaders, AVolumeTakesItsProfileWithTheTexturesTheProfileNames) {
    // Two steps of naming are tested: the scene names the profile, and the profile names this
    // texture.
    store.assets["Textures/dirt"] = picture("dirt");
    store.data("Render/LandProfile", R"({"type": "VolumeProfile", "fields": {"components": [
        {"type": "Bloom", "intensity": 0.5},
        {"type": "CircleBasedBloom", "intensity": 1.5, "dirtTexture": "Textures/dirt", "downScaleMode": "Quart_Res"},
        {"type": "MobileMotionBlur", "intensity": 0.6, "quality": "High"},
        {"type": "Vignette", "active": false, "intensity": 0.3, "center": [0.4, 0.6]}]}})");
    std::string error;
    auto t = scene(R"({"name": "land", "children": [{"name": "volume", "components": [
        {"type": "Volume", "isGlobal": true, "weight": 0.5, "priority": 2, "sharedProfile": "Render/LandProfile"}]}]})",
                   error);
    ASSERT_TRUE(t) << error;
    auto* v = t->root->transform().find("volume")->gameObject().getComponent<Volume>();
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(v->weight, 0.5f);
    EXPECT_FLOAT_EQ(v->priority, 2);
    ASSERT_TRUE(v->profile);
    // The Vignette counts too; being inactive keeps it in the profile with its flag off.
    EXPECT_EQ(v->profile->components.size(), 4u);
    EXPECT_FLOAT_EQ(v->profile->TryGet<Bloom>()->intensity, 0.5f);
    auto* circle = v->profile->TryGet<CircleBasedBloom>();
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->dirtTexture, store.assets["Textures/dirt"]) << "a texture the profile names resolves too";
    EXPECT_EQ(circle->downScaleMode, CircleBasedBloom::DownScaleMode::Quart_Res);
    auto* blur = v->profile->TryGet<MobileMotionBlur>();
    EXPECT_FLOAT_EQ(blur->intensity.value, 0.6f);
    EXPECT_TRUE(blur->intensity.overrideState) << "a value the profile gives takes part in the blend";
    // The JSON gives no threshold, so its default must stay out of the blend.
    EXPECT_FALSE(blur->threshold.overrideState);
    EXPECT_EQ(blur->quality.value, MotionBlurQuality::High);
    EXPECT_FALSE(v->profile->TryGet<Vignette>()->active);
}

TEST_F(ContentDataReaders, AProfileOfAWrongShapeFailsTheTemplateNamingTheEffect) {
    // The index is the component's place in the list: in the first row the Bloom at 0 is accepted
    // and the one at 1 is the duplicate.
    const std::pair<const char*, const char*> cases[] = {
        {R"([{"type": "Bloom"}, {"type": "Bloom"}])", "components[1]: a second Bloom"},
        {R"([{"type": "Sparkle"}])", "components[0]: no volume effect Sparkle"},
        {R"([{"type": "DepthOfField", "mode": "Blurry"}])", "components[0]: mode has no value Blurry"},
        {R"([{"type": "ColorLookup", "texture": "Textures/none"}])", "no asset Textures/none"},
    };
    for (auto& [components, why] : cases) {
        // Puts the row's list into the surrounding object and closes both braces. The address is
        // overwritten in each round, so the scene text can stay the same.
        store.data("Render/Bad", std::string(R"({"type": "VolumeProfile", "fields": {"components": )") + components +
                                     "}}");
        std::string error;
        // One bad effect must fail the whole template, not load a volume that lacks it.
        EXPECT_FALSE(scene(R"({"name": "x", "components": [{"type": "Volume", "sharedProfile": "Render/Bad"}]})",
                           error))
            << components;
        EXPECT_NE(error.find(why), std::string::npos) << error;
    }
}

TEST_F(ContentDataReaders, TheFogTakesItsValuesAndATextureLibraryOfAreaShapes) {
    // The pictures are named by their ids, so three have numbers for names and "shape" does not.
    for (const char* id : {"3", "7", "18", "shape"}) store.assets[std::string("Fog/Areas/") + id] = picture(id);
    store.data("Fog/Library", R"({"type": "TextureLibrary", "fields": {"textures":
        ["Fog/Areas/3", "Fog/Areas/7", "Fog/Areas/18", "Fog/Areas/shape"]}})");
    std::string error;
    auto t = scene(R"({"name": "land", "components": [{"type": "FogOfWar", "m_TextureLibrary": "Fog/Library",
        "listDefaultClearedFogIndex": [18], "m_TerrainSize": 128, "keepTime": 2, "m_WorldPos": [64, 0, 64],
        "m_FogParameter": {"fogDensity": 50, "FogTextureScale": 0.25}}]})",
                   error);
    ASSERT_TRUE(t) << error;
    auto* fog = t->root->getComponent<FogOfWar>();
    ASSERT_NE(fog, nullptr);
    EXPECT_EQ(fog->listDefaultClearedFogIndex, std::vector<int>{18});
    EXPECT_FLOAT_EQ(fog->m_TerrainSize, 128);
    EXPECT_FLOAT_EQ(fog->keepTime, 2);
    EXPECT_EQ(fog->m_WorldPos, (Vector3{64, 0, 64}));
    EXPECT_FLOAT_EQ(fog->m_FogParameter.fogDensity, 50);
    EXPECT_FLOAT_EQ(fog->m_FogParameter.FogTextureScale, 0.25f);
    ASSERT_TRUE(fog->m_TextureLibrary);
    EXPECT_EQ(fog->m_TextureLibrary->find(7), store.assets["Fog/Areas/7"]);
    EXPECT_EQ(fog->m_TextureLibrary->DicTextures().size(), 3u) << "a picture not named by a number is left out";
    EXPECT_TRUE(log.contains("texture \"shape\" is not named by a number"));

    // An address without an entry fails the scene as well, and the message puts the field's name
    // before the address.
    EXPECT_FALSE(scene(R"({"name": "x", "components": [{"type": "FogOfWar", "m_TextureLibrary": "Render/None"}]})",
                       error));
    EXPECT_NE(error.find("m_TextureLibrary: Render/None"), std::string::npos) << error;
}

} // namespace
} // namespace zq
