#pragma once
#include "platform/engine/component.h"

namespace zq {

// The component through which a canvas's graphics are offered to pointer
// rays. The stand-in's event system still rays every canvas, so for now it
// marks which canvases the content means to be touchable.
class GraphicRaycaster final : public Component {
public:
    const char* typeName() const override { return "GraphicRaycaster"; }
    bool ignoreReversedGraphics = true;
};

} // namespace zq
