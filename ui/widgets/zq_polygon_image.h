#pragma once
#include "platform/engine/ref.h"
#include "platform/ui/mesh_modifier.h"

namespace zq {

class Image;
class RectTransform;

// Draws a simple image with its sprite's tight polygon instead of the quad,
// the polygon stretched over the rectangle as the sprite's box is. A sprite
// whose mesh is a plain quad (six indices), an image of another type, a mesh
// that is not the image's four corners, or a polygon index past its
// vertices keeps the quad.
class ZqPolygonImage : public BaseMeshEffect {
public:
    const char* typeName() const override { return "ZqPolygonImage"; }
    void ModifyMesh(VertexHelper& vh) override;

private:
    Ref<RectTransform> rectTransform_;
    Ref<Image> image_;
};

} // namespace zq
