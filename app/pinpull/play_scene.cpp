/*
 * Puts the play scene together: the sound manager first, then the layout's objects, and only then
 * the level list and playing state, because the GameManager is looked up once the layout exists.
 */
#include "app/pinpull/play_scene.h"

#include "app/pinpull/sound_manager_object.h"
#include "minigame/play/game_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene_layout.h"

namespace zq::app {

using namespace zq::minigame;

void buildPlayScene(const GameObject& layout, const std::shared_ptr<LevelConfig>& levels) {
    keepSoundManager();
    instantiateLayout(layout);
    if (GameManager* gm = GameManager::Instance()) {
        gm->levelConfig = levels;
        gm->gameState = GAMESTATE::PLAYING;
    }
}

} // namespace zq::app
