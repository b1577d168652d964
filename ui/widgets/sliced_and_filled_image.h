#pragma once
#include "platform/ui/image.h"

namespace zq {

// A sliced sprite drawn as a bar that fills from the left and keeps both end
// caps: three quads (left cap, stretched middle, right cap) cut at the fill
// amount. A bar too short for both caps shows half of each, cut. Other
// image types draw as the toolkit's image.
class SlicedAndFilledImage : public Image {
public:
    const char* typeName() const override { return "SlicedAndFilledImage"; }

protected:
    void OnPopulateMesh(VertexHelper& vh) override;
};

} // namespace zq
