/*
 * Turns a data asset's JSON fields into renderer data with its shaders and its list of renderer
 * features. loadRendererData fetches the asset, readRendererData picks a reader by each feature's
 * type name and fills the feature, and asset addresses met on the way are only noted in
 * TemplateLinks. Resolving the links afterwards loads those assets and puts them into the objects
 * already built. Malformed fields are thrown as Bad while reading, and loadRendererData turns that
 * into an error text and a null result.
 */
#include "render/features/renderer_data_reader.h"

#include "platform/content/content_system.h"
#include "platform/content/template_fields.h"
#include "platform/engine/game_object.h"
#include "platform/render/layer_mask.h"
#include "platform/render/material.h"
#include "platform/render/shader.h"
#include "platform/render/texture_2d.h"
#include "render/features/cloud_shadow_feature.h"
#include "render/features/copy_opaque_color_texture_feature.h"
#include "render/features/custom_forward_renderer_data.h"
#include "render/features/custom_render_objects.h"
#include "render/features/draw_mesh_instanced_render_feature.h"
#include "render/features/fog_of_war_render_feature.h"
#include "render/features/full_scene_tint.h"
#include "render/features/motion_render_feature.h"
#include "render/features/post_transition_blur_wave_pass.h"

#include <functional>
#include <map>
#include <string>

namespace zq {

using content::DataAsset;
using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;

namespace {

constexpr const char* kType = "CustomForwardRendererData";

// The address of an asset of type A, taken into out when links resolve.
template <class A>
void readAssetTo(const json& e, const char* key, AssetKind kind, TemplateLinks& links, std::shared_ptr<A>& out,
                 const std::shared_ptr<ScriptableRendererFeature>& keep) {
    // The callback outlives this call, and out refers to a field inside the feature. A weak
    // pointer lets the callback see whether the feature still exists without keeping it alive.
    std::weak_ptr<ScriptableRendererFeature> alive = keep;
    readAsset(e, key, kind, links, [&out, alive, key](std::shared_ptr<Asset> a) {
        auto typed = std::dynamic_pointer_cast<A>(a);
        // Only an asset of the wrong kind is refused here; a null one passes and leaves the field
        // empty.
        if (a && !typed) throw Bad(std::string(key) + " is not a " + assetKindName(A::kKind));
        // The temporary from lock lasts through the test only, so the feature must have another
        // owner while links resolve; loadRendererData holds one through its data.
        if (alive.lock()) out = std::move(typed);
    });
}

void readEvent(const json& e, const char* key, RenderPassEvent& out) {
    // Seeded with the present event, so if readInt leaves the number alone the feature's default
    // survives the casts.
    int v = static_cast<int>(out);
    readInt(e, key, v);
    out = static_cast<RenderPassEvent>(v);
}

// Layer bits, or a list of layer names.
void readLayers(const json& e, const char* key, int& out) {
    auto* v = field(e, key);
    // Anything but a list, a missing key included, is left to readInt.
    if (!v || !v->is_array()) {
        readInt(e, key, out);
        return;
    }
    // Layers numbered 3 and 5 give 8 + 32 = 40, and an empty list gives 0, no layer at all. The
    // bits go into out only after the last name is accepted, so a bad name leaves the old mask.
    int bits = 0;
    for (auto& n : *v) {
        if (!n.is_string()) throw Bad(std::string(key) + " is not bits or a list of layer names");
        const int layer = LayerMask::NameToLayer(n.get<std::string>());
        // Refused before the shift below, which is undefined for a negative count.
        if (layer < 0) throw Bad(std::string(key) + " names no layer " + n.get<std::string>());
        bits |= 1 << layer;
    }
    out = bits;
}

// Shared by the depth and the stencil comparison, so both accept the same names.
const std::pair<const char*, CompareFunction> kCompare[] = {
    {"Never", CompareFunction::Never},       {"Less", CompareFunction::Less},
    {"Equal", CompareFunction::Equal},       {"LessEqual", CompareFunction::LessEqual},
    {"Greater", CompareFunction::Greater},   {"NotEqual", CompareFunction::NotEqual},
    {"GreaterEqual", CompareFunction::GreaterEqual}, {"Always", CompareFunction::Always},
};

using FeatureReader = std::function<std::shared_ptr<ScriptableRendererFeature>(const json&, TemplateLinks&)>;

std::shared_ptr<ScriptableRendererFeature> fogOfWar(const json&, TemplateLinks&) {
    auto f = std::make_shared<FogOfWarRenderFeature>();
    // This feature takes no settings from the content but is given its own data object here.
    f->postData = std::make_shared<AdditionPostProcessData>();
    return f;
}

// Each reader fills a feature that already carries its defaults, and the defaults stand where
// content names no value. The feature's pass is not made here, so the settings are in place before
// Create copies them.
std::shared_ptr<ScriptableRendererFeature> transition(const json& s, TemplateLinks&) {
    auto f = std::make_shared<PostTransitionBlurWavePass>();
    readInt(s, "passEvent", f->passEvent);
    readFloat(s, "blurMaxRadius", f->blurMaxRadius);
    readInt(s, "blurResolustion", f->blurResolustion);
    readFloat(s, "waveIntensity", f->waveIntensity);
    readFloat(s, "waveFrequency", f->waveFrequency);
    readFloat(s, "waveSpeed", f->waveSpeed);
    return f;
}

std::shared_ptr<ScriptableRendererFeature> cloudShadow(const json& s, TemplateLinks& links) {
    auto f = std::make_shared<CloudShadowFeature>();
    readInt(s, "renderPassEvent", f->renderPassEvent);
    readColor(s, "m_Color", f->m_Color);
    readVector4(s, "m_StartXYSpeedXY", f->m_StartXYSpeedXY);
    readFloat(s, "m_Scale", f->m_Scale);
    readFloat(s, "m_WorldSize", f->m_WorldSize);
    // The feature is passed a second time as the owner of the field, so that the late write can be
    // checked against its lifetime.
    readAssetTo(s, "m_Tex", Texture2D::kKind, links, f->m_Tex, f);
    return f;
}

std::shared_ptr<ScriptableRendererFeature> tint(const json& s, TemplateLinks& links) {
    auto f = std::make_shared<FullSceneTint>();
    // The material arrives only when the links resolve; until then the feature holds its default.
    readAssetTo(s, "mat", Material::kKind, links, f->mysetting.mat, f);
    readEvent(s, "Event", f->mysetting.Event);
    readColor(s, "Color", f->mysetting.Color);
    return f;
}

// Nested groups are optional and keep their defaults when absent, but a group that is present must
// be an object. A wrong shape throws, and the half-filled feature is dropped with its shared
// pointer.
std::shared_ptr<ScriptableRendererFeature> renderObjects(const json& s, TemplateLinks& links) {
    auto f = std::make_shared<CustomRenderObjects>();
    auto& o = f->settings;
    readString(s, "passTag", o.passTag);
    readEvent(s, "Event", o.Event);
    if (auto* fs = field(s, "filterSettings")) {
        if (!fs->is_object()) throw Bad("filterSettings is not an object");
        readEnum(*fs, "RenderQueueType", o.filterSettings.RenderQueueType,
                 {{"All", CustomRenderObjectsPass::RenderQueueType::All},
                  {"Opaque", CustomRenderObjectsPass::RenderQueueType::Opaque},
                  {"Transparent", CustomRenderObjectsPass::RenderQueueType::Transparent}});
        readLayers(*fs, "LayerMask", o.filterSettings.LayerMask);
        if (auto* names = field(*fs, "PassNames")) {
            if (!names->is_array()) throw Bad("PassNames is not a list of names");
            // A list in the content replaces the default names and does not add to them; an empty
            // list leaves none.
            o.filterSettings.PassNames.clear();
            for (auto& n : *names) {
                if (!n.is_string()) throw Bad("PassNames is not a list of names");
                o.filterSettings.PassNames.push_back(n.get<std::string>());
            }
        }
    }
    readAssetTo(s, "overrideMaterial", Material::kKind, links, o.overrideMaterial, f);
    readInt(s, "overrideMaterialPassIndex", o.overrideMaterialPassIndex);
    readBool(s, "overrideDepthState", o.overrideDepthState);
    // The comparison is read whether or not the override flag is on, so a wrong name is an error
    // even where it would not be used.
    readEnumFrom(s, "depthCompareFunction", o.depthCompareFunction, kCompare);
    readBool(s, "enableWrite", o.enableWrite);
    if (auto* st = field(s, "stencilSettings")) {
        if (!st->is_object()) throw Bad("stencilSettings is not an object");
        readBool(*st, "overrideStencilState", o.stencilSettings.overrideStencilState);
        readInt(*st, "stencilReference", o.stencilSettings.stencilReference);
        readEnumFrom(*st, "stencilCompareFunction", o.stencilSettings.stencilCompareFunction, kCompare);
    }
    if (auto* c = field(s, "cameraSettings")) {
        if (!c->is_object()) throw Bad("cameraSettings is not an object");
        readBool(*c, "overrideCamera", o.cameraSettings.overrideCamera);
        readBool(*c, "restoreCamera", o.cameraSettings.restoreCamera);
        readVector4(*c, "offset", o.cameraSettings.offset);
        readFloat(*c, "cameraFieldOfView", o.cameraSettings.cameraFieldOfView);
    }
    return f;
}

// For features whose settings are not read from content. The unused parameters keep the signature
// the table needs.
template <class F>
std::shared_ptr<ScriptableRendererFeature> plain(const json&, TemplateLinks&) {
    return std::make_shared<F>();
}

// Built once, on the first call. A feature type missing from this table makes the whole renderer
// data fail to read, so a new type needs its entry here.
const std::map<std::string, FeatureReader>& featureReaders() {
    static const std::map<std::string, FeatureReader> readers = {
        {"FogOfWarRenderFeature", &fogOfWar},
        {"MotionRenderFeature", &plain<MotionRenderFeature>},
        {"DrawMeshInstancedRenderFeature", &plain<DrawMeshInstancedRenderFeature>},
        {"PostTransitionBlurWavePass", &transition},
        {"CloudShadowFeature", &cloudShadow},
        {"FullSceneTint", &tint},
        {"CopyOpaqueColorTextureFeature", &plain<CopyOpaqueColorTextureFeature>},
        {"CustomRenderObjects", &renderObjects},
    };
    return readers;
}

} // namespace

// Returns data whose assets are not yet in place: the links passed in must be resolved while the
// result is still held. Throws Bad at the first fault and returns nothing partial.
std::shared_ptr<CustomForwardRendererData> readRendererData(const DataAsset& data, TemplateLinks& links) {
    if (data.type != kType) throw Bad("a data asset of the type " + data.type + ", not " + kType);
    const json& f = data.fields;
    auto out = std::make_shared<CustomForwardRendererData>();
    readBool(f, "isUseCustomTarget", out->m_isUseCustomTarget);
    if (auto* shaders = field(f, "shaders")) {
        if (!shaders->is_array()) throw Bad("shaders is not a list of content addresses");
        // The callbacks live in links, so they hold the data weakly; a strong pointer would keep
        // it alive as long as the links.
        std::weak_ptr<CustomForwardRendererData> alive = out;
        for (auto& s : *shaders) {
            if (!s.is_string()) throw Bad("shaders is not a list of content addresses");
            links.asset("shaders", s.get<std::string>(), Shader::kKind, [alive](std::shared_ptr<Asset> a) {
                // The cast of a null asset is null too, so a shader that did not load is an error
                // here, unlike an empty asset of a feature.
                if (!std::dynamic_pointer_cast<Shader>(a)) throw Bad("not a Shader");
                if (auto d = alive.lock()) d->resources.push_back(std::move(a));
            });
        }
    }
    if (auto* list = field(f, "rendererFeatures")) {
        if (!list->is_array()) throw Bad("rendererFeatures is not a list");
        for (std::size_t i = 0; i < list->size(); ++i) {
            const json& e = (*list)[i];
            // Prefixed to errors so that the entry can be found, counted from 0: a fault in the
            // third one reads "rendererFeatures[2]: PassNames is not a list of names".
            const std::string at = "rendererFeatures[" + std::to_string(i) + "]";
            if (!e.is_object() || !e.contains("type") || !e["type"].is_string())
                throw Bad(at + " has no type");
            const auto& readers = featureReaders();
            auto r = readers.find(e["type"].get<std::string>());
            if (r == readers.end()) throw Bad(at + ": no renderer feature " + e["type"].get<std::string>());
            // Stands in for absent settings, so readers need no null case of their own.
            static const json kNoSettings = json::object();
            const json* settings = field(e, "settings");
            if (settings && !settings->is_object()) throw Bad(at + ": settings is not an object");
            std::shared_ptr<ScriptableRendererFeature> feature;
            try {
                feature = r->second(settings ? *settings : kNoSettings, links);
            } catch (const Bad& bad) {
                // The readers know only their own keys, so the place in the list is added here.
                throw Bad(at + ": " + bad.what());
            }
            readString(e, "name", feature->name);
            // A feature is on unless the content turns it off.
            bool active = true;
            readBool(e, "active", active);
            feature->SetActive(active);
            // The order of the content's list is kept.
            out->rendererFeatures.push_back(std::move(feature));
        }
    }
    return out;
}

// Returns null on failure, with the address in front of the error. It waits for each asset it
// loads, so it returns only when the loading is over.
std::shared_ptr<CustomForwardRendererData> loadRendererData(content::ContentSystem& system,
                                                            const std::string& address, std::string& error) {
    // Used twice: for the data asset itself and, through resolve, for each asset it links to.
    auto load = [&system](const std::string& at, AssetKind kind, std::string& why) -> std::shared_ptr<Asset> {
        auto op = system.loadAsset(at, kind);
        std::shared_ptr<Asset> a = op->waitForCompletion();
        if (!a) why = op->error().empty() ? "not loaded" : op->error();
        // The error text is read before this release, and the shared pointer taken above keeps
        // hold of the asset.
        system.release(op);
        return a;
    };
    auto asset = std::dynamic_pointer_cast<DataAsset>(load(address, DataAsset::Kind(), error));
    if (!asset) {
        // An empty error here means the asset did load but is of another kind, since a failed load
        // always gives a reason.
        if (error.empty()) error = "not a data asset";
        error = address + ": " + error;
        return nullptr;
    }
    TemplateLinks links;
    std::shared_ptr<CustomForwardRendererData> data;
    try {
        data = readRendererData(*asset, links);
    } catch (const Bad& bad) {
        error = address + ": " + bad.what();
        return nullptr;
    }
    // The links name assets only; the node they would resolve against is never asked for.
    GameObject& none = GameObject::create("renderer data");
    // Runs the stored callbacks, which fill in shaders, materials and textures. The data has to be
    // held across this call, or their weak pointers would find nothing and drop the assets.
    const bool resolved = links.resolve(none, error, load);
    // Comes before the result is tested, so the helper object goes away on failure as well.
    destroyImmediate(none);
    if (!resolved) {
        error = address + ": " + error;
        // Data with some links filled and others not is dropped here and never reaches the caller.
        return nullptr;
    }
    return data;
}

} // namespace zq
