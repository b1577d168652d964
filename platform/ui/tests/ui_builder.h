/*
 * Builds small UI trees for tests: canvasRoot makes an object with no parent, and node hangs
 * rectangles under its transform or under one another's.
 */
#pragma once
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/rect_transform.h"

namespace zq::uitest {

// A UI object with a rectangle under parent.
inline RectTransform& node(const std::string& name, Transform* parent, Vector2 aMin, Vector2 aMax,
                           Vector2 size, Vector2 pos = {0, 0}, Vector2 pivot = {0.5f, 0.5f}) {
    GameObject& g = GameObject::create(name, parent);
    auto& rt = g.addComponent<RectTransform>();
    rt.setAnchorMin(aMin);
    rt.setAnchorMax(aMax);
    // Where the anchors lie apart, the size is added to their span: -40 across a 1080-unit parent
    // gives 1040.
    rt.setSizeDelta(size);
    rt.setAnchoredPosition(pos);
    // The position places this point, so {0.5, 1} at position 0 hangs the rectangle down from its
    // anchors.
    rt.setPivot(pivot);
    return rt;
}

// A touchable root canvas (it has its raycaster).
inline RectTransform& canvasRoot(const std::string& name, int sorting = 0) {
    GameObject& g = GameObject::create(name);
    auto& rt = g.addComponent<RectTransform>();
    auto& c = g.addComponent<Canvas>();
    // Where two canvases overlap, the one with the higher order is hit first.
    c.sortingOrder = sorting;
    g.addComponent<GraphicRaycaster>();
    return rt;
}

} // namespace zq::uitest
