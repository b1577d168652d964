#include "app/pinpull/play_scene.h"

#include "app/pinpull/sound_manager_object.h"
#include "minigame/play/game_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/instantiate_all.h"

namespace zq::app {

using namespace zq::minigame;

void buildPlayScene(const GameObject& layout, const std::shared_ptr<LevelConfig>& levels) {
    keepSoundManager();
    instantiateChildren(layout, true);
    if (GameManager* gm = GameManager::Instance()) {
        gm->levelConfig = levels;
        gm->gameState = GAMESTATE::PLAYING;
    }
}

} // namespace zq::app
