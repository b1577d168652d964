#pragma once
#include "platform/engine/component.h"
#include "platform/gui/gizmo_drawer.h"

namespace zq {

// Marks the positions of its children in the scene view: a red sphere of
// radius 0.5 at each.
class ZqMyGizmo : public Component, public GizmoDrawer {
public:
    static constexpr float kRadius = 0.5f;
    void onDrawGizmos(DebugDraw& draw) override;
};

} // namespace zq
