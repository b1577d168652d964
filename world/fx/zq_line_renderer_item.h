#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

#include <memory>
#include <string>
#include <vector>

namespace zq {

class LineRenderer;
class Material;

// One line of a route (its main, flow or background line): the points it was
// given, in world positions, and its growth towards the newest one.
//
// Growths may overlap (a step every interval, each lasting longer than the
// interval): each one writes the point it was started for, so every segment
// ends at its own waypoint, and isDo holds while any of them runs.
class ZqLineRendererItem : public Component {
public:
    const char* typeName() const override { return "ZqLineRendererItem"; }

    Ref<LineRenderer> lineRenderer;
    std::vector<Vector3> pointList;
    std::string name;
    bool isDo = false;

    // Takes the object's line renderer and sets it up: the material (a new
    // "Sprites/Default" one when none is given), both widths, no loop.
    void Init(std::shared_ptr<Material> material, float width);
    // Appends the point; with animateGrowth (and a point before it) the last
    // segment stretches out from the point before over duration seconds
    // (scaled time, the default ease) under the tween id "LineRenderer_" + name.
    void AddPoint(Vector3 position, bool animateGrowth, float duration);
    // Forgets every point; the line draws none.
    void ClearPoints();
    // The points as the line now draws them (growing ones part of the way).
    const std::vector<Vector3>& drawnPoints() const { return drawn_; }

    void onDestroy() override;

private:
    void redraw();

    std::vector<Vector3> drawn_;
    int growths_ = 0;
};

} // namespace zq
