/*
 * Checks the ZqUtil helpers for detail levels and lightmaps on objects built in a bare engine.
 * Each test covers the working case and then the inputs that must change nothing or give a neutral
 * answer: null transforms, objects without the needed component, counts out of range and unknown
 * textures.
 */
#include "core/util/zq_util.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/lightmap_settings.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture_2d.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(ZqUtilRendering, SetLODGroupIndexForcesTheObjectsGroup) {
    Engine engine;
    GameObject& tree = GameObject::create("tree");
    auto& lod = tree.addComponent<LODGroup>();
    lod.lodCount = 3;
    // With three levels the indices run from 0 to 2, so this forces the last one.
    ZqUtil::SetLODGroupIndex(&tree.transform(), 2);
    EXPECT_EQ(lod.forcedLod(), 2);
    ZqUtil::SetLODGroupIndex(&tree.transform(), -1);
    EXPECT_EQ(lod.forcedLod(), -1) << "back to distance";
    ZqUtil::SetLODGroupIndex(&GameObject::create("bare").transform(), 1); // nothing
    ZqUtil::SetLODGroupIndex(nullptr, 1);
}

TEST(ZqUtilRendering, LightmapHelpersFindTheLastScenesLightmaps) {
    Engine engine;
    auto& maps = LightmapSettings::current().lightmaps;
    std::vector<std::shared_ptr<Texture2D>> tex;
    for (int i = 0; i < 5; ++i) {
        tex.push_back(std::make_shared<Texture2D>());
        maps.push_back({tex.back(), nullptr});
    }
    // Five maps less a count of 2 gives index 3.
    EXPECT_EQ(ZqUtil::GetFirstLightmapTex(2), tex[3]) << "the last two are the new scene's";
    EXPECT_EQ(ZqUtil::GetFirstLightmapTex(5), tex[0]);
    // Six would need index -1, so there is no texture to give.
    EXPECT_EQ(ZqUtil::GetFirstLightmapTex(6), nullptr);
    EXPECT_EQ(ZqUtil::GetFirstLightmapTex(0), nullptr) << "a count of none gives none";
    EXPECT_EQ(ZqUtil::GetFirstLightmapTex(-1), nullptr);
    EXPECT_EQ(ZqUtil::GetCurSceneStartLightmapIndex(tex[3]), 3);
    // 0 is also the index of a real first map, so callers can't tell "not found" from "found
    // first" by the result.
    EXPECT_EQ(ZqUtil::GetCurSceneStartLightmapIndex(std::make_shared<Texture2D>()), 0);
    EXPECT_EQ(ZqUtil::GetCurSceneStartLightmapIndex(nullptr), 0);
}

TEST(ZqUtilRendering, CopyLightmapInfoNeedsMeshRenderersOnBoth) {
    Engine engine;
    auto& from = GameObject::create("from").addComponent<MeshRenderer>();
    from.lightmapIndex = 4;
    from.lightmapScaleOffset = {0.5f, 0.5f, 0.1f, 0.2f};
    auto& to = GameObject::create("to").addComponent<MeshRenderer>();
    ZqUtil::CopyLightmapInfo(&from.transform(), &to.transform());
    EXPECT_EQ(to.lightmapIndex, 4);
    EXPECT_EQ(to.lightmapScaleOffset, from.lightmapScaleOffset);
    GameObject& bare = GameObject::create("bare");
    ZqUtil::CopyLightmapInfo(&bare.transform(), &to.transform());
    // The 4 is left from the first copy: a source without a renderer must not reset the target.
    EXPECT_EQ(to.lightmapIndex, 4);
    ZqUtil::CopyLightmapInfo(&from.transform(), nullptr);
}

} // namespace
} // namespace zq
