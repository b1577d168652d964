#pragma once

namespace zq {

class DebugDraw;

// A component that draws in the editor's scene view: DebugDraw's gizmo pass
// calls it on request (the scene view is not simulated frame by frame).
class GizmoDrawer {
public:
    virtual ~GizmoDrawer() = default;
    virtual void onDrawGizmos(DebugDraw& draw) = 0;
};

} // namespace zq
