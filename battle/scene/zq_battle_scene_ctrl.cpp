/*
 * Ties the battle presentation's lifetime to a scene object. Waking subscribes to the camera event
 * and to the application's quit, and prepares camera and light; a later camera event attaches the
 * display component. Destruction announces the scene change, unsubscribes, and, unless the
 * application is quitting, disposes of the presentation.
 */
#include "battle/scene/zq_battle_scene_ctrl.h"

#include "battle/scene/actor_display_mgr.h"
#include "battle/scene/world_scene_mgr.h"
#include "core/events/zq_event_mgr.h"
#include "platform/engine/application_quit.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "platform/render/light.h"

namespace zq {

namespace {

enum Event : int {
    UPDATE_BATTLE_SCENE_CAMERA = 2900,
    BATTLE_END_CHANGE_SCENE = 4201,
};

} // namespace

void ZqBattleSceneCtrl::awake() {
    ZqEventMgr::Instance().Register(UPDATE_BATTLE_SCENE_CAMERA,
                                    EventIntHandler::of(this, &ZqBattleSceneCtrl::UpdateSceneCamera));
    transCamera = transform().find("MainCamera");
    if (Light* light = mainLight.get()) light->shadows = LightShadows::Soft;
    // With no "MainCamera" child the animator stays null and the next step is skipped.
    animator = transCamera.get() ? transCamera->gameObject().getComponent<Animator>() : nullptr;
    if (Animator* a = animator.get()) a->setEnabled(false);
    // The hook captures this, so onDestroy removes it when the object goes before the application
    // does.
    quitHook_ = ApplicationQuit::current().add([this] { quitting_ = true; });
}

void ZqBattleSceneCtrl::remapReferences(const ObjectRemap& copies) {
    copies.apply(transCamera);
    copies.apply(mainLight);
    copies.apply(animator);
}

void ZqBattleSceneCtrl::UpdateSceneCamera(std::int32_t cameraType) {
    if (cameraType != kBattleCameraType) return;
    // A repeated event with type 2 finds the component and adds no second one.
    if (!gameObject().getComponent<ActorDisplayMgr>()) gameObject().addComponent<ActorDisplayMgr>();
}

void ZqBattleSceneCtrl::onDestroy() {
    auto& bus = ZqEventMgr::Instance();
    // Sent before Dispose, and at quit as well, so listeners hear it ahead of the presentation's
    // teardown.
    bus.SendEvent(BATTLE_END_CHANGE_SCENE);
    bus.Unregister(UPDATE_BATTLE_SCENE_CAMERA, EventIntHandler::of(this, &ZqBattleSceneCtrl::UpdateSceneCamera));
    // At quit the objects go in the order they were made, the content the
    // battle's actors hold among the first; the process takes the battle with it.
    if (quitting_) return;
    if (Engine* engine = Engine::tryCurrent())
        if (auto* quit = engine->findExtension<ApplicationQuit>()) quit->remove(quitHook_);
    WorldSceneMgr::Dispose(0);
}

} // namespace zq
