#pragma once

namespace zq {

// One request made visible (an effect view, a buff, a freeze, ...), driven
// by the game system that owns it.
class IActionCtrl {
public:
    virtual ~IActionCtrl() = default;
    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    // True when the action has finished and its owner may drop it.
    virtual bool OnUpdate(float dt) = 0;
};

} // namespace zq
