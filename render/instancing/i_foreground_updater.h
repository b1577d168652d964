#pragma once

namespace zq::EasyGPUInstancing {

// A component the manager runs in the update phase (the instanced animators).
class IForegroundUpdater {
public:
    virtual ~IForegroundUpdater() = default;
    // The engine object's instance id: the registration key.
    virtual int GetInstanceID() const = 0;
    virtual void OnRegister() = 0;
    virtual void OnUnregister() = 0;
    virtual bool NeedUpdate() const = 0;
    virtual void OnUpdate(float timeElapsed) = 0;
};

} // namespace zq::EasyGPUInstancing
