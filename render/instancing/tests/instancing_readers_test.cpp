/*
 * Decodes object templates from JSON text, both inline ones and the packaged soldier, and checks
 * that the instancing components come out with the right values. The fixture registers the
 * component readers and feeds the decoder a single data asset through a look-up callback. In the
 * crowd tests the decoded template is then instantiated and the engine stepped, so that the checks
 * cover both the fields read and the running animator. Readers have to be registered before a
 * template that uses them is loaded.
 */
#include "render/instancing/tests/crowd_fixture.h"

#include "platform/content/asset_decoder.h"
#include "platform/content/data_asset.h"
#include "platform/engine/object_template.h"
#include "platform/render/templates/render_component_readers.h"
#include "render/instancing/easy_instancing_animator_lua_user.h"
#include "render/instancing/easy_instancing_animator_vp.h"
#include "render/instancing/gpu_instancing_projector_shadow.h"
#include "render/instancing/instancing_component_readers.h"

#include <fstream>
#include <sstream>

namespace zq::EasyGPUInstancing::testing {
namespace {

struct Readers : CrowdFixture {
    std::shared_ptr<content::DataAsset> data = content::DataAsset::parse(R"({"type": "RendererAsset", "fields": {
        "assetName": "soldier_vp", "mesh": {"name": "soldier"}, "layerMask": 1, "boundingRadius": 1,
        "bakeType": "VertexAnimation",
        "animationList": [{"name": "idle", "length": 1, "totalFrame": 30, "isLoop": true, "isDefault": true}]}})");
    Readers() { registerInstancingContent(content::TemplateComponentReaders::Instance()); }
    std::shared_ptr<ObjectTemplate> load(const std::string& text, std::string& error) {
        // The callback reads data when it is called, not when the fixture is built, so a test can
        // swap the asset before loading. Any other address sets err and gives null.
        auto assets = [this](const std::string& address, AssetKind, std::string& err) -> std::shared_ptr<Asset> {
            if (address == "Instancing/soldier_vp") return data;
            err = "no asset " + address;
            return nullptr;
        };
        return exactAs<ObjectTemplate>(
            content::AssetDecoder::decode(AssetKind::ObjectTemplate, text, nullptr, ImageCaps{}, error, assets));
    }
};

TEST_F(Readers, ACharacterTemplateGivesItsAnimatorsOneSharedAsset) {
    const char* text = R"({"name": "crowd_soldier", "components": [
        {"type": "EasyInstancingAnimator_VP", "rendererAsset": "Instancing/soldier_vp", "animSpeed": 1.5,
         "cullingType": "CullCompletely", "subRendererCount": 1,
         "attachedRenderers": [{"attachedTag": "hand_r", "transform": "sword"}]},
        {"type": "EasyInstancingAnimatorLuaUser"}],
        "children": [{"name": "sword"}]})";
    std::string error;
    auto a = load(text, error);
    ASSERT_TRUE(a) << error;
    // The same text is decoded a second time so that two separate templates exist; the pointer
    // comparison below then shows that they share one RendererAsset.
    auto b = load(text, error);
    ASSERT_TRUE(b) << error;
    const auto* va = a->root->getComponent<EasyInstancingAnimator_VP>();
    const auto* vb = b->root->getComponent<EasyInstancingAnimator_VP>();
    ASSERT_NE(va, nullptr);
    EXPECT_EQ(va->rendererAsset->assetName, "soldier_vp");
    EXPECT_EQ(va->rendererAsset, vb->rendererAsset) << "one asset per data asset";
    EXPECT_FLOAT_EQ(va->animSpeed, 1.5f);
    EXPECT_EQ(va->cullingType, AnimationCullingType::CullCompletely);
    EXPECT_EQ(va->subRendererCount, 1);
    ASSERT_EQ(va->attachedRenderers.size(), 1u);
    EXPECT_EQ(va->attachedRenderers[0].attachedTag, "hand_r");
    // The name sword is resolved among the template's own children, so the reference points at the
    // node inside this very template.
    EXPECT_EQ(va->attachedRenderers[0].transform.get(), a->root->transform().find("sword"));
    EXPECT_NE(a->root->getComponent<EasyInstancingAnimatorLuaUser>(), nullptr);

    GameObject& one = instantiate(*a->root);
    one.transform().setPosition({0, 0, 10});
    instantiate(*a->root).transform().setPosition({1, 0, 10});
    engine.step(0.1);
    // Both instances joined one group, and it can be seen through the template's component because
    // the instances share its rendererAsset.
    EXPECT_EQ(va->rendererAsset->groups.size(), 1u);
    EXPECT_EQ(va->rendererAsset->groups[0]->DataCount(), 2);
    // Nothing called Play: idle runs because its clip is marked isDefault.
    EXPECT_EQ(*one.getComponent<EasyInstancingAnimator_VP>()->CurrentAnimName(), "idle");

    // Each entry breaks one thing: an address the callback does not know, a cullingType that is no
    // enum name, an attached transform that is not in the template, and a number where a boolean
    // is expected. All must fail the load.
    for (const char* bad : {R"({"type": "EasyInstancingAnimator_VP", "rendererAsset": "Instancing/none"})",
                            R"({"type": "EasyInstancingAnimator_BM", "cullingType": "Sometimes"})",
                            R"({"type": "EasyInstancingAnimator_BM", "attachedRenderers": [{"transform": "nowhere"}]})",
                            R"({"type": "GPUInstancingProjectorShadow", "openGpuInstancingShadow": 1})"}) {
        EXPECT_FALSE(load(std::string(R"({"name": "T", "components": [)") + bad + "]}", error)) << bad;
    }
}

// A missing file gives an empty string and a non-fatal failure, so the caller goes on with empty
// text.
std::string packaged(const std::string& path) {
    std::ifstream in(std::string(ZQ_SOURCE_CONTENT) + "/Assets/" + path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    EXPECT_FALSE(s.str().empty()) << path << " is missing";
    return s.str();
}

// The packaged crowd soldier over its baked asset: the sword on "hand_r"
// stands where the attack's tag matrix puts it at the instance's frame.
TEST_F(Readers, ThePackagedSoldierCarriesItsSwordOnTheHand) {
    data = content::DataAsset::parse(packaged("Instancing/soldier_vp.data.json"));
    registerRenderContent(content::TemplateComponentReaders::Instance()); // the sword's renderer
    std::string error;
    auto t = load(packaged("Character/crowd_soldier.prefab.json"), error);
    ASSERT_TRUE(t) << error;
    GameObject& soldier = instantiate(*t->root);
    soldier.transform().setPosition({0, 0, 10});
    engine.step(0.05);
    auto* a = soldier.getComponent<EasyInstancingAnimator_VP>();
    ASSERT_TRUE(a && a->rendererGroupItem);
    EXPECT_EQ(*a->CurrentAnimName(), "idle");
    a->Play("attack", 0, nullptr);
    for (int i = 0; i < 12; ++i) engine.step(0.05);
    a->Pause(true); // the frame stands still while the attachment catches up
    engine.step(0.05);
    const auto& item = *a->rendererGroupItem;
    ASSERT_TRUE(item.currentAnimInfo);
    EXPECT_EQ(item.currentAnimInfo->name, "attack");
    EXPECT_GT(item.currentAnimFrame, 10) << "0.6 s into the 37 frames";
    // Column 3 of the tag matrix is the translation. It is compared with the sword's local
    // position, so the soldier standing at z = 10 does not enter into it.
    const Matrix4x4 m = item.currentAnimInfo->GetMatrixListByTag("hand_r", item.currentAnimFrame);
    const Vector3 at = soldier.transform().find("sword")->localPosition();
    EXPECT_NEAR(at.x, m.at(0, 3), 1e-5f);
    EXPECT_NEAR(at.y, m.at(1, 3), 1e-5f);
    EXPECT_NEAR(at.z, m.at(2, 3), 1e-5f);
    // Guards against three comparisons of near-zero values passing without the arm having moved.
    EXPECT_GT(std::fabs(at.z), 0.1f) << "the raised arm has the hand off its rest place";
}

TEST_F(Readers, TheProjectorShadowAndBakingPiecesRead) {
    std::string error;
    auto t = load(R"({"name": "Projector", "components": [
        {"type": "GPUInstancingProjectorShadow", "openGpuInstancingShadow": true},
        {"type": "BakeTag", "key": "hand_r"}, {"type": "EasySkeletonBaker"}]})",
                  error);
    ASSERT_TRUE(t) << error;
    EXPECT_TRUE(t->root->getComponent<GPUInstancingProjectorShadow>()->openGpuInstancingShadow);
}

} // namespace
} // namespace zq::EasyGPUInstancing::testing
