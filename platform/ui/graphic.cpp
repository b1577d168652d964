#include "platform/ui/graphic.h"
#include "platform/ui/exact_component.h"

#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/engine/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/mask.h"
#include "platform/ui/mesh_modifier.h"
#include "platform/ui/rect_transform.h"

namespace zq {

RectTransform* Graphic::rectTransform() const { return exactComponent<RectTransform>(gameObject()); }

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

Canvas* Graphic::canvas() const {
    for (Transform* t = &transform(); t; t = t->parent())
        if (Canvas* c = exactComponent<Canvas>(t->gameObject())) return c;
    return nullptr;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    vh.AddQuad(rt->rect(), color);
}

void Graphic::Rebuild() {
    // Built into the last mesh's lists: a mesh rebuilt each frame allocates nothing.
    VertexHelper vh;
    vh.mesh() = std::move(mesh_);
    vh.Clear();
    OnPopulateMesh(vh);
    const GameObject& g = gameObject();
    for (std::size_t i = 0, n = g.componentCount(); i < n; ++i)
        if (auto* m = g.componentAt(i).as<BaseMeshEffect>(); m && !m->destroyed() && m->enabled())
            m->ModifyMesh(vh);
    mesh_ = std::move(vh.mesh());
}

void Graphic::SetNativeSize() {
    RectTransform* rt = rectTransform();
    float w = preferredWidth(), h = preferredHeight();
    if (!rt || w < 0 || h < 0) return;
    rt->setAnchorMax(rt->anchorMin());
    rt->setSizeDelta({w, h});
}

bool Graphic::Raycast(Vector2 p) const {
    if (!raycastTarget || !isActiveAndEnabled()) return false;
    RectTransform* rt = rectTransform();
    if (!rt || !rt->containsScreenPoint(p)) return false;
    // Walked in place: a list of components per ray and per level cost an allocation each.
    const GameObject& g = gameObject();
    for (std::size_t i = 0, n = g.componentCount(); i < n; ++i) {
        const Component& c = g.componentAt(i);
        if (c.destroyed()) continue;
        if (auto* f = c.as<ICanvasRaycastFilter>(); f && c.enabled() && !f->IsRaycastLocationValid(p))
            return false;
    }
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        const GameObject& up = t->gameObject();
        for (std::size_t i = 0, n = up.componentCount(); i < n; ++i)
            if (auto* m = up.componentAt(i).as<Mask>(); m && !m->destroyed() && m->enabled() && !m->Contains(p))
                return false;
    }
    return groupStateOf(gameObject()).blocksRaycasts;
}

} // namespace zq
