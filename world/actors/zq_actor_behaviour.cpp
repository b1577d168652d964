/*
 * Keeps, under each renderer's object name, the materials it starts with, a base list with default
 * materials added, and private copies of special materials. InitMat fills these maps once; the
 * default-material methods then alter the base lists by the bits of matTypeMask. AttachMatToMesh
 * and ChangeMeshAttMat pick copies by name ending and hand them to the material manager, which
 * exists only from the end of InitMat, so before that they do nothing. The light is moved out
 * beside the actor's parent while in use and has to be put back before the actor is parked.
 */
#include "world/actors/zq_actor_behaviour.h"

#include "battle/objects/zq_custom_animation_extensions.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "world/actors/zq_actor_mgr.h"
#include "world/actors/zq_actor_profile.h"

#include <algorithm>
#include <cmath>

namespace zq {

namespace {

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// An empty part is turned away because find would match it at every step and the loop would not
// end. The search goes on from the last cut, so text joined up to its left is not looked at again:
// removing "ab" from "aabb" leaves "ab".
std::string removeAll(std::string s, const std::string& part) {
    if (part.empty()) return s;
    for (auto at = s.find(part); at != std::string::npos; at = s.find(part, at)) s.erase(at, part.size());
    return s;
}

// Properties and keywords of another material, the render queue kept.
void copyProperties(Material& into, const Material& from) {
    into.floats = from.floats;
    into.texts = from.texts;
    into.vectors = from.vectors;
    into.colors = from.colors;
    into.textures = from.textures;
    into.shaderKeywords = from.shaderKeywords;
}

const Material* firstNamed(const ZqActorBehaviour::Materials& list, const std::string& name) {
    for (auto& m : list)
        if (m && m->name == name) return m.get();
    return nullptr;
}

// The rotation whose forward is the direction, up kept as near the world's up as it can be.
Quaternion lookAlong(Vector3 f) {
    if (f.sqrMagnitude() < 1e-12f) return Quaternion::identity();
    f = f.normalized();
    // With a direction almost straight up or down, the cross product with the world's up would be
    // close to zero and r would have no usable direction, so forward stands in for up.
    Vector3 up = std::fabs(f.y) > 0.999f ? Vector3::forward() : Vector3::up();
    Vector3 r = Vector3::cross(up, f).normalized();
    Vector3 u = Vector3::cross(f, r);
    float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // r, u and f are the columns of the rotation matrix. Each branch divides by a component known
    // to be large enough, so s is not near zero. For f = (0, 0, -1), r is (-1, 0, 0) and u is (0,
    // 1, 0): the trace is -1, m11 is the largest, s is 4 and y comes out as 1, a half turn about
    // the vertical axis.
    if (trace > 0) {
        float s = std::sqrt(trace + 1) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, s / 4};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1 + m00 - m11 - m22) * 2;
        q = {s / 4, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1 + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, s / 4, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1 + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, s / 4, (m10 - m01) / s};
    }
    return q.normalized();
}

} // namespace

std::string ZqActorBehaviour::RendererName(const Renderer& r) { return r.gameObject().name(); }

// The copy's properties can change without showing on the template's material. PutLayer matches
// copies by the end of their name, so "hero_body_glow (Instance)" has to become "hero_body_glow",
// without the space.
std::shared_ptr<Material> ZqActorBehaviour::CopyMaterial(const Material& source) {
    auto m = std::make_shared<Material>(source);
    std::string name = removeAll(source.name, "(Instance)");
    while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
    m->name = std::move(name);
    return m;
}

void ZqActorBehaviour::Init(bool battle) {
    isBattle = battle;
    InitMat();
}

void ZqActorBehaviour::InitMat() {
    if (hasInitMat) return;
    // Set before the work is done, because InitDefaultMat at the end refuses to run without it.
    hasInitMat = true;
    listMaterial.clear();
    dicSpecialMaterial.clear();
    AllMatAniClipData.clear();
    // Null entries go first, back to front so that the indices still to visit stay right; the
    // loops below and SetDefaultMat read the names without a null check.
    for (std::size_t i = listSpecialMaterial.size(); i-- > 0;)
        if (!listSpecialMaterial[i]) listSpecialMaterial.erase(listSpecialMaterial.begin() + static_cast<std::ptrdiff_t>(i));
    // The actor's own clips come second and replace common clips of the same name.
    for (const auto* clips : {commatAniProfile.get(), matAniProfile.get()})
        if (clips)
            for (auto& c : clips->AllAnimationList)
                if (c) AllMatAniClipData[c->AnimationName] = c;
    // Renderer names key the maps: of two renderers of one name, the first
    // one's materials are kept.
    std::vector<std::string> names;
    for (auto& ref : listRenderer) {
        Renderer* r = ref.get();
        if (!r) continue;
        std::string name = RendererName(*r);
        if (listMaterial.count(name)) continue;
        names.push_back(name);
        listMaterial[name] = r->sharedMaterials();
        listOriMaterial[name] = r->sharedMaterials();
        dicSpecialMaterial[name] = {};
    }
    // Special materials are matched by object name, renderer name, then the rest. On "hero_battle"
    // the prefix is "hero_", so "hero_body_glow" becomes "body_glow" and is copied, under its full
    // name, for the renderer "body". The object has to carry its final name by now; the loader
    // renames the root before it calls InitMat.
    const std::string prefix = removeAll(gameObject().name(), "_battle") + "_";
    for (auto& m : listSpecialMaterial) {
        std::string s = removeAll(m->name, prefix);
        for (auto& r : names)
            if (s.size() >= r.size() + 1 && s.compare(0, r.size() + 1, r + "_") == 0)
                dicSpecialMaterial[r].push_back(CopyMaterial(*m));
    }
    if (commonMatProfile)
        for (auto& m : commonMatProfile->listCommonMaterial)
            if (m)
                for (auto& r : names) dicSpecialMaterial[r].push_back(CopyMaterial(*m));
    InitDefaultMat();
    if (isBattle)
        for (auto& ref : listRenderer)
            if (Renderer* r = ref.get()) {
                r->lightProbeUsage = Renderer::LightProbeUsage::BlendProbes;
                r->receiveShadows = true;
                r->shadowCastingMode = Renderer::ShadowCastingMode::On;
                r->reflectionProbeUsage = Renderer::ReflectionProbeUsage::BlendProbes;
            }
}

void ZqActorBehaviour::ShowBaseLists() {
    for (auto& ref : listRenderer)
        if (Renderer* r = ref.get()) {
            auto it = listMaterial.find(RendererName(*r));
            if (it != listMaterial.end() && it->second.size() >= 2) r->setSharedMaterials(it->second);
        }
}

// For each type in the mask and each renderer name, appends the first special material whose name
// contains both the type's fragment and the renderer's name. It is the template's material itself,
// not a copy, so comparing pointers keeps a repeated call from adding it twice.
void ZqActorBehaviour::SetDefaultMat() {
    if (matTypeMask <= 0) return;
    for (auto& [type, fragment] : ZqActorMgr::dicDefaultMatTypeName()) {
        if ((matTypeMask & type) == 0) continue;
        for (auto& [r, specials] : dicSpecialMaterial) {
            (void)specials;
            for (auto& src : listSpecialMaterial) {
                if (!contains(src->name, fragment) || !contains(src->name, r)) continue;
                auto& base = listMaterial[r];
                if (std::find(base.begin(), base.end(), src) == base.end()) base.push_back(src);
                break;
            }
        }
    }
    ShowBaseLists();
}

void ZqActorBehaviour::InitDefaultMat() {
    if (!hasInitMat) return;
    SetDefaultMat();
    // Built after the defaults are in the base lists. A later call replaces the manager, and with
    // it whatever layers the old one held.
    m_materialManager = std::make_unique<ZqActorMaterialManager>(*this);
}

void ZqActorBehaviour::RemoveDefaultMat(int type) {
    const auto& registry = ZqActorMgr::dicDefaultMatTypeName();
    auto reg = registry.find(type);
    if ((matTypeMask & type) == 0 || reg == registry.end()) return;
    for (std::size_t i = 0; i < listRenderer.size(); ++i) {
        Renderer* r = listRenderer[i].get();
        if (!r) continue;
        auto it = listMaterial.find(RendererName(*r));
        if (it == listMaterial.end()) continue;
        auto& base = it->second;
        auto before = base.size();
        std::erase_if(base, [&](const std::shared_ptr<Material>& m) { return m && contains(m->name, reg->second); });
        if (base.size() == before) continue;
        r->setSharedMaterials(base);
        // The layers show layer 0 again at the next change: it must not bring the material back.
        if (m_materialManager) m_materialManager->SetBaseLayer(static_cast<int>(i), base);
    }
    matTypeMask -= type;
}

void ZqActorBehaviour::ClearDefaultMat() {
    if (matTypeMask <= 0) return;
    for (std::size_t i = 0; i < listRenderer.size(); ++i) {
        Renderer* r = listRenderer[i].get();
        if (!r) continue;
        const std::string name = RendererName(*r);
        auto ori = listOriMaterial.find(name);
        if (ori == listOriMaterial.end()) continue;
        r->setSharedMaterials(ori->second);
        if (m_materialManager) m_materialManager->SetBaseLayer(static_cast<int>(i), ori->second);
        auto base = listMaterial.find(name);
        // Defaults are appended after the initial materials, so cutting the list to its first
        // length drops them: one initial and two defaults go back to one.
        if (base != listMaterial.end() && base->second.size() > ori->second.size())
            base->second.resize(ori->second.size());
    }
    matTypeMask = 0;
}

// Puts the copies whose name ends in the target name on one layer. A matcount of 0 chooses none, a
// negative one up to kAllMatches. The target name is returned even when nothing matched; without
// renderers or a manager the result is empty.
std::string ZqActorBehaviour::PutLayer(const std::string& targetMatName, int matcount, int layer) {
    if (listRenderer.empty() || !m_materialManager) return {};
    const int limit = matcount < 0 ? kAllMatches : matcount;
    std::vector<std::string> done;
    for (auto& ref : listRenderer) {
        Renderer* first = ref.get();
        if (!first) continue;
        const std::string r = RendererName(*first);
        auto specials = dicSpecialMaterial.find(r);
        // Renderers of one name share their copies, so the name is handled once and the inner loop
        // below serves them all.
        if (specials == dicSpecialMaterial.end() || std::count(done.begin(), done.end(), r)) continue;
        done.push_back(r);
        Materials chosen;
        int remaining = limit;
        for (auto& m : specials->second) {
            if (!endsWith(m->name, targetMatName)) continue;
            if (remaining == 0) break;
            --remaining;
            // Copies follow the template's materials as they are now.
            if (const Material* src = firstNamed(listSpecialMaterial, m->name)) {
                // The queue is read before and set again after, so a queue that the loader's
                // highlight put on the copy stays.
                int queue = m->rawRenderQueue();
                copyProperties(*m, *src);
                m->setRenderQueue(queue);
            }
            if (commonMatProfile)
                if (const Material* src = firstNamed(commonMatProfile->listCommonMaterial, m->name)) {
                    int queue = m->rawRenderQueue();
                    copyProperties(*m, *src);
                    m->setRenderQueue(queue);
                }
            chosen.push_back(m);
        }
        for (std::size_t i = 0; i < listRenderer.size(); ++i)
            if (Renderer* x = listRenderer[i].get(); x && RendererName(*x) == r)
                m_materialManager->ChangeMaterialPack(static_cast<int>(i), layer, &chosen);
    }
    return targetMatName;
}

// Layer 1, beside the base materials. The mesh name is not used: all renderers with an entry in
// dicSpecialMaterial are served.
std::string ZqActorBehaviour::AttachMatToMesh(const std::string& targetMatName, int matcount, const std::string&) {
    return PutLayer(targetMatName, matcount, 1);
}

std::string ZqActorBehaviour::ChangeMeshAttMat(const std::string& targetMatName, int matcount, const std::string&) {
    return PutLayer(targetMatName, matcount, 0);
}

void ZqActorBehaviour::RecoveryBaseMat() {
    if (!m_materialManager) return;
    for (std::size_t i = 0; i < listRenderer.size(); ++i) {
        Renderer* r = listRenderer[i].get();
        if (!r) continue;
        auto base = listMaterial.find(RendererName(*r));
        if (base == listMaterial.end()) continue;
        m_materialManager->ChangeMaterialPack(static_cast<int>(i), 0, &base->second);
        m_materialManager->ChangeMaterialPack(static_cast<int>(i), 1, nullptr);
    }
}

void ZqActorBehaviour::ClearAttachMat() {
    if (!m_materialManager) return;
    for (std::size_t i = 0; i < listRenderer.size(); ++i)
        if (Renderer* r = listRenderer[i].get(); r && r->sharedMaterials().size() > 1)
            m_materialManager->ChangeMaterialPack(static_cast<int>(i), 1, nullptr);
}

void ZqActorBehaviour::PlayAnimationAttMesh(const std::string& targetMatName,
                                            const std::vector<std::string>& animationName, const std::string&,
                                            float playSpeed) {
    // Clips go by position to the matching materials of each renderer. An unknown name repeats the
    // clip before it, or stays null when there is none: with only "a" known, {"a", "x"} plays "a"
    // on the first two matches and nothing on a third.
    std::vector<std::shared_ptr<const ZqActorMatAniItemProfile>> clips;
    for (auto& name : animationName) {
        auto it = AllMatAniClipData.find(name);
        if (it != AllMatAniClipData.end()) clips.push_back(it->second);
        else clips.push_back(clips.empty() ? nullptr : clips.back());
    }
    for (auto& ref : listRenderer) {
        Renderer* r = ref.get();
        if (!r) continue;
        std::size_t j = 0;
        for (auto& m : r->sharedMaterials()) {
            if (!m || !endsWith(m->name, targetMatName)) continue;
            if (j < clips.size() && clips[j]) ZqCustomAnimationExtensions::ZqDOAddMatAnimation(m, clips[j], playSpeed);
            ++j;
        }
    }
}

// Only zero or not zero matters here; the value does not change how fast the clips run.
void ZqActorBehaviour::SetAnimationAttMeshSpeed(float speed, const std::string&) {
    for (auto& ref : listRenderer)
        if (Renderer* r = ref.get())
            for (auto& m : r->sharedMaterials()) {
                if (!m) continue;
                if (speed != 0) ZqCustomAnimationExtensions::ZqDOPlayMatAnimation(m);
                else ZqCustomAnimationExtensions::ZqDOPauseMatAnimation(m);
            }
}

void ZqActorBehaviour::InitMeshMatList() {
    for (auto& ref : listRenderer)
        if (Renderer* r = ref.get()) r->setSharedMaterials({r->sharedMaterial, nullptr});
}

// Moves the light next to the actor's parent, so it no longer follows the actor's own transform.
// Without a parent nothing happens, so this has to be called after parenting.
void ZqActorBehaviour::TakeOutLight() {
    Light* l = light.get();
    Transform* parent = transform().parent();
    if (!l || !profile || !parent) return;
    l->transform().setParent(parent->parent());
    l->transform().setRotation(lookAlong(-profile->LitDir));
}

// Undoes the move of TakeOutLight; the loader calls it before an instance is parked, or the light
// would stay behind in the scene.
void ZqActorBehaviour::ResetLight() {
    if (Light* l = light.get()) l->transform().setParent(&transform());
}

void ZqActorBehaviour::InitShaderParam() {
    if (!profile) return;
    if (Light* l = light.get()) {
        l->transform().setRotation(lookAlong(-profile->LitDir));
        l->color = profile->LitColor;
        l->intensity = profile->LitIntensity;
        l->shadows = profile->shadowType;
        l->shadowStrength = profile->shadowStrength;
        l->shadowResolution = profile->shadowResolution;
        l->shadowBias = profile->shadowBias;
        l->shadowNormalBias = profile->shadowNormalBias;
        l->shadowNearPlane = profile->shadowNearPlane;
    }
    // The base lists hold the renderers' shared materials, so other users of these materials see
    // the values too. The lists are empty until InitMat has run.
    for (auto& [name, list] : listMaterial) {
        (void)name;
        for (auto& m : list) SetMatParam(m.get());
    }
}

void ZqActorBehaviour::SetMatParam(Material* material) const {
    if (!material || !profile) return;
    profile->WriteTo(*material, isBattle);
}

void ZqActorBehaviour::awake() {
    if (Transform* heroLight = transform().find(kHeroLight)) heroLight->gameObject().setActive(false);
    if (autoInit) {
        isBattle = false;
        InitMat();
    }
}

void ZqActorBehaviour::onDestroy() {
    // The copies are this behaviour's own; the template's materials are not.
    dicSpecialMaterial.clear();
    listMaterial.clear();
    m_materialManager.reset();
}

// A copied behaviour's references still point into the template; they are switched to the matching
// objects of the new instance.
void ZqActorBehaviour::remapReferences(const ObjectRemap& copies) {
    for (auto& r : listRenderer) copies.apply(r);
    copies.apply(light);
}

} // namespace zq
