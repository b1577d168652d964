/*
 * Records each call as one Command at the end of the buffer's list; nothing is run here. add()
 * appends a command with its kind set, and the method fills the fields that kind uses, leaving the
 * others at their defaults. One flat struct serves every kind, so a reader must check op before it
 * interprets a field: count, for example, is a sub-mesh, an instance count or a set of clear
 * flags. Commands stay in call order until Clear().
 */
#include "platform/render/command_buffer.h"

namespace zq {

void CommandBuffer::Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination,
                         std::shared_ptr<Material> material, int pass) {
    // The reference from add() holds only until the next add(), which may move the vector's
    // storage, so each command is filled before another is begun.
    Command& c = add(RenderCommandKind::Blit);
    c.source = std::move(source);
    c.destination = std::move(destination);
    c.material = std::move(material);
    c.pass = pass;
}

// Keeps the renderer by plain pointer, unlike the material, which is shared. The renderer must
// therefore still exist when the recorded command is run.
void CommandBuffer::DrawRenderer(const Renderer& renderer, std::shared_ptr<Material> material, int subMesh,
                                 int pass) {
    Command& c = add(RenderCommandKind::DrawRenderer);
    c.renderer = &renderer;
    c.material = std::move(material);
    // For this kind and DrawMesh, count carries the sub-mesh index, not a number of draws.
    c.count = subMesh;
    c.pass = pass;
}

void CommandBuffer::DrawMesh(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, int subMesh,
                             int pass) {
    // The command shares ownership of the mesh and material, so they live at least until the
    // buffer is cleared or destroyed.
    Command& c = add(RenderCommandKind::DrawMesh);
    c.mesh = std::move(mesh);
    c.material = std::move(material);
    c.count = subMesh;
    c.pass = pass;
}

void CommandBuffer::DrawMeshInstanced(std::shared_ptr<Mesh> mesh, int /*subMesh*/,
                                      std::shared_ptr<Material> material, int pass, int count) {
    Command& c = add(RenderCommandKind::DrawMeshInstanced);
    c.mesh = std::move(mesh);
    c.material = std::move(material);
    c.pass = pass;
    // Here count is the number of instances.
    c.count = count;
}

void CommandBuffer::GetTemporaryRT(const std::string& temporaryName,
                                   const RenderTextureDescriptor& descriptor) {
    Command& c = add(RenderCommandKind::GetTemporaryRT);
    c.name = temporaryName;
    c.descriptor = descriptor;
}

// Packs the loose arguments into a descriptor and forwards, so both overloads record the same kind
// of command.
void CommandBuffer::GetTemporaryRT(const std::string& temporaryName, int width, int height, int depthBuffer,
                                   RenderTextureFormat format) {
    GetTemporaryRT(temporaryName, RenderTextureDescriptor{width, height, depthBuffer, format});
}

void CommandBuffer::ReleaseTemporaryRT(const std::string& temporaryName) {
    // The name is the only link to the matching GetTemporaryRT, so the two must be spelled alike.
    add(RenderCommandKind::ReleaseTemporaryRT).name = temporaryName;
}

void CommandBuffer::SetRenderTarget(RenderTargetIdentifier target) {
    // The target goes into destination, the field Blit also writes to; source stays at its
    // default.
    add(RenderCommandKind::SetRenderTarget).destination = std::move(target);
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, Vector4 color) {
    Command& c = add(RenderCommandKind::ClearRenderTarget);
    c.value = color;
    // Bit 0 asks for depth and bit 1 for colour, so clearing both gives 3. With neither set the
    // command is still recorded, with count 0.
    c.count = (clearDepth ? 1 : 0) | (clearColor ? 2 : 0);
}

void CommandBuffer::SetGlobalFloat(const std::string& property, float v) {
    Command& c = add(RenderCommandKind::SetGlobalFloat);
    c.name = property;
    // A float travels in x of the shared vector field, with the other components zero.
    c.value = {v, 0, 0, 0};
}

void CommandBuffer::SetGlobalMatrix(const std::string& property, const Matrix4x4& m) {
    Command& c = add(RenderCommandKind::SetGlobalMatrix);
    c.name = property;
    c.matrix = m;
}

void CommandBuffer::BeginSample(const std::string& sampleName) { add(RenderCommandKind::BeginSample).name = sampleName; }

void CommandBuffer::EndSample(const std::string& sampleName) { add(RenderCommandKind::EndSample).name = sampleName; }

void CommandBuffer::SetGlobalVector(const std::string& property, Vector4 v) {
    Command& c = add(RenderCommandKind::SetGlobalVector);
    c.name = property;
    c.value = v;
}

void CommandBuffer::SetGlobalTexture(const std::string& property, RenderTargetIdentifier texture) {
    Command& c = add(RenderCommandKind::SetGlobalTexture);
    c.name = property;
    // A texture to be read goes into source, as with the input of a Blit.
    c.source = std::move(texture);
}

void CommandBuffer::EnableShaderKeyword(const std::string& keyword) {
    add(RenderCommandKind::EnableKeyword).name = keyword;
}

void CommandBuffer::DisableShaderKeyword(const std::string& keyword) {
    add(RenderCommandKind::DisableKeyword).name = keyword;
}

} // namespace zq
