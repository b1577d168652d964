/*
 * Registers the readers that turn JSON entries of a template into actor components. Each reader
 * makes sure the object has its component, reads plain values at once and hands assets and nodes
 * to TemplateLinks with a callback that fills in the field. Those callbacks refer to the
 * component's fields directly, so the component must still exist when they run. Malformed entries
 * are rejected by throwing Bad, both while reading and inside the callbacks.
 */
#include "world/actors/actor_component_readers.h"

#include "platform/content/data_asset.h"
#include "platform/content/template_fields.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "world/actors/animation_helper_readers.h"
#include "world/actors/zq_actor_behaviour.h"
#include "world/actors/zq_actor_profile.h"
#include "world/actors/zq_actor_sh.h"
#include "world/actors/zq_simple_actor_behaviour.h"

#include <string>

namespace zq {

using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;

namespace {

// A missing key reads as an empty list, so callers can loop without a check. The result refers
// either to the shared empty array or into the entry itself, and is valid only as long as the
// entry.
const json& list(const json& e, const char* key) {
    static const json empty = json::array();
    auto* v = field(e, key);
    if (!v) return empty;
    if (!v->is_array()) throw Bad(std::string(key) + " is not a list");
    return *v;
}

// A clip set: {"AllAnimationList": [{"AnimationName", "AniTime", "Curves": [curve], "PropertyType": [0..8],
// "PropertyNames": [...], "IsLoop"}]}.
std::shared_ptr<ZqActorMatAniProfile> clipSet(const content::DataAsset& a) {
    if (a.type != "ZqActorMatAniProfile") throw Bad("a data asset of the type " + a.type + " is no clip set");
    auto set = std::make_shared<ZqActorMatAniProfile>();
    for (const json& c : list(a.fields, "AllAnimationList")) {
        auto clip = std::make_shared<ZqActorMatAniItemProfile>();
        readString(c, "AnimationName", clip->AnimationName);
        readFloat(c, "AniTime", clip->AniTime);
        readBool(c, "IsLoop", clip->IsLoop);
        for (const json& curve : list(c, "Curves")) {
            try {
                // FromJson takes text, so the curve is written out again. Its invalid_argument
                // becomes Bad, the error used throughout these readers, with the key in front.
                clip->Curves.push_back(AnimationCurve::FromJson(curve.dump()));
            } catch (const std::invalid_argument& bad) {
                throw Bad(std::string("Curves: ") + bad.what());
            }
        }
        for (const json& t : list(c, "PropertyType")) {
            // Checked before the cast, so no value outside 0 to 8 becomes a MatPropertyType; 9, -1
            // and 2.0 are all refused.
            if (!t.is_number_integer() || t.get<int>() < 0 || t.get<int>() > 8) throw Bad("PropertyType is 0 to 8");
            clip->PropertyType.push_back(static_cast<MatPropertyType>(t.get<int>()));
        }
        for (const json& n : list(c, "PropertyNames")) {
            if (!n.is_string()) throw Bad("PropertyNames are texts");
            clip->PropertyNames.push_back(n.get<std::string>());
        }
        set->AllAnimationList.push_back(std::move(clip));
    }
    return set;
}

// Passes a null asset on as null, which lets the taker clear its field, and refuses any asset that
// is not a data asset. The key is captured as a bare pointer, so it must outlive the link; the
// callers pass string literals.
template <class Take>
void readData(const json& e, const char* key, TemplateLinks& links, Take take) {
    readAsset(e, key, content::DataAsset::Kind(), links, [key, take](std::shared_ptr<Asset> a) {
        if (!a) return take(nullptr);
        auto data = std::dynamic_pointer_cast<content::DataAsset>(a);
        if (!data) throw Bad(std::string(key) + " is not a data asset");
        take(data);
    });
}

void readProfile(const json& e, const char* key, TemplateLinks& links, std::shared_ptr<const ZqActorProfile>& out) {
    readData(e, key, links, [&out, key](const std::shared_ptr<content::DataAsset>& d) {
        if (!d) return out.reset();
        try {
            out = ZqActorProfile::FromDataAsset(*d);
        } catch (const std::invalid_argument& bad) {
            throw Bad(std::string(key) + ": " + bad.what());
        }
    });
}

void readMaterials(const json& e, const char* key, TemplateLinks& links, std::vector<std::shared_ptr<Material>>& out) {
    const json& addresses = list(e, key);
    // Sized before linking, because each callback writes to its own index: three addresses make
    // slots 0 to 2, which may be filled in any order. The vector must not be resized until the
    // links are done. An asset that is no Material leaves its slot null.
    out.assign(addresses.size(), nullptr);
    for (std::size_t i = 0; i < addresses.size(); ++i) {
        if (!addresses[i].is_string()) throw Bad(std::string(key) + " holds content addresses");
        links.asset(key, addresses[i].get<std::string>(), AssetKind::Material,
                    [&out, i](std::shared_ptr<Asset> a) { out[i] = std::dynamic_pointer_cast<Material>(a); });
    }
}

void actorBehaviour(GameObject& go, const json& e, TemplateLinks& links) {
    auto& b = ensure<ZqActorBehaviour>(go);
    const json& renderers = list(e, "listRenderer");
    // One slot per path up front, so the renderers keep the order of the entry whenever their
    // nodes are found.
    b.listRenderer.assign(renderers.size(), Ref<Renderer>());
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        if (!renderers[i].is_string()) throw Bad("listRenderer holds node paths");
        links.node("listRenderer", renderers[i].get<std::string>(), [&b, i](GameObject& node) {
            auto* r = node.getComponent<Renderer>();
            if (!r) throw Bad("node \"" + node.name() + "\" has no renderer");
            b.listRenderer[i] = Ref<Renderer>(r);
        });
    }
    readMaterials(e, "listSpecialMaterial", links, b.listSpecialMaterial);
    readProfile(e, "profile", links, b.profile);
    readData(e, "matAniProfile", links,
             [&b](const std::shared_ptr<content::DataAsset>& d) { b.matAniProfile = d ? clipSet(*d) : nullptr; });
    readData(e, "commatAniProfile", links,
             [&b](const std::shared_ptr<content::DataAsset>& d) { b.commatAniProfile = d ? clipSet(*d) : nullptr; });
    // Without this key the component's commonMatProfile is left as it was.
    if (field(e, "commonMaterials")) {
        auto common = std::make_shared<ZqActorCommonMatProfile>();
        readMaterials(e, "commonMaterials", links, common->listCommonMaterial);
        // The material callbacks hold only a reference to the list inside this profile; the
        // component's share keeps it alive until they run.
        b.commonMatProfile = common;
    }
    readRef(e, "light", b.light, links, "Light");
    readBool(e, "autoInit", b.autoInit);
}

void simpleBehaviour(GameObject& go, const json& e, TemplateLinks& links) {
    auto& s = ensure<ZqSimpleActorBehaviour>(go);
    readProfile(e, "profile", links, s.profile);
    readData(e, "commonProfile", links, [&s](const std::shared_ptr<content::DataAsset>& d) {
        // A null asset clears the profile; one of another type is refused.
        if (!d) return s.commonProfile.reset();
        if (d->type != ZqCommonActorProfile::kTypeName) throw Bad("commonProfile is not a ZqCommonActorProfile");
        s.commonProfile = std::make_shared<ZqCommonActorProfile>();
    });
}

void actorSH(GameObject& go, const json& e) {
    auto& sh = ensure<ZqActorSH>(go);
    readFloat(e, "shIntensity", sh.shIntensity);
    readVector4(e, "rimBackPos", sh.rimBackPos);
}

} // namespace

void registerActorsContent(content::TemplateComponentReaders& readers) {
    // These two readers take TemplateLinks and are wrapped as LinkingReader; the one for ZqActorSH
    // reads plain values only and is added as it is.
    readers.add("ZqActorBehaviour", content::TemplateComponentReaders::LinkingReader(actorBehaviour));
    readers.add("ZqSimpleActorBehaviour", content::TemplateComponentReaders::LinkingReader(simpleBehaviour));
    readers.add("ZqActorSH", actorSH);
    registerAnimationHelperContent(readers);
}

} // namespace zq
