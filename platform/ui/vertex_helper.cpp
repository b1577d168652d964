#include "platform/ui/vertex_helper.h"

namespace zq {

void VertexHelper::AddQuad(Rect r, Color c, Rect uv) {
    auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
    AddVert({r.x, r.y, 0}, c, {uv.x, uv.y});
    AddVert({r.x, r.y + r.height, 0}, c, {uv.x, uv.y + uv.height});
    AddVert({r.x + r.width, r.y + r.height, 0}, c, {uv.x + uv.width, uv.y + uv.height});
    AddVert({r.x + r.width, r.y, 0}, c, {uv.x + uv.width, uv.y});
    AddTriangle(base, base + 1, base + 2);
    AddTriangle(base + 2, base + 3, base);
}

} // namespace zq
