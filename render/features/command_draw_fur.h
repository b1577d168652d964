#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/routine.h"
#include "platform/render/material_property_block.h"

#include <memory>
#include <vector>

namespace zq {

class Material;
class Mesh;
class Renderer;
class SkinnedMeshRenderer;
class WobbleFur;

// Shell fur: the object's mesh drawn again each frame as DrawCount
// instanced shells, shell i told its place in the fur's thickness through
// "_Offset" ((i + 1) / DrawCount). A skinned object's pose is baked first.
// It sets itself up only when the quality manager is there with a level
// above 1; otherwise it switches itself off when it starts.
class CommandDrawFur : public Component {
public:
    // One instanced draw holds at most this many shells.
    static constexpr int kMaxDrawCount = 1023;

    const char* typeName() const override { return "CommandDrawFur"; }
    CommandDrawFur() = default;
    CommandDrawFur(const CommandDrawFur& o)
        : Component(o), material(o.material), mesh(o.isSkinMesh ? nullptr : o.mesh), DrawCount(o.DrawCount),
          EnableDynamicFur(o.EnableDynamicFur), defaultFurLength(o.defaultFurLength) {}

    std::shared_ptr<Material> material;
    std::shared_ptr<Mesh> mesh;
    Ref<Renderer> render;
    Ref<SkinnedMeshRenderer> skinnedMeshRenderer;
    bool isSkinMesh = false;
    int DrawCount = 2;
    bool EnableDynamicFur = true;
    float defaultFurLength = 0.08f;
    std::vector<Matrix4x4> m_atrix4x4s;
    std::vector<float> offsets;
    std::unique_ptr<MaterialPropertyBlock> block;
    Ref<WobbleFur> wobbleFur;

    void start() override;
    void onEnable() override;
    void lateUpdate() override;
    void onDestroy() override;

    // The set-up start runs on a good enough device.
    void SetUp();

private:
    Routine growFur();
    bool setUp_ = false;
};

} // namespace zq
