#pragma once
// What a frame drew, per kind of work the render features add, for the
// benchmarks that check it before they measure.
#include "platform/render/frame_record.h"
#include "platform/render/instanced_rendering.h"
#include "platform/render/material.h"

namespace zq::bench {

struct FeatureFrameCounts {
    // Instanced-procedural draws: the grass groups', one per group and pass.
    int grassDraws = 0;
    // Plain copies back to the camera target: one per screen feature and camera.
    int copiesBack = 0;
    // Instanced draws of the fur shader: one per furred object.
    int furDraws = 0;
};

inline FeatureFrameCounts countFeatureFrame(const FrameRecord& f) {
    FeatureFrameCounts c;
    for (const CameraRecord& cam : f.cameras)
        for (const PassRecord& p : cam.passes)
            for (const RenderCommand& k : p.commands) {
                if (k.kind == RenderCommandKind::DrawMeshInstancedProcedural) ++c.grassDraws;
                if (k.kind == RenderCommandKind::Blit && k.destination.name == "Screen" && k.shader.empty())
                    ++c.copiesBack;
            }
    for (const InstancedDrawRecord& d : InstancedRendering::current().lastFrame())
        if (d.material && d.material->shaderName() == "Project/Fur") ++c.furDraws;
    return c;
}

} // namespace zq::bench
