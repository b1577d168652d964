/*
 * Keeps a group's instances in a constant buffer and its lighting in a property block. Enabling
 * puts the group on a shared list; disabling takes it off and drops the buffer. Every late update
 * goes through EnsureBuffer first and stops there without instances; otherwise it writes the
 * matrix, the size and either the captured lightmaps or the ambient probe into the block.
 */
#include "render/features/vad_gpu_instance_group.h"

#include "core/common/zq_singleton.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/compute_buffer.h"
#include "platform/render/lightmap_settings.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/texture_2d.h"

#include <algorithm>

namespace zq {

namespace {
struct ActiveGroups : ZqSingleton<ActiveGroups> {
    std::vector<VAD_GPUInstanceGroup*> list;
};
} // namespace

// Leaves the active list alone: onDisable must already have taken this pointer off it.
VAD_GPUInstanceGroup::~VAD_GPUInstanceGroup() { ClearBuffer(); }

const std::vector<VAD_GPUInstanceGroup*>& VAD_GPUInstanceGroup::actives() {
    return ActiveGroups::Instance().list;
}

MaterialPropertyBlock& VAD_GPUInstanceGroup::materialPropertyBlock() {
    if (!_materialBlock) _materialBlock.emplace();
    return *_materialBlock;
}

void VAD_GPUInstanceGroup::ClearBuffer() {
    // Released explicitly, because resetting this pointer destroys nothing while another shared
    // owner remains.
    if (_instanceLInfoBuffer) _instanceLInfoBuffer->Release();
    _instanceLInfoBuffer.reset();
}

void VAD_GPUInstanceGroup::onEnable() {
    ActiveGroups::Instance().list.push_back(this);
    if (CaptureLightmap) TakeLightmaps();
}

void VAD_GPUInstanceGroup::onDisable() {
    std::erase(ActiveGroups::Instance().list, this);
    ClearBuffer();
}

void VAD_GPUInstanceGroup::TakeLightmaps() {
    // Cleared first, so that each early return below leaves no maps from an earlier capture.
    lightmapColor.reset();
    lightmapDir.reset();
    shadowMask.reset();
    auto* renderer = gameObject().getComponent<Renderer>();
    if (!renderer) {
        EngineLog::instance().error(gameObject().name() + "需要Mesh Renderer!");
        return;
    }
    auto* meshRenderer = dynamic_cast<MeshRenderer*>(renderer);
    // A renderer of another kind gets -1 and so ends at the range check without maps.
    const int index = meshRenderer ? meshRenderer->lightmapIndex : -1;
    const auto& maps = LightmapSettings::current().lightmaps;
    if (index < 0 || index >= static_cast<int>(maps.size())) return;
    const LightmapData& d = maps[static_cast<std::size_t>(index)];
    lightmapColor = d.lightmapColor;
    lightmapDir = d.lightmapDir;
    shadowMask = d.shadowMask;
}

bool VAD_GPUInstanceGroup::EnsureBuffer() {
    if (_instanceInfos.empty()) {
        ClearBuffer();
        return false;
    }
    // Only a change of count is noticed from here on. After editing entries in place, call
    // ClearBuffer, or the old values stay uploaded.
    const int n = static_cast<int>(_instanceInfos.size());
    // A list that changed size without ClearBuffer would be read past (or cut short).
    if (_instanceLInfoBuffer && _instanceLInfoBuffer->count() != n) ClearBuffer();
    if (!_instanceLInfoBuffer) {
        _instanceLInfoBuffer =
            std::make_shared<ComputeBuffer>(n, kInstanceStride, ComputeBufferType::Constant);
        _instanceLInfoBuffer->SetData(std::span<const InstanceInfo>(_instanceInfos));
        // The bound range covers the whole list: 100 instances bind 8000 bytes.
        materialPropertyBlock().SetConstantBuffer(ShaderProperties::InstanceInfos, _instanceLInfoBuffer, 0,
                                                  n * kInstanceStride);
    }
    return true;
}

void VAD_GPUInstanceGroup::lateUpdate() {
    if (!EnsureBuffer()) return;
    MaterialPropertyBlock& block = materialPropertyBlock();
    block.SetMatrix(ShaderProperties::LocalToWorldMaterix, transform().localToWorldMatrix());
    block.SetVector(ShaderProperties::GrassSize, {_GrassSize.x, _GrassSize.y, _GrassSize.z, 0});
    if (CaptureLightmap) {
        // Each map is handled on its own, so a group may have a colour map without a direction map
        // or shadow mask.
        const struct {
            const std::shared_ptr<Texture2D>& texture;
            const char* property;
            const char* keyword;
        } maps[] = {{lightmapColor, ShaderProperties::LightmapColor, ShaderProperties::LightmapOn},
                    {lightmapDir, ShaderProperties::LightmapDir, ShaderProperties::DirLightmapCombined},
                    {shadowMask, ShaderProperties::ShadowMask, ShaderProperties::ShadowsShadowmask}};
        for (const auto& m : maps) {
            if (m.texture) {
                block.SetTexture(m.property, m.texture);
                // Keywords are set on the material, not the block, so groups sharing a material
                // also share this state.
                if (_material) _material->EnableKeyword(m.keyword);
            } else if (_material) {
                _material->DisableKeyword(m.keyword);
            }
        }
        return;
    }
    // Taken once and kept: later changes of the scene's ambient light do not reach this group.
    if (!sh) sh = RenderSettings::current().ambientProbe;
    block.CopySHCoefficientArraysFrom(std::span<const SphericalHarmonicsL2>(&*sh, 1));
}

} // namespace zq
