#pragma once
#include "render/instancing/group_array.h"

namespace zq::EasyGPUInstancing {

// A per-instance float array ("_SampleLerp", "_StartIndex", ...).
class GroupFloatArray : public GroupArray<float> {};

} // namespace zq::EasyGPUInstancing
