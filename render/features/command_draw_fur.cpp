/*
 * Draws fur as a stack of instanced copies of one mesh, submitted each frame from lateUpdate.
 * start either disables the component or calls SetUp, which finds the renderer, mesh and material
 * and sizes the per-shell arrays; lateUpdate draws nothing until that has happened. Separately,
 * enabling starts a routine that keeps the fur nearly flat for a moment and then gives it its full
 * length.
 */
#include "render/features/command_draw_fur.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/instanced_rendering.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "render/features/wobble_fur.h"
#include "world/quality/zq_gfx_mgr.h"

#include <algorithm>
#include <cmath>

namespace zq {

void CommandDrawFur::start() {
    ZqGfxMgr* gfx = ZqGfxMgr::Instance();
    if (!gfx || gfx->qualityLevel <= 1) {
        setEnabled(false);
        return;
    }
    SetUp();
}

void CommandDrawFur::SetUp() {
    DrawCount = std::clamp(DrawCount, 1, kMaxDrawCount);
    // lateUpdate indexes offsets up to DrawCount, so both arrays must have exactly that size; a
    // DrawCount changed later needs another SetUp.
    if (static_cast<int>(m_atrix4x4s.size()) != DrawCount || static_cast<int>(offsets.size()) != DrawCount) {
        m_atrix4x4s.assign(DrawCount, Matrix4x4::identity());
        offsets.assign(DrawCount, 0.0f);
    }
    if (!block) block = std::make_unique<MaterialPropertyBlock>();
    if (auto* mr = gameObject().getComponent<MeshRenderer>()) {
        mesh = mr->mesh;
        render = mr;
    } else {
        // With neither kind of renderer on the object, render stays null and lateUpdate returns
        // before drawing.
        auto* skinned = gameObject().getComponent<SkinnedMeshRenderer>();
        skinnedMeshRenderer = skinned;
        render = skinned;
        isSkinMesh = true;
    }
    Renderer* r = render.get();
    if (!material && r) material = r->sharedMaterial;
    if (EnableDynamicFur && Engine::current().device().supportsInstancing && !wobbleFur.get()) {
        // A WobbleFur already on the object keeps its own mat; only one added here is given the
        // fur's material.
        WobbleFur* w = gameObject().getComponent<WobbleFur>();
        if (!w) {
            w = &gameObject().addComponent<WobbleFur>();
            w->mat = material;
        }
        wobbleFur = w;
    }
    setUp_ = true;
}

void CommandDrawFur::onEnable() { startRoutine(growFur()); }

Routine CommandDrawFur::growFur() {
    // The first enabling comes before the set-up: the renderer's material is
    // the one the set-up will take.
    if (!material) {
        if (auto* r = gameObject().getComponent<Renderer>()) material = r->sharedMaterial;
    }
    if (material) material->SetFloat("_FurLength", 0.01f);
    co_await seconds(0.1f);
    // The length follows the object's x scale, with 1.025 as the scale that gives the default:
    // 0.08 stays 0.08 there and becomes 0.16 at 2.05. The material is tested again because it may
    // have changed during the wait.
    if (material) material->SetFloat("_FurLength", defaultFurLength * transform().lossyScale().x / 1.025f);
}

void CommandDrawFur::lateUpdate() {
    if (!setUp_ || !Engine::current().device().supportsInstancing) return;
    if (!material || !material->enableInstancing) return;
    Renderer* r = render.get();
    if (!r) return;
    Matrix4x4 shell = r->transform().localToWorldMatrix();
    // The length of each of the first three matrix columns is the world scale along that axis.
    auto columnLength = [&shell](int c) {
        return std::sqrt(shell.m[c][0] * shell.m[c][0] + shell.m[c][1] * shell.m[c][1] +
                         shell.m[c][2] * shell.m[c][2]);
    };
    const Vector3 scale{columnLength(0), columnLength(1), columnLength(2)};
    // Multiplying by the inverse scale on the right takes the scale out and keeps rotation and
    // position: an object scaled by 2 gets a factor of 0.5. A zero on one of the axes skips this,
    // as the inverse would divide by zero.
    if (scale.x != 1 && scale.x != 0 && scale.y != 0 && scale.z != 0)
        shell = shell * Matrix4x4::trs(Vector3::zero(), Quaternion::identity(),
                                       {1 / scale.x, 1 / scale.y, 1 / scale.z});
    // The shells share one matrix and differ only in their offset; with DrawCount 4 the offsets
    // are 0.25, 0.5, 0.75 and 1.
    std::fill(m_atrix4x4s.begin(), m_atrix4x4s.end(), shell);
    for (int i = 0; i < DrawCount; ++i) offsets[i] = static_cast<float>(i + 1) / DrawCount;
    block->Clear();
    block->SetFloatArray("_Offset", offsets);
    if (isSkinMesh) {
        // The baked mesh is made once and then refilled with the current pose each frame.
        if (!mesh) {
            mesh = std::make_shared<Mesh>();
            mesh->name = gameObject().name() + " (baked)";
        }
        if (auto* skinned = skinnedMeshRenderer.get()) skinned->BakeMesh(*mesh);
    }
    InstancedRendering::current().DrawMeshInstancedEveryCamera(
        mesh, 0, material, m_atrix4x4s, DrawCount, block.get(), false, true, gameObject().layer());
}

void CommandDrawFur::onDestroy() {
    if (isSkinMesh) mesh.reset();
}

} // namespace zq
