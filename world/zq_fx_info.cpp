/*
 * Places, layers and orders one effect instance. Values set before the root exists wait in the
 * record; OnLoadDone then applies them, and later calls apply changes directly to the root.
 */
#include "world/zq_fx_info.h"

#include "platform/engine/game_object.h"
#include "platform/render/renderer.h"
#include "world/quality/zq_game_const.h"
#include "platform/engine/transform.h"

namespace zq {

namespace {
void setLayerBelow(Transform& t, int layer) {
    t.gameObject().setLayer(layer);
    for (std::size_t i = 0; i < t.childCount(); ++i) setLayerBelow(t.getChild(i), layer);
}
} // namespace

void ZqFxInfo::SetLayer(int layer) {
    layer_ = layer;
    // Layers of 0 or below are stored as given, but the objects get the default layer.
    if (Transform* root = transRoot.get()) setLayerBelow(*root, layer > 0 ? layer : ZqGameConst::Layer_Default());
}

void ZqFxInfo::DoSetParent(bool force) {
    Transform* root = transRoot.get();
    // Leaves placed_ unset while there is no root, so the placement still happens after loading.
    if (!root || (placed_ && !force)) return;
    placed_ = true;
    if (Transform* parent = transParent.get()) {
        root->setParent(parent, false);
        root->setLocalPosition(offset);
        root->setLocalRotation(rotation);
        root->setLocalScale({1, 1, 1});
    } else {
        root->setPosition(offset);
        root->setRotation(rotation);
    }
    SetLayer(layer_);
    // Only x keeps the minus sign: a scale of -2 gives (-2, 2, 2).
    root->setLocalScale(scale < 0 ? Vector3{scale, -scale, -scale} : Vector3{scale, scale, scale});
}

void ZqFxInfo::DoSetOrderInLayer() {
    Transform* root = transRoot.get();
    if (!root || sortingOrder <= 0) return;
    for (Renderer* r : root->gameObject().getComponentsInChildren<Renderer>(true)) r->sortingOrder = sortingOrder;
    // Marks the order as applied, so a later call does not overwrite renderer orders changed
    // since.
    sortingOrder = -1;
}

void ZqFxInfo::OnLoadDone(Transform& root) {
    transRoot = &root;
    root.gameObject().setName(fxName);
    root.gameObject().setActive(true);
    // Lets the unforced DoSetParent below through for this new root, whatever happened to an
    // earlier one.
    placed_ = false;
    DoSetParent(false);
    root.gameObject().setActive(active);
    SetLayer(layer_);
    DoSetOrderInLayer();
}

void ZqFxInfo::Reset() {
    transParent.reset();
    transRoot.reset();
    sortingOrder = -1;
    layer_ = 0;
    placed_ = false;
    markAsDestroyed = false;
    holdsTemplate = false;
}

} // namespace zq
