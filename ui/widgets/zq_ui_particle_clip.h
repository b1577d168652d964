#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <array>
#include <memory>
#include <vector>

namespace zq {

class Material;

// Clips the effects under its object to the window's nearest mask: each
// renderer gets its own copy of its material (taken when the component
// wakes, destroyed with it), which gets the keyword "_UI_CLIP" and the
// vector "_Area" = (x min, x max, y min, y max) of the mask's corners. A
// rectangle mask anywhere above wins over a nearer stencil mask. Applied
// when enabled and on UpdateClip, not every frame.
class ZqUIParticleClip : public Component {
public:
    const char* typeName() const override { return "ZqUIParticleClip"; }
    ZqUIParticleClip() = default;
    // A copy collects its own materials when it wakes.
    ZqUIParticleClip(const ZqUIParticleClip& o) : Component(o), renderQueue(o.renderQueue) {}

    // A positive value becomes each material's render queue.
    int renderQueue = 0;
    std::vector<std::weak_ptr<Material>> listMat;
    std::array<Vector3, 4> corners{};

    void awake() override;
    void onEnable() override;
    void onDestroy() override;
    void UpdateClip();

private:
    std::vector<std::shared_ptr<Material>> owned_;
};

} // namespace zq
