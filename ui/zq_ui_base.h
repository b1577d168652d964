#pragma once
#include "platform/base/value.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "resources/assets/resource_unit_list.h"
#include "ui/zq_ui_instance.h"

#include <memory>

namespace zq {

class Canvas;

// The component on the root of every window template (and of every
// script-driven object): prepares its canvas for the UI camera and the
// screen, keeps the preload list, the parameter and the success callback,
// and defines the lifecycle hooks.
//
// Engine order: created (set-up, PreInit, RegisterEvent), enabled (the
// activation hook), started (PostInit), disabled (DoDisable), destroyed
// (UnregisterEvent, DoDestroy, ClearPreloadResource).
class ZqUIBase : public Component {
public:
    const char* typeName() const override { return "ZqUIBase"; }
    void awake() override;
    void onEnable() override { OnEnableHook(); }
    void start() override { PostInit(); }
    void onDisable() override { DoDisable(); }
    void onDestroy() override;

    Ref<Canvas> canvasRoot;
    Ref<Transform> cachedTrans;
    Value uiParam;
    ZqUIInstance::LoadDone onLoadDone;
    ZqUIInstancePtr uiInstance;
    // Taken from the pool at creation; ClearPreloadResource disposes it and
    // lets it go (back to the pool once no script holds it either).
    std::shared_ptr<Core::ResourceUnitList> PreloadResourceList;
    RoutineHandle PreloadResourceCor;
    // Where the preload routine runs (the resource manager's component);
    // null: this component.
    Ref<Component> preloadHost;

    // Virtual operations, in slot order.
    virtual void OnEnableHook() { DoEnable(); }
    virtual void SetParam(const Value& obj) { uiParam = obj; }
    virtual void SetCallback(ZqUIInstance::LoadDone action, ZqUIInstancePtr instance) {
        onLoadDone = std::move(action);
        uiInstance = std::move(instance);
    }
    virtual void AddPreloadResource() {}
    virtual void ClearPreloadResource();
    virtual void DoEnable() {}
    virtual void DoDisable() {}
    virtual void PreInit() {}
    virtual void PostInit() {}
    virtual void InitUILabel() {}
    virtual void RegisterEvent() {}
    virtual void UnregisterEvent() {}
    virtual void DoSleepUI() {}
    virtual void DoAwakeUI() {}
    virtual void DoDestroy() {}
    // A new parameter for a window that is already open (the window manager's
    // CreateUI of an open name). The base keeps nothing: the scripts' class
    // decides what a second parameter means.
    virtual void ReceiveParam(const Value&) {}
    // Whether the scripts this window was made with are gone (their state was
    // closed by a restart): such a window must not be handed anything again.
    virtual bool ScriptsClosed() const { return false; }

    void SleepUI() { DoSleepUI(); }
    void AwakeUI() { DoAwakeUI(); }

    // How many lists this window let go (for tests of the one release).
    int preloadListsReturned() const { return returned_; }

    // The canvas set-up by aspect ratio (also used by the adapters).
    static float MatchForRatio(float ratio) { return ratio < 1.6f ? 1.0f : 0.0f; }

private:
    int returned_ = 0;
};

} // namespace zq
