/*
 * Visits only the direct children of its transform; deeper descendants get no sphere, and without
 * children nothing is drawn.
 */
#include "devtools/tools/zq_my_gizmo.h"

#include "platform/engine/transform.h"
#include "platform/gui/debug_draw.h"

namespace zq {

void ZqMyGizmo::onDrawGizmos(DebugDraw& draw) {
    draw.gizmoColor = {1, 0, 0, 1};
    Transform& t = transform();
    for (std::size_t i = 0; i < t.childCount(); ++i) draw.DrawSphere(t.getChild(i).position(), kRadius);
}

} // namespace zq
