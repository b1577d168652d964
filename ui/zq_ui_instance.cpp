/*
 * Builds the record of a window and later binds it to the loaded object. Create looks up the
 * settings by name; OnLoadDone finds the window's parts, sets its order, visibility and parent,
 * and then hands the parameter and the success callback to the ZqUIBase on the root.
 */
#include "ui/zq_ui_instance.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "ui/zq_ui_base.h"
#include "ui/zq_ui_config.h"
#include "ui/zq_ui_mgr.h"

namespace zq {

ZqUIInstancePtr ZqUIInstance::Create(std::string uiName, Value uiParam, bool isSubUI, PathCallback notReady,
                                     LoadDone success, PathCallback fail) {
    ZqUIInstancePtr r(new ZqUIInstance());
    r->isActive = true;
    r->uiName = std::move(uiName);
    r->uiParam = std::move(uiParam);
    r->isSubUI = isSubUI;
    if (!notReady) {
        // The record stores this callback itself, so a shared pointer in it would form a cycle and
        // keep the record alive.
        std::weak_ptr<ZqUIInstance> weak = r;
        notReady = [weak](const std::string&) {
            auto self = weak.lock();
            if (!self) return;
            self->triggerdResourceNotReadyWaiting = true;
            if (ZqUIMgr* m = ZqUIMgr::Instance()) m->CreateUI(ZqUIMgr::kWaitingUIName, Value());
        };
    }
    r->notReadyCallback = std::move(notReady);
    r->loadSuccessCallback = std::move(success);
    r->loadFailCallback = std::move(fail);
    // A name without configuration leaves this null, and asyncLoad stays false.
    r->uiProperty = ZqUIConfig::Instance().Find(r->uiName);
    if (r->uiProperty) r->asyncLoad = r->uiProperty->asyncLoad;
    return r;
}

void ZqUIInstance::SetActive(bool active) {
    isActive = active;
    if (Transform* t = transRoot.get()) t->gameObject().setActive(active);
}

void ZqUIInstance::OnLoadDone(Transform& root, bool isNewInstance) {
    transRoot = root;
    root.gameObject().setName(uiName);
    canvasRoot = root.gameObject().getComponent<Canvas>();
    if (Canvas* c = canvasRoot.get()) c->planeDistance = 50;
    transMain = root.find("Main");
    canvasGroupRoot = transMain ? transMain->gameObject().getComponent<CanvasGroup>() : nullptr;
    if (isNewInstance && !isSubUI)
        if (Canvas* c = canvasRoot.get()) {
            // An override of 1 or more wins; otherwise the record's own order counts. With
            // sortingOrder 120, an override of 0 gives 120 and one of 200 gives 200.
            int o = uiProperty ? uiProperty->overrideSortingOrder : 0;
            c->sortingOrder = o >= 1 ? o : sortingOrder;
        }
    // Applies a SetActive made during the load, when there was no transform to switch and only the
    // flag was kept.
    SetActive(isActive);
    if (!isSubUI) {
        if (uiProperty && uiProperty->forbidOtherUITouch)
            if (CanvasGroup* g = canvasGroupRoot.get()) g->blocksRaycasts = true;
        if (ZqUIMgr* m = ZqUIMgr::Instance(); m && m->transUIRoot()) root.setParent(m->transUIRoot(), true);
    }
    auto* base = root.gameObject().getComponent<ZqUIBase>();
    if (!base) return;
    base->SetParam(uiParam);
    // SetParam is virtual and an override may destroy the window, so the root and its component
    // are looked up again.
    if (transRoot.get())
        if (auto* b = root.gameObject().getComponent<ZqUIBase>())
            b->SetCallback(loadSuccessCallback, shared_from_this());
}

} // namespace zq
