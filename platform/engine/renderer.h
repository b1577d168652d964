#pragma once
#include "platform/engine/component.h"

namespace zq {

// What every drawing component shares: the order it draws in within its
// sorting layer. The stand-in draws nothing; the order is kept so that code
// placing effects above a canvas can be checked.
class Renderer : public Component {
public:
    const char* typeName() const override { return "Renderer"; }
    int sortingLayerID = 0;
    int sortingOrder = 0;
};

} // namespace zq
