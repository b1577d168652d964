#pragma once
#include "platform/engine/ref.h"
#include "render/animation/eng_root_motion.h"

namespace zq {
class GameObject;
}

namespace zq::RavorOzadod::Battle {

// A controller's way to the root-motion component of its object, looked up on
// first use. Without one, the flag reads false, the ratio reads 1, and
// writes do nothing.
class RootMotionLink {
public:
    EngRootMotion* get(const GameObject& owner) const;
    bool enabled(const GameObject& owner) const;
    // Enables or disables the component, then takes its start ratio again.
    void setEnabled(const GameObject& owner, bool on) const;
    float ratio(const GameObject& owner) const;
    void setRatio(const GameObject& owner, float r) const;

private:
    mutable Ref<EngRootMotion> component_;
};

} // namespace zq::RavorOzadod::Battle
