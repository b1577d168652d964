#pragma once
#include "platform/base/value.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

namespace zq {

class Transform;

// The base of the client's controllers: the engine's callbacks become a fixed
// sequence of steps, each empty here, that a derived controller fills in.
//
//   creation   PreInit, RegisterEvent
//   enabled    (RegisterEvent, with UnregisterEventWhenDisable, when not registered), DoEnable
//   start      PostInit, once
//   disabled   (UnregisterEvent, with UnregisterEventWhenDisable, when registered), DoDisable
//   destroyed  UnregisterEvent (always), DoDestroy, then the "UI_FX" child goes
//
// So the first DoEnable comes after PreInit and RegisterEvent and before
// PostInit. The engine callbacks are final: derived controllers override the
// steps. Main thread only.
class ZqBaseController : public Component {
public:
    const char* typeName() const override { return "ZqBaseController"; }

    // The steps, in slot order.
    virtual void DoEnable() {}
    virtual void DoDisable() {}
    virtual void PreInit() {}
    virtual void PostInit() {}
    virtual void DoDestroy() {}
    virtual void RegisterEvent() {}
    virtual void UnregisterEvent() {}
    virtual void DoSleepUI() {}
    virtual void DoAwakeUI() {}
    virtual void SetParam(const Value& /*obj*/) {}
    // Never called by the base; for the scripts and derived controllers.
    virtual void PreDestroy() {}

    void SleepUI() { DoSleepUI(); }
    void AwakeUI() { DoAwakeUI(); }

    // The child "UI_FX" that holds the controller's window effects; made on
    // first use (an empty object under this controller's transform) unless the
    // object already has one.
    Transform& transUiFx();
    // Destroys param when it is a live engine object (object or component).
    static void DestroyGameObject(const Value& param);

    bool hasRegistered() const { return hasRegistered_; }
    bool hasInit() const { return hasInit_; }

    // Unregister the handlers while the controller is disabled. Set on the
    // object template; off by default.
    bool UnregisterEventWhenDisable = false;

    // The engine's callbacks, also reachable by the scripts.
    void awake() final;
    void start() final;
    void onEnable() final;
    void onDisable() final;
    void onDestroy() final;

protected:
    ZqBaseController() = default;
    // A copy (an instantiated template) starts fresh: unregistered, not
    // initialised, without a "UI_FX" of its own yet.
    ZqBaseController(const ZqBaseController& o)
        : Component(o), UnregisterEventWhenDisable(o.UnregisterEventWhenDisable) {}

private:
    bool hasRegistered_ = false;
    bool hasInit_ = false;
    Ref<Transform> transUiFx_;
};

} // namespace zq
