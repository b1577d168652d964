#pragma once
#include "platform/engine/component.h"
#include "platform/render/material.h"
#include "platform/engine/math.h"

#include <memory>

namespace zq {

// Scrolls the main texture of its object's renderer: each frame, while
// isRollUV is set, the offset's x grows by rollUVSpeed (a step per frame,
// not per second, so the scroll follows the frame rate).
class ZqTransformUtil : public Component {
public:
    const char* typeName() const override { return "ZqTransformUtil"; }
    std::shared_ptr<Component> clone() const override;

    void start() override;
    void update() override;
    void onDestroy() override;

    bool isRollUV = false;
    float rollUVSpeed = 0.01f;
    // The renderer's own material instance, taken at start.
    std::shared_ptr<Material> material;
    Vector2 texOffset{0, 0};
};

} // namespace zq
