/*
 * Keeps a pack of material lists for each renderer index of a behaviour and writes the pack's
 * concatenation to the renderer when a layer changes. Init takes its snapshot of the shared
 * materials from listRenderer, so that list must be filled before the manager is built.
 * SetBaseLayer edits only the stored pack; its materials reach the renderer with the next
 * ChangeMaterialPack that sets or removes a layer.
 */
#include "world/actors/zq_actor_material_manager.h"

#include "platform/render/renderer.h"
#include "world/actors/zq_actor_behaviour.h"

namespace zq {

ZqActorMaterialManager::ZqActorMaterialManager(ZqActorBehaviour& behaviour) : m_actorHehaviour(&behaviour) { Init(); }

void ZqActorMaterialManager::Init() {
    m_allMeshMats.clear();
    const auto& renderers = m_actorHehaviour->listRenderer;
    for (std::size_t i = 0; i < renderers.size(); ++i)
        if (Renderer* r = renderers[i].get()) m_allMeshMats[static_cast<int>(i)] = {r->sharedMaterials()};
}

const std::vector<ZqActorMaterialManager::Materials>* ZqActorMaterialManager::pack(int meshIndex) const {
    auto it = m_allMeshMats.find(meshIndex);
    return it == m_allMeshMats.end() ? nullptr : &it->second;
}

void ZqActorMaterialManager::SetBaseLayer(int meshIndex, const Materials& materials) {
    auto it = m_allMeshMats.find(meshIndex);
    if (it == m_allMeshMats.end()) return;
    if (it->second.empty()) it->second.emplace_back();
    it->second[0] = materials;
}

void ZqActorMaterialManager::ChangeMaterialPack(int meshIndex, int layerIndex, const Materials* attachMaterials) {
    auto it = m_allMeshMats.find(meshIndex);
    if (it == m_allMeshMats.end() || layerIndex < 0) return;
    auto& layers = it->second;
    // Gaps are filled with empty layers, which add nothing to the list shown: setting layer 3 on a
    // pack of one creates layers 1 to 3 and fills only the last.
    if (attachMaterials && !attachMaterials->empty()) {
        while (static_cast<int>(layers.size()) <= layerIndex) layers.emplace_back();
        layers[static_cast<std::size_t>(layerIndex)] = *attachMaterials;
    } else if (layerIndex < static_cast<int>(layers.size())) {
        // Later layers move down by one: after layer 1 of 0, 1, 2 is removed, the former layer 2
        // answers to index 1.
        layers.erase(layers.begin() + layerIndex);
    } else {
        return;
    }
    Renderer* r = m_actorHehaviour->listRenderer[static_cast<std::size_t>(meshIndex)].get();
    if (!r) return;
    Materials shown;
    for (auto& layer : layers) shown.insert(shown.end(), layer.begin(), layer.end());
    r->setSharedMaterials(std::move(shown));
}

} // namespace zq
