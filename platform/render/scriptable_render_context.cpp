/*
 * Carries out drawing commands by writing each as a record into the current sink, while global
 * shader state and temporary textures change at once. The sink is a list set from outside or the
 * commands of the pass that beginPass opened, and it must be set before the first command. Records
 * hold what a command's names meant when it ran: targets become a name and size, materials a
 * shader, pass name and values. Temporary textures are held by name, in separate sets for inside
 * and outside a camera's scope.
 */
#include "platform/render/scriptable_render_context.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/render/command_buffer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/shader_globals.h"
#include "platform/render/temporary_texture_pool.h"
#include "platform/render/texel_kernel.h"

namespace zq {

ScriptableRenderContext::~ScriptableRenderContext() = default;

// The reference points into the sink's vector, so it holds only until the next command is emitted.
// Callers finish filling one record before they start another.
RenderCommand& ScriptableRenderContext::emit(RenderCommandKind kind) {
    RenderCommand& c = sink_->emplace_back();
    c.kind = kind;
    return c;
}

// Draws go to the camera's own target again after this, so an intermediate color attachment has to
// be set after it, not before.
void ScriptableRenderContext::beginTarget(TargetRecord cameraTarget,
                                          std::shared_ptr<RenderTexture> cameraTexture) {
    cameraTarget_ = std::move(cameraTarget);
    cameraTexture_ = std::move(cameraTexture);
    colorAttachment_ = cameraTarget_;
}

void ScriptableRenderContext::recordShadowExtraction(ShadowExtractionRecord extraction) {
    if (camera_) camera_->shadowExtractions.push_back(std::move(extraction));
}

// The sink then points into the new record, which stays in place until the camera's pass list
// grows again. Without a camera record no pass opens and commands keep going to the sink already
// set.
void ScriptableRenderContext::beginPass(const std::string& name, int event) {
    if (!camera_) return;
    PassRecord& p = camera_->passes.emplace_back();
    p.name = name;
    p.event = event;
    sink_ = &p.commands;
}

void ScriptableRenderContext::recordPostProcess(std::string what) {
    emit(RenderCommandKind::PostProcess).name = std::move(what);
}

void ScriptableRenderContext::releaseTemporaries() {
    if (temporaries_.empty()) return;
    // Found, never made: the pipeline lets its last temporaries go while the
    // engine takes its extensions down, the pool perhaps already gone.
    if (auto* pool = Engine::current().findExtension<TemporaryTexturePool>())
        for (auto& [name, rt] : temporaries_) pool->release(rt);
    // The map is emptied even when no pool was found, so this context keeps no reference to the
    // textures either way.
    temporaries_.clear();
}

// With nothing aside yet, the swap gives the camera an empty map and parks the outer temporaries.
// Each begin needs its end before the next begin, since a second swap would bring the outer ones
// back into the camera's use.
void ScriptableRenderContext::beginCameraScope() { std::swap(temporaries_, aside_); }

void ScriptableRenderContext::endCameraScope() {
    releaseTemporaries();
    std::swap(temporaries_, aside_);
}

TargetRecord ScriptableRenderContext::resolve(const RenderTargetIdentifier& id) const {
    switch (id.type()) {
    case RenderTargetIdentifier::Type::CameraTarget:
        // The screen's size is read at each call, not taken from beginTarget, so a record made
        // after a resize carries the new size.
        if (!cameraTexture_ && cameraTarget_.name == "Screen") {
            const auto& s = Engine::current().screen();
            return {"Screen", s.width, s.height};
        }
        return cameraTarget_;
    case RenderTargetIdentifier::Type::Texture:
        return {id.texture()->name, id.texture()->width, id.texture()->height};
    case RenderTargetIdentifier::Type::Temporary:
        if (auto it = temporaries_.find(id.temporaryName()); it != temporaries_.end())
            return {id.temporaryName(), it->second->width, it->second->height};
        // A temporary that is not held keeps its name in the record, with a size of 0 by 0.
        return {id.temporaryName(), 0, 0};
    }
    return {};
}

// Where resolve describes a target, this gives the texture itself: null for a temporary not held
// or a camera target without a texture.
std::shared_ptr<Texture> ScriptableRenderContext::textureOf(const RenderTargetIdentifier& id) const {
    switch (id.type()) {
    case RenderTargetIdentifier::Type::CameraTarget:
        return cameraTexture_;
    case RenderTargetIdentifier::Type::Texture:
        return id.texture();
    case RenderTargetIdentifier::Type::Temporary:
        if (auto it = temporaries_.find(id.temporaryName()); it != temporaries_.end()) return it->second;
        return nullptr;
    }
    return nullptr;
}

void ScriptableRenderContext::snapshot(RenderCommand& c, const Material* m) const {
    if (!m) return;
    c.shader = m->shaderName();
    // A pass of -1, or one past the last, leaves the pass name as it was: with three passes only 0
    // to 2 are named. Callers must therefore set c.pass before the snapshot.
    if (m->shader && c.pass >= 0 && c.pass < m->shader->passCount())
        c.passName = m->shader->passes[static_cast<std::size_t>(c.pass)];
    c.floats = m->floats;
    c.vectors = m->vectors;
    // Colors are stored among the vectors as r, g, b, a, and a color replaces a vector of the same
    // name.
    for (auto& [k, col] : m->colors) {
        Color v = toColor(col);
        c.vectors[k] = {v.r, v.g, v.b, v.a};
    }
}

void ScriptableRenderContext::DrawRenderers(const std::vector<const Renderer*>& renderers,
                                            const std::shared_ptr<Material>& overrideMaterial,
                                            int overridePass) {
    RenderCommand& c = emit(RenderCommandKind::DrawRenderers);
    c.destination = colorAttachment_;
    c.renderers = renderers;
    c.count = static_cast<int>(renderers.size());
    c.pass = overridePass;
    snapshot(c, overrideMaterial.get());
}

void ScriptableRenderContext::Blit(const std::shared_ptr<Texture>& source,
                                   const std::shared_ptr<RenderTexture>& destination,
                                   const std::shared_ptr<Material>& material, int pass) {
    RenderCommand& c = emit(RenderCommandKind::Blit);
    if (source) c.source = {source->name, source->width, source->height};
    if (destination) {
        c.destination = {destination->name, destination->width, destination->height};
    } else {
        const auto& s = Engine::current().screen();
        c.destination = {"Screen", s.width, s.height};
    }
    c.pass = pass;
    snapshot(c, material.get());
    // The kernel needs both a texture to write and a material to run, so a blit to the screen
    // skips it.
    if (destination && material) runTexelKernel(*material, pass, *destination);
    pipeline_.setActiveTarget(destination);
}

// Commands run in the buffer's order, so a temporary taken or a global set by one is in place for
// those after it.
void ScriptableRenderContext::ExecuteCommandBuffer(const CommandBuffer& cmd) {
    using Op = RenderCommandKind;
    for (const auto& k : cmd.commands()) {
        switch (k.op) {
        case Op::Blit: {
            RenderCommand& c = emit(RenderCommandKind::Blit);
            // Both ends are resolved now, so a temporary's size is known only if it was taken
            // earlier and is still held.
            c.source = resolve(k.source);
            c.destination = resolve(k.destination);
            c.pass = k.pass;
            snapshot(c, k.material.get());
            break;
        }
        case Op::DrawRenderer: {
            RenderCommand& c = emit(RenderCommandKind::DrawRenderer);
            c.destination = colorAttachment_;
            c.renderers = {k.renderer};
            c.pass = k.pass;
            c.count = 1;
            snapshot(c, k.material.get());
            break;
        }
        case Op::DrawMesh:
        case Op::DrawMeshInstanced: {
            RenderCommand& c = emit(k.op == Op::DrawMesh ? RenderCommandKind::DrawMesh
                                                         : RenderCommandKind::DrawMeshInstanced);
            c.destination = colorAttachment_;
            c.mesh = k.mesh.get();
            if (k.mesh) c.name = k.mesh->name;
            c.pass = k.pass;
            c.count = k.op == Op::DrawMesh ? 1 : k.count;
            snapshot(c, k.material.get());
            break;
        }
        case Op::GetTemporaryRT: {
            auto& slot = temporaries_[k.name];
            auto& pool = Engine::current().extension<TemporaryTexturePool>();
            // A name taken again gives its earlier texture back first; otherwise the slot would be
            // overwritten and that texture never returned to the pool.
            if (slot) pool.release(slot);
            slot = pool.get(k.descriptor);
            // The texture carries the name it was taken under, which is what a record made from
            // the texture itself shows.
            slot->name = k.name;
            RenderCommand& c = emit(RenderCommandKind::GetTemporaryRT);
            c.name = k.name;
            c.descriptor = k.descriptor;
            break;
        }
        case Op::ReleaseTemporaryRT: {
            if (auto it = temporaries_.find(k.name); it != temporaries_.end()) {
                Engine::current().extension<TemporaryTexturePool>().release(it->second);
                temporaries_.erase(it);
            }
            // The release is recorded even when the name was not held, so the record still follows
            // the buffer.
            emit(RenderCommandKind::ReleaseTemporaryRT).name = k.name;
            break;
        }
        case Op::SetRenderTarget:
            emit(RenderCommandKind::SetRenderTarget).destination = resolve(k.destination);
            break;
        case Op::ClearRenderTarget: {
            RenderCommand& c = emit(RenderCommandKind::ClearRenderTarget);
            c.value = k.value;
            c.count = k.count;
            break;
        }
        case Op::SetGlobalFloat:
        case Op::SetGlobalVector: {
            auto& globals = Engine::current().extension<ShaderGlobals>();
            // A float travels in the x of the command's vector value, and the record below keeps
            // the whole vector.
            if (k.op == Op::SetGlobalFloat) globals.SetGlobalFloat(k.name, k.value.x);
            else globals.SetGlobalVector(k.name, k.value);
            RenderCommand& c = emit(k.op == Op::SetGlobalFloat ? RenderCommandKind::SetGlobalFloat
                                                               : RenderCommandKind::SetGlobalVector);
            c.name = k.name;
            c.value = k.value;
            break;
        }
        case Op::SetGlobalTexture: {
            // For a temporary not held this passes a null texture, while the record still gets the
            // name with a size of 0 by 0.
            Engine::current().extension<ShaderGlobals>().SetGlobalTexture(k.name, textureOf(k.source));
            RenderCommand& c = emit(RenderCommandKind::SetGlobalTexture);
            c.name = k.name;
            c.source = resolve(k.source);
            break;
        }
        case Op::EnableKeyword:
            Engine::current().extension<ShaderGlobals>().EnableKeyword(k.name);
            emit(RenderCommandKind::EnableKeyword).name = k.name;
            break;
        case Op::DisableKeyword:
            Engine::current().extension<ShaderGlobals>().DisableKeyword(k.name);
            emit(RenderCommandKind::DisableKeyword).name = k.name;
            break;
        case Op::SetGlobalMatrix: {
            Engine::current().extension<ShaderGlobals>().SetGlobalMatrix(k.name, k.matrix);
            RenderCommand& c = emit(RenderCommandKind::SetGlobalMatrix);
            c.name = k.name;
            c.matrix = k.matrix;
            break;
        }
        case Op::BeginSample:
        case Op::EndSample:
            emit(k.op).name = k.name;
            break;
        case Op::DrawProcedural:
        case Op::DrawMeshInstancedProcedural: {
            RenderCommand& c = emit(k.op);
            c.destination = colorAttachment_;
            c.mesh = k.mesh.get();
            if (k.mesh) c.name = k.mesh->name;
            c.matrix = k.matrix;
            c.pass = k.pass;
            c.count = k.count;
            c.vertexCount = k.vertexCount;
            c.properties = k.properties;
            snapshot(c, k.material.get());
            break;
        }
        case Op::DrawRenderers:
        case Op::PostProcess:
            // The pipeline's own passes record these; a buffer holds none.
            break;
        }
    }
}

} // namespace zq
