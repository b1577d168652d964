#pragma once
#include "platform/engine/engine.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/render/camera.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace zq {

class Camera;
class CullingGroup;
class Material;
class MaterialPropertyBlock;
class Mesh;

// One instanced draw as a camera would have made it: what was drawn, the
// matrices and the block's arrays copied as they were when it was asked for.
struct InstancedDrawRecord {
    std::string camera;
    // For identity; they may be gone since.
    const Camera* cameraPtr = nullptr;
    const Mesh* mesh = nullptr;
    std::string meshName;
    int subMesh = 0;
    const Material* material = nullptr;
    std::vector<Matrix4x4> matrices;
    int count = 0;
    std::vector<std::pair<std::string, std::vector<float>>> floatArrays;
    std::vector<std::pair<std::string, std::vector<Vector4>>> vectorArrays;
    bool castShadows = false;
    bool receiveShadows = false;
    int layer = 0;
    // Drawn by every camera of the frame (camera is then "").
    bool everyCamera = false;
    // A plain draw of one mesh (matrices holds its one matrix).
    bool instanced = true;
    bool lightProbes = false;

    // The named array of the block; null when the draw had none.
    const std::vector<float>* floatArray(std::string_view name) const;
    const std::vector<Vector4>* vectorArray(std::string_view name) const;
};

// Instanced drawing for one camera outside the render passes, and the
// culling groups' render-phase work. A draw asked for during a frame is drawn
// in that frame's render phase when its camera is still active then; each
// render phase replaces lastFrame() with what it drew. The records' storage
// is reused from frame to frame, so a steady frame allocates nothing here.
class InstancedRendering {
public:
    explicit InstancedRendering(Engine& engine);
    ~InstancedRendering();
    static InstancedRendering& current() { return Engine::current().extension<InstancedRendering>(); }

    // count instances from matrices (at most matrices.size()); null camera:
    // nothing is drawn.
    void DrawMeshInstanced(const std::shared_ptr<Mesh>& mesh, int subMesh, const std::shared_ptr<Material>& material,
                           std::span<const Matrix4x4> matrices, int count, const MaterialPropertyBlock* block,
                           bool castShadows, bool receiveShadows, int layer, Camera* camera);

    // The same for every camera of the frame.
    void DrawMeshInstancedEveryCamera(const std::shared_ptr<Mesh>& mesh, int subMesh,
                                      const std::shared_ptr<Material>& material,
                                      std::span<const Matrix4x4> matrices, int count,
                                      const MaterialPropertyBlock* block, bool castShadows,
                                      bool receiveShadows, int layer);
    // One plain draw of the mesh at matrix; null camera: every camera.
    void DrawMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& matrix,
                  const std::shared_ptr<Material>& material, int layer, Camera* camera, int subMesh,
                  const MaterialPropertyBlock* block, bool castShadows, bool receiveShadows,
                  bool useLightProbes);

    // What the last render phase drew, in the order asked.
    std::span<const InstancedDrawRecord> lastFrame() const { return {drawn_.data(), drawnCount_}; }
    // Those of one camera (by name).
    std::vector<const InstancedDrawRecord*> drawsFor(std::string_view cameraName) const;

    void addCullingGroup(CullingGroup& g);
    void removeCullingGroup(CullingGroup& g);

    // The render phase's work.
    void renderPhase();

private:
    InstancedDrawRecord& record(const std::shared_ptr<Mesh>& mesh, int subMesh,
                                const std::shared_ptr<Material>& material,
                                std::span<const Matrix4x4> matrices, int count,
                                const MaterialPropertyBlock* block, bool castShadows, bool receiveShadows,
                                int layer, Camera* camera);
    struct Pending {
        InstancedDrawRecord record;
        Ref<Camera> camera;
    };
    Engine& engine_;
    std::uint64_t system_ = 0;
    std::vector<Pending> pending_;
    std::size_t pendingCount_ = 0;
    std::vector<InstancedDrawRecord> drawn_;
    std::size_t drawnCount_ = 0;
    std::vector<CullingGroup*> groups_;
};

} // namespace zq
