#pragma once
#include <vector>

namespace zq {

// Field-of-view keyframes of one skill: values and their times, same indices.
struct CameraFovParam {
    std::vector<float> listFov;
    std::vector<float> listTime;
};

} // namespace zq
