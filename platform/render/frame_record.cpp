/*
 * Searches a recorded frame by camera name, pass name or command kind, and turns kinds into text.
 * The lookups return pointers into the record itself, not copies, so they hold only while the
 * record lives and its vectors are left unchanged.
 */
#include "platform/render/frame_record.h"

namespace zq {

// With no default case, a compiler that checks enum switches can report a kind added without a
// name; "?" is left for values outside the enumerators.
const char* renderCommandKindName(RenderCommandKind k) {
    switch (k) {
    case RenderCommandKind::Blit:
        return "Blit";
    case RenderCommandKind::DrawRenderers:
        return "DrawRenderers";
    case RenderCommandKind::DrawRenderer:
        return "DrawRenderer";
    case RenderCommandKind::DrawMesh:
        return "DrawMesh";
    case RenderCommandKind::DrawMeshInstanced:
        return "DrawMeshInstanced";
    case RenderCommandKind::GetTemporaryRT:
        return "GetTemporaryRT";
    case RenderCommandKind::ReleaseTemporaryRT:
        return "ReleaseTemporaryRT";
    case RenderCommandKind::SetRenderTarget:
        return "SetRenderTarget";
    case RenderCommandKind::ClearRenderTarget:
        return "ClearRenderTarget";
    case RenderCommandKind::SetGlobalFloat:
        return "SetGlobalFloat";
    case RenderCommandKind::SetGlobalVector:
        return "SetGlobalVector";
    case RenderCommandKind::SetGlobalTexture:
        return "SetGlobalTexture";
    case RenderCommandKind::EnableKeyword:
        return "EnableKeyword";
    case RenderCommandKind::DisableKeyword:
        return "DisableKeyword";
    case RenderCommandKind::SetGlobalMatrix:
        return "SetGlobalMatrix";
    case RenderCommandKind::BeginSample:
        return "BeginSample";
    case RenderCommandKind::EndSample:
        return "EndSample";
    case RenderCommandKind::DrawProcedural:
        return "DrawProcedural";
    case RenderCommandKind::DrawMeshInstancedProcedural:
        return "DrawMeshInstancedProcedural";
    case RenderCommandKind::PostProcess:
        return "PostProcess";
    }
    return "?";
}

// The first match wins, so a later pass of the same name is reached only through passes; null when
// none matches.
const PassRecord* CameraRecord::pass(const std::string& name) const {
    for (auto& p : passes)
        if (p.name == name) return &p;
    return nullptr;
}

// A camera recorded twice in the frame gives its first record only; null for an unknown name.
const CameraRecord* FrameRecord::camera(const std::string& name) const {
    for (auto& c : cameras)
        if (c.camera == name) return &c;
    return nullptr;
}

// How immediate commands fell between the cameras' is not kept, since they are appended after all
// of those.
std::vector<const RenderCommand*> FrameRecord::commands(RenderCommandKind kind) const {
    std::vector<const RenderCommand*> out;
    for (auto& c : cameras)
        for (auto& p : c.passes)
            for (auto& cmd : p.commands)
                if (cmd.kind == kind) out.push_back(&cmd);
    for (auto& cmd : immediate)
        if (cmd.kind == kind) out.push_back(&cmd);
    return out;
}

} // namespace zq
