/*
 * Feeds a mirror's materials with a blurred copy of its planar reflection. onEnable finds or adds
 * the reflection component, gathers the materials and registers a callback. That callback blurs
 * the current reflection and hands it over before a camera draws the object. onDisable undoes the
 * registration and gives the blurred target back.
 */
#include "render/features/mirror_reflection.h"

#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/render_texture.h"
#include "platform/render/renderer.h"
#include "ui/zq_ui_blur_effect.h"

namespace zq {

namespace {

// Clears the flag however the step ends, a throw included.
struct InsideRendering {
    InsideRendering() { MirrorReflection::s_InsideRendering = true; }
    ~InsideRendering() { MirrorReflection::s_InsideRendering = false; }
    InsideRendering(const InsideRendering&) = delete;
    InsideRendering& operator=(const InsideRendering&) = delete;
};

} // namespace

void MirrorReflection::onEnable() {
    PlanarReflections* planar = gameObject().getComponent<PlanarReflections>();
    // Only a newly added component gets the target and planarSettings; one already on the object
    // keeps its own.
    if (!planar) {
        planar = &gameObject().addComponent<PlanarReflections>();
        planar->target = gameObject();
        planar->m_settings = planarSettings;
    }
    _planarReflections = planar;
    Renderer* r = gameObject().getComponent<Renderer>();
    materials = r ? r->sharedMaterials() : std::vector<std::shared_ptr<Material>>{};
    blur = gameObject().getComponent<ZqUIBlurEffect>();
    // Zero means not registered, so enabling twice does not add a second callback.
    if (!willRender_)
        willRender_ = RenderPipeline::current().addWillRenderObject(
            gameObject(), [this](Camera& c) { OnWillRenderObject(c); });
}

void MirrorReflection::OnWillRenderObject(Camera&) {
    Renderer* r = gameObject().getComponent<Renderer>();
    if (!isActiveAndEnabled() || !r || !r->enabled() || !r->sharedMaterial) return;
    // This return must come before the guard is made, or a nested call would clear the flag on its
    // way out. The flag is static, so one mirror's step also holds back the others.
    if (s_InsideRendering) return;
    InsideRendering inside;
    PlanarReflections* planar = _planarReflections.get();
    m_ReflectionTexture = planar ? planar->_reflectionTexture : nullptr;
    ZqUIBlurEffect* b = blur.get();
    if (!b || !m_ReflectionTexture) return;
    b->ProcessBlurEffect(m_ReflectionTexture);
    for (const auto& m : materials)
        if (m && m->HasProperty("_ReflectionTex")) m->SetTexture("_ReflectionTex", b->destRT);
}

void MirrorReflection::onDisable() {
    if (willRender_) RenderPipeline::current().removeWillRenderObject(willRender_);
    willRender_ = 0;
    if (ZqUIBlurEffect* b = blur.get(); b && b->destRT) {
        RenderTexture::ReleaseTemporary(b->destRT);
        // Dropping the pointer keeps a second disable from releasing the same target twice.
        b->destRT.reset();
    }
}

} // namespace zq
