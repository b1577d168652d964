/*
 * Small helpers on renderers and lightmaps, where a missing object or component makes the setters
 * do nothing. GetFirstLightmapTex and GetCurSceneStartLightmapIndex work as a pair: one picks a
 * texture near the list's end, the other finds a texture's index again.
 */
#include "core/util/zq_util.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/lightmap_settings.h"
#include "platform/render/lod_group.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture_2d.h"

namespace zq {

void ZqUtil::SetLODGroupIndex(Transform* transRoot, std::int32_t index) {
    if (!transRoot) return;
    if (LODGroup* g = transRoot->gameObject().getComponent<LODGroup>()) g->ForceLOD(index);
}

void ZqUtil::CopyLightmapInfo(Transform* from, Transform* to) {
    if (!from || !to) return;
    auto* a = from->gameObject().getComponent<MeshRenderer>();
    auto* b = to->gameObject().getComponent<MeshRenderer>();
    if (!a || !b) return;
    b->lightmapIndex = a->lightmapIndex;
    b->lightmapScaleOffset = a->lightmapScaleOffset;
}

// Gives the first of the last lightmapCount entries: with 5 maps and a count of 2 that is maps[3].
// A count below 1 or above the list's size gives null.
std::shared_ptr<Texture2D> ZqUtil::GetFirstLightmapTex(std::int32_t lightmapCount) {
    const auto& maps = LightmapSettings::current().lightmaps;
    if (lightmapCount <= 0 || static_cast<std::size_t>(lightmapCount) > maps.size()) return nullptr;
    return maps[maps.size() - static_cast<std::size_t>(lightmapCount)].lightmapColor;
}

// A null or unlisted texture also gives 0, which callers cannot tell from a match at the first
// entry.
std::int32_t ZqUtil::GetCurSceneStartLightmapIndex(const std::shared_ptr<Texture2D>& texture) {
    if (!texture) return 0;
    const auto& maps = LightmapSettings::current().lightmaps;
    for (std::size_t i = 0; i < maps.size(); ++i)
        if (maps[i].lightmapColor == texture) return static_cast<std::int32_t>(i);
    return 0;
}

} // namespace zq
