#include "platform/ui/mesh_modifier.h"

#include <algorithm>

namespace zq {

void VerticalGradient::ModifyMesh(VertexHelper& vh) {
    auto& vs = vh.mesh().vertices;
    if (vs.empty()) return;
    auto [lo, hi] = std::minmax_element(vs.begin(), vs.end(), [](const UIVertex& a, const UIVertex& b) {
        return a.position.y < b.position.y;
    });
    float y0 = lo->position.y, span = hi->position.y - y0;
    for (auto& v : vs) {
        float t = span > 0 ? (v.position.y - y0) / span : 0;
        v.color.r *= bottom.r + (top.r - bottom.r) * t;
        v.color.g *= bottom.g + (top.g - bottom.g) * t;
        v.color.b *= bottom.b + (top.b - bottom.b) * t;
        v.color.a *= bottom.a + (top.a - bottom.a) * t;
    }
}

} // namespace zq
