/*
 * Fits a window's canvas to the UI camera and to the shape of the screen as soon as the component
 * is created. The preload list is fetched next, before the PreInit and RegisterEvent hooks run, so
 * both can already use it. On destruction events are unregistered first, then DoDestroy runs, and
 * ClearPreloadResource comes last.
 */
#include "ui/zq_ui_base.h"

#include "core/util/zq_util.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"
#include "ui/zq_safe_area_adapter.h"
#include "ui/zq_ui_mgr.h"

namespace zq {

void ZqUIBase::awake() {
    cachedTrans = &transform();
    canvasRoot = gameObject().getComponent<Canvas>();
    if (Canvas* c = canvasRoot.get()) {
        c->renderMode = RenderMode::ScreenSpaceCamera;
        ZqUIMgr* mgr = ZqUIMgr::Instance();
        c->worldCamera =
            mgr && mgr->uiCamera() ? mgr->uiCamera()->gameObject().getComponent<Camera>() : nullptr;
        c->planeDistance = 0;
        if (auto* scaler = gameObject().getComponent<CanvasScaler>()) {
            scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
            scaler->screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
            const auto& s = Engine::current().screen();
            float ratio = static_cast<float>(s.height) / static_cast<float>(s.width);
            Transform* main = transform().find("Main");
            // The ratio is height over width: 1536 by 2048 gives 1.33, so the canvas follows the
            // height; 1080 by 1920 gives 1.78, so it follows the width.
            if (ratio < 1.6f) {
                scaler->matchWidthOrHeight = 1;
                // Off and on again so that the factor applies at once.
                scaler->setEnabled(false);
                scaler->setEnabled(true);
                scaler->Apply();
            } else {
                scaler->matchWidthOrHeight = 0;
                scaler->Apply();
                // On very tall screens, such as 1080 by 2400 with 2.22, Main keeps 3 percent of
                // its parent's height free at top and bottom, unless the safe-area adapter below
                // places Main instead.
                if (ratio >= 2.0f && mgr && mgr->isOpenUIAdaptive && !ZqUtil::useSafeAreaAdaptive && main)
                    if (auto* rt = main->gameObject().getComponent<RectTransform>()) {
                        rt->setAnchorMin({rt->anchorMin().x, 0.03f});
                        rt->setAnchorMax({rt->anchorMax().x, 0.97f});
                    }
            }
            if (ZqUtil::useSafeAreaAdaptive) ZqSafeAreaAdapter::Fit(main, nullptr, nullptr);
        }
    }
    PreloadResourceList = Core::ResourceUnitList::Get();
    PreInit();
    RegisterEvent();
}

void ZqUIBase::ClearPreloadResource() {
    // The routine has to be stopped on the component that runs it. Clearing the handle and the
    // list makes a repeated call do nothing, so returned_ counts a list once.
    if (PreloadResourceCor) {
        Component* host = preloadHost.get() ? preloadHost.get() : this;
        host->stopRoutine(PreloadResourceCor);
        PreloadResourceCor = {};
    }
    if (PreloadResourceList) {
        PreloadResourceList->Dispose();
        PreloadResourceList.reset();
        ++returned_;
    }
}

void ZqUIBase::onDestroy() {
    UnregisterEvent();
    DoDestroy();
    ClearPreloadResource();
}

} // namespace zq
