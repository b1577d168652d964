#pragma once
#include "platform/engine/component.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/ref.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace zq {

class Camera;
class CommandBuffer;
class GameObject;
class Material;

// Draws chosen objects with a replacement material into a half-screen
// target published as "_CustomDepthNormalsTexture", through one command
// buffer per camera attached before its opaque objects. Cameras are held
// weakly: a destroyed camera's entry is dropped.
class DepthRenderer : public Component {
public:
    const char* typeName() const override { return "DepthRenderer"; }
    DepthRenderer() = default;
    DepthRenderer(const DepthRenderer& o) : Component(o), objs(o.objs), mat(o.mat) {}

    std::vector<Ref<GameObject>> objs;
    std::shared_ptr<Material> mat;
    std::vector<std::pair<Ref<Camera>, std::shared_ptr<CommandBuffer>>> m_Cameras;
    std::shared_ptr<CommandBuffer> cmd_depth;

    void OnWillRenderObject(Camera& camera);
    void onEnable() override;
    void onDisable() override;
    void remapReferences(const ObjectRemap& copies) override;

private:
    void Cleanup();
    std::uint64_t willRender_ = 0;
};

} // namespace zq
