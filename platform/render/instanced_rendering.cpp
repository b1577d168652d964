/*
 * Collects mesh draws as they are requested and turns them into the frame's drawn records in the
 * render phase. Each draw call goes through record, which copies its arguments into the next
 * pending_ slot; renderPhase then swaps the accepted ones into drawn_ and has the culling groups
 * work out visibility. Neither list is shrunk: pendingCount_ and drawnCount_ say how many entries
 * are current, and those beyond are old ones kept for their storage.
 */
#include "platform/render/instanced_rendering.h"

#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/culling_group.h"
#include "platform/render/material.h"
#include "platform/render/material_property_block.h"
#include "platform/render/mesh.h"

#include <algorithm>

namespace zq {

namespace {

// Assigns into the existing entries, so that equal shapes reuse their storage.
template <class T>
struct ArrayCopier {
    std::vector<std::pair<std::string, std::vector<T>>>& out;
    // Entries filled so far; the caller resizes the list to it afterwards, dropping arrays left
    // from an earlier draw.
    std::size_t n = 0;
    void operator()(const std::string& name, const std::vector<T>& values) {
        if (n == out.size()) out.emplace_back();
        out[n].first.assign(name);
        out[n].second.assign(values.begin(), values.end());
        ++n;
    }
};

// Linear search; the pointer leads into the record's own storage, so it is good only until that
// record is refilled or swapped.
template <class T>
const std::vector<T>* findArray(const std::vector<std::pair<std::string, std::vector<T>>>& arrays,
                                std::string_view name) {
    for (const auto& [n, v] : arrays)
        if (n == name) return &v;
    return nullptr;
}

} // namespace

const std::vector<float>* InstancedDrawRecord::floatArray(std::string_view name) const {
    return findArray(floatArrays, name);
}

const std::vector<Vector4>* InstancedDrawRecord::vectorArray(std::string_view name) const {
    return findArray(vectorArrays, name);
}

InstancedRendering::InstancedRendering(Engine& engine) : engine_(engine) {
    system_ = engine.playerLoop().addSystem(Phase::Render, "instanced rendering", [this] { renderPhase(); });
}

// The render system's callback captures this, so it has to leave the loop before the object goes;
// the engine must still be alive here.
InstancedRendering::~InstancedRendering() { engine_.playerLoop().removeSystem(system_); }

void InstancedRendering::DrawMeshInstanced(const std::shared_ptr<Mesh>& mesh, int subMesh,
                                           const std::shared_ptr<Material>& material,
                                           std::span<const Matrix4x4> matrices, int count,
                                           const MaterialPropertyBlock* block, bool castShadows,
                                           bool receiveShadows, int layer, Camera* camera) {
    // A missing camera is dropped here because record takes null to mean every camera.
    if (!camera || !mesh || count <= 0) return;
    record(mesh, subMesh, material, matrices, count, block, castShadows, receiveShadows, layer, camera);
}

void InstancedRendering::DrawMeshInstancedEveryCamera(const std::shared_ptr<Mesh>& mesh, int subMesh,
                                                      const std::shared_ptr<Material>& material,
                                                      std::span<const Matrix4x4> matrices, int count,
                                                      const MaterialPropertyBlock* block, bool castShadows,
                                                      bool receiveShadows, int layer) {
    if (!mesh || count <= 0) return;
    record(mesh, subMesh, material, matrices, count, block, castShadows, receiveShadows, layer, nullptr);
}

void InstancedRendering::DrawMesh(const std::shared_ptr<Mesh>& mesh, const Matrix4x4& matrix,
                                  const std::shared_ptr<Material>& material, int layer, Camera* camera,
                                  int subMesh, const MaterialPropertyBlock* block, bool castShadows,
                                  bool receiveShadows, bool useLightProbes) {
    if (!mesh) return;
    // The single matrix is passed as a span of one, which record copies before returning. The
    // returned slot is then corrected, as record marks each draw as instanced and without light
    // probes.
    InstancedDrawRecord& r = record(mesh, subMesh, material, std::span<const Matrix4x4>(&matrix, 1), 1, block,
                                    castShadows, receiveShadows, layer, camera);
    r.instanced = false;
    r.lightProbes = useLightProbes;
}

InstancedDrawRecord& InstancedRendering::record(const std::shared_ptr<Mesh>& mesh, int subMesh,
                                                const std::shared_ptr<Material>& material,
                                                std::span<const Matrix4x4> matrices, int count,
                                                const MaterialPropertyBlock* block, bool castShadows,
                                                bool receiveShadows, int layer, Camera* camera) {
    // A reused slot still holds an older draw, so every field of the record has to be set below;
    // one added to the record and not set here would carry over stale values.
    if (pendingCount_ == pending_.size()) pending_.emplace_back();
    Pending& p = pending_[pendingCount_++];
    // renderPhase checks the camera through this Ref; the record's name and raw pointer are only
    // what the camera was at the time of the call.
    p.camera = camera ? Ref<Camera>(camera) : Ref<Camera>();
    InstancedDrawRecord& r = p.record;
    if (camera) r.camera.assign(camera->gameObject().name());
    else r.camera.clear();
    r.cameraPtr = camera;
    r.everyCamera = camera == nullptr;
    r.instanced = true;
    r.lightProbes = false;
    r.mesh = mesh.get();
    r.meshName.assign(mesh->name);
    r.subMesh = subMesh;
    r.material = material.get();
    // Limited to the matrices given: a count of 10 with 4 matrices records 4, and an empty span
    // records a draw of 0.
    r.count = std::min<int>(count, static_cast<int>(matrices.size()));
    r.matrices.assign(matrices.begin(), matrices.begin() + r.count);
    if (block) {
        ArrayCopier<float> floats{r.floatArrays};
        block->forEachFloatArray(floats);
        // If the slot last held three float arrays and this block has one, the first entry is
        // overwritten and the other two are cut off here.
        r.floatArrays.resize(floats.n);
        ArrayCopier<Vector4> vectors{r.vectorArrays};
        block->forEachVectorArray(vectors);
        r.vectorArrays.resize(vectors.n);
    } else {
        r.floatArrays.clear();
        r.vectorArrays.clear();
    }
    r.castShadows = castShadows;
    r.receiveShadows = receiveShadows;
    r.layer = layer;
    return r;
}

// Matches on the name alone: cameras sharing a name are returned together, and draws meant for
// every camera have an empty name, so asking for a particular camera leaves them out.
std::vector<const InstancedDrawRecord*> InstancedRendering::drawsFor(std::string_view cameraName) const {
    std::vector<const InstancedDrawRecord*> out;
    for (const auto& r : lastFrame())
        if (r.camera == cameraName) out.push_back(&r);
    return out;
}

void InstancedRendering::addCullingGroup(CullingGroup& g) { groups_.push_back(&g); }

void InstancedRendering::removeCullingGroup(CullingGroup& g) { std::erase(groups_, &g); }

// Runs once per render phase and starts the drawn list afresh, overwriting the previous phase's
// records.
void InstancedRendering::renderPhase() {
    drawnCount_ = 0;
    for (std::size_t i = 0; i < pendingCount_; ++i) {
        Camera* cam = pending_[i].camera.get();
        // A draw whose camera has gone or is inactive by now is dropped, not held for a later
        // frame, as pendingCount_ is reset below.
        if (!pending_[i].record.everyCamera && (!cam || !cam->isActiveAndEnabled())) continue;
        if (drawnCount_ == drawn_.size()) drawn_.emplace_back();
        // The swap avoids copying the arrays and leaves the older drawn record's storage in the
        // pending slot for reuse.
        std::swap(drawn_[drawnCount_++], pending_[i].record);
    }
    pendingCount_ = 0;
    // Groups are held as plain pointers, which is why a group removes itself in Dispose; the list
    // must not change during this loop.
    for (CullingGroup* g : groups_) g->computeVisibility();
}

} // namespace zq
