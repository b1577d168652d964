/*
 * Blits the camera's colour through the cloud material into a temporary texture and blits the
 * result back. The feature makes the material and the pass together in Create, and gives the pass
 * its source each time it queues it. Both hold the same material: the feature writes its settings
 * in Create, while the pass rewrites the ray matrix on each Execute. The temporary texture taken
 * in Execute goes back in FrameCleanup.
 */
#include "render/features/cloud_shadow_feature.h"

#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/command_buffer.h"
#include "platform/render/command_buffer_pool.h"
#include "platform/render/material.h"
#include "platform/render/rendering_data.h"
#include "platform/render/scriptable_render_context.h"
#include "platform/render/scriptable_renderer.h"
#include "platform/render/texture_2d.h"
#include "render/features/feature_materials.h"

#include <cmath>

namespace zq {

CloudShadowPass::CloudShadowPass(std::shared_ptr<Material> material, RenderPassEvent event)
    : ScriptableRenderPass(kTarget, event), m_Material(std::move(material)) {}

// The half height of the far plane is far * tan(fov / 2), with the angle turned from degrees into
// radians, and the half width is that times the aspect. With far 100, a 90 degree view and aspect
// 2, the top right corner lies 100 forward, 200 right and 100 up. The camera's position is not
// added, so the rows are directions from the camera, not world points.
Matrix4x4 CloudShadowPass::ViewPortRay(const Camera& camera) {
    const float far = camera.farClipPlane;
    const float t = std::tan(camera.fieldOfView * 0.5f * 0.017453292f);
    const float a = camera.aspect();
    const Transform& tr = camera.transform();
    const Vector3 c = tr.forward() * far;
    const Vector3 x = tr.right() * (far * t * a);
    const Vector3 y = tr.up() * (far * t);
    const Vector3 rows[4] = {c - x - y, c - x + y, c + x + y, c + x - y};
    Matrix4x4 m;
    for (int r = 0; r < 4; ++r) {
        m.at(r, 0) = rows[r].x;
        m.at(r, 1) = rows[r].y;
        m.at(r, 2) = rows[r].z;
        m.at(r, 3) = 0;
    }
    return m;
}

void CloudShadowPass::Execute(ScriptableRenderContext& context, RenderingData& renderingData) {
    if (m_Material && renderingData.camera)
        m_Material->SetMatrix("_ViewPortRay", ViewPortRay(*renderingData.camera));
    auto cmd = CommandBufferPool::Get(m_ProfilingSampler);
    {
        ProfilingScope scope(*cmd, m_ProfilingSampler);
        RenderTextureDescriptor d = renderingData.cameraTargetDescriptor;
        d.depthBufferBits = 0;
        cmd->GetTemporaryRT(m_TemporaryColorTexture, d);
        // Without its material the target still comes and goes; nothing is drawn.
        if (m_Material) {
            // A texture cannot be reliably sampled while it is being drawn to, so the shaded image
            // goes to the temporary texture first; the second blit has no material and only copies
            // it back.
            cmd->Blit(m_Source, m_TemporaryColorTexture, m_Material, 0);
            cmd->Blit(m_TemporaryColorTexture, m_Source);
        }
    }
    // The inner block has closed the profiling scope by now, before the buffer is submitted and
    // handed back to the pool.
    context.ExecuteCommandBuffer(*cmd);
    CommandBufferPool::Release(std::move(cmd));
}

void CloudShadowPass::FrameCleanup(CommandBuffer& cmd) { cmd.ReleaseTemporaryRT(m_TemporaryColorTexture); }

CloudShadowFeature::~CloudShadowFeature() { Dispose(); }

void CloudShadowFeature::Create() {
    auto material = featureMaterial(kShader, "CloudShadowFeature");
    if (material) {
        material->SetColor("_Color", m_Color);
        material->SetTexture("_CloudTex", m_Tex);
        material->SetVector("_StartXYSpeedXY", m_StartXYSpeedXY);
        material->SetFloat("_Scale", m_Scale);
        material->SetFloat("_WorldSize", m_WorldSize);
    }
    m_Pass =
        std::make_unique<CloudShadowPass>(std::move(material), static_cast<RenderPassEvent>(renderPassEvent));
}

void CloudShadowFeature::AddRenderPasses(ScriptableRenderer& renderer, RenderingData&) {
    if (!m_Pass) Create();
    m_Pass->Setup(renderer.cameraColorTarget());
    renderer.EnqueuePass(m_Pass.get());
}

void CloudShadowFeature::Dispose() {
    // The pass itself stays, so AddRenderPasses goes on queueing it without calling Create;
    // Execute then takes its path without a material.
    if (m_Pass) m_Pass->m_Material.reset();
}

} // namespace zq
