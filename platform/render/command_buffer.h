#pragma once
#include "platform/engine/math.h"
#include "platform/render/frame_record.h"
#include "platform/render/render_target_identifier.h"
#include "platform/render/render_texture.h"

#include <memory>
#include <string>
#include <vector>

namespace zq {

class Material;
class MaterialPropertyBlock;
class Mesh;
class Renderer;

// A list of rendering commands, recorded now and run later by a render
// context (ScriptableRenderContext::ExecuteCommandBuffer) or at once
// (Graphics::ExecuteCommandBuffer). Running them records them in the frame.
class CommandBuffer {
public:
    // One recorded step; its kind is the one it is recorded as when it runs.
    struct Command {
        RenderCommandKind op = RenderCommandKind::Blit;
        RenderTargetIdentifier source;
        RenderTargetIdentifier destination;
        std::shared_ptr<Material> material;
        int pass = -1;
        std::string name;
        Vector4 value;
        Matrix4x4 matrix;
        RenderTextureDescriptor descriptor;
        const Renderer* renderer = nullptr;
        std::shared_ptr<Mesh> mesh;
        int count = 0;
        int vertexCount = 0;
        std::shared_ptr<const MaterialPropertyBlock> properties;
    };

    CommandBuffer() = default;
    explicit CommandBuffer(std::string n) : name(std::move(n)) {}

    std::string name;

    void Blit(RenderTargetIdentifier source, RenderTargetIdentifier destination,
              std::shared_ptr<Material> material = nullptr, int pass = -1);
    // The renderer is taken when the buffer runs.
    void DrawRenderer(const Renderer& renderer, std::shared_ptr<Material> material, int subMesh = 0,
                      int pass = -1);
    void DrawMesh(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, int subMesh = 0,
                  int pass = -1);
    void DrawMeshInstanced(std::shared_ptr<Mesh> mesh, int subMesh, std::shared_ptr<Material> material,
                           int pass, int count);
    // Geometry the shader makes from vertex ids (a full-screen triangle is 3
    // vertices); the matrix is the object's.
    void DrawProcedural(const Matrix4x4& matrix, std::shared_ptr<Material> material, int pass,
                        int vertexCount, int instanceCount = 1);
    // count instances of the sub-mesh; the block (copied now, as recorded)
    // carries the per-instance data.
    void DrawMeshInstancedProcedural(std::shared_ptr<Mesh> mesh, int subMesh,
                                     std::shared_ptr<Material> material, int pass, int count,
                                     const MaterialPropertyBlock* properties = nullptr);
    // A temporary target of that name from the engine's pool, until released
    // or the end of the camera that ran the buffer.
    void GetTemporaryRT(const std::string& temporaryName, const RenderTextureDescriptor& descriptor);
    void GetTemporaryRT(const std::string& temporaryName, int width, int height, int depthBuffer = 0,
                        RenderTextureFormat format = RenderTextureFormat::Default);
    void ReleaseTemporaryRT(const std::string& temporaryName);
    void SetRenderTarget(RenderTargetIdentifier target);
    void ClearRenderTarget(bool clearDepth, bool clearColor, Vector4 color);
    void SetGlobalFloat(const std::string& property, float v);
    void SetGlobalVector(const std::string& property, Vector4 v);
    void SetGlobalTexture(const std::string& property, RenderTargetIdentifier texture);
    void SetGlobalMatrix(const std::string& property, const Matrix4x4& m);
    // A profiling scope by name; ProfilingScope pairs them.
    void BeginSample(const std::string& sampleName);
    void EndSample(const std::string& sampleName);
    void EnableShaderKeyword(const std::string& keyword);
    void DisableShaderKeyword(const std::string& keyword);

    void Clear() { commands_.clear(); }
    const std::vector<Command>& commands() const { return commands_; }

private:
    Command& add(RenderCommandKind op) {
        Command& c = commands_.emplace_back();
        c.op = op;
        return c;
    }
    std::vector<Command> commands_;
};

} // namespace zq
