#pragma once
#include "platform/ui/image.h"

#include <cstdint>

namespace zq {

// A filled disc or a ring in segments, drawn from angle 0 (+x) counter-
// clockwise over FillPercent of the circle, with the sprite's texture laid
// over the rectangle. A partial circle spans ceil(FillPercent × Segements)
// rim points. Fewer than one segment or an empty rectangle draws nothing.
class ZqUICircleImage : public Image {
public:
    const char* typeName() const override { return "ZqUICircleImage"; }

    float FillPercent = 1;
    bool Fill = true;
    // Ring width, clamped to half the rectangle's width when its size changes.
    float Thickness = 5;
    std::int32_t Segements = 20;
    static constexpr float CenterPivot = 0.5f;

    void awake() override;

protected:
    void OnRectTransformDimensionsChange() override;
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    void addVert(VertexHelper& vh, float x, float y);
    Rect _rect;
    float _uvScaleX = 0, _uvScaleY = 0, _uvMinX = 0, _uvMinY = 0;
    float _rectXMin = 0, _rectXMax = 0, _rectYMin = 0, _rectYMax = 0;
    UIVertex _tmpVert;
};

} // namespace zq
