#include "battle/scene/actor_display_mgr.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/tween_manager.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"

namespace zq {

void ActorDisplayMgr::awake() { SetInstance(this); }

void ActorDisplayMgr::start() {
    Camera* main = Camera::main();
    Transform* mask = main ? main->transform().find("Mask") : nullptr;
    if (!mask) return;
    m_tranCameraMask = mask;
    mask->gameObject().setActive(true);
    mask->setLocalScale({1, 1, 1});
    if (Renderer* r = mask->gameObject().getComponent<Renderer>()) maskMater = r->material();
    FadeTo(vStartColor, 0.01f);
}

void ActorDisplayMgr::ShowCameraMask(bool show) {
    if (!m_tranCameraMask.get() || !maskMater) return;
    FadeTo(show ? vEndColor : vStartColor, kFadeSeconds);
}

void ActorDisplayMgr::FadeTo(Vector4 to, float seconds) {
    if (!maskMater) return;
    TweenManager* tweens = TweenManager::current();
    const Vector4 from = maskMater->GetVector(kTint);
    auto mat = maskMater;
    auto set = [mat, from, to](float f) {
        const Vector4 v = from + (to - from) * f;
        mat->SetColor(kTint, Color{v.x, v.y, v.z, v.w});
    };
    if (!tweens) {
        set(1);
        return;
    }
    tweens->Play(TweenManager::DOFloat(0, 1, seconds, set));
}

} // namespace zq
