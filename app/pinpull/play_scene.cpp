#include "app/pinpull/play_scene.h"

#include "app/pinpull/sound_manager_object.h"
#include "minigame/play/game_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace zq::app {

using namespace zq::minigame;

void buildPlayScene(const GameObject& layout, const std::shared_ptr<LevelConfig>& levels) {
    keepSoundManager();
    const Transform& root = layout.transform();
    for (std::size_t i = 0; i < root.childCount(); ++i) {
        const GameObject& node = root.getChild(i).gameObject();
        instantiate(node).setName(node.name());
    }
    if (GameManager* gm = GameManager::Instance()) {
        gm->levelConfig = levels;
        gm->gameState = GAMESTATE::PLAYING;
    }
}

} // namespace zq::app
