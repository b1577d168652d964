/*
 * Keeps one prefab record in step with its scene object. Placement and layer may be set before the
 * object exists; OnLoadDone applies them when the root arrives. Recovery forgets them and parks
 * the object, while Destroy removes it and unloads its template. A null transRoot means there is
 * no object.
 */
#include "resources/prefabs/zq_prefab_info.h"

#include "core/extensions/zq_eng_extension.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/assets/zq_res_type.h"
#include "resources/prefabs/zq_pool_mgr.h"

namespace zq {

void ZqPrefabInfo::SetParent(Transform* parent, bool forceUpdate, Vector3 offset, Vector3 rot, float scale) {
    transParent = parent;
    _offset = offset;
    _rot = rot;
    _scale = scale;
    DoSetParent(forceUpdate);
}

void ZqPrefabInfo::DoSetParent(bool forceUpdate) {
    if (_hasDoSetParent && !forceUpdate) return;
    Transform* parent = transParent.get();
    Transform* root = transRoot.get();
    // Leaves before the flag is set, so a placement stored too early is still applied by
    // OnLoadDone.
    if (!parent || !root) return;
    root->setParent(parent, true);
    root->setLocalPosition(_offset);
    root->setLocalEulerAngles(_rot);
    root->setLocalScale({_scale, _scale, _scale});
    _hasDoSetParent = true;
}

void ZqPrefabInfo::SetLayer(std::int32_t layer) {
    _layer = layer;
    if (Transform* root = transRoot.get()) ZqFw::ZqEngExtension::ChangeLayerRecursively(root, layer);
}

void ZqPrefabInfo::OnLoadDone(Transform* root) {
    transRoot = root;
    if (!root) return;
    root->gameObject().setName(resName);
    root->gameObject().setActive(true);
    DoSetParent(false);
    if (_layer > 0) ZqFw::ZqEngExtension::ChangeLayerRecursively(root, _layer);
}

void ZqPrefabInfo::Recovery() {
    transParent = nullptr;
    _hasDoSetParent = false;
    _layer = 0;
    markAsDestroyed = false;
    // Records the game time at which the record became idle.
    lifeTime = static_cast<float>(Engine::current().time().time());
    if (Transform* root = transRoot.get()) {
        root->setParent(ZqPoolMgr::Instance().transPoolPrefab.get(), true);
        root->gameObject().setActive(false);
    }
}

void ZqPrefabInfo::Destroy() {
    Transform* root = transRoot.get();
    if (!root) return;
    // Cleared before the unload, so a second Destroy returns early and does not unload the
    // template twice.
    transRoot = nullptr;
    destroy(root->gameObject());
    if (ZqResMgr* res = ZqResMgr::Instance())
        res->Unload(static_cast<std::int32_t>(ZqFw::ZqResType::Prefab), resName);
}

} // namespace zq
