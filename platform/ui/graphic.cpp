/*
 * Common behaviour of a drawable UI element: it builds a mesh, queues itself when something
 * changes and answers pointer hits. The dirty setters put the graphic in the CanvasUpdateRegistry;
 * Rebuild makes the mesh and RunLayoutPass runs the layout callbacks, each clearing its flags
 * first so that a change made meanwhile queues the graphic again. Lookups of the rectangle and of
 * mesh modifiers are cached against the engine's structure version.
 */
#include "platform/ui/graphic.h"
#include "platform/ui/exact_component.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/engine/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_update_registry.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/mask.h"
#include "platform/ui/mesh_modifier.h"
#include "platform/ui/rect_transform.h"

#include <algorithm>

namespace zq {

RectTransform* Graphic::rectTransform() const {
    const Engine* e = Engine::tryCurrent();
    if (!e) return exactComponent<RectTransform>(gameObject());
    // A null result is cached as well, until the structure version moves.
    if (rectCache_.structure != e->structureVersion()) {
        rectCache_.rect = exactComponent<RectTransform>(gameObject());
        rectCache_.structure = e->structureVersion();
    }
    return rectCache_.rect;
}

const std::shared_ptr<Material>& Graphic::defaultMaterial() {
    static const std::shared_ptr<Material> m = [] {
        auto d = std::make_shared<Material>();
        d->name = "Default UI Material";
        d->shader = Shader::Named("UI/Default");
        return d;
    }();
    return m;
}

const Material& Graphic::materialForRendering() const { return material ? *material : *defaultMaterial(); }

// The graphic's own object is searched first, so a canvas beside it wins over one on a parent.
Canvas* Graphic::canvas() const {
    for (Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = exactComponent<Canvas>(t->gameObject())) return c;
    return nullptr;
}

Rect Graphic::GetPixelAdjustedRect() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->rect() : Rect{};
}

// Null means no canvas, an overlay canvas or no camera set; Raycast hands it to the filters as it
// is.
const Camera* Graphic::eventCamera() const {
    Canvas* c = canvas();
    if (!c || c->sortingCanvas().renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    return c->sortingCanvas().worldCamera.get();
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    vh.AddQuad(rt->rect(), color);
}

void Graphic::Rebuild() {
    verticesDirty_ = materialDirty_ = false;
    const Rect r = GetPixelAdjustedRect();
    // Only the size counts; a rectangle that merely moved does not notify. The new size is stored
    // before the call, so one change is reported once.
    if (r.width != lastSize_.x || r.height != lastSize_.y) {
        lastSize_ = {r.width, r.height};
        OnRectTransformDimensionsChange();
    }
    const bool modified = hasMeshModifier();
    // A large window rebuilt each frame mostly rebuilds what it has: its
    // meshes are most of the memory such a frame would read.
    if (!modified && SamePopulateInputs(r) && meshIsPopulated_) return;
    // Built over the last mesh: a mesh rebuilt each frame allocates nothing,
    // and one that comes out the same is not written again.
    VertexHelper vh(std::move(mesh_));
    OnPopulateMesh(vh);
    // Every modifier, enabled or not: the ones that rest while disabled check that themselves.
    const GameObject& g = gameObject();
    if (modified)
        for (std::size_t i = 0, n = g.componentCount(); i < n; ++i)
            if (auto* m = g.componentAt(i).as<BaseMeshEffect>(); m && !m->destroyed()) m->ModifyMesh(vh);
    mesh_ = vh.take();
    // False after modifiers ran: mesh_ then holds their output, so once the last modifier is gone
    // the next Rebuild populates afresh even if the inputs are the same.
    meshIsPopulated_ = !modified;
}

// Disabled modifiers count too, as Rebuild calls them. Without an engine there is no version to
// compare, so the components are scanned on each call.
bool Graphic::hasMeshModifier() {
    const Engine* e = Engine::tryCurrent();
    ModifierCache& c = modifiers_;
    if (e && c.structure == e->structureVersion()) return c.any;
    const GameObject& g = gameObject();
    c.any = false;
    for (std::size_t i = 0, n = g.componentCount(); i < n && !c.any; ++i)
        if (auto* m = g.componentAt(i).as<BaseMeshEffect>(); m && !m->destroyed()) c.any = true;
    c.structure = e ? e->structureVersion() : 0;
    return c.any;
}

void Graphic::enqueue(bool layout) {
    if (Engine* e = Engine::tryCurrent()) e->extension<CanvasUpdateRegistry>().add(*this, layout);
}

// Vertices and material share one queue entry: only the first of the two to become dirty enqueues.
// Layout has its own flag and is queued separately.
void Graphic::SetVerticesDirty() {
    if (!verticesDirty_ && !materialDirty_) enqueue(false);
    verticesDirty_ = true;
}

void Graphic::SetMaterialDirty() {
    if (!verticesDirty_ && !materialDirty_) enqueue(false);
    materialDirty_ = true;
}

void Graphic::SetLayoutDirty() {
    if (!layoutDirty_) enqueue(true);
    layoutDirty_ = true;
}

Graphic::CallbackId Graphic::RegisterDirtyLayoutCallback(std::function<void()> fn) {
    CallbackId id = layoutCallbacks_.next++;
    layoutCallbacks_.list.emplace_back(id, std::move(fn));
    return id;
}

void Graphic::UnregisterDirtyLayoutCallback(CallbackId id) {
    std::erase_if(layoutCallbacks_.list, [id](const auto& e) { return e.first == id; });
}

void Graphic::RunLayoutPass() {
    layoutDirty_ = false;
    OnLayoutPass();
    // A handler may unregister itself or others: run the ones registered now,
    // each only while it is still registered.
    std::vector<CallbackId> ids;
    ids.reserve(layoutCallbacks_.list.size());
    for (auto& [id, fn] : layoutCallbacks_.list) ids.push_back(id);
    for (CallbackId id : ids) {
        auto it = std::find_if(layoutCallbacks_.list.begin(), layoutCallbacks_.list.end(),
                               [id](const auto& e) { return e.first == id; });
        if (it == layoutCallbacks_.list.end()) continue;
        // Copied because the callback may unregister itself, which would destroy the stored
        // function while it runs.
        auto fn = it->second;
        fn();
    }
}

// A negative preferred width or height leaves the rectangle untouched; zero is applied. The
// anchors are brought together before the size is set.
void Graphic::SetNativeSize() {
    RectTransform* rt = rectTransform();
    float w = preferredWidth(), h = preferredHeight();
    if (!rt || w < 0 || h < 0) return;
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta({w, h});
}

// Tests run from the graphic outwards: its flags, its rectangle, the filters on its object, the
// masks on its parents and last the canvas groups. One refusal is enough.
bool Graphic::Raycast(Vector2 p) const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    RectTransform* rt = rectTransform();
    if (!rt || !rt->containsScreenPoint(p)) return false;
    const Camera* cam = eventCamera();
    // Walked in place: a list of components per ray and per level cost an allocation each.
    const GameObject& g = gameObject();
    for (std::size_t i = 0, n = g.componentCount(); i < n; ++i) {
        const Component& c = g.componentAt(i);
        if (c.destroyed()) continue;
        if (auto* f = c.as<ICanvasRaycastFilter>(); f && c.enabled() && !f->IsRaycastLocationValid(p, cam))
            return false;
    }
    // Starts at the parent, so this loop does not test a Mask on the graphic's own object.
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        const GameObject& up = t->gameObject();
        for (std::size_t i = 0, n = up.componentCount(); i < n; ++i)
            if (auto* m = up.componentAt(i).as<Mask>(); m && !m->destroyed() && m->enabled() && !m->Contains(p))
                return false;
    }
    return groupStateOf(gameObject()).blocksRaycasts;
}

} // namespace zq
