#pragma once
#include "platform/engine/math.h"

namespace zq {

// The device's view of matrices.
struct GL {
    // The projection as the device takes it: unchanged on OpenGL devices
    // (graphicsDeviceType "OpenGL..."); elsewhere depth reversed into 0..1
    // and, into a texture, y flipped.
    static Matrix4x4 GetGPUProjectionMatrix(const Matrix4x4& proj, bool renderIntoTexture);
};

} // namespace zq
