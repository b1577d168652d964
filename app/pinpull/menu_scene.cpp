/*
 * Instantiates the layout through a per-node filter. The two singletons are tested apart, so a
 * live DataController bars only nodes carrying one, and a SoundManager is still made when none
 * lives.
 */
#include "app/pinpull/menu_scene.h"

#include "minigame/save/data_controller.h"
#include "minigame/sound/sound_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_layout.h"

namespace zq::app {

using namespace zq::minigame;

void buildMenuScene(const GameObject& layout) {
    instantiateLayout(layout, [](const GameObject& node) {
        if (node.getComponent<DataController>() && DataController::instance()) return false;
        return !(node.getComponent<SoundManager>() && SoundManager::Instance());
    });
}

} // namespace zq::app
