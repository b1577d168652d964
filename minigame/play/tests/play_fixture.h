/*
 * Builds a small play scene in code and drives it frame by frame, so tests can play a level
 * without loading content. A test calls makeScene() first, which fills the camera, controller and
 * touch pointers, then makes a level root with level() and hangs pins and a hero under it. Pointer
 * helpers write the engine's touch list and advance by whole frames, counted in frame_. Events
 * meant for the host land in hostEvents stamped with that count, and played sounds are read back
 * from the play log.
 */
#pragma once
#include "core/common/singleton_registry.h"
#include "core/events/zq_event_mgr.h"
#include "minigame/play/cam_follow.h"
#include "minigame/play/game_manager.h"
#include "minigame/play/level_config.h"
#include "minigame/play/map_level_manager.h"
#include "minigame/play/play_types.h"
#include "minigame/play/stick_barrier.h"
#include "minigame/play/touch_manager.h"
#include "minigame/save/mini_game_flags.h"
#include "minigame/save/utils.h"
#include "minigame/sound/sound_manager.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/testing/temp_engine.h"
#include "platform/engine/transform.h"
#include "minigame/play/player_manager.h"
#include "platform/media/audio.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "resources/prefabs/zq_prefab_info.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace zq::minigame::test {

// Seconds per frame. SetUp() gives the physics clock the same length, so a frame and a fixed step
// advance by equal time.
inline constexpr double kStep = 0.02;

// The clips every test character knows, half a second each.
inline std::shared_ptr<SkeletonData> characterClips() {
    auto data = std::make_shared<SkeletonData>();
    // Each entry is a name and a length in seconds, and 0.5 s is 25 frames of kStep. Every call
    // builds its own list, so one character's data can be changed without touching another's.
    for (const char* a : {"idle", "blink", "run", "move", "move_sword", "attack", "open", "open_sword", "win", "win2",
                          "lose"})
        data->animations.push_back({a, 0.5f});
    return data;
}

// A skeleton under the object ("SkeletonAnimation") with those clips.
inline SkeletonGraphic& characterSkin(GameObject& owner) {
    auto& s = GameObject::create("SkeletonAnimation", &owner.transform()).addComponent<SkeletonGraphic>();
    s.setSkeletonData(characterClips());
    return s;
}

// A check point: an empty child at a local point.
inline Ref<Transform> checkPoint(GameObject& owner, const char* name, Vector2 local) {
    GameObject& g = GameObject::create(name, &owner.transform());
    g.transform().setLocalPosition({local.x, local.y, 0});
    return &g.transform();
}

// The hero ("Hero", tagged "BodyPlayer"): a 0.5 x 1 box on a body of the
// given gravity scale, with its skeleton.
inline PlayerManager& makeHero(GameObject& parent, Vector2 at, float gravityScale) {
    GameObject& h = GameObject::create("Hero", &parent.transform());
    h.setTag("BodyPlayer");
    // A world position, so an offset on the parent does not shift the hero. With the box below and
    // no scaling, a hero at (1, 2) covers x 0.75 to 1.25 and y 1.5 to 2.5.
    h.transform().setPosition({at.x, at.y, 0});
    auto& rig = h.addComponent<Rigidbody2D>();
    rig.setGravityScale(gravityScale);
    h.addComponent<BoxCollider2D>().setSize({0.5f, 1});
    auto& hero = h.addComponent<PlayerManager>();
    hero.saPlayer = &characterSkin(h);
    hero._rig2D = &rig;
    return hero;
}

// A play scene as the content builds it: camera (size 5 over 1080x1920, so
// the view is x in [-2.81, 2.81], y in [-5, 5]), the controller with its
// labels and result panel, the camera rig, the touch input and a standalone
// sound manager whose clips are named after the sounds; the host's events
// recorded.
class PlayTest : public ::testing::Test {
protected:
    zq::test_support::TempEngine temp{"minigame_play"};
    Engine* engine = nullptr;
    LogCapture log;
    GameManager* gm = nullptr;
    CamFollow* cam = nullptr;
    Camera* camera = nullptr;
    TouchManager* touch = nullptr;
    Text* txtLevel = nullptr;
    Text* txtQuest = nullptr;
    Text* txtCoin = nullptr;
    Image* panel = nullptr;
    std::vector<std::string> hostEvents;
    EventIntHandler overHandler;
    EventNoneHandler battleHandler;
    EventObjectHandler chestHandler;

    void SetUp() override {
        // Leftover singletons go before the engine opens, and the handlers are registered last, on
        // the event manager this test will use.
        resetSingletons();
        engine = &temp.open();
        engine->time().setFixedDeltaTime(static_cast<float>(kStep));
        overHandler = EventIntHandler::from([this](std::int32_t v) { record("9101(" + std::to_string(v) + ")"); });
        battleHandler = EventNoneHandler::from([this] { record("9103"); });
        chestHandler = EventObjectHandler::from([this](const Value&) { record("9105"); });
        ZqEventMgr::Instance().Register(PlayEvents::DUNGEON_GAME_OVER, overHandler);
        ZqEventMgr::Instance().Register(PlayEvents::DUNGEON_TRIGGER_BATTLE, battleHandler);
        ZqEventMgr::Instance().Register(PlayEvents::DUNGEON_OPEN_CHEST, chestHandler);
    }
    void TearDown() override {
        // Closing comes before the reset, so whatever is torn down with the engine can still reach
        // the event manager to unregister.
        temp.close();
        resetSingletons();
    }
    void record(const std::string& what) {
        // frame_ grows only after a step returns, so an event sent during the first frame ends in
        // @0. A game over with value 1 in the third frame reads 9101(1)@2.
        hostEvents.push_back(what + "@" + std::to_string(frame_));
    }

    // Builds the scene; the controller starts in the first frame.
    void makeScene(bool standalone, std::shared_ptr<LevelConfig> levels = nullptr, bool withSound = true) {
        MiniGameFlags::runWithStandAlone = standalone;
        Utils::isSoundOn = Utils::isMusicOn = true;
        if (withSound) {
            GameObject& s = GameObject::create("Sound");
            auto& src = s.addComponent<AudioSource>();
            src.playOnAwake = false;
            auto& sm = s.addComponent<SoundManager>();
            sm.audioSource = &src;
            // Each field gets a clip object of its own, because the names set below are what
            // sounds() returns; one shared clip would make them all read alike.
            for (auto field : {&SoundManager::acMoveStick, &SoundManager::acMoveStickClick,
                               &SoundManager::acFoundOtherStick, &SoundManager::acCutRope,
                               &SoundManager::acStoneApear, &SoundManager::acLavaOnWater}) {
                auto clip = std::make_shared<AudioClip>();
                sm.*field = clip;
            }
            sm.acMoveStick->name = "dungeon__move_stick";
            sm.acMoveStickClick->name = "dungeon__move_stick_click";
            sm.acFoundOtherStick->name = "dungeon__found_other_stick";
            sm.acCutRope->name = "dungeon__cut_rope";
            sm.acStoneApear->name = "dungeon__stone_appear";
            sm.acLavaOnWater->name = "dungeon__lava_on_water";
        }
        GameObject& c = GameObject::create("Main Camera");
        c.setTag("MainCamera");
        c.transform().setPosition({0, 0, -10});
        camera = &c.addComponent<Camera>();
        camera->orthographicSize = 5;
        GameObject& rig = GameObject::create("CamRig");
        cam = &rig.addComponent<CamFollow>();
        cam->_myCam = camera;
        cam->awake(); // the rig reads the camera it is given when it wakes

        GameObject& g = GameObject::create("GameManager");
        gm = &g.addComponent<GameManager>();
        gm->levelConfig = std::move(levels);
        gm->_camFollow = cam;
        txtLevel = &GameObject::create("txtLevel", &g.transform()).addComponent<Text>();
        txtQuest = &GameObject::create("txtQuest", &g.transform()).addComponent<Text>();
        txtCoin = &GameObject::create("txtCoin", &g.transform()).addComponent<Text>();
        gm->txtLevel = txtLevel;
        gm->txtQuestText = txtQuest;
        gm->txtCoin = txtCoin;
        GameObject& p = GameObject::create("PanelWin", &g.transform());
        panel = &p.addComponent<Image>();
        p.setActive(false);
        gm->gPanelWin = panel;
        // Two separate sprites let a test tell a win from a loss by comparing pointers with
        // panel->sprite.
        gm->winSp = std::make_shared<Sprite>();
        gm->loseSp = std::make_shared<Sprite>();
        panel->sprite = gm->winSp;
        cam->PanelWin = &p;
        // Each slot is the address of a controller field, so one loop creates a child and stores
        // it there. The objects start active, and the lines after the loop hide two of them.
        for (auto [name, slot] : std::initializer_list<std::pair<const char*, Ref<GameObject>*>>{
                 {"BtnReplay", &gm->BtnReplay}, {"btnReplay2", &gm->btnReplay2}, {"btnTabNext", &gm->btnTabNext},
                 {"phaohoa", &gm->phaohoa}, {"effectCamera", &gm->effectCamera},
                 {"bouderCoinFly", &gm->bouderCoinFly}}) {
            GameObject& o = GameObject::create(name, &g.transform());
            *slot = &o;
        }
        gm->bouderCoinFly->setActive(false);
        gm->btnReplay2->setActive(false);
        gm->mSavePrincess.strQuest = "Save the princess";
        gm->mCollect.strQuest = "Collect the gems";
        gm->mOpenChest.strQuest = "Open the chest";
        gm->mKill.strQuest = "Kill them all";

        GameObject& t = GameObject::create("TouchManager");
        touch = &t.addComponent<TouchManager>();
        // Touches become world points through this camera, the same one screenOf() uses, so the
        // two conversions cancel out and a press lands at the point given.
        touch->thisCamera = camera;
    }

    // A level root (a template when asTemplate) with the given quest.
    GameObject& level(const std::string& name, QUEST_TYPE quest, bool asTemplate = false) {
        // createTemplate() hands back shared ownership while this method returns a plain
        // reference, so templates_ keeps the root alive until the fixture is destroyed.
        if (asTemplate) {
            auto root = GameObject::createTemplate(name);
            templates_.push_back(root);
            root->addComponent<MapLevelManager>().questType = quest;
            return *root;
        }
        GameObject& root = GameObject::create(name);
        root.addComponent<MapLevelManager>().questType = quest;
        return root;
    }

    // A kinematic pin of 0.2 x 2 (or 2 x 0.2 for a vertical mover) at a point.
    StickBarrier& pin(GameObject& root, const std::string& name, Vector2 at, StickBarrier::MOVETYPE type,
                      bool key = true, Vector2 size = {2, 0.2f}) {
        GameObject& g = GameObject::create(name, &root.transform());
        g.setTag("StickBarrie");
        g.transform().setLocalPosition({at.x, at.y, 0});
        auto& body = g.addComponent<Rigidbody2D>();
        body.setBodyType(RigidbodyType2D::Kinematic);
        // A kinematic body normally makes no contacts with static or other kinematic bodies; this
        // lets a moving pin meet them.
        body.setUseFullKinematicContacts(true);
        // The default size is 2 wide and 0.2 high whatever the type, so a pin of another shape
        // needs its size passed in. Collider and sprite share the value, which keeps what is drawn
        // and what is hit equal.
        g.addComponent<BoxCollider2D>().setSize(size);
        g.addComponent<SpriteRenderer>().size = size;
        auto& s = g.addComponent<StickBarrier>();
        s._moveType = type;
        s._rig2D = &body;
        s.key = key;
        return s;
    }

    // Frames have a fixed length, not tied to real time. run() adds 0.5 before truncating, so 0.1
    // s is 5 frames even if the division lands just under 5.
    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            engine->step(kStep);
            ++frame_;
        }
    }
    // Seconds of frames.
    void run(double s) { steps(static_cast<int>(s / kStep + 0.5)); }

    Vector2 screenOf(Vector2 world) const {
        // Goes through the camera as it stands now, so it stays right after the rig has moved it.
        // At the starting place one unit is 192 pixels, and world x 1 maps to 540 + 192 = 732.
        const Vector3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
        return {s.x, s.y};
    }
    // One frame with the pointer pressed (began), held, or let go.
    void press(Vector2 world) {
        engine->input().touches = {{0, screenOf(world), true}};
        steps(1);
    }
    void hold(Vector2 world) {
        engine->input().touches = {{0, screenOf(world), false}};
        steps(1);
    }
    void release() {
        // With no touches TouchManager falls back to the mouse, which these helpers leave alone,
        // and so sees the pointer let go.
        engine->input().touches.clear();
        steps(1);
    }
    void tap(Vector2 world) {
        // Takes two frames: one sees the press and the next the release, which ends the stroke
        // before another tap begins.
        press(world);
        release();
    }

    std::vector<std::string> sounds() const {
        std::vector<std::string> out;
        for (const AudioPlay& p : AudioPlayLog::current().plays()) out.push_back(p.clip);
        return out;
    }

    // The host hands over a level it made.
    void handOver(GameObject* root) {
        auto info = std::make_shared<ZqPrefabInfo>();
        // A null root still sends the event, with transRoot left unset, so a test can also play a
        // host that brings no level.
        if (root) info->transRoot = &root->transform();
        ZqEventMgr::Instance().SendEvent(PlayEvents::DUNGEON_LOAD_LEVEL_SUCCESS, Value::box(info));
    }

    int frame_ = 0;
    std::vector<std::shared_ptr<GameObject>> templates_;
};

} // namespace zq::minigame::test
