/*
 * Fills material, sorting and small control components from the JSON of a template. Two helper
 * functions add one reader per component name to the shared table, and a reader takes its
 * component from ensure and copies the keys it knows into the fields. Readers that need assets or
 * other nodes are wrapped in Linking and also receive a TemplateLinks. The callbacks made for
 * those links write into the component through captured references, so the component has to stay
 * at its address until they have run.
 */
#include "platform/content/data_asset.h"
#include "platform/content/template_fields.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "ui/widgets/change_sorting_order.h"
#include "ui/widgets/image_material_set.h"
#include "ui/widgets/input_emoji_filter_tool.h"
#include "ui/widgets/ui_disturb.h"
#include "ui/widgets/zq_fx_stencil_mask.h"
#include "ui/widgets/zq_input_field_fix_space.h"
#include "ui/widgets/zq_tmp_links.h"
#include "ui/widgets/zq_ui_actor_behaviour.h"
#include "ui/widgets/zq_ui_alpha.h"
#include "ui/widgets/zq_ui_button_effect.h"
#include "ui/widgets/zq_ui_extend.h"
#include "ui/widgets/zq_ui_fx_sorting_order_ctrl.h"
#include "ui/widgets/zq_ui_highlight_mask.h"
#include "ui/widgets/zq_ui_image_overlay.h"
#include "ui/widgets/zq_ui_particle_clip.h"
#include "ui/widgets/zq_ui_soft_clip.h"
#include "ui/widgets/zq_widget_readers.h"
#include "world/actors/zq_actor_profile.h"
#include "world/scene/zq_tod_data.h"

#include <nlohmann/json.hpp>

namespace zq {

using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;

namespace {

// The kind passed to readAsset is what the unchecked static cast relies on, so the two have to
// change together. The callback holds out by reference, which is why callers pass a field of the
// component and not a local variable.
void readMaterial(const json& e, const char* key, TemplateLinks& l, std::shared_ptr<Material>& out) {
    readAsset(e, key, AssetKind::Material, l,
              [&out](std::shared_ptr<Asset> a) { out = std::static_pointer_cast<Material>(std::move(a)); });
}

// Node paths to renderers.
void readRenderers(const json& e, const char* key, TemplateLinks& l, std::vector<Ref<Renderer>>& out) {
    // Without the key the list keeps what it held, whereas an empty array clears it.
    const json* v = field(e, key);
    if (!v) return;
    if (!v->is_array()) throw Bad(std::string(key) + " is not a list of node paths");
    // The list gets its full size before the first link is made, so each callback can write its
    // own slot by index. For three paths, slots 0, 1 and 2 exist at once, and the order of the
    // paths is kept whatever order the callbacks run in.
    out.assign(v->size(), Ref<Renderer>());
    for (std::size_t i = 0; i < v->size(); ++i) {
        if (!(*v)[i].is_string()) throw Bad(std::string(key) + " holds node paths");
        // The index is captured by value because the loop counter moves on, while the vector is
        // captured by reference because it lives in the component.
        l.node(key, (*v)[i].get<std::string>(), [&out, i](GameObject& node) {
            auto* r = node.getComponent<Renderer>();
            // A node that exists but carries no renderer is an error in the template, not an empty
            // slot.
            if (!r) throw Bad("node \"" + node.name() + "\" has no renderer");
            out[i] = r;
        });
    }
}

void registerMaterialReaders(content::TemplateComponentReaders& readers) {
    using Linking = content::TemplateComponentReaders::LinkingReader;
    // A reader without links takes two arguments; those that refer to nodes or assets take three
    // and need the Linking wrapper.
    readers.add("ZqUIParticleClip", [](GameObject& go, const json& e) {
        readInt(e, "renderQueue", ensure<ZqUIParticleClip>(go).renderQueue);
    });
    // Only the material goes through the links. The widths are set in the component here and reach
    // the shader when ZqUISoftClip::Init copies them.
    readers.add("ZqUISoftClip", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& c = ensure<ZqUISoftClip>(go);
                    readInt(e, "softClipX", c.softClipX);
                    readInt(e, "softClipY", c.softClipY);
                    readMaterial(e, "material", l, c.material);
                }));
    // The comparison and the operation are read as integers, not by name, so a template holds the
    // number itself.
    readers.add("ZqFxStencilMask", [](GameObject& go, const json& e) {
        auto& m = ensure<ZqFxStencilMask>(go);
        readInt(e, "StencilRef", m.StencilRef);
        readInt(e, "StencilComp", m.StencilComp);
        readInt(e, "StencilOp", m.StencilOp);
        readInt(e, "StencilReadMask", m.StencilReadMask);
        readInt(e, "StencilWriteMask", m.StencilWriteMask);
    });
    readers.add("ZqUIFxSortingOrderCtrl", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& c = ensure<ZqUIFxSortingOrderCtrl>(go);
                    readRef(e, "canvas", c.canvas, l, "Canvas");
                    readInt(e, "_sortingOrderOffset", c._sortingOrderOffset);
                    // The list is optional, and emplace runs only when the key is present. An
                    // absent key therefore stays distinct from an empty array, which gives a list
                    // that is present but has no entries.
                    if (field(e, "listRenderer")) readRenderers(e, "listRenderer", l, c.listRenderer.emplace());
                }));
    readers.add("ChangeSortingOrder", [](GameObject& go, const json& e) {
        readInt(e, "sortingOrder", ensure<ChangeSortingOrder>(go).sortingOrder);
    });
    readers.add("UIDisturb", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& d = ensure<UIDisturb>(go);
                    readMaterial(e, "material", l, d.material);
                    readString(e, "shaderName", d.shaderName);
                    // This cast is checked, unlike those for the materials, so an asset that is
                    // not a Texture2D leaves noiseTex null instead of a wrongly typed pointer.
                    readAsset(e, "noiseTex", AssetKind::Texture2D, l, [&d](std::shared_ptr<Asset> a) {
                        d.noiseTex = std::dynamic_pointer_cast<Texture2D>(std::move(a));
                    });
                    readVector2(e, "tiling", d.tiling);
                    readVector2(e, "offset", d.offset);
                    readFloat(e, "uFlowSpeed", d.uFlowSpeed);
                    readFloat(e, "vFlowSpeed", d.vFlowSpeed);
                    readFloat(e, "intensity", d.intensity);
                }));
    readers.add("ZqUIImageOverlay", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& o = ensure<ZqUIImageOverlay>(go);
                    readColor(e, "BlendColor", o.BlendColor);
                    readMaterial(e, "material", l, o.material);
                }));
    readers.add("ImageMaterialSet", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& s = ensure<ImageMaterialSet>(go);
                    readMaterial(e, "xx", l, s.xx);
                    readString(e, "propertiesName1", s.propertiesName1);
                    readString(e, "propertiesName2", s.propertiesName2);
                    readString(e, "propertiesName3", s.propertiesName3);
                    readString(e, "propertiesName4", s.propertiesName4);
                    readFloat(e, "propertiesSet1", s.propertiesSet1);
                    readFloat(e, "propertiesSet2", s.propertiesSet2);
                    readFloat(e, "propertiesSet3", s.propertiesSet3);
                    readColor(e, "propertiesSet4", s.propertiesSet4);
                }));
    readers.add("ZqUIActorBehaviour", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& b = ensure<ZqUIActorBehaviour>(go);
                    readDataAsset<ZqTODData>(e, "todData", l, [&b](std::shared_ptr<ZqTODData> d) { b.todData = std::move(d); });
                    readDataAsset<ZqActorProfile>(e, "actorProfile", l,
                                             [&b](std::shared_ptr<ZqActorProfile> p) { b.actorProfile = std::move(p); });
                    // Unlike the list of ZqUIFxSortingOrderCtrl this one is not optional: a
                    // missing key just leaves the vector as it is.
                    readRenderers(e, "listRenderer", l, b.listRenderer);
                }));
}

void registerControlReaders(content::TemplateComponentReaders& readers) {
    using Linking = content::TemplateComponentReaders::LinkingReader;
    readers.add("ZqUIButtonEffect", [](GameObject& go, const json& e) {
        auto& b = ensure<ZqUIButtonEffect>(go);
        readInt(e, "soundId", b.soundId);
        readString(e, "fx", b.fx);
        readFloat(e, "duration", b.duration);
        readBool(e, "runOnlyOnce", b.runOnlyOnce);
        readBool(e, "needScale", b.needScale);
    });
    // Nothing is taken from the JSON here; the entry's presence is enough to have ensure called.
    readers.add("ZqUIAlpha", [](GameObject& go, const json&) { ensure<ZqUIAlpha>(go); });
    readers.add("ZqInputFieldFixSpace", [](GameObject& go, const json&) { ensure<ZqInputFieldFixSpace>(go); });
    readers.add("InputEmojiFilterTool", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
                    auto& f = ensure<InputEmojiFilterTool>(go);
                    readRef(e, "input", f.input, l, "InputField");
                    readRef(e, "text", f.text, l, "Text");
                }));
    readers.add("ZqTMPLinks", [](GameObject& go, const json&) { ensure<ZqTMPLinks>(go); });
    readers.add("ZqUIHighlightMask", [](GameObject& go, const json& e) {
        auto& m = ensure<ZqUIHighlightMask>(go);
        readString(e, "rectPath", m.rectPath);
        readFloat(e, "padding", m.padding);
        readBool(e, "isDynamic", m.isDynamic);
    });
    readers.add("ZqUIExtend", [](GameObject& go, const json& e) {
        auto& x = ensure<ZqUIExtend>(go);
        readString(e, "fixedLangKey", x.fixedLangKey);
        readBool(e, "needToUppercase", x.needToUppercase);
    });
}

} // namespace

// registerInto already calls this, so a table that gets both calls would be given these readers
// twice.
void ZqWidgetReaders::registerMaterialsAndControls(content::TemplateComponentReaders& readers) {
    registerMaterialReaders(readers);
    registerControlReaders(readers);
}

} // namespace zq
