/*
 * Fills the lightmap and TOD components of a scene object from the JSON entry of a template. Plain
 * values are copied at once, while node references and assets go through TemplateLinks and reach
 * their slots later. A value of the wrong shape throws Bad. registerSceneContent ties the readers
 * to their component names and also brings in the scenery readers.
 */
#include "world/scene/scene_component_readers.h"

#include "platform/content/data_asset.h"
#include "platform/content/template_fields.h"
#include "platform/render/texture_2d.h"
#include "platform/render/mesh_renderer.h"
#include "world/actors/zq_actor_profile.h"
#include "world/scene/scenery_component_readers.h"
#include "world/scene/zq_lightmap_settings.h"
#include "world/scene/zq_scene_lightmap_ctrl.h"
#include "world/scene/zq_tod_data.h"
#include "world/scene/zq_tod_mgr.h"

#include <string>

namespace zq {

using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;

namespace {

void lightmapSettings(GameObject& go, const json& e, TemplateLinks& links) {
    auto& s = ensure<ZqLightmapSettings>(go);
    auto* list = field(e, "listLightmapInfo");
    // No list in the entry leaves the component's records as they were; an empty list goes on and
    // clears them.
    if (!list) return;
    if (!list->is_array()) throw Bad("listLightmapInfo is not a list");
    // Clearing first makes resize build fresh records. Without it, records kept from before would
    // hold their old values wherever an item leaves a key out.
    s.listLightmapInfo.clear();
    // The references are bound once the tree is whole, into these very
    // records: the list is sized before any is read.
    s.listLightmapInfo.resize(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& item = (*list)[i];
        if (!item.is_object()) throw Bad("an entry of listLightmapInfo is not an object");
        ZqLightmapInfo& info = s.listLightmapInfo[i];
        readRef(item, "renderer", info.renderer, links, "MeshRenderer");
        readInt(item, "lightmapIndex", info.lightmapIndex);
        readVector4(item, "lightmapScaleOffset", info.lightmapScaleOffset);
    }
}

void lightmapCtrl(GameObject& go, const json& e, TemplateLinks& links) {
    auto& c = ensure<ZqSceneLightmapCtrl>(go);
    readInt(e, "lightmapCount", c.lightmapCount);
    auto* list = field(e, "lightmaps");
    if (!list) return;
    if (!list->is_array()) throw Bad("lightmaps is not a list");
    // Filled in place once the assets are taken: sized before any is read.
    c.lightmaps.assign(list->size(), LightmapData{});
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& item = (*list)[i];
        if (!item.is_object()) throw Bad("an entry of lightmaps is not an object");
        LightmapData& d = c.lightmaps[i];
        // Both textures of a record take the same path; the pair carries the key, used again in
        // the error text, and the slot to fill.
        for (auto entry : {std::pair{"color", &d.lightmapColor}, std::pair{"dir", &d.lightmapDir}})
            // Named copies: clang 14 cannot capture structured bindings.
            readAsset(item, entry.first, AssetKind::Texture2D, links,
                      [slot = entry.second, key = entry.first](std::shared_ptr<Asset> a) {
                          // The cast gives null both for no asset and for an asset of another
                          // type. Testing a as well tells them apart: no asset empties the slot, a
                          // wrong type throws.
                          auto t = std::dynamic_pointer_cast<Texture2D>(a);
                          if (a && !t) throw Bad(std::string("lightmaps: ") + key + " is not a texture");
                          *slot = std::move(t);
                      });
    }
}

void todMgr(GameObject& go, const json& e, TemplateLinks& links) {
    auto& m = ensure<ZqTODMgr>(go);
    // The two callbacks hold m by reference, so the component has to stay in place until both
    // assets have been delivered.
    readDataAsset<ZqTODData>(e, "todData", links,
                             [&m](std::shared_ptr<ZqTODData> d) { m.todData = std::move(d); });
    readDataAsset<ZqActorProfile>(e, "actorProfile", links,
                                  [&m](std::shared_ptr<ZqActorProfile> p) { m.actorProfile = std::move(p); });
    readRef(e, "actorBackLight", m.actorBackLight, links, "Light");
}

} // namespace

void registerSceneContent(content::TemplateComponentReaders& readers) {
    // These three readers take the links as a third argument, so they are registered in the
    // LinkingReader form.
    readers.add("ZqLightmapSettings", content::TemplateComponentReaders::LinkingReader(lightmapSettings));
    readers.add("ZqSceneLightmapCtrl", content::TemplateComponentReaders::LinkingReader(lightmapCtrl));
    readers.add("ZqTODMgr", content::TemplateComponentReaders::LinkingReader(todMgr));
    registerSceneryContent(readers);
}

} // namespace zq
