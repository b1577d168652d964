#pragma once
#include "platform/engine/engine.h"

namespace zq {

// The device's dynamic resolution: targets made with useDynamicScale are
// drawn at these fractions of their size. Tests and the quality code set them.
class ScalableBufferManager {
public:
    explicit ScalableBufferManager(Engine&) {}
    static ScalableBufferManager& current() { return Engine::current().extension<ScalableBufferManager>(); }

    float widthScaleFactor() const { return width_; }
    float heightScaleFactor() const { return height_; }
    // Each factor is kept within (0, 1]; anything else reads as 1.
    void ResizeBuffers(float widthScale, float heightScale) {
        width_ = widthScale > 0 && widthScale <= 1 ? widthScale : 1;
        height_ = heightScale > 0 && heightScale <= 1 ? heightScale : 1;
    }

private:
    float width_ = 1;
    float height_ = 1;
};

} // namespace zq
