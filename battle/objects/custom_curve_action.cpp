/*
 * Plays a clip of curves onto a material's properties. Each OnUpdate advances the clip time,
 * writes every curve's value and returns true once the action is finished. The material is held
 * weakly, so an action never keeps it alive.
 */
#include "battle/objects/custom_curve_action.h"

#include "platform/render/material.h"

#include <algorithm>

namespace zq {

namespace {

// A vector or colour is read, changed in one component and written back, so curves on its other
// components keep their values.
void write(Material& m, const std::string& property, MatPropertyType type, float v) {
    switch (type) {
    case MatPropertyType::Float: m.SetFloat(property, v); return;
    case MatPropertyType::VectorX:
    case MatPropertyType::VectorY:
    case MatPropertyType::VectorZ:
    case MatPropertyType::VectorW: {
        Vector4 x = m.GetVector(property);
        // Indexed by distance from the X enumerator: VectorZ gives 2, so the four must stay
        // consecutive and in this order.
        float* c[] = {&x.x, &x.y, &x.z, &x.w};
        *c[static_cast<int>(type) - static_cast<int>(MatPropertyType::VectorX)] = v;
        m.SetVector(property, x);
        return;
    }
    case MatPropertyType::ColorR:
    case MatPropertyType::ColorG:
    case MatPropertyType::ColorB:
    case MatPropertyType::ColorA: {
        Color x = m.GetColor(property);
        float* c[] = {&x.r, &x.g, &x.b, &x.a};
        *c[static_cast<int>(type) - static_cast<int>(MatPropertyType::ColorR)] = v;
        m.SetColor(property, x);
        return;
    }
    }
}

} // namespace

CustomCurveAction::CustomCurveAction(std::shared_ptr<Material> material,
                                     std::shared_ptr<const ZqActorMatAniItemProfile> clip, float playSpeed)
    : ClipData(std::move(clip)), TargetMat(material), speed(playSpeed) {
    OnPause = !PlayOnAdd;
}

bool CustomCurveAction::Targets(const Material* material) const {
    auto m = TargetMat.lock();
    return m && m.get() == material;
}

bool CustomCurveAction::OnUpdate(float dt) {
    if (Killed) return true;
    auto m = TargetMat.lock();
    if (!m || !ClipData) return true;
    // Tested after the material, so even a paused action ends once its material is gone.
    if (OnPause) return false;
    CurRunTime += speed * dt;
    const auto& clip = *ClipData;
    // The three lists run in parallel; a shorter one ends the clip's curves.
    const std::size_t n = std::min({clip.Curves.size(), clip.PropertyType.size(), clip.PropertyNames.size()});
    for (std::size_t i = 0; i < n; ++i)
        if (m->HasProperty(clip.PropertyNames[i]))
            write(*m, clip.PropertyNames[i], clip.PropertyType[i], clip.Curves[i].Evaluate(CurRunTime));
    // The curves were already written at the overshot time. With AniTime 1, a step from 0.95 to
    // 1.05 writes the values at 1.05, then a loop restarts at 0, not at 0.05.
    if (CurRunTime >= clip.AniTime) {
        if (!clip.IsLoop) return true;
        CurRunTime = 0;
    }
    return false;
}

} // namespace zq
