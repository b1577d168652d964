#include "app/pinpull/play_scene.h"

#include "app/pinpull/sound_manager_object.h"
#include "minigame/play/cam_follow.h"
#include "minigame/play/game_manager.h"
#include "minigame/play/object_pooler.h"
#include "minigame/play/touch_manager.h"
#include "platform/engine/game_object.h"
#include "platform/engine/scene.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace zq::app {

using namespace zq::minigame;

void buildPlayScene(Scene& /*scene*/, const std::shared_ptr<LevelConfig>& levels) {
    keepSoundManager();
    GameObject& c = GameObject::create("Main Camera");
    c.setTag("MainCamera");
    c.transform().setPosition({0, 0, -10});
    auto& camera = c.addComponent<Camera>();
    camera.orthographicSize = 5;
    GameObject& rig = GameObject::create("CamRig");
    auto& follow = rig.addComponent<CamFollow>();
    follow._myCam = &camera;
    follow.awake();

    GameObject& pools = GameObject::create("ObjectPoolerManager");
    pools.addComponent<ObjectPoolerManager>();

    GameObject& ui = GameObject::create("Canvas");
    auto label = [&](const char* name) -> Text* { return &GameObject::create(name, &ui.transform()).addComponent<Text>(); };
    GameObject& g = GameObject::create("GameManager");
    auto& gm = g.addComponent<GameManager>();
    gm.levelConfig = levels;
    gm._camFollow = &follow;
    gm.txtLevel = label("txtLevel");
    gm.levelTextGameOver = label("levelTextGameOver");
    gm.txtQuestText = label("txtQuestText");
    gm.txtCoin = label("txtCoin");
    gm.txtCoinWin = label("txtCoinWin");
    GameObject& panel = GameObject::create("PanelWin", &ui.transform());
    auto& face = panel.addComponent<Image>();
    gm.winSp = std::make_shared<Sprite>();
    gm.loseSp = std::make_shared<Sprite>();
    face.sprite = gm.winSp;
    panel.setActive(false);
    gm.gPanelWin = &face;
    follow.PanelWin = &panel;
    for (auto [name, slot] : std::initializer_list<std::pair<const char*, Ref<GameObject>*>>{
             {"BtnReplay", &gm.BtnReplay}, {"btnReplay2", &gm.btnReplay2}, {"btnTabNext", &gm.btnTabNext},
             {"phaohoa", &gm.phaohoa}, {"bouderCoinFly", &gm.bouderCoinFly}, {"effectCamera", &gm.effectCamera},
             {"warningAchievment", &gm.warningAchievment}})
        *slot = &GameObject::create(name, &ui.transform());
    gm.btnReplay2->setActive(false);
    gm.bouderCoinFly->setActive(false);
    gm.mCollect.strQuest = "Collect the gems";
    gm.mSavePrincess.strQuest = "Save the princess";
    gm.mOpenChest.strQuest = "Open the chest";
    gm.mKill.strQuest = "Kill them all";
    // Alone, the loading cover ends the wait: here play starts at once.
    gm.gameState = GAMESTATE::PLAYING;

    GameObject& t = GameObject::create("TouchManager");
    auto& touch = t.addComponent<TouchManager>();
    touch.thisCamera = &camera;
    touch.lmTouch = (1 << 12) | (1 << 19);
}

} // namespace zq::app
