/*
 * Queues a colour copy for the main camera, to run once the opaque objects are drawn. Create makes
 * the sampling material and the pass that shares it, and AddRenderPasses calls it if no pass
 * exists yet, then gives the pass the camera's current target before queueing it.
 */
#include "render/features/copy_opaque_color_texture_feature.h"

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/quality_settings.h"
#include "platform/render/rendering_data.h"
#include "platform/render/scriptable_renderer.h"
#include "render/features/feature_materials.h"

namespace zq {

CopyOpaqueColorTextureFeature::~CopyOpaqueColorTextureFeature() { Dispose(); }

void CopyOpaqueColorTextureFeature::Create() {
    copyColorMaterial = featureMaterial(kSamplingShader, typeName());
    m_CopyColorPass =
        std::make_unique<CopyColorPass>(RenderPassEvent::AfterRenderingOpaques, copyColorMaterial);
    m_OpaqueColor = kTarget;
}

void CopyOpaqueColorTextureFeature::AddRenderPasses(ScriptableRenderer& renderer,
                                                    RenderingData& renderingData) {
    // Other cameras leave before Create, so they never cause the material to be made.
    if (!renderingData.camera || renderingData.camera != Camera::main()) return;
    if (!m_CopyColorPass) Create();
    auto asset = QualitySettings::current().renderPipeline();
    // Without a pipeline asset the copy falls back to 2x bilinear reduction.
    m_CopyColorPass->Setup(renderer.cameraColorTarget(), m_OpaqueColor,
                           asset ? asset->opaqueDownsampling : CopyColorPass::Downsampling::_2xBilinear);
    renderer.EnqueuePass(m_CopyColorPass.get());
}

void CopyOpaqueColorTextureFeature::Dispose() {
    // The feature and the pass each hold the material, so both have to let go of it.
    copyColorMaterial.reset();
    if (m_CopyColorPass) m_CopyColorPass->destroyMaterial();
}

} // namespace zq
