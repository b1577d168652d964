#pragma once
#include "core/common/component_instance.h"
#include "platform/engine/component.h"
#include "platform/engine/transform.h"

namespace zq {

// The window manager, on the UI root. This form holds the single instance
// and the UI root's well-known children; windows arrive with the UI work.
class ZqUIMgr : public Component, public ComponentInstance<ZqUIMgr> {
public:
    const char* typeName() const override { return "ZqUIMgr"; }
    void awake() override;

    // Every window's root object is placed directly under it.
    Transform* transUIRoot() const { return transUIRoot_.get(); }
    // The object of the camera that renders the UI canvases; null when missing.
    Transform* uiCamera() const { return uiCamera_.get(); }
    // The parent of the touch-feedback effect; null when missing.
    Transform* clickFx() const { return clickFx_.get(); }

private:
    Ref<Transform> transUIRoot_, uiCamera_, clickFx_;
};

} // namespace zq
