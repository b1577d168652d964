#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <memory>
#include <vector>

namespace zq {

class Material;
class Mesh;

// A group of GPU instances of one mesh and material (grass tufts, small
// props); enabled groups are drawn by the instanced mesh feature.
class VAD_GPUInstanceGroup : public Component {
public:
    const char* typeName() const override { return "VAD_GPUInstanceGroup"; }
    VAD_GPUInstanceGroup() = default;
    VAD_GPUInstanceGroup(const VAD_GPUInstanceGroup& o)
        : Component(o), mesh(o.mesh), material(o.material), instances(o.instances) {}

    // One instance: where it stands and its lightmap coordinates.
    struct InstanceInfo {
        Matrix4x4 localToWorld;
        Vector4 lightmapScaleOffset{1, 1, 0, 0};
    };

    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;
    std::vector<InstanceInfo> instances;

    // The enabled groups, in enabling order.
    static const std::vector<VAD_GPUInstanceGroup*>& actives();

    void onEnable() override;
    void onDisable() override;
};

} // namespace zq
