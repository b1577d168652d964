#pragma once
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/ui/vertex_helper.h"

#include <functional>
#include <memory>
#include <vector>

namespace zq {

class Camera;
class Material;
class RectTransform;
class Canvas;

// Lets a component refuse rays that hit its object's rectangle (shaped touch
// areas, alpha tests). The event camera is the canvas's camera, null for a
// screen overlay.
class ICanvasRaycastFilter {
public:
    virtual ~ICanvasRaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;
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
    // The rectangle the mesh fills; the stand-in snaps nothing to pixels.
    Rect GetPixelAdjustedRect() const;
    // The camera rays reach this graphic through: the canvas's camera, none
    // for a screen overlay.
    const Camera* eventCamera() const;

    // Builds the mesh now and keeps it (mesh()); clears the vertex and
    // material marks.
    void Rebuild();
    const UIMesh& mesh() const { return mesh_; }

    // Marks for the canvas update of the frame (CanvasUpdateRegistry, after
    // the components' late updates): the layout pass runs the dirty-layout
    // callbacks of every graphic marked since the last pass once, then every
    // graphic with a vertex or material mark is rebuilt. A mark made while the
    // pass runs waits for the next pass.
    virtual void SetVerticesDirty();
    virtual void SetMaterialDirty();
    void SetLayoutDirty();
    void SetAllDirty() {
        SetLayoutDirty();
        SetVerticesDirty();
        SetMaterialDirty();
    }
    bool verticesDirty() const { return verticesDirty_; }
    bool materialDirty() const { return materialDirty_; }
    bool layoutDirty() const { return layoutDirty_; }

    // A handler run by the layout pass after the graphic's layout was marked
    // (a new text, a new size). The id unregisters it; a copy of the graphic
    // does not carry the handlers of the original.
    using CallbackId = std::uint64_t;
    CallbackId RegisterDirtyLayoutCallback(std::function<void()> fn);
    void UnregisterDirtyLayoutCallback(CallbackId id);

    // The layout pass's work on this graphic; run by CanvasUpdateRegistry.
    void RunLayoutPass();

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
    // The graphic's own layout work in the layout pass, before the callbacks.
    virtual void OnLayoutPass() {}
    // The rectangle's size changed since the last rebuild (the stand-in's
    // rectangles have no setters to report it sooner): run before the mesh
    // is built.
    virtual void OnRectTransformDimensionsChange() {}
    // Whether OnPopulateMesh would now build from the same inputs as at the
    // last ask (the rectangle `rect`, the graphic's own fields): a graphic
    // whose mesh depends on nothing else can say so, and a rebuild without
    // mesh modifiers then keeps the mesh it has without reading it. Stores
    // the inputs for the next ask. The default knows no inputs: always false.
    virtual bool SamePopulateInputs(const Rect& rect) {
        (void)rect;
        return false;
    }

private:
    struct Callbacks {
        Callbacks() = default;
        Callbacks(const Callbacks&) {}
        Callbacks& operator=(const Callbacks&) { return *this; }
        std::vector<std::pair<CallbackId, std::function<void()>>> list;
        CallbackId next = 1;
    };
    void enqueue(bool layout);
    // The object's rectangle, looked up again when the engine's structure
    // version moves (a copy looks it up afresh).
    struct RectCache {
        RectCache() = default;
        RectCache(const RectCache&) {}
        RectCache& operator=(const RectCache&) { return *this; }
        std::uint64_t structure = 0;
        RectTransform* rect = nullptr;
    };
    mutable RectCache rectCache_;
    UIMesh mesh_;
    Callbacks layoutCallbacks_;
    bool verticesDirty_ = false, materialDirty_ = false, layoutDirty_ = false;
    // The mesh is what OnPopulateMesh built, no modifier changed it.
    bool meshIsPopulated_ = false;
    // Whether a mesh modifier is on the object, as of a structure version
    // (components come and go only with it); a copy looks again.
    struct ModifierCache {
        ModifierCache() = default;
        ModifierCache(const ModifierCache&) {}
        ModifierCache& operator=(const ModifierCache&) { return *this; }
        std::uint64_t structure = 0;
        bool any = false;
    };
    ModifierCache modifiers_;
    bool hasMeshModifier();
    Vector2 lastSize_{-1, -1};
};

} // namespace zq
