/*
 * Decodes object templates from JSON text and checks the components that the registered readers
 * build from it. The fixture registers the render and scene readers on freshly reset singletons
 * and offers a loader that hands back either a template or null. The test first follows the
 * references of one good template to the objects they name, then feeds in malformed components
 * that must all be refused.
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
#include "platform/render/mesh_renderer.h"
#include "platform/render/templates/render_component_readers.h"
#include "world/scene/scene_component_readers.h"
#include "world/scene/zq_lightmap_settings.h"
#include "world/scene/zq_scene_lightmap_ctrl.h"
#include "world/scene/zq_tod_mgr.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

struct SceneReaders : ::testing::Test {
    Engine engine;
    LogCapture log;
    // The reset comes first so that the readers are registered into the singleton state this test
    // goes on to use.
    SceneReaders() {
        resetSingletons();
        registerRenderContent(content::TemplateComponentReaders::Instance());
        registerSceneContent(content::TemplateComponentReaders::Instance());
    }
    ~SceneReaders() override { resetSingletons(); }
    // A refused text gives null, which is what both the good and the bad cases are judged by.
    std::shared_ptr<ObjectTemplate> load(const std::string& text, std::string& error) {
        return exactAs<ObjectTemplate>(
            content::AssetDecoder::decode(AssetKind::ObjectTemplate, text, nullptr, ImageCaps{}, error));
    }
};

TEST_F(SceneReaders, LightmapsAndTheTimeOfDayComeFromTemplates) {
    std::string error;
    // Paths start at the template's root, not at the object that holds the component: the one on
    // "Scene" is written "Scene/back", not "back". The settings also name renderers that come
    // later in the text.
    auto t = load(R"({"name": "Root", "components": [
        {"type": "ZqSceneLightmapCtrl", "lightmapCount": 2},
        {"type": "ZqLightmapSettings", "listLightmapInfo": [
            {"renderer": "rock", "lightmapIndex": 1, "lightmapScaleOffset": [0.5, 0.5, 0, 0.5]},
            {"renderer": "tree", "lightmapIndex": 0}]}],
      "children": [
        {"name": "rock", "components": [{"type": "MeshRenderer"}]},
        {"name": "tree", "components": [{"type": "MeshRenderer"}]},
        {"name": "Scene", "components": [{"type": "ZqTODMgr", "actorBackLight": "Scene/back"}],
         "children": [{"name": "back", "components": [{"type": "Light"}]}]}]})",
                  error);
    ASSERT_TRUE(t) << error;
    const GameObject& root = *t->root;
    EXPECT_EQ(root.getComponent<ZqSceneLightmapCtrl>()->lightmapCount, 2);
    auto& list = root.getComponent<ZqLightmapSettings>()->listLightmapInfo;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].renderer.get(), root.transform().find("rock")->gameObject().getComponent<MeshRenderer>());
    EXPECT_EQ(list[1].renderer.get(), root.transform().find("tree")->gameObject().getComponent<MeshRenderer>());
    EXPECT_EQ(list[0].lightmapScaleOffset, (Vector4{0.5f, 0.5f, 0, 0.5f}));
    // The entry for "tree" leaves this field out, so the default is checked here.
    EXPECT_EQ(list[1].lightmapScaleOffset, (Vector4{1, 1, 0, 0}));
    auto* tod = root.transform().find("Scene")->gameObject().getComponent<ZqTODMgr>();
    ASSERT_TRUE(tod);
    EXPECT_EQ(tod->actorBackLight.get(), root.transform().find("Scene/back")->gameObject().getComponent<Light>());
    EXPECT_EQ(tod->todData, nullptr);

    // One wrong shape each: an object for a list, one number for a four-part vector, a fractional
    // count, a number for a list, a number as a list entry, and a number for todData.
    for (const char* bad : {R"({"type": "ZqLightmapSettings", "listLightmapInfo": {}})",
                            R"({"type": "ZqLightmapSettings", "listLightmapInfo": [{"lightmapScaleOffset": [1]}]})",
                            R"({"type": "ZqSceneLightmapCtrl", "lightmapCount": 1.5})",
                            R"({"type": "ZqSceneLightmapCtrl", "lightmaps": 3})",
                            R"({"type": "ZqSceneLightmapCtrl", "lightmaps": [7]})",
                            R"({"type": "ZqTODMgr", "todData": 3})"}) {
        EXPECT_FALSE(load(std::string(R"({"name": "T", "components": [)") + bad + "]}", error)) << bad;
    }
}

} // namespace
} // namespace zq
