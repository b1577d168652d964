#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "render/instancing/easy_instancing_animator_vp.h"

#include <string>

namespace zq::EasyGPUInstancing {

// What the scripts reach of a crowd character: play by name and the speed,
// forwarded to the vertex-position animator on the same object (looked up
// once, at start). Without one, both do nothing.
class EasyInstancingAnimatorLuaUser : public Component {
public:
    const char* typeName() const override { return "EasyInstancingAnimatorLuaUser"; }
    Ref<EasyInstancingAnimator_VP> m_animatorVp;

    void start() override;
    void Play(const std::string& animationName);
    void SetPlaySpeed(float speed);
};

} // namespace zq::EasyGPUInstancing
