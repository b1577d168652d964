/*
 * Rebuilds the camera stack from a shared list of enabled controllers. onEnable adds a controller
 * that has pipeline data, onDisable removes it, and a change of the list is followed by Sort,
 * which writes render types and overlay lists anew. Setting depth alone does not sort, so a new
 * depth shows only after the next Sort.
 */
#include "world/camera/camera_stack_controller.h"

#include "core/common/zq_singleton.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/universal_additional_camera_data.h"

#include <algorithm>

namespace zq {

namespace {

// The enabled controllers in enabling order; resetSingletons forgets them.
struct Controllers : ZqSingleton<Controllers> {
    // Held as Ref rather than as plain pointers, so that live can tell destroyed controllers and
    // drop them.
    std::vector<Ref<CameraStackController>> list;
    std::vector<CameraStackController*> live() {
        std::erase_if(list, [](const Ref<CameraStackController>& r) { return !r.get(); });
        std::vector<CameraStackController*> out;
        for (auto& r : list) out.push_back(r.get());
        return out;
    }
};

UniversalAdditionalCameraData* dataOf(CameraStackController& c) {
    Camera* cam = c.camera();
    return cam ? cam->additionalData() : nullptr;
}

} // namespace

std::vector<CameraStackController*> CameraStackController::CameraControllers() {
    auto all = Controllers::Instance().live();
    // The list is in enabling order, and a stable sort keeps that order for equal depths.
    std::stable_sort(all.begin(), all.end(),
                     [](const CameraStackController* a, const CameraStackController* b) {
                         return CameraComparer(*a, *b) < 0;
                     });
    return all;
}

void CameraStackController::onEnable() {
    // The camera is looked up at the first enabling only; later ones reuse the result, even an
    // empty one.
    if (!looked_) {
        looked_ = true;
        _cam = gameObject().getComponent<Camera>();
        if (Camera* cam = _cam.get()) _universalAdditionalCameraData = cam->additionalData();
    }
    // Without a camera and its pipeline data there is nothing to stack.
    if (!_universalAdditionalCameraData.get()) {
        EngineLog::instance().warning("CameraStackController on \"" + gameObject().name() +
                                      "\": no camera with the render pipeline's data; left out of the stack");
        return;
    }
    Controllers::Instance().list.push_back(this);
    Sort();
}

void CameraStackController::onDisable() {
    auto& list = Controllers::Instance().list;
    const auto before = list.size();
    std::erase_if(list, [this](const Ref<CameraStackController>& r) { return r.get() == this || !r.get(); });
    // An unchanged size means this controller was not listed, as when onEnable left it out, so the
    // stack stays as it is.
    if (list.size() == before) return;
    // It no longer heads a stack.
    if (auto* data = _universalAdditionalCameraData.get()) data->cameraStack.clear();
    Sort();
}

void CameraStackController::Sort() {
    const auto ordered = CameraControllers();
    UniversalAdditionalCameraData* base = nullptr;
    for (CameraStackController* c : ordered) {
        UniversalAdditionalCameraData* data = dataOf(*c);
        if (!data) continue;
        // Cleared for overlays too, since a former base would otherwise keep its old list. Depths
        // 2, 0, 1 give 0 as the base with overlays 1 and 2.
        data->cameraStack.clear();
        if (!base) {
            data->renderType = CameraRenderType::Base;
            base = data;
            continue;
        }
        data->renderType = CameraRenderType::Overlay;
        base->cameraStack.push_back(c->camera());
    }
}

} // namespace zq
