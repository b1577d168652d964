#pragma once
#include "platform/engine/color.h"
#include "platform/engine/math.h"
#include "platform/engine/player_loop.h"

#include <vector>

namespace zq {

class Engine;

// Debug drawing of one engine, recorded: the frame's debug lines (cleared
// when the next frame begins) and, on request, a gizmo pass over every
// GizmoDrawer of the loaded scenes, inactive objects included.
class DebugDraw {
public:
    struct Line {
        Vector3 from, to;
        Color color;
    };
    enum class ShapeKind { Sphere, WireSphere, WireCube };
    struct Shape {
        ShapeKind kind;
        Vector3 centre;
        Vector3 size; // a sphere's radius in x
        Color color;
    };

    explicit DebugDraw(Engine& engine);
    ~DebugDraw();
    DebugDraw(const DebugDraw&) = delete;
    DebugDraw& operator=(const DebugDraw&) = delete;
    static DebugDraw& of(Engine& engine);
    static DebugDraw& current();

    void DrawLine(Vector3 from, Vector3 to, Color color);
    const std::vector<Line>& lines() const { return lines_; }

    // Runs the gizmo pass and returns its shapes.
    const std::vector<Shape>& drawGizmos();
    const std::vector<Shape>& gizmos() const { return shapes_; }
    // The colour the next shapes take, as gizmo code sets it.
    Color gizmoColor{1, 1, 1, 1};
    void DrawSphere(Vector3 centre, float radius);
    void DrawWireSphere(Vector3 centre, float radius);
    void DrawWireCube(Vector3 centre, Vector3 size);

private:
    Engine& engine_;
    PlayerLoop::SystemId system_ = 0;
    std::vector<Line> lines_;
    std::vector<Shape> shapes_;
};

} // namespace zq
