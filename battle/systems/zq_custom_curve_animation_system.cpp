#include "battle/systems/zq_custom_curve_animation_system.h"

#include "battle/systems/gs.h"

namespace zq {

ZqCustomCurveAnimationSystem::ZqCustomCurveAnimationSystem() { link_.join(GS::Update(), this); }

void ZqCustomCurveAnimationSystem::OnUpdate(float, float) {}

} // namespace zq
