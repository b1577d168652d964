#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/render/material_property_block.h"
#include "platform/render/spherical_harmonics.h"

#include <memory>
#include <optional>
#include <vector>

namespace zq {

class ComputeBuffer;
class Material;
class Mesh;
class Texture2D;

// A group of GPU instances of one mesh and material (grass tufts, small
// props). While enabled it keeps its instances in a constant buffer and its
// lighting in a property block; the instanced mesh feature draws it.
class VAD_GPUInstanceGroup : public Component {
public:
    const char* typeName() const override { return "VAD_GPUInstanceGroup"; }
    VAD_GPUInstanceGroup() = default;
    // A copy takes the prepared data, not the buffer, block or probe.
    VAD_GPUInstanceGroup(const VAD_GPUInstanceGroup& o)
        : Component(o), _material(o._material), _GrassSize(o._GrassSize), _mesh(o._mesh),
          CaptureLightmap(o.CaptureLightmap), _instanceInfos(o._instanceInfos) {}
    ~VAD_GPUInstanceGroup() override;

    // One instance as the shader reads it: 80 bytes, the matrix column by column.
    struct InstanceInfo {
        Matrix4x4 InstanceLocalMatrix;
        Vector4 LightmapUVs{1, 1, 0, 0};
    };
    static constexpr int kInstanceStride = 80;

    // The property names the group sets, and the lightmap keywords.
    struct ShaderProperties {
        static constexpr const char* LocalToWorldMaterix = "_LocalToWorldMatrix";
        static constexpr const char* InstanceInfos = "InstanceInfos";
        static constexpr const char* GrassSize = "_GrassSize";
        static constexpr const char* LightmapColor = "unity_Lightmap";
        static constexpr const char* LightmapDir = "unity_LightmapInd";
        static constexpr const char* ShadowMask = "unity_ShadowMask";
        static constexpr const char* LightmapOn = "LIGHTMAP_ON";
        static constexpr const char* DirLightmapCombined = "DIRLIGHTMAP_COMBINED";
        static constexpr const char* ShadowsShadowmask = "SHADOWS_SHADOWMASK";
    };

    std::shared_ptr<Material> _material;
    Vector3 _GrassSize{1, 1, 1};
    std::shared_ptr<zq::Mesh> _mesh;
    bool CaptureLightmap = false;
    std::vector<InstanceInfo> _instanceInfos;
    std::shared_ptr<Texture2D> lightmapColor, lightmapDir, shadowMask;

    const std::shared_ptr<Material>& material() const { return _material; }
    const std::shared_ptr<zq::Mesh>& Mesh() const { return _mesh; }
    std::vector<InstanceInfo>& InstanceInfos() { return _instanceInfos; }
    // Null until the first late update with instances, and after ClearBuffer or a disable.
    const std::shared_ptr<ComputeBuffer>& InstanceLocalInofBuffer() const { return _instanceLInfoBuffer; }
    // Made on first use.
    MaterialPropertyBlock& materialPropertyBlock();
    // The scene's ambient probe, taken the first time the group needs it.
    const std::optional<SphericalHarmonicsL2>& SH() const { return sh; }

    // The enabled groups, in enabling order.
    static const std::vector<VAD_GPUInstanceGroup*>& actives();

    // Releases the buffer so the next frame builds it again from the list.
    void ClearBuffer();
    // Builds the buffer when there is none or its size no longer matches the
    // list, and binds it; false without instances.
    bool EnsureBuffer();

    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;

private:
    void TakeLightmaps();

    std::shared_ptr<ComputeBuffer> _instanceLInfoBuffer;
    std::optional<MaterialPropertyBlock> _materialBlock;
    std::optional<SphericalHarmonicsL2> sh;
};

static_assert(sizeof(VAD_GPUInstanceGroup::InstanceInfo) == VAD_GPUInstanceGroup::kInstanceStride);

} // namespace zq
