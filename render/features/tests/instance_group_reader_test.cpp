/*
 * Decodes object templates from JSON text and checks that the instance group component comes out
 * with its mesh, material and instance list, or that decoding fails with a reason. The fixture
 * registers the component readers, and its load() supplies the one material the texts can refer
 * to, so no real content is needed.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/content/asset_decoder.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "render/features/features_component_readers.h"
#include "render/features/vad_gpu_instance_group.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

struct GroupReaders : ::testing::Test {
    LogCapture log;
    Engine engine;
    std::shared_ptr<Material> grass = std::make_shared<Material>(Shader::Named("Grass"));
    GroupReaders() {
        // The readers are registered after the reset, since the reader registry is itself reached
        // through a shared instance.
        resetSingletons();
        registerRenderFeaturesContent(content::TemplateComponentReaders::Instance());
    }
    ~GroupReaders() override { resetSingletons(); }
    // Returns null with the reason in error when decoding fails. References are resolved by the
    // lambda: the grass address gives the fixture's own material, so tests can compare pointers,
    // and other addresses fail with a message.
    std::shared_ptr<ObjectTemplate> load(const std::string& text, std::string& error) {
        auto assets = [this](const std::string& address, AssetKind,
                             std::string& err) -> std::shared_ptr<Asset> {
            if (address == "Material/grass") return grass;
            err = "no asset " + address;
            return nullptr;
        };
        return exactAs<ObjectTemplate>(content::AssetDecoder::decode(AssetKind::ObjectTemplate, text, nullptr,
                                                                     ImageCaps{}, error, assets));
    }
};

TEST_F(GroupReaders, AnInstanceGroupReadsItsMeshMaterialAndInstances) {
    std::string error;
    // The two instances use the two accepted forms: a position, or a full matrix of 16 numbers.
    auto t = load(
        R"({"name": "field", "components": [{"type": "VAD_GPUInstanceGroup", "material": "Material/grass",
        "mesh": {"name": "tuft", "vertexCount": 12}, "GrassSize": [2, 1, 0.5], "CaptureLightmap": true,
        "instanceInfos": [
          {"position": [1, 2, 3], "lightmapUVs": [0.5, 0.5, 0.25, 0]},
          {"matrix": [2, 0, 0, 0,  0, 2, 0, 0,  0, 0, 2, 0,  4, 5, 6, 1]}]}]})",
        error);
    ASSERT_TRUE(t) << error;
    const auto* g = t->root->getComponent<VAD_GPUInstanceGroup>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->material(), grass);
    ASSERT_TRUE(g->Mesh());
    EXPECT_EQ(g->Mesh()->name, "tuft");
    EXPECT_EQ(g->_GrassSize.x, 2);
    EXPECT_TRUE(g->CaptureLightmap);
    ASSERT_EQ(g->_instanceInfos.size(), 2u);
    EXPECT_EQ(g->_instanceInfos[0].InstanceLocalMatrix.translation().z, 3);
    EXPECT_EQ(g->_instanceInfos[0].LightmapUVs.z, 0.25f);
    // The numbers 4, 5, 6 stand at indices 12 to 14, which is column 3 when read by columns. Read
    // by rows, at(0, 3) would be 0.
    EXPECT_EQ(g->_instanceInfos[1].InstanceLocalMatrix.at(0, 3), 4) << "column by column";
    EXPECT_EQ(g->_instanceInfos[1].InstanceLocalMatrix.at(1, 1), 2);
}

TEST_F(GroupReaders, ABadInstanceListFailsTheTemplateWithTheReason) {
    std::string error;
    EXPECT_FALSE(load(R"({"name": "f", "components": [{"type": "VAD_GPUInstanceGroup",
        "instanceInfos": [{"matrix": [1, 2, 3]}]}]})",
                      error));
    // Three numbers cannot fill a matrix; the whole template is refused instead of the one
    // instance being skipped.
    EXPECT_NE(error.find("16 numbers"), std::string::npos) << error;
}

} // namespace
} // namespace zq
