/*
 * Checks the look-up tables a renderer asset builds from its clips, the tag matrices of a single
 * clip, and the reading of an asset from JSON. Init fills the tables: on the asset for clip names,
 * tags and the default clip, and on the clip for its matrices by tag. A matrix look-up that finds
 * no table or no such tag falls back to the identity.
 */
#include "render/instancing/tests/crowd_fixture.h"

#include "platform/content/data_asset.h"

namespace zq::EasyGPUInstancing::testing {
namespace {

using Assets = CrowdFixture;

TEST_F(Assets, InitBuildsTheTablesOnce) {
    auto asset = makeAsset("soldier", BakeType::BoneMatrixAnimation,
                           {{.name = "idle", .isDefault = true}, {.name = "run"}, {.name = "attack", .isDefault = true}});
    (*asset->animationList)[1]->tagNames = std::vector<std::string>{"hand_r", "head"};
    (*asset->animationList)[1]->tagMatrices.emplace(2);
    (*asset->animationList)[2]->tagNames = std::vector<std::string>{"tail"};
    (*asset->animationList)[2]->tagMatrices.emplace(1);
    // The tag table is not built yet and ContainsTag does not build it; the clip look-ups that
    // follow do, and hand_r is then found.
    EXPECT_FALSE(asset->ContainsTag("hand_r"));
    EXPECT_EQ(asset->TryGetClipByName("run"), (*asset->animationList)[1]);
    EXPECT_EQ(asset->TryGetClipByName("RUN"), nullptr) << "the asset's look-up keeps case";
    // idle and attack are both marked as default, and the later one wins.
    EXPECT_EQ(asset->DefaultClip()->name, "attack");
    EXPECT_TRUE(asset->ContainsTag("hand_r"));
    EXPECT_TRUE(asset->ContainsTag("head"));
    EXPECT_FALSE(asset->ContainsTag("tail")) << "only the first clip with tags adds them";
    EXPECT_EQ(asset->AnimationCount(), 3);
    // With the list emptied, a second Init that rebuilt the tables would lose idle. It is still
    // found, so Init does its work once.
    asset->animationList->clear();
    asset->Init();
    EXPECT_NE(asset->TryGetClipByName("idle"), nullptr);
    RendererAsset empty;
    empty.Init();
    EXPECT_TRUE(empty.inited);
    EXPECT_EQ(empty.AnimationCount(), 0);
    EXPECT_EQ(empty.DefaultClip(), nullptr);
}

TEST_F(Assets, TagMatricesOfTheWrongCountGiveTheIdentity) {
    InstancingAnimationClip c;
    c.tagNames = std::vector<std::string>{"hand_r", "head"};
    // One matrix list for two tag names: Init logs the mismatch and leaves the grouping unset.
    c.tagMatrices.emplace(1);
    c.Init();
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"Init animation info failed. Tag matrix error."});
    EXPECT_FALSE(c.matricesGroupByTarg.has_value());
    EXPECT_FLOAT_EQ(c.GetMatrixListByTag("hand_r", 0).at(0, 0), 1);
    EXPECT_FLOAT_EQ(c.GetMatrixListByTag("hand_r", 0).at(0, 3), 0);
}

TEST_F(Assets, TagMatricesClampTheFrameAndARepeatedTagKeepsTheFirst) {
    InstancingAnimationClip c;
    c.tagNames = std::vector<std::string>{"hand_r", "hand_r"};
    std::vector<Matrix4x4> frames(3), other(1);
    // Frame i carries i + 1 as its x translation, so the value names the frame: -4 clamps to frame
    // 0 and gives 1, 40 clamps to frame 2 and gives 3.
    for (int i = 0; i < 3; ++i) frames[static_cast<std::size_t>(i)].at(0, 3) = static_cast<float>(i + 1);
    // 99 would show up if the second list replaced the first one for the same tag.
    other[0].at(0, 3) = 99;
    c.tagMatrices = std::vector<InstancingAnimationClip::MatrixList>{InstancingAnimationClip::MatrixList(frames),
                                                                    InstancingAnimationClip::MatrixList(other)};
    c.Init();
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
    EXPECT_FLOAT_EQ(c.GetMatrixListByTag("hand_r", -4).at(0, 3), 1);
    EXPECT_FLOAT_EQ(c.GetMatrixListByTag("hand_r", 1).at(0, 3), 2);
    EXPECT_FLOAT_EQ(c.GetMatrixListByTag("hand_r", 40).at(0, 3), 3);
    EXPECT_FLOAT_EQ(c.GetMatrixListByTag("head", 1).at(0, 3), 0);
}

TEST_F(Assets, TheReaderTakesTheAuthoredFields) {
    auto data = content::DataAsset::parse(R"({"type": "RendererAsset", "fields": {
        "assetName": "soldier_bm", "mesh": {"name": "soldier", "vertexCount": 320},
        "material": {"name": "soldier_bm", "shader": "EasyGPUInstancing/BoneMatrix"},
        "openShadow": true, "boundingCenter": [0, 1, 0], "boundingRadius": 1.5, "layerMask": 256,
        "bakeType": "BoneMatrixAnimation",
        "animationList": [{"name": "idle", "length": 1, "startIndex": 0, "pixelsCount": 180, "totalFrame": 30,
                           "bonesCount": 2, "isLoop": true, "isDefault": true, "transition": 0.2,
                           "tagNames": ["hand_r"],
                           "tagMatrices": [[[1,0,0,5, 0,1,0,6, 0,0,1,7, 0,0,0,1]]]}]}})");
    auto a = RendererAsset::FromDataAsset(*data);
    EXPECT_EQ(a->assetName, "soldier_bm");
    EXPECT_EQ(a->mesh->name, "soldier");
    EXPECT_EQ(a->mesh->vertexCount, 320);
    EXPECT_EQ(a->material->shader->name, "EasyGPUInstancing/BoneMatrix");
    EXPECT_TRUE(a->openShadow);
    EXPECT_FLOAT_EQ(a->boundingCenter.y, 1);
    EXPECT_EQ(a->layerMask, 256);
    EXPECT_EQ(a->bakeType, BakeType::BoneMatrixAnimation);
    ASSERT_EQ(a->AnimationCount(), 1);
    const auto& c = *(*a->animationList)[0];
    EXPECT_EQ(c.pixelsCount, 180);
    EXPECT_TRUE(c.isDefault);
    a->Init();
    // The 16 numbers are read row by row, so 5, 6 and 7 end the first three rows, and row 1,
    // column 3 is 6.
    EXPECT_FLOAT_EQ(c.GetMatrixListByTag("hand_r", 0).at(1, 3), 6);
    // A wrong asset type, an unknown bake type and a matrix of one number instead of 16 are each
    // refused by an exception.
    for (const char* bad : {R"({"type": "ZqTODData", "fields": {}})",
                            R"({"type": "RendererAsset", "fields": {"bakeType": "Skinned"}})",
                            R"({"type": "RendererAsset", "fields": {"animationList": [{"tagMatrices": [[[1]]]}]}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(RendererAsset::FromDataAsset(*content::DataAsset::parse(bad)), std::invalid_argument);
    }
}

} // namespace
} // namespace zq::EasyGPUInstancing::testing
