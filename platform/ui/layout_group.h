#pragma once
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/ui/text_anchor.h"

namespace zq {

class RectTransform;

enum class LayoutAxis { Horizontal = 0, Vertical = 1, Grid = 2 };

// Places the active children of its object one after another (or in a grid
// of cellSize cells, filled row by row), from the top-left corner inside the
// padding. Children are anchored at the top-left; with childControlWidth or
// childControlHeight a child's size is set to its preferred size (of the
// graphic on it, else its current size), or, with childForceExpand, to the
// share of the free space. A horizontal or vertical group puts its children
// where childAlignment says in the space they leave (the grid always starts
// at the top left). Runs on SetLayout() (the UI's layout pass).
class LayoutGroup : public Component {
public:
    const char* typeName() const override { return "LayoutGroup"; }

    LayoutAxis axis = LayoutAxis::Vertical;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    float spacing = 0;
    Vector2 gridSpacing{0, 0};
    Vector2 cellSize{100, 100};
    bool childControlWidth = false, childControlHeight = false;
    bool childForceExpandWidth = false, childForceExpandHeight = false;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void SetLayout();
    // The size the children need along both axes, padding included.
    Vector2 preferredSize() const;
};

// Lays out every layout group under root, parents before children.
void RebuildLayouts(RectTransform& root);

} // namespace zq
