/*
 * Finds a skill's field-of-view keyframes by scanning the names in order and using the matching
 * index in the parallel list.
 */
#include "world/camera/zq_animation_curve_profile.h"

namespace zq {

const CameraFovParam* ZqAnimationCurveProfile::GetCameraFovParam(const std::string& skillName) const {
    for (std::size_t i = 0; i < listSkillName.size(); ++i)
        if (listSkillName[i] == skillName)
            return i < listCameraFovParam.size() ? &listCameraFovParam[i] : nullptr;
    return nullptr;
}

} // namespace zq
