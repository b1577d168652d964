#pragma once
#include "platform/engine/math.h"

namespace zq {

// The rotation whose forward (z) axis points along forward and whose up axis
// lies in the plane of forward and up; identity for a zero forward. A
// forward along up takes the world's z in place of up.
Quaternion lookRotation(Vector3 forward, Vector3 up = Vector3::up());

} // namespace zq
