#pragma once
#include "platform/ui/image.h"

namespace zq::parlo {

// An image drawn as the largest disc around its pivot that fits its
// rectangle, as a fan of segementCount triangles; the sprite is mapped as if
// it filled the whole rectangle. Fewer than one segment, or a rectangle
// without width or height, draws nothing.
class CircleImage : public Image {
public:
    const char* typeName() const override { return "CircleImage"; }
    int segementCount = 20;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
};

} // namespace zq::parlo
