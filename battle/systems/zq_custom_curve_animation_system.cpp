#include "battle/systems/zq_custom_curve_animation_system.h"

namespace zq {

ZqCustomCurveAnimationSystem::ZqCustomCurveAnimationSystem()
    : RecordedAgent("ZqCustomCurveAnimationSystem") {}

} // namespace zq
