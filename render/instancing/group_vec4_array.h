#pragma once
#include "render/instancing/group_array.h"

namespace zq::EasyGPUInstancing {

// A per-instance 4-vector array ("_BlendColor").
class GroupVec4Array : public GroupArray<Vector4> {};

} // namespace zq::EasyGPUInstancing
