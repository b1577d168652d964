/*
 * Finds the lowest and highest vertex in one pass, then multiplies into each vertex a colour
 * blended by its height between them.
 */
#include "platform/ui/mesh_modifier.h"

#include <algorithm>

namespace zq {

void VerticalGradient::ModifyMesh(VertexHelper& vh) {
    auto& vs = vh.mesh().vertices;
    if (vs.empty() || !isActiveAndEnabled()) return;
    auto [lo, hi] = std::minmax_element(vs.begin(), vs.end(), [](const UIVertex& a, const UIVertex& b) {
        return a.position.y < b.position.y;
    });
    float y0 = lo->position.y, span = hi->position.y - y0;
    for (auto& v : vs) {
        // A flat mesh has no span to divide by and takes the bottom colour. With heights from 10
        // to 30, a vertex at 15 gets t = 0.25.
        float t = span > 0 ? (v.position.y - y0) / span : 0;
        Color c = toColor(v.color);
        c.r *= bottom.r + (top.r - bottom.r) * t;
        c.g *= bottom.g + (top.g - bottom.g) * t;
        c.b *= bottom.b + (top.b - bottom.b) * t;
        c.a *= bottom.a + (top.a - bottom.a) * t;
        v.color = toColor32(c);
    }
}

} // namespace zq
