/*
 * Publishes time-of-day data and an actor profile as global shader values and applies the first
 * light probe as ambient light. Enabling pushes the values at once and leaves the probe to a
 * routine at the end of the frame. Data and profile are independent: whichever is null leaves its
 * globals as they were.
 */
#include "world/scene/zq_tod_mgr.h"

#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/render/render_settings.h"
#include "platform/render/shader_globals.h"
#include "world/actors/zq_actor_profile.h"
#include "world/scene/zq_tod_data.h"

#include <cmath>

namespace zq {

namespace {

// The sRGB decoding curve, linear up to 0.04045 and a power above it: 0.5 becomes about 0.214.
float gammaToLinear(float v) {
    if (v <= 0.04045f) return v / 12.92f;
    return std::pow((v + 0.055f) / 1.055f, 2.4f);
}

Vector4 asVector(Color c) { return {c.r, c.g, c.b, c.a}; }

} // namespace

void ZqTODMgr::SetShaderGlobalData() {
    auto& g = ShaderGlobals::current();
    if (const ZqTODData* d = todData.get()) {
        if (d->EnableFog) {
            g.EnableKeyword(kFogKeyword);
            float width = d->FogEnd - d->FogStart;
            // A fog that starts where it ends would divide by zero: it becomes a very sharp edge.
            if (std::fabs(width) < kNarrowestFog) width = kNarrowestFog;
            // The first two values describe a ramp d * x + y. Start 30 and end 60 give -1/30 and
            // 2, so the ramp is 1 at 30 and 0 at 60.
            g.SetGlobalVector("_FogParameter", {-1 / width, d->FogEnd / width, d->FogBottom, d->FogTop});
            g.SetGlobalVector("_FogColor", asVector(d->FogColor));
        } else {
            g.DisableKeyword(kFogKeyword);
        }
        g.SetGlobalFloat("SOFTNESS_OPTIMIZED", d->ShadowSoftness);
        g.SetGlobalFloat("_SHIntensity", d->SH_Intensity);
        g.SetGlobalVector("_TopColor", asVector(d->TopColor));
        g.SetGlobalVector("_BottomColor", asVector(d->BottomColor));
    }
    if (const ZqActorProfile* p = actorProfile.get()) {
        g.SetGlobalVector("_BackPos", {p->BackPos.x, p->BackPos.y, p->BackPos.z, 0});
        const Color& b = p->BackColor;
        g.SetGlobalVector("_BackColor", {gammaToLinear(b.r), gammaToLinear(b.g), gammaToLinear(b.b), b.a});
        g.SetGlobalFloat("_BackIntensity", p->BackIntensity);
        const Vector3& s = p->ShadowDirection;
        // The fourth component carries the useSceneLightShadow switch as 1 or 0.
        g.SetGlobalVector("_ShadowDirection", {s.x, s.y, s.z, p->useSceneLightShadow ? 1.0f : 0.0f});
        g.SetGlobalFloat("_ShadowFalloff", p->ShadowFallOff);
        g.SetGlobalVector("_ShadowColor", asVector(p->ShadowColor));
    }
}

void ZqTODMgr::SaveTod2Scene() {
    if (!todData) return;
    SetShaderGlobalData();
    hasInitSceneData = true;
}

void ZqTODMgr::onEnable() {
    SetShaderGlobalData();
    startRoutine(ApplyAmbientProbe());
}

Routine ZqTODMgr::ApplyAmbientProbe() {
    co_await endOfFrame();
    // Tested after the wait, so data assigned during the frame still counts.
    if (!todData || todData->LightProbes.empty()) co_return;
    auto& rs = RenderSettings::current();
    rs.lightProbes.clear();
    rs.ambientProbe = todData->LightProbes.front();
    rs.ambientMode = AmbientMode::Skybox;
}

void ZqTODMgr::onDestroy() {
    if (Light* l = actorBackLight.get()) destroy(l->gameObject());
}

// Without this a copied manager would keep the original's light and destroy it in onDestroy.
void ZqTODMgr::remapReferences(const ObjectRemap& copies) { copies.apply(actorBackLight); }

} // namespace zq
