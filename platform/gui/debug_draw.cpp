/*
 * Records debug lines and gizmo shapes in two lists with different lifetimes. A FrameBegin system
 * empties the lines, while the shapes stay until the next drawGizmos(), which collects them from
 * the drawers' calls back into this object.
 */
#include "platform/gui/debug_draw.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/gui/gizmo_drawer.h"

namespace zq {

DebugDraw::DebugDraw(Engine& engine) : engine_(engine) {
    system_ = engine.playerLoop().addSystem(Phase::FrameBegin, "gui: debug lines", [this] { lines_.clear(); });
}

// The system's lambda holds this, so it must not outlive the object.
DebugDraw::~DebugDraw() { engine_.playerLoop().removeSystem(system_); }

DebugDraw& DebugDraw::of(Engine& engine) { return engine.extension<DebugDraw>(); }

DebugDraw& DebugDraw::current() { return of(Engine::current()); }

void DebugDraw::DrawLine(Vector3 from, Vector3 to, Color color) { lines_.push_back({from, to, color}); }

// The result refers to shapes_ itself: a later pass replaces its contents.
const std::vector<DebugDraw::Shape>& DebugDraw::drawGizmos() {
    shapes_.clear();
    std::vector<Scene*> scenes = engine_.scenes().loadedScenes();
    scenes.push_back(&engine_.scenes().dontDestroyOnLoadScene());
    for (Scene* s : scenes)
        for (GameObject* root : s->rootGameObjects())
            for (GizmoDrawer* d : root->getComponentsInChildren<GizmoDrawer>(true)) {
                // Reset for each drawer, so that a colour set by one does not carry over to the
                // next.
                gizmoColor = {1, 1, 1, 1};
                d->onDrawGizmos(*this);
            }
    return shapes_;
}

void DebugDraw::DrawSphere(Vector3 centre, float radius) {
    shapes_.push_back({ShapeKind::Sphere, centre, {radius, radius, radius}, gizmoColor});
}

void DebugDraw::DrawWireSphere(Vector3 centre, float radius) {
    shapes_.push_back({ShapeKind::WireSphere, centre, {radius, radius, radius}, gizmoColor});
}

void DebugDraw::DrawWireCube(Vector3 centre, Vector3 size) {
    shapes_.push_back({ShapeKind::WireCube, centre, size, gizmoColor});
}

} // namespace zq
