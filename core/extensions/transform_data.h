/*
 * Keeps two position and rotation pairs, a local scale and a parent reference together, with no
 * behaviour of its own.
 */
#pragma once
#include "platform/engine/math.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

namespace zq::ZqFw {

// A plain placement record.
struct TransformData {
    Vector3 position;
    Vector3 rotation;
    Vector3 localPosition;
    Vector3 localRotation;
    Vector3 localScale;
    Ref<Transform> parent;
};

} // namespace zq::ZqFw
