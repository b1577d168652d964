/*
 * Answers questions about nested canvases by walking up the transforms on each call; nothing is
 * cached.
 */
#include "platform/ui/canvas.h"
#include "platform/ui/exact_component.h"
#include "platform/render/camera.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace zq {

Canvas* Canvas::parentCanvas() const {
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (auto* c = exactComponent<Canvas>(t->gameObject()); c && c->enabled()) return c;
    return nullptr;
}

bool Canvas::isRootCanvas() const { return parentCanvas() == nullptr; }

// Climbs until a canvas overrides sorting or has no enabled canvas above it. With C under B under
// A and only B overriding, C draws with B's order.
const Canvas& Canvas::sortingCanvas() const {
    const Canvas* c = this;
    while (!c->overrideSorting) {
        const Canvas* p = c->parentCanvas();
        if (!p) break;
        c = p;
    }
    return *c;
}

void Canvas::remapReferences(const ObjectRemap& copies) { copies.apply(worldCamera); }

} // namespace zq
