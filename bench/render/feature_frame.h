#pragma once
// The render features the frame benchmarks switch, and what a frame drew
// per kind of work they add, which the benchmarks check before they measure.
#include "platform/render/frame_record.h"
#include "platform/render/instanced_rendering.h"
#include "platform/render/material.h"
#include "render/features/cloud_shadow_feature.h"
#include "render/features/copy_opaque_color_texture_feature.h"
#include "render/features/custom_forward_renderer.h"
#include "render/features/draw_mesh_instanced_render_feature.h"
#include "render/features/full_scene_tint.h"
#include "render/features/motion_render_feature.h"
#include "render/features/post_transition_blur_wave_pass.h"

#include <memory>
#include <vector>

namespace zq::bench {

struct FeatureFrameCounts {
    // Instanced-procedural draws: the grass groups', one per group and pass.
    int grassDraws = 0;
    // Plain copies back to the camera's colour: one per screen feature and camera.
    int copiesBack = 0;
    // Instanced draws of the fur shader: one per furred object.
    int furDraws = 0;
};

// Motion blur, the instanced draws, the transition, cloud shadows, the tint
// (with that material) and the opaque copy, in the renderer data's order.
inline std::vector<std::shared_ptr<ScriptableRendererFeature>> sceneAndScreenFeatures(
    std::shared_ptr<Material> tintMaterial) {
    auto tint = std::make_shared<FullSceneTint>();
    tint->mysetting.mat = std::move(tintMaterial);
    return {std::make_shared<MotionRenderFeature>(),        std::make_shared<DrawMeshInstancedRenderFeature>(),
            std::make_shared<PostTransitionBlurWavePass>(), std::make_shared<CloudShadowFeature>(),
            tint,                                           std::make_shared<CopyOpaqueColorTextureFeature>()};
}

inline FeatureFrameCounts countFeatureFrame(const FrameRecord& f) {
    FeatureFrameCounts c;
    for (const CameraRecord& cam : f.cameras)
        for (const PassRecord& p : cam.passes)
            for (const RenderCommand& k : p.commands) {
                if (k.kind == RenderCommandKind::DrawMeshInstancedProcedural) ++c.grassDraws;
                // Into the camera's colour, intermediate or not; the renderer's own
                // copy of its intermediate target is not a feature's.
                const bool intoColour = k.destination.name == "Screen" ||
                                        k.destination.name == CustomForwardRenderer::kCameraColorTexture;
                if (k.kind == RenderCommandKind::Blit && intoColour && k.shader.empty() && p.name != "FinalBlit")
                    ++c.copiesBack;
            }
    for (const InstancedDrawRecord& d : InstancedRendering::current().lastFrame())
        if (d.material && d.material->shaderName() == "Project/Fur") ++c.furDraws;
    return c;
}

} // namespace zq::bench
