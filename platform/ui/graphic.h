#pragma once
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/ui/vertex_helper.h"

#include <memory>

namespace zq {

class Material;
class RectTransform;
class Canvas;

// Lets a component refuse rays that hit its object's rectangle (shaped touch
// areas, alpha tests).
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint) const = 0;
};

// Something drawn on a canvas: it builds its mesh in its rectangle's own
// units (through OnPopulateMesh, then the mesh modifiers on its object) and
// can be the target of pointer rays.
class Graphic : public Component {
public:
    Color color{1, 1, 1, 1};
    bool raycastTarget = true;
    // The graphic's own material; null draws with the shared default.
    std::shared_ptr<Material> material;
    // The material it draws with: its own, else the one default of the toolkit
    // (shader "UI/Default"), which nobody should change.
    const Material& materialForRendering() const;
    static const std::shared_ptr<Material>& defaultMaterial();

    RectTransform* rectTransform() const;
    Canvas* canvas() const;

    // Builds the mesh now and keeps it (mesh()).
    void Rebuild();
    const UIMesh& mesh() const { return mesh_; }

    // Whether a ray at this screen point may hit this graphic: active and
    // enabled, inside the rectangle, inside every mask above it, accepted by
    // every raycast filter on its object, and not under a canvas group that
    // lets rays through.
    virtual bool Raycast(Vector2 screenPoint) const;

    // Preferred size for layouts; -1 when the graphic has none.
    virtual float preferredWidth() const { return -1; }
    virtual float preferredHeight() const { return -1; }

    void SetNativeSize();

protected:
    virtual void OnPopulateMesh(VertexHelper& vh);

private:
    UIMesh mesh_;
};

} // namespace zq
