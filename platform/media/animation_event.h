#pragma once
#include <string>

namespace zq {

// A named moment of an animator state's clip, at `time` seconds into it,
// with the parameters its receiver reads.
struct AnimationEvent {
    std::string functionName;
    float time = 0;
    std::string stringParameter{};
    float floatParameter = 0;
    int intParameter = 0;
};

// A component told the animation events of the animator on its object (as
// the clip plays past each), by the event's function name.
class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void OnAnimationEvent(const AnimationEvent& event) = 0;
};

} // namespace zq
