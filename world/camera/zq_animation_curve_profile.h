#pragma once
#include "world/camera/camera_fov_param.h"

#include <string>
#include <vector>

namespace zq {

// Authored field-of-view keyframes per skill name, same indices.
class ZqAnimationCurveProfile {
public:
    std::vector<std::string> listSkillName;
    std::vector<CameraFovParam> listCameraFovParam;

    // The keyframes of the first entry of that name; null when none is
    // named so or its index is past the keyframe list.
    const CameraFovParam* GetCameraFovParam(const std::string& skillName) const;
};

} // namespace zq
