#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <optional>
#include <vector>

namespace zq {

class Canvas;
class Renderer;

// Keeps the effects under its object drawn just above their window: each
// listed renderer's sorting order is the canvas's plus an offset, applied
// again in the frame after the window manager moves the canvas.
class ZqUIFxSortingOrderCtrl : public Component {
public:
    const char* typeName() const override { return "ZqUIFxSortingOrderCtrl"; }

    Ref<Canvas> canvas;
    int _sortingOrderOffset = 0;
    int cachedCanvasSortingOrder = -1;
    // The active renderers under the object when not listed by the template,
    // taken on first use.
    std::optional<std::vector<Ref<Renderer>>> listRenderer;

    int sortingOrderOffset() const { return _sortingOrderOffset; }
    // Re-applies the order at once.
    void setSortingOrderOffset(int offset);
    void SetSortingOrder();
    void update() override;
    void remapReferences(const ObjectRemap& copies) override;
};

} // namespace zq
