/*
 * Maps component type names in template entries to readers that fill components on a game object
 * from JSON. Plain values are written while the entry is read. Assets and other nodes are recorded
 * on TemplateLinks with a callback that fills the member when the link is resolved, so a component
 * can hold its numbers before its references. The callbacks keep a Ref or weak_ptr to their target
 * and check it before writing. A value of the wrong shape or type throws Bad with a message naming
 * the key or node concerned.
 */
#include "render/features/features_component_readers.h"

#include "platform/content/template_fields.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/shader.h"
#include "platform/render/texture_2d.h"
#include "platform/render/volume.h"
#include "platform/render/volume_profile.h"
#include "ui/texture_library.h"
#include "platform/render/wind_zone.h"
#include "render/features/command_draw_fur.h"
#include "render/features/depth_renderer.h"
#include "render/features/draw_volumetric_cloud.h"
#include "render/features/eye.h"
#include "render/features/fog_of_war.h"
#include "render/features/instance_group_reader.h"
#include "render/features/mirror_reflection.h"
#include "render/features/multi_lits_container.h"
#include "render/features/planar_reflections.h"
#include "render/features/reset_material_tool.h"
#include "render/features/shader_include.h"
#include "render/features/volume_profile_reader.h"
#include "render/features/windzone_extended.h"
#include "render/features/wobble_fur.h"
#include "render/features/zq_post_process_volume_ctrl.h"

#include <memory>
#include <string>

namespace zq {

using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;

namespace {

// An asset of type A by content address into a member of the component.
template <class A, class C>
void readAssetInto(const json& e, const char* key, AssetKind kind, C& c, std::shared_ptr<A> C::*member,
                   TemplateLinks& links) {
    // The callback can run after this function has returned, so it carries a Ref and looks the
    // component up again instead of keeping the C& it was given. The key is captured as a bare
    // pointer and has to outlive the link; the callers here pass string literals.
    Ref<C> target(c);
    readAsset(e, key, kind, links, [target, member, key](std::shared_ptr<Asset> a) {
        auto typed = std::dynamic_pointer_cast<A>(a);
        // Null is accepted and clears the member. Only an asset that exists but fails the cast is
        // an error, which is why both pointers are tested.
        if (a && !typed) throw Bad(std::string(key) + " is not a " + assetKindName(A::kKind));
        if (C* t = target.get()) t->*member = std::move(typed);
    });
}

// A list of node paths whose component of type T fills the list once the
// tree is whole; GameObject takes the nodes themselves.
template <class T, class C>
void readRefs(const json& e, const char* key, C& c, std::vector<Ref<T>> C::*member, TemplateLinks& links,
              const char* what) {
    // When field finds nothing the list keeps what it had, while an empty array empties it.
    auto* v = field(e, key);
    if (!v) return;
    if (!v->is_array()) throw Bad(std::string(key) + " is not a list of node paths");
    (c.*member).assign(v->size(), {});
    // The list gets its full size before the first link is recorded, so each callback writes its
    // own slot and the order of resolving does not matter. With three paths, slots 0, 1 and 2 are
    // empty Refs until their nodes arrive. The list must keep that size until then, because the
    // callbacks index it directly.
    Ref<C> target(c);
    for (std::size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_string()) throw Bad(std::string(key) + " is not a list of node paths");
        // Both key and what are captured as pointers, so they need the lifetime of a string
        // literal.
        links.node(key, (*v)[i].get<std::string>(), [target, member, i, what](GameObject& node) {
            T* found;
            // A GameObject is the node and not something attached to it, so that case takes the
            // address of the node and can't fail the null test below. The discarded branch is not
            // instantiated for it.
            if constexpr (std::is_same_v<T, GameObject>) found = &node;
            else found = node.getComponent<T>();
            // The message tells which node is at fault and what was sought on it: a pointLightList
            // path to a node called Lamp without the component gives: node "Lamp" has no Light.
            if (!found) throw Bad("node \"" + node.name() + "\" has no " + what);
            if (C* t = target.get()) (t->*member)[i] = Ref<T>(found);
        });
    }
}

// The names content may give for m_ResolutionMultiplier, handed to readEnumFrom. A new multiplier
// needs its row here before a template can name it.
const std::pair<const char*, PlanarReflections::ResolutionMulltiplier> kMultipliers[] = {
    {"Full", PlanarReflections::ResolutionMulltiplier::Full},
    {"Half", PlanarReflections::ResolutionMulltiplier::Half},
    {"Third", PlanarReflections::ResolutionMulltiplier::Third},
    {"Quarter", PlanarReflections::ResolutionMulltiplier::Quarter},
};

// Shared by MirrorReflection and PlanarReflections, which keep the same settings struct under
// different keys, "planarSettings" and "m_settings". Without the object the settings stay as they
// are.
void readPlanarSettings(const json& e, const char* key, PlanarReflections::PlanarReflectionSettings& s) {
    auto* v = field(e, key);
    if (!v) return;
    if (!v->is_object()) throw Bad(std::string(key) + " is not an object");
    // The fields are looked up inside the nested object v, not in the entry e.
    readEnumFrom(*v, "m_ResolutionMultiplier", s.m_ResolutionMultiplier, kMultipliers);
    readFloat(*v, "m_ClipPlaneOffset", s.m_ClipPlaneOffset);
    readInt(*v, "m_ReflectLayers", s.m_ReflectLayers);
    readBool(*v, "m_Shadows", s.m_Shadows);
}

// A data asset of the type "TextureLibrary": its `textures`, content
// addresses of pictures named by their ids, recorded on links.
std::shared_ptr<TextureLibrary> readTextureLibrary(const content::DataAsset& data, TemplateLinks& links) {
    // The C++ type is DataAsset whatever the content holds, so this string is what tells a texture
    // library from other data. readLinkedData puts the field's key in front of the message.
    if (data.type != "TextureLibrary") throw Bad("a data asset of the type " + data.type + ", not TextureLibrary");
    auto library = std::make_shared<TextureLibrary>();
    library->name = data.name;
    auto* v = field(data.fields, "textures");
    // A library without the field is valid and empty, so the caller still gets an object and not
    // null.
    if (!v) return library;
    if (!v->is_array()) throw Bad("textures is not a list of content addresses");
    library->textures.assign(v->size(), nullptr);
    // The library is no component, so a weak_ptr does here what a Ref does for the component
    // readers. If the component that was to take the library has gone, the library goes too, and a
    // picture that arrives later finds nothing to write to. A shared_ptr in the callback would
    // keep it alive for as long as the link exists.
    std::weak_ptr<TextureLibrary> alive = library;
    for (std::size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_string()) throw Bad("textures is not a list of content addresses");
        links.asset("textures", (*v)[i].get<std::string>(), Texture2D::kKind, [alive, i](std::shared_ptr<Asset> a) {
            auto t = std::dynamic_pointer_cast<Texture2D>(a);
            // A null asset leaves a null slot, so the positions still match the content list;
            // anything else has to be a Texture2D.
            if (a && !t) throw Bad("textures holds something that is not a Texture2D");
            if (auto l = alive.lock()) l->textures[i] = std::move(t);
        });
    }
    return library;
}

// A data asset field decoded by read with the same links, which records the
// assets it names in turn.
template <class T, class Read, class Take>
void readLinkedData(const json& e, const char* key, TemplateLinks& links, Read read, Take take) {
    // Captured as a pointer because read runs inside the callback and may record further links on
    // the same object. The TemplateLinks must therefore outlive the callbacks recorded on it.
    TemplateLinks* l = &links;
    readAsset(e, key, content::DataAsset::Kind(), links, [key, l, read, take](std::shared_ptr<Asset> a) {
        // Null is passed on to take, so the member is cleared and read is never called without
        // data.
        if (!a) {
            take(nullptr);
            return;
        }
        auto data = std::dynamic_pointer_cast<content::DataAsset>(a);
        if (!data) throw Bad(std::string(key) + " is not a data asset");
        // Puts the outer key in front of an error from the nested data, such as "m_TextureLibrary:
        // textures is not a list of content addresses". Callbacks that read records run outside
        // this try, so their errors come without the prefix.
        try {
            take(read(*data, *l));
        } catch (const Bad& bad) {
            throw Bad(std::string(key) + ": " + bad.what());
        }
    });
}

// Fills the numbers, colours and speeds of the fog. The members FogTexture and FogColorTexture are
// not touched here and keep their current value.
void readFogParameter(const json& e, FogOfWar::FogParameter& p) {
    readColor(e, "color", p.color);
    readColor(e, "color1", p.color1);
    readFloat(e, "fogDensity", p.fogDensity);
    readFloat(e, "fogDensityPower", p.fogDensityPower);
    readFloat(e, "skyAlpha", p.skyAlpha);
    readFloat(e, "fogHeightStart", p.fogHeightStart);
    readFloat(e, "fogHeightEnd", p.fogHeightEnd);
    readFloat(e, "fogHeightPower", p.fogHeightPower);
    readFloat(e, "extraFogHeightEnd", p.extraFogHeightEnd);
    readFloat(e, "extraFogHeightPower", p.extraFogHeightPower);
    readFloat(e, "SSfogPower", p.SSfogPower);
    readColor(e, "SSfogColor", p.SSfogColor);
    readVector2(e, "FogColorTextureSpeed", p.FogColorTextureSpeed);
    readFloat(e, "FogColorTextureScale", p.FogColorTextureScale);
    readVector2(e, "FogTextureSpeed", p.FogTextureSpeed);
    readFloat(e, "FogTextureScale", p.FogTextureScale);
}

} // namespace

// The name given to add is the one entries are matched by, so changing it cuts off content that
// uses it. Readers that need no assets or nodes take two parameters, the others also take the
// links.
void registerRenderFeaturesContent(content::TemplateComponentReaders& readers) {
    readers.add("VAD_GPUInstanceGroup", &readInstanceGroup);
    readers.add("CommandDrawFur", [](GameObject& go, const json& e, TemplateLinks& links) {
        auto& f = ensure<CommandDrawFur>(go);
        readAssetInto(e, "material", AssetKind::Material, f, &CommandDrawFur::material, links);
        readAssetInto(e, "mesh", AssetKind::Mesh, f, &CommandDrawFur::mesh, links);
        readInt(e, "DrawCount", f.DrawCount);
        readBool(e, "EnableDynamicFur", f.EnableDynamicFur);
        readFloat(e, "defaultFurLength", f.defaultFurLength);
    });
    readers.add("WobbleFur", [](GameObject& go, const json& e) {
        auto& w = ensure<WobbleFur>(go);
        readFloat(e, "MaxWobble", w.MaxWobble);
        readFloat(e, "WobbleSpeed", w.WobbleSpeed);
        readFloat(e, "Recovery", w.Recovery);
    });
    readers.add("DrawVolumetricCloud", [](GameObject& go, const json& e, TemplateLinks& links) {
        auto& c = ensure<DrawVolumetricCloud>(go);
        readInt(e, "horizontalStackSize", c.horizontalStackSize);
        readFloat(e, "cloudHeight", c.cloudHeight);
        // Content has no mesh assets of its own: a quad written out in the entry is the cloud's.
        if (const json* q = field(e, "quadMesh"); q && q->is_object()) {
            // Takes just a name and a vertex count from the entry, with no vertex data. The mesh
            // is ready at once and is stored directly, without a link.
            auto made = std::make_shared<Mesh>();
            readString(*q, "name", made->name);
            readInt(*q, "vertexCount", made->vertexCount);
            c.quadMesh = std::move(made);
        } else {
            // Every other form of quadMesh, a missing one included, goes through the ordinary
            // asset route.
            readAssetInto(e, "quadMesh", AssetKind::Mesh, c, &DrawVolumetricCloud::quadMesh, links);
        }
        readAssetInto(e, "cloudMaterial", AssetKind::Material, c, &DrawVolumetricCloud::cloudMaterial, links);
        readRef(e, "m_camera", c.m_camera, links, "Camera");
        readRef(e, "MainLight", c.MainLight, links, "Light");
        readBool(e, "castShadows", c.castShadows);
        readBool(e, "useGpuInstancing", c.useGpuInstancing);
        readBool(e, "hasInit", c.hasInit);
    });
    readers.add("ZqPostProcessVolumeCtrl", [](GameObject& go, const json& e) {
        auto& c = ensure<ZqPostProcessVolumeCtrl>(go);
        readColor(e, "vigColor", c.vigColor);
        readVector2(e, "vigCenter", c.vigCenter);
        readFloat(e, "vigIntensity", c.vigIntensity);
        readFloat(e, "vigSmoothness", c.vigSmoothness);
    });
    readers.add("MirrorReflection", [](GameObject& go, const json& e) {
        // The component is an argument of the call, so ensure runs even when the entry has no
        // planarSettings.
        readPlanarSettings(e, "planarSettings", ensure<MirrorReflection>(go).planarSettings);
    });
    readers.add("PlanarReflections", [](GameObject& go, const json& e, TemplateLinks& links) {
        auto& p = ensure<PlanarReflections>(go);
        readPlanarSettings(e, "m_settings", p.m_settings);
        readRef(e, "target", p.target, links, "node");
        readFloat(e, "m_planeOffset", p.m_planeOffset);
    });
    readers.add("DepthRenderer", [](GameObject& go, const json& e, TemplateLinks& links) {
        auto& d = ensure<DepthRenderer>(go);
        readRefs(e, "objs", d, &DepthRenderer::objs, links, "node");
        readAssetInto(e, "mat", AssetKind::Material, d, &DepthRenderer::mat, links);
    });
    readers.add("MultiLitsContainer", [](GameObject& go, const json& e, TemplateLinks& links) {
        auto& m = ensure<MultiLitsContainer>(go);
        readRefs(e, "pointLightList", m, &MultiLitsContainer::pointLightList, links, "Light");
        readFloat(e, "multiLitDistance", m.multiLitDistance);
    });
    readers.add("WindzoneExtended", [](GameObject& go, const json& e, TemplateLinks& links) {
        auto& w = ensure<WindzoneExtended>(go);
        readRef(e, "zone", w.zone, links, "WindZone");
        readString(e, "shaderProp", w.shaderProp);
        readVector4(e, "_windVector", w._windVector);
    });
    readers.add("eye", [](GameObject& go, const json& e, TemplateLinks& links) {
        auto& y = ensure<eye>(go);
        readAssetInto(e, "mat", AssetKind::Material, y, &eye::mat, links);
        readRef(e, "dirObject", y.dirObject, links, "Transform");
        readFloat(e, "depth", y.depth);
        readFloat(e, "radius", y.radius);
        readFloat(e, "IOR", y.IOR);
    });
    readers.add("Volume", [](GameObject& go, const json& e, TemplateLinks& links) {
        auto& v = ensure<Volume>(go);
        readBool(e, "isGlobal", v.isGlobal);
        readFloat(e, "weight", v.weight);
        readFloat(e, "priority", v.priority);
        Ref<Volume> target(v);
        // The content key is sharedProfile, while the member it fills is profile.
        readLinkedData<VolumeProfile>(e, "sharedProfile", links, &readVolumeProfile,
                                      [target](std::shared_ptr<VolumeProfile> p) {
                                          if (Volume* t = target.get()) t->profile = std::move(p);
                                      });
    });
    readers.add("FogOfWar", [](GameObject& go, const json& e, TemplateLinks& links) {
        auto& f = ensure<FogOfWar>(go);
        // A list in the entry replaces the component's default 18, 19, 20, 21 and does not add to
        // it; an empty list leaves no area to open on enabling. Ids must be JSON integers, so 18.0
        // is refused.
        if (auto* v = field(e, "listDefaultClearedFogIndex")) {
            if (!v->is_array()) throw Bad("listDefaultClearedFogIndex is not a list of area ids");
            f.listDefaultClearedFogIndex.clear();
            for (auto& id : *v) {
                if (!id.is_number_integer()) throw Bad("listDefaultClearedFogIndex is not a list of area ids");
                f.listDefaultClearedFogIndex.push_back(id.get<int>());
            }
        }
        readFloat(e, "m_TerrainSize", f.m_TerrainSize);
        readFloat(e, "keepTime", f.keepTime);
        readColor(e, "SelectColor", f.SelectColor);
        // The value lasts only until FogOfWar::onEnable, where placeMask computes m_WorldPos anew
        // from the transform and the terrain size.
        readVector3(e, "m_WorldPos", f.m_WorldPos);
        if (auto* p = field(e, "m_FogParameter")) {
            if (!p->is_object()) throw Bad("m_FogParameter is not an object");
            readFogParameter(*p, f.m_FogParameter);
        }
        // The library has to be in place before FogOfWar::onEnable for the default areas to open,
        // since clearRoutine paints nothing without one.
        Ref<FogOfWar> target(f);
        readLinkedData<TextureLibrary>(e, "m_TextureLibrary", links, &readTextureLibrary,
                                       [target](std::shared_ptr<TextureLibrary> l) {
                                           if (FogOfWar* t = target.get()) t->m_TextureLibrary = std::move(l);
                                       });
    });
    // There is nothing to read, so the entry's presence alone is what counts.
    readers.add("ResetMaterialTool", [](GameObject& go, const json&) { ensure<ResetMaterialTool>(go); });
    readers.add("ShaderInclude", [](GameObject& go, const json& e, TemplateLinks& links) {
        auto& s = ensure<ShaderInclude>(go);
        auto* v = field(e, "list");
        // The component is already ensured at this point, so an entry without a list still has its
        // effect.
        if (!v) return;
        if (!v->is_array()) throw Bad("list is not a list of shader addresses");
        s.list.assign(v->size(), nullptr);
        // Sized first and filled by index, as in readRefs, but the strings are asset addresses and
        // not node paths, so they go through links.asset.
        Ref<ShaderInclude> target(s);
        for (std::size_t i = 0; i < v->size(); ++i) {
            if (!(*v)[i].is_string()) throw Bad("list is not a list of shader addresses");
            links.asset("list", (*v)[i].get<std::string>(), AssetKind::Shader,
                        [target, i](std::shared_ptr<Asset> a) {
                            auto shader = std::dynamic_pointer_cast<Shader>(a);
                            // A null shader keeps its empty slot, so later entries do not move up.
                            if (a && !shader) throw Bad("list holds something that is not a Shader");
                            if (ShaderInclude* t = target.get()) t->list[i] = std::move(shader);
                        });
        }
    });
}

} // namespace zq
