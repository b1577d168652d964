/*
 * Creates effects from templates held by the resource manager and releases them. Each template
 * that arrives is counted once and must be matched by one Unload, made either in the load callback
 * or in DestroyFx.
 */
#include "world/zq_fx_mgr.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "resources/assets/zq_res_mgr.h"

namespace zq {

std::shared_ptr<ZqFxInfo> ZqFxMgr::CreateFx(const std::string& resName, float autoReleaseDuration,
                                            TextAction notReady, InfoAction success, TextAction failure,
                                            bool forceAsync) {
    auto info = std::make_shared<ZqFxInfo>();
    info->autoReleaseDuration = autoReleaseDuration;
    info->releaseType = ZqFxInfo::Destroy;
    info->fxName = resName;
    ZqResMgr* res = ZqResMgr::Instance();
    if (!res) {
        if (notReady) notReady(resName);
        return info;
    }
    // The callback must not keep the record alive, so a caller that drops it cancels the effect.
    std::weak_ptr<ZqFxInfo> weak = info;
    res->LoadPrefabAsync(
        kResTypeFx, resName, notReady,
        [weak, resName, success](const std::shared_ptr<GameObject>& tpl) {
            auto record = weak.lock();
            if (!tpl || !record) {
                // Nobody holds the record any more: the template goes back.
                if (tpl)
                    if (ZqResMgr* r = ZqResMgr::Instance()) r->Unload(kResTypeFx, resName);
                return;
            }
            if (record->markAsDestroyed) {
                if (ZqResMgr* r = ZqResMgr::Instance()) r->Unload(kResTypeFx, resName);
                record->Reset();
                return;
            }
            GameObject& made = instantiate(*tpl);
            // Set before OnLoadDone and success, so a DestroyFx called from success already finds
            // the count to give back.
            record->holdsTemplate = true;
            record->OnLoadDone(made.transform());
            if (success) success(record);
        },
        failure, forceAsync);
    return info;
}

void ZqFxMgr::DestroyFx(const std::shared_ptr<ZqFxInfo>& fxInfo, bool) {
    if (!fxInfo) return;
    Transform* root = fxInfo->transRoot.get();
    // No root and no template held means still loading; the load callback sees the mark and
    // returns the template.
    if (!root && !fxInfo->holdsTemplate) {
        fxInfo->markAsDestroyed = true;
        return;
    }
    if (root) destroy(root->gameObject());
    // Unloads by fxName, so that field must still hold the name the template was loaded under.
    if (ZqResMgr* r = ZqResMgr::Instance()) r->Unload(kResTypeFx, fxInfo->fxName);
    // Clears holdsTemplate and the root, so a repeated release does not unload again.
    fxInfo->Reset();
}

} // namespace zq
