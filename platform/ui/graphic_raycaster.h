#pragma once
#include "platform/engine/component.h"

namespace zq {

// The component through which a canvas's graphics are offered to pointer
// rays: the event system rays a graphic only when its canvas has an enabled
// one. A canvas without one (an effect layer, a nested canvas that does not
// take touches) lets rays through to what lies below.
class GraphicRaycaster final : public Component {
public:
    const char* typeName() const override { return "GraphicRaycaster"; }
    bool ignoreReversedGraphics = true;
};

} // namespace zq
