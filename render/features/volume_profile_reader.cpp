/*
 * Builds a volume profile from a data asset by looking up each entry's type in a table of readers.
 * A reader adds its effect to the profile and then fills the fields from the JSON; the main
 * function afterwards sets the active flag on the component added last. Textures are not read
 * directly: a callback is handed over with the links and writes the field when it is run. Any Bad
 * thrown while an entry is read is rethrown with the entry's position in front.
 */
#include "render/features/volume_profile_reader.h"

#include "platform/content/template_fields.h"
#include "platform/render/post_processing_effects.h"
#include "platform/render/texture.h"
#include "platform/render/volume_profile.h"
#include "render/features/mobile_motion_blur.h"
#include "render/volume/circle_based_bloom.h"
#include "render/volume/motion_blur_new.h"

#include <functional>
#include <map>
#include <set>
#include <string>

namespace zq {

using content::DataAsset;
using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;

namespace {

constexpr const char* kType = "VolumeProfile";

// Hands readAsset a callback that stores the texture in out. Since out refers to a field inside an
// effect of the profile, that effect must stay in the profile until the callback has run. The key
// is captured as a bare pointer, so pass a string literal.
void readTexture(const json& e, const char* key, TemplateLinks& links, std::shared_ptr<Texture>& out,
                 const std::shared_ptr<VolumeProfile>& keep) {
    // Held weakly so that the callback does not prolong the profile's life, yet can tell when out
    // no longer exists. This matters when a later entry throws: the half-built profile is
    // destroyed while links may still hold callbacks.
    std::weak_ptr<VolumeProfile> alive = keep;
    readAsset(e, key, AssetKind::Texture2D, links, [&out, alive, key](std::shared_ptr<Asset> a) {
        auto t = std::dynamic_pointer_cast<Texture>(a);
        // A null asset is let through and empties the field; only an asset of the wrong kind is an
        // error.
        if (a && !t) throw Bad(std::string(key) + " is not a texture");
        if (alive.lock()) out = std::move(t);
    });
}

// Reads a number into a parameter that carries its own bounds. The parameter is rebuilt through
// its constructor with the same min and max, and its last argument is true only for a key that is
// present; without the key it stays untouched.
template <class P>
void readClamped(const json& e, const char* key, P& p) {
    float v = p.value;
    if (!field(e, key)) return;
    readFloat(e, key, v);
    p = P(v, p.min, p.max, true);
}

using Reader = std::function<void(VolumeProfile&, const json&, TemplateLinks&, const std::shared_ptr<VolumeProfile>&)>;

// The table is built on the first call and shared afterwards. Each reader must add exactly one
// effect, as the last component, because readVolumeProfile applies the active flag to
// components.back(). To support another effect, add an entry here under the exact type string used
// in the content.
const std::map<std::string, Reader>& readers() {
    static const std::map<std::string, Reader> r = {
        {"Bloom",
         [](VolumeProfile& p, const json& e, TemplateLinks&, const auto&) {
             auto& c = p.Add<Bloom>();
             readFloat(e, "intensity", c.intensity);
             readFloat(e, "threshold", c.threshold);
         }},
        {"Vignette",
         [](VolumeProfile& p, const json& e, TemplateLinks&, const auto&) {
             auto& c = p.Add<Vignette>();
             readFloat(e, "intensity", c.intensity);
             readColor(e, "color", c.color);
             readVector2(e, "center", c.center);
             readFloat(e, "smoothness", c.smoothness);
         }},
        {"MotionBlur",
         [](VolumeProfile& p, const json& e, TemplateLinks&, const auto&) {
             // Add runs while the arguments are evaluated, so the effect joins the profile even
             // when the entry has no intensity.
             readFloat(e, "intensity", p.Add<MotionBlur>().intensity);
         }},
        {"Tonemapping",
         [](VolumeProfile& p, const json& e, TemplateLinks&, const auto&) {
             readEnum(e, "mode", p.Add<Tonemapping>().mode,
                      {{"None", Tonemapping::Mode::None},
                       {"Neutral", Tonemapping::Mode::Neutral},
                       {"ACES", Tonemapping::Mode::ACES}});
         }},
        {"ColorAdjustments",
         [](VolumeProfile& p, const json& e, TemplateLinks&, const auto&) {
             auto& c = p.Add<ColorAdjustments>();
             readFloat(e, "postExposure", c.postExposure);
             readFloat(e, "contrast", c.contrast);
             readFloat(e, "saturation", c.saturation);
             readColor(e, "colorFilter", c.colorFilter);
             readFloat(e, "hueShift", c.hueShift);
         }},
        {"ColorLookup",
         [](VolumeProfile& p, const json& e, TemplateLinks& links, const auto& keep) {
             auto& c = p.Add<ColorLookup>();
             readFloat(e, "contribution", c.contribution);
             readTexture(e, "texture", links, c.texture, keep);
         }},
        {"DepthOfField",
         [](VolumeProfile& p, const json& e, TemplateLinks&, const auto&) {
             auto& c = p.Add<DepthOfField>();
             // The strings are the content's spelling; an enumerator can be renamed in code as
             // long as its string here stays.
             readEnum(e, "mode", c.mode,
                      {{"Off", DepthOfField::Mode::Off},
                       {"Gaussian", DepthOfField::Mode::Gaussian},
                       {"Bokeh", DepthOfField::Mode::Bokeh}});
             readFloat(e, "gaussianStart", c.gaussianStart);
             readFloat(e, "gaussianEnd", c.gaussianEnd);
             readFloat(e, "gaussianMaxRadius", c.gaussianMaxRadius);
             readBool(e, "highQualitySampling", c.highQualitySampling);
             readFloat(e, "focusDistance", c.focusDistance);
             readFloat(e, "aperture", c.aperture);
             readFloat(e, "focalLength", c.focalLength);
             readInt(e, "bladeCount", c.bladeCount);
             readFloat(e, "bladeCurvature", c.bladeCurvature);
             readFloat(e, "bladeRotation", c.bladeRotation);
         }},
        {"CircleBasedBloom",
         [](VolumeProfile& p, const json& e, TemplateLinks& links, const auto& keep) {
             auto& c = p.Add<CircleBasedBloom>();
             readFloat(e, "threshold", c.threshold);
             readFloat(e, "softKeen", c.softKeen);
             readFloat(e, "intensity", c.intensity);
             readFloat(e, "scatter", c.scatter);
             readFloat(e, "clamp", c.clamp);
             readColor(e, "tint", c.tint);
             readBool(e, "highQualityFiltering", c.highQualityFiltering);
             readTexture(e, "dirtTexture", links, c.dirtTexture, keep);
             readFloat(e, "dirtIntensity", c.dirtIntensity);
             readInt(e, "maxIterationsNum", c.maxIterationsNum);
             readEnum(e, "downScaleMode", c.downScaleMode,
                      {{"Half_Res", CircleBasedBloom::DownScaleMode::Half_Res},
                       {"Quart_Res", CircleBasedBloom::DownScaleMode::Quart_Res},
                       {"OneEighth_Res", CircleBasedBloom::DownScaleMode::OneEighth_Res}});
             readBool(e, "circleBasedSample", c.circleBasedSample);
             readBool(e, "fastMode", c.fastMode);
             readFloat(e, "radius", c.radius);
         }},
        {"MotionBlurNew",
         [](VolumeProfile& p, const json& e, TemplateLinks&, const auto&) {
             auto& c = p.Add<MotionBlurNew>();
             readEnum(e, "quality", c.quality,
                      {{"Low", MotionBlurNew::Quality::Low},
                       {"Medium", MotionBlurNew::Quality::Medium},
                       {"High", MotionBlurNew::Quality::High}});
             readFloat(e, "intensity", c.intensity);
             readInt(e, "interations", c.interations);
             readFloat(e, "clamp", c.clamp);
         }},
        {"MobileMotionBlur",
         [](VolumeProfile& p, const json& e, TemplateLinks&, const auto&) {
             auto& c = p.Add<MobileMotionBlur>();
             // The guard keeps an absent field from replacing the parameter and setting its flag
             // to true.
             if (field(e, "quality")) {
                 MotionBlurQuality q = c.quality.value;
                 readEnum(e, "quality", q,
                          {{"Low", MotionBlurQuality::Low},
                           {"Medium", MotionBlurQuality::Medium},
                           {"High", MotionBlurQuality::High}});
                 c.quality = {q, true};
             }
             readClamped(e, "threshold", c.threshold);
             readClamped(e, "intensity", c.intensity);
         }},
    };
    return r;
}

} // namespace

std::shared_ptr<VolumeProfile> readVolumeProfile(const DataAsset& data, TemplateLinks& links) {
    if (data.type != kType) throw Bad("a data asset of the type " + data.type + ", not " + kType);
    auto profile = std::make_shared<VolumeProfile>();
    auto* list = field(data.fields, "components");
    // A profile without a component list is valid and empty, not an error.
    if (!list) return profile;
    if (!list->is_array()) throw Bad("components is not a list");
    // Holds the types met so far, to refuse a second effect of the same type.
    std::set<std::string> seen;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const json& e = (*list)[i];
        const std::string at = "components[" + std::to_string(i) + "]";
        // The order of these tests matters: indexing a const JSON object with a missing key is
        // undefined, so contains must come before e["type"].
        if (!e.is_object() || !e.contains("type") || !e["type"].is_string()) throw Bad(at + " has no type");
        const std::string type = e["type"].get<std::string>();
        auto r = readers().find(type);
        if (r == readers().end()) throw Bad(at + ": no volume effect " + type);
        // Checked before the reader runs, so a repeated type never adds a second component.
        if (!seen.insert(type).second) throw Bad(at + ": a second " + type);
        try {
            // The profile goes in twice: as a reference to fill, and as a shared pointer from
            // which readTexture makes its weak one.
            r->second(*profile, e, links, profile);
            // Starts as true, so an effect is on unless the entry says otherwise.
            bool active = true;
            readBool(e, "active", active);
            profile->components.back()->active = active;
        } catch (const Bad& bad) {
            // Adds the position to the message: a failure in the third entry begins with
            // "components[2]: ".
            throw Bad(at + ": " + bad.what());
        }
    }
    return profile;
}

} // namespace zq
