#pragma once
#include "platform/engine/math.h"

#include <array>
#include <string>

namespace zq {
class Transform;
}

namespace zq::EasyGPUInstancing {

// The transform of one instance, shared by its animator and its item.
struct Locomotion {
    // The culling sphere must be refreshed from this record.
    bool cullingIsDirty = true;
    Vector3 worldPosition;
    std::array<Matrix4x4, 1> localToWorldMatrix{zeroMatrix()};
    // Length of the scale vector; scales the culling radius.
    float worldScale = 1;

    void MergeFromTransform(const Transform& t);
    void UpdatePosition(Vector3 p);
    void UpdateAll(Vector3 position, Quaternion rotation, Vector3 scale);
    std::string Description() const;

    static Matrix4x4 zeroMatrix();
};

} // namespace zq::EasyGPUInstancing
