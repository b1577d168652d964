/*
 * Turns the last recorded frame into log lines and writes one only when its text differs from the
 * line before. update() goes through the frame's cameras, has cameraLine() describe each one that
 * is not nested, then has fogLine() describe the land fog. The finished strings are kept, one per
 * camera label and one for the fog, and the next frame's strings are compared with them. A camera
 * stays silent until featuresDrew() finds a draw or a blit in a pass outside the renderer's own
 * list.
 */
#include "app/render_console.h"

#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/render/frame_record.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader_globals.h"
#include "platform/render/texel_kernel.h"
#include "platform/render/texture_2d.h"
#include "render/features/fog_of_war.h"
#include "ui/texture_library.h"

#include <string_view>

namespace zq::app {

namespace {

// The renderer's own passes, drawn for every camera whatever its features
// (its intermediate colour target, shadow maps, depth prepass and sky).
bool ownPass(std::string_view name) {
    // Names are compared whole, so a pass that is missing from this list counts as a feature pass:
    // it is named in the line and can bring its camera into the log.
    for (std::string_view own :
         {"BeforeForwardOpaque", "CreateCameraRenderTarget", "CustomMainLightShadowCasterPass",
          "AdditionalLightsShadowCasterPass", "DepthPrepass", "DrawOpaqueObjects", "DrawSkybox",
          "DrawTransparentObjects", "PostProcessing", "FinalPostProcessing", "FinalBlit", "FinishRendering",
          "Capture"})
        if (name == own) return true;
    return false;
}

// 1200 as "1,200".
std::string grouped(long long n) {
    std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    // A comma goes before a digit when the digits left, itself included, are a multiple of three:
    // in 1200 that is at i = 1, with three left. The test for i > 0 keeps 300 from becoming
    // ",300".
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return n < 0 ? "-" + out : out;
}

// A draw or a copy: what a feature pass that does something records.
bool drawsOrCopies(const PassRecord& p) {
    for (const RenderCommand& c : p.commands)
        switch (c.kind) {
        case RenderCommandKind::Blit:
        case RenderCommandKind::DrawRenderers:
        case RenderCommandKind::DrawRenderer:
        case RenderCommandKind::DrawMesh:
        case RenderCommandKind::DrawMeshInstanced:
        case RenderCommandKind::DrawProcedural:
        case RenderCommandKind::DrawMeshInstancedProcedural:
            return true;
        // Commands such as taking or releasing a temporary target end up here, so a pass that only
        // prepares still counts as idle.
        default:
            break;
        }
    return false;
}

bool featuresDrew(const CameraRecord& camera) {
    for (const PassRecord& p : camera.passes)
        if (!ownPass(p.name) && drawsOrCopies(p)) return true;
    return false;
}

} // namespace

std::string RenderConsole::cameraLine(const CameraRecord& camera) {
    std::string line;
    int poolBalance = 0;
    for (const PassRecord& p : camera.passes) {
        for (const RenderCommand& c : p.commands) {
            // Counted before the renderer's own passes are skipped, so a target taken in one kind
            // of pass and released in the other still comes out even. Three taken and two released
            // give "pool 1".
            if (c.kind == RenderCommandKind::GetTemporaryRT) ++poolBalance;
            if (c.kind == RenderCommandKind::ReleaseTemporaryRT) --poolBalance;
        }
        if (ownPass(p.name)) continue;
        line += p.name;
        int draws = 0;
        long long instances = 0;
        // Only instanced draws are added up; a feature pass without them shows its bare name. Four
        // draws with a count of 300 each become "4 draws, 1,200 instances".
        for (const RenderCommand& c : p.commands)
            if (c.kind == RenderCommandKind::DrawMeshInstanced ||
                c.kind == RenderCommandKind::DrawMeshInstancedProcedural) {
                ++draws;
                instances += c.count;
            }
        if (draws > 0)
            line += " " + std::to_string(draws) + (draws == 1 ? " draw, " : " draws, ") + grouped(instances) +
                    (instances == 1 ? " instance" : " instances");
        line += "; ";
    }
    return line + "pool " + std::to_string(poolBalance);
}

std::string RenderConsole::fogLine(FogOfWar& fog) {
    if (!fog.m_MaskRT || !fog.m_MaskRT->keepsTexels() || !fog.m_TextureLibrary) return {};
    std::string open;
    for (const auto& [id, shape] : fog.m_TextureLibrary->DicTextures())
        if (shape && maskCoversArea(*shape, *fog.m_MaskRT)) open += " " + std::to_string(id);
    std::string line = "open" + (open.empty() ? std::string(" none") : open);
    // The selected area is read from the global texture bound for unlocking and shown by that
    // texture's name; with nothing bound there, the part is left out.
    if (fog.isSelecting) {
        auto& textures = ShaderGlobals::current().textures;
        auto it = textures.find(FogOfWar::Constants::_fogUnlockingTex);
        if (it != textures.end() && it->second) line += "; select " + it->second->name;
    }
    return line;
}

void RenderConsole::update() {
    const FrameRecord& frame = RenderPipeline::current().lastFrame();
    // The same frame number means that nothing new was recorded since the last call, so there is
    // nothing to compare.
    if (frame.frame == frame_) return;
    frame_ = frame.frame;
    const Camera* main = Camera::main();
    for (const CameraRecord& c : frame.cameras) {
        if (c.nested) continue;
        // The main camera by its role, as the other consoles name it; the rest by name.
        const std::string label = c.cameraPtr && c.cameraPtr == main ? "Main" : c.camera;
        std::string line = cameraLine(c);
        auto it = cameras_.find(label);
        // Not written until its features drew something: idle passes of an
        // empty scene say nothing.
        if (it == cameras_.end() && !featuresDrew(c)) continue;
        // Once a camera has an entry, a frame in which its features fall idle is written as well,
        // since its line has changed.
        if (it != cameras_.end() && it->second == line) continue;
        EngineLog::instance().info("render: " + label + ": " + line);
        cameras_[label] = std::move(line);
    }
    FogOfWar* fog = FogOfWar::instance();
    std::string line = fog ? fogLine(*fog) : std::string();
    if (line != fog_ && !line.empty()) EngineLog::instance().info("fog: " + line);
    // Stored even when empty: a fog that goes away writes nothing, but its line is written again
    // when it comes back, also with the same areas open.
    fog_ = std::move(line);
}

} // namespace zq::app
