/*
 * Passes script calls on to the animator that start finds on the same object, so a Play or speed
 * change made before start has no effect.
 */
#include "render/instancing/easy_instancing_animator_lua_user.h"

#include "platform/engine/game_object.h"

namespace zq::EasyGPUInstancing {

void EasyInstancingAnimatorLuaUser::start() {
    m_animatorVp = Ref<EasyInstancingAnimator_VP>(gameObject().getComponent<EasyInstancingAnimator_VP>());
}

void EasyInstancingAnimatorLuaUser::Play(const std::string& animationName) {
    if (auto* a = m_animatorVp.get()) a->Play(animationName, 0, nullptr);
}

void EasyInstancingAnimatorLuaUser::SetPlaySpeed(float speed) {
    if (auto* a = m_animatorVp.get()) a->setSpeed(speed);
}

} // namespace zq::EasyGPUInstancing
