/*
 * Adds a scene's baked lightmaps to the engine-wide list and takes them out again, with added_
 * pairing the two so that neither step runs twice in a row.
 */
#include "world/scene/zq_scene_lightmap_ctrl.h"

#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"

#include <algorithm>

namespace zq {

void ZqSceneLightmapCtrl::AddLightmaps() {
    Engine* e = Engine::tryCurrent();
    if (added_ || !e) return;
    // AddSceneLightmaps may run before awake calls this again; the flag keeps the second call from
    // appending duplicates.
    added_ = true;
    auto& list = e->extension<LightmapSettings>().lightmaps;
    list.insert(list.end(), lightmaps.begin(), lightmaps.end());
}

void ZqSceneLightmapCtrl::RemoveLightmaps() {
    Engine* e = Engine::tryCurrent();
    LightmapSettings* settings = e ? e->findExtension<LightmapSettings>() : nullptr;
    if (!added_ || !settings) return;
    added_ = false;
    auto& list = settings->lightmaps;
    for (const LightmapData& mine : lightmaps) {
        // The last matching entry: an earlier scene that shares a texture keeps its own.
        auto it = std::find_if(list.rbegin(), list.rend(), [&](const LightmapData& d) {
            return d.lightmapColor == mine.lightmapColor && d.lightmapDir == mine.lightmapDir;
        });
        // base() of a reverse iterator points one element past the match, so the iterator is
        // advanced first to erase the match itself.
        if (it != list.rend()) list.erase(std::next(it).base());
    }
}

void ZqSceneLightmapCtrl::AddSceneLightmaps(Scene& scene) {
    for (GameObject* go : scene.rootGameObjects())
        if (go)
            for (ZqSceneLightmapCtrl* c : go->getComponentsInChildren<ZqSceneLightmapCtrl>(true)) c->AddLightmaps();
}

} // namespace zq
