/*
 * Records the draws whose geometry or instance data comes from the shader side, in the same way as
 * the buffer's other commands: one appended Command per call, run later.
 */
#include "platform/render/command_buffer.h"
#include "platform/render/material_property_block.h"

namespace zq {

void CommandBuffer::DrawProcedural(const Matrix4x4& matrix, std::shared_ptr<Material> material, int pass,
                                   int vertexCount, int instanceCount) {
    Command& c = add(RenderCommandKind::DrawProcedural);
    c.matrix = matrix;
    c.material = std::move(material);
    c.pass = pass;
    // Vertices per instance go into vertexCount, because count already holds the instances: a
    // full-screen triangle drawn once is 3 and 1.
    c.vertexCount = vertexCount;
    c.count = instanceCount;
}

void CommandBuffer::DrawMeshInstancedProcedural(std::shared_ptr<Mesh> mesh, int subMesh,
                                                std::shared_ptr<Material> material, int pass, int count,
                                                const MaterialPropertyBlock* properties) {
    Command& c = add(RenderCommandKind::DrawMeshInstancedProcedural);
    c.mesh = std::move(mesh);
    c.material = std::move(material);
    c.pass = pass;
    c.count = count;
    (void)subMesh;
    // The command owns its own copy, so the caller may change or destroy the block right after the
    // call. Without a block, properties stays null.
    if (properties) c.properties = std::make_shared<const MaterialPropertyBlock>(*properties);
}

} // namespace zq
