#pragma once
#include "platform/engine/math.h"

namespace zq::EasyGPUInstancing {

// The translation, rotation and scale a TRS matrix was made of (the scale as
// the lengths of its axes; a zero axis leaves the rotation of the others).
struct MatrixPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    static MatrixPose of(const Matrix4x4& m);
};

} // namespace zq::EasyGPUInstancing
