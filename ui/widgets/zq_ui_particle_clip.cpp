/*
 * Collects the material copies of the renderers below when it wakes, then writes the clip keyword
 * and the mask's world-space bounds into them on enabling or on request. The copies are held by
 * owned_, while listMat refers to them weakly and UpdateClip skips those that are gone.
 */
#include "ui/widgets/zq_ui_particle_clip.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/ui/mask.h"
#include "platform/ui/rect_transform.h"

namespace zq {

namespace {

// The nearest rectangle mask above (the object included), else the nearest
// stencil mask.
Mask* clippingMask(Transform& from) {
    Mask* stencil = nullptr;
    for (Transform* t = &from; t; t = t->parent())
        for (Mask* m : t->gameObject().getComponents<Mask>()) {
            if (m->as<RectMask2D>()) return m;
            if (!stencil) stencil = m;
        }
    return stencil;
}

} // namespace

void ZqUIParticleClip::awake() {
    // Inactive renderers are included, so effects switched on later already have their own
    // material in the list.
    for (Renderer* r : gameObject().getComponentsInChildren<Renderer>(true)) {
        std::shared_ptr<Material> m = r->material();
        if (!m) continue;
        owned_.push_back(m);
        listMat.push_back(m);
    }
}

void ZqUIParticleClip::onEnable() { UpdateClip(); }

void ZqUIParticleClip::UpdateClip() {
    Mask* mask = clippingMask(transform());
    // Without a mask the materials keep the clip settings they had.
    if (!mask) return;
    const auto* rt = mask->gameObject().getComponent<RectTransform>();
    if (!rt) return;
    const auto c = rt->worldCorners();
    for (std::size_t i = 0; i < 4; ++i) corners[i] = {c[i].x, c[i].y, 0};
    // Corners 0 and 2 are opposite, holding the minima and the maxima: (0, 0) and (4, 3) give the
    // area (0, 4, 0, 3).
    const Vector4 area{corners[0].x, corners[2].x, corners[0].y, corners[2].y};
    for (const auto& weak : listMat) {
        auto m = weak.lock();
        if (!m) continue;
        if (renderQueue > 0) m->setRenderQueue(renderQueue);
        m->EnableKeyword("_UI_CLIP");
        m->SetVector("_Area", area);
    }
}

void ZqUIParticleClip::onDestroy() {
    // The copies were made for this component; renderers still drawing
    // them fall back to their shared material.
    for (Renderer* r : gameObject().getComponentsInChildren<Renderer>(true))
        for (const auto& m : owned_)
            if (r->drawnMaterial() == m.get()) r->destroyMaterialInstance();
    owned_.clear();
    listMat.clear();
}

} // namespace zq
