/*
 * Chooses the group class from the asset's bake type, after refusing an asset whose clip names
 * would collide when case is ignored.
 */
#include "render/instancing/instance_group_helper.h"

#include "platform/base/log.h"
#include "render/instancing/renderer_asset.h"
#include "render/instancing/renderer_group_item_animated_bone_matrix.h"
#include "render/instancing/renderer_group_item_animated_vertex_position.h"

namespace zq::EasyGPUInstancing {

namespace {

// Two clip names a case-blind look-up cannot tell apart; false when there are none.
bool caseClash(const RendererAsset& asset, std::string& first, std::string& second) {
    if (!asset.animationList) return false;
    const CaseInsensitiveEq same;
    const auto& list = *asset.animationList;
    // Compares each pair once. "Walk" and "walk" clash; "walk" twice does not, since identical
    // names are passed over, as are null clips. The first clash found is the one reported.
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t j = i + 1; j < list.size(); ++j)
            if (list[i] && list[j] && list[i]->name != list[j]->name && same(list[i]->name, list[j]->name)) {
                first = list[i]->name;
                second = list[j]->name;
                return true;
            }
    return false;
}

} // namespace

std::shared_ptr<IRendererGroup> InstanceGroupHelper::CreateGroup(RendererAsset* asset) {
    if (!asset) return nullptr;
    std::string a, b;
    // Checked before anything is built, so a refused asset never gets a group of either kind.
    if (caseClash(*asset, a, b)) {
        EngineLog::instance().error("Create instance group failed: clip names \"" + a + "\" and \"" + b +
                                    "\" of " + asset->assetName + " differ only in case.");
        return nullptr;
    }
    switch (asset->bakeType) {
    case BakeType::VertexAnimation:
        return std::make_shared<RendererGroupAnimated_VertexPosition>(asset);
    case BakeType::BoneMatrixAnimation:
        return std::make_shared<RendererGroupAnimated_BoneMatrix>(asset);
    }
    // Reached when bakeType holds a number outside the two enumerators.
    return nullptr;
}

} // namespace zq::EasyGPUInstancing
