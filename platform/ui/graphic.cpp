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
    VertexHelper vh;
    OnPopulateMesh(vh);
    for (auto* m : gameObject().getComponents<BaseMeshEffect>())
        if (m->enabled()) m->ModifyMesh(vh);
    mesh_ = std::move(vh.mesh());
}

void Graphic::SetNativeSize() {
    RectTransform* rt = rectTransform();
    float w = preferredWidth(), h = preferredHeight();
    if (!rt || w < 0 || h < 0) return;
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {w, h};
}

bool Graphic::Raycast(Vector2 p) const {
    if (!isActiveAndEnabled() || !raycastTarget) return false;
    RectTransform* rt = rectTransform();
    if (!rt || !rt->containsScreenPoint(p)) return false;
    for (const Component* c : gameObject().getComponents<Component>())
        if (auto* f = dynamic_cast<const ICanvasRaycastFilter*>(c);
            f && c->enabled() && !f->IsRaycastLocationValid(p))
            return false;
    for (Transform* t = transform().parent(); t; t = t->parent())
        for (auto* m : t->gameObject().getComponents<Mask>())
            if (m->enabled() && !m->Contains(p)) return false;
    return groupStateOf(gameObject()).blocksRaycasts;
}

} // namespace zq
