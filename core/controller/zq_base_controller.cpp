/*
 * Turns the engine's callbacks into calls of the derived steps, using hasRegistered_ and hasInit_
 * to decide which ones run.
 */
#include "core/controller/zq_base_controller.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace zq {

namespace {
constexpr const char* kUiFxName = "UI_FX";
}

void ZqBaseController::awake() {
    PreInit();
    RegisterEvent();
    hasRegistered_ = true;
}

void ZqBaseController::start() {
    if (hasInit_) return;
    // Set before PostInit, so a start() called from inside it returns at once.
    hasInit_ = true;
    PostInit();
}

void ZqBaseController::onEnable() {
    // awake has already registered before the first enable; without this check the handlers would
    // be registered twice.
    if (!hasRegistered_ && UnregisterEventWhenDisable) {
        RegisterEvent();
        hasRegistered_ = true;
    }
    DoEnable();
}

void ZqBaseController::onDisable() {
    if (hasRegistered_ && UnregisterEventWhenDisable) {
        UnregisterEvent();
        hasRegistered_ = false;
    }
    DoDisable();
}

void ZqBaseController::onDestroy() {
    UnregisterEvent();
    hasRegistered_ = false;
    DoDestroy();
    // Only a child that transUiFx has fetched or made is destroyed here.
    if (Transform* fx = transUiFx_.get()) destroy(fx->gameObject());
    transUiFx_.reset();
}

Transform& ZqBaseController::transUiFx() {
    if (Transform* fx = transUiFx_.get()) return *fx;
    Transform* fx = transform().find(kUiFxName);
    if (!fx) fx = &GameObject::create(kUiFxName, &transform()).transform();
    transUiFx_ = Ref<Transform>(fx);
    return *fx;
}

void ZqBaseController::DestroyGameObject(const Value& param) {
    if (param.isNull()) return;
    if (ObjectPtr o = param.asObject()) destroy(*o);
}

} // namespace zq
