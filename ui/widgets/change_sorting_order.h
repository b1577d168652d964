#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <vector>

namespace zq {

class Renderer;

// Gives the active renderers under its object one fixed sorting order at start.
class ChangeSortingOrder : public Component {
public:
    const char* typeName() const override { return "ChangeSortingOrder"; }
    int sortingOrder = 0;
    std::vector<Ref<Renderer>> listRenderer;
    void start() override;
};

} // namespace zq
