/*
 * Grows each triangle of a text mesh outwards by the outline width and stores its original UV box
 * in uv1 and uv2. init() applies the material, takes the width from it, turns on the two extra
 * canvas channels and marks the graphic dirty. ModifyMesh then reads the stream into a list shared
 * by all instances, runs Expand on it and writes it back, so the list's contents matter only
 * within one call.
 */
#include "ui/widgets/zq_text_outline_ex.h"

#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

#include <algorithm>
#include <cmath>

namespace zq {

namespace {

float length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

// The UV step along one triangle axis per unit of outline; an axis of
// length 0 adds nothing (there is no direction to grow the UVs along).
Vector2 perUnit(Vector2 uv, float len) { return len > 0 ? Vector2{uv.x / len, uv.y / len} : Vector2{0, 0}; }

} // namespace

std::vector<UIVertex>& ZqTextOutlineEx::vertexList() {
    static std::vector<UIVertex> list;
    return list;
}

void ZqTextOutlineEx::init() {
    auto* text = gameObject().getComponent<Text>();
    if (text && OutlineMaterial) {
        text->material = OutlineMaterial;
        text->SetMaterialDirty();
    }
    // The material's width replaces the component's own setting.
    if (OutlineMaterial) OutlineWidth = OutlineMaterial->GetInt("_OutlineWidth");
    if (text)
        if (Canvas* c = text->canvas()) {
            if (!(c->additionalShaderChannels & Canvas::kTexCoord1Channel))
                c->additionalShaderChannels |= Canvas::kTexCoord1Channel;
            if (!(c->additionalShaderChannels & Canvas::kTexCoord2Channel))
                c->additionalShaderChannels |= Canvas::kTexCoord2Channel;
        }
    _Refresh();
}

void ZqTextOutlineEx::_Refresh() {
    if (auto* g = gameObject().getComponent<Graphic>()) g->SetVerticesDirty();
}

void ZqTextOutlineEx::ModifyMesh(VertexHelper& vh) {
    auto& list = vertexList();
    vh.GetUIVertexStream(list);
    Expand(list, OutlineWidth);
    vh.Clear();
    vh.AddUIVertexTriangleStream(list);
}

void ZqTextOutlineEx::Expand(std::vector<UIVertex>& list, int width) {
    const float w = static_cast<float>(width);
    for (std::size_t i = 0; i + 3 <= list.size(); i += 3) {
        UIVertex& a = list[i];
        UIVertex& b = list[i + 1];
        UIVertex& c = list[i + 2];
        float minX = std::min({a.position.x, b.position.x, c.position.x});
        float maxX = std::max({a.position.x, b.position.x, c.position.x});
        float minY = std::min({a.position.y, b.position.y, c.position.y});
        float maxY = std::max({a.position.y, b.position.y, c.position.y});
        Vector2 centre{(minX + maxX) * 0.5f, (minY + maxY) * 0.5f};
        Vector2 e1{b.position.x - a.position.x, b.position.y - a.position.y};
        Vector2 e2{c.position.x - b.position.x, c.position.y - b.position.y};
        Vector2 uv1{b.uv0.x - a.uv0.x, b.uv0.y - a.uv0.y};
        Vector2 uv2{c.uv0.x - b.uv0.x, c.uv0.y - b.uv0.y};
        float l1 = length(e1), l2 = length(e2);
        float dx1 = l1 > 0 ? std::fabs(e1.x / l1) : 0, dx2 = l2 > 0 ? std::fabs(e2.x / l2) : 0;
        // The edge closer to horizontal serves as the x axis and the other as the y axis. For a =
        // (0, 20), b = (10, 20), c = (10, 0), e1 = (10, 0) is the x axis and e2 = (0, -20) the y
        // axis.
        bool firstIsX = dx1 > dx2;
        Vector2 triX = firstIsX ? e1 : e2, triY = firstIsX ? e2 : e1;
        Vector2 uvX = firstIsX ? uv1 : uv2, uvY = firstIsX ? uv2 : uv1;
        float lx = firstIsX ? l1 : l2, ly = firstIsX ? l2 : l1;
        Vector2 stepX = perUnit(uvX, lx), stepY = perUnit(uvY, ly);
        // These signs cancel the direction in which an edge runs, so moving a corner outwards also
        // moves its UV outwards.
        float sx = triX.x > 0 ? 1.0f : -1.0f, sy = triY.y > 0 ? 1.0f : -1.0f;
        // The box must be taken before the loop below changes uv0, or it would include the grown
        // margin.
        Vector4 boxMin{std::min({a.uv0.x, b.uv0.x, c.uv0.x}), std::min({a.uv0.y, b.uv0.y, c.uv0.y}), 0, 0};
        Vector4 boxMax{std::max({a.uv0.x, b.uv0.x, c.uv0.x}), std::max({a.uv0.y, b.uv0.y, c.uv0.y}), 0, 0};
        for (UIVertex* v : {&a, &b, &c}) {
            float ox = v->position.x > centre.x ? w : -w;
            float oy = v->position.y > centre.y ? w : -w;
            v->position.x += ox;
            v->position.y += oy;
            // UVs grow in step with the position. In the triangle above, with UVs (0, 1), (0.5,
            // 1), (0.5, 0) and width 2, a moves to (-2, 22) and its UV to (-0.1, 1.1).
            v->uv0 = {v->uv0.x + stepX.x * ox * sx + stepY.x * oy * sy, v->uv0.y + stepX.y * ox * sx + stepY.y * oy * sy,
                      0, 0};
            v->uv1 = boxMin;
            v->uv2 = boxMax;
        }
    }
}

} // namespace zq
