#pragma once
#include "platform/engine/math.h"
#include "platform/render/render_state_block.h"
#include "platform/render/render_texture.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace zq {

class Camera;
class MaterialPropertyBlock;
class Mesh;
class Renderer;

// What a frame would have drawn, kept for tests and tools to read
// (RenderPipeline::lastFrame).

// A target as it was when a command ran: its name ("Screen" for the
// screen) and size.
struct TargetRecord {
    std::string name;
    int width = 0;
    int height = 0;
};

enum class RenderCommandKind {
    Blit,
    DrawRenderers, // the culled renderers of a pass
    DrawRenderer,
    DrawMesh,
    DrawMeshInstanced,
    GetTemporaryRT,
    ReleaseTemporaryRT,
    SetRenderTarget,
    ClearRenderTarget,
    SetGlobalFloat,
    SetGlobalVector,
    SetGlobalTexture,
    EnableKeyword,
    DisableKeyword,
    PostProcess, // the pipeline's post-processing of a camera
    SetGlobalMatrix,
    // A named profiling scope around the commands between them.
    BeginSample,
    EndSample,
    // Geometry a shader makes itself (vertexCount vertices, count instances).
    DrawProcedural,
    // A mesh drawn count times, each instance's data from the property block's buffers.
    DrawMeshInstancedProcedural,
};
const char* renderCommandKindName(RenderCommandKind k);

struct RenderCommand {
    RenderCommandKind kind = RenderCommandKind::Blit;
    // The property, keyword or temporary target; what post-processing applied.
    std::string name;
    TargetRecord source;
    TargetRecord destination;
    // The material's shader ("" without a material) and pass (-1: all).
    std::string shader;
    int pass = -1;
    // The shader's name for that pass ("" for all passes or none).
    std::string passName;
    // The material's own values when the command ran.
    std::map<std::string, double> floats;
    std::map<std::string, Vector4> vectors;
    // A global's value (a float in x; a matrix in matrix).
    Vector4 value;
    Matrix4x4 matrix;
    RenderTextureDescriptor descriptor;
    // Draws: which renderers (for identity; they may be gone since), which mesh.
    std::vector<const Renderer*> renderers;
    const Mesh* mesh = nullptr;
    int count = 0;
    // Procedural draws: the vertices a shader makes; instanced ones: the
    // property block as it was recorded (its buffers' bytes readable).
    int vertexCount = 0;
    std::shared_ptr<const MaterialPropertyBlock> properties;
    // Renderer-list draws: the shader pass tags drawn, and the per-object data bits.
    std::vector<std::string> passTags;
    int perObjectData = 0;
    // Renderer-list draws: the sorting criteria bits (SortingCriteria).
    int sortingCriteria = 0;
    // Renderer-list draws: the depth and stencil state set in place of the shaders'.
    RenderStateBlock renderState;
};

struct PassRecord {
    std::string name;
    int event = 0;
    std::vector<RenderCommand> commands;
};

// One directional-light shadow extraction of a camera: which light and
// cascade, the near plane it was handed, and whether it gave matrices.
struct ShadowExtractionRecord {
    std::string light;
    int cascade = 0;
    float nearPlane = 0;
    bool extracted = false;
};

struct CameraRecord {
    std::string camera;
    // For identity; the camera may be gone since.
    const Camera* cameraPtr = nullptr;
    bool overlay = false;
    // Rendered on request inside the frame (RenderPipeline::RenderSingleCamera).
    bool nested = false;
    // Faces wound the other way round, as mirrored views draw.
    bool invertCulling = false;
    // The culling's shadow casters: kept or culled out, and how far out.
    bool shadowCasters = false;
    float shadowDistance = 0;
    int cullingMask = -1;
    TargetRecord target;
    std::vector<PassRecord> passes;
    std::vector<ShadowExtractionRecord> shadowExtractions;

    const PassRecord* pass(const std::string& name) const;
};

struct FrameRecord {
    std::int64_t frame = 0;
    // The cameras the frame began with (base cameras by depth), by name.
    std::vector<std::string> frameCameras;
    std::vector<CameraRecord> cameras;
    // Commands run outside a camera (Graphics.Blit, a command buffer run at
    // once), in order.
    std::vector<RenderCommand> immediate;

    const CameraRecord* camera(const std::string& name) const;
    // Every command of a kind: the cameras' in order, then the immediate ones.
    std::vector<const RenderCommand*> commands(RenderCommandKind kind) const;
};

} // namespace zq
