/*
 * Builds three levels out of game objects and returns them as the level list of one LevelConfig.
 * Each level starts from level(), which makes a template root with the quest type, floor, hero and
 * lava trap; the level's own function then adds a key pin and the goal, and calls GatherKeyPins
 * once they are in place. The helpers create a child node or put colliders, a skeleton or a pin on
 * one, and return references so that callers can wire them into component fields.
 */
#include "app/pinpull/demo_levels.h"

#include "minigame/play/chest.h"
#include "minigame/play/characters.h"
#include "minigame/play/level_config.h"
#include "minigame/play/map_level_manager.h"
#include "minigame/play/player_manager.h"
#include "minigame/play/stick_barrier.h"
#include "minigame/play/unit.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/rigidbody_2d.h"

#include <string>

namespace zq::app {

using namespace zq::minigame;

namespace {

// Layer numbers, not masks: node passes them to setLayer, while the hero's lmColl and lmMapObject
// shift them into bits, so kMap gives 1 << 10 = 1024 and kPins 1 << 12 = 4096.
constexpr int kMap = 10, kGems = 11, kPins = 12, kPlayer = 13, kHostage = 16;

GameObject& node(GameObject& parent, const std::string& name, Vector2 at, int layer = 0, const char* tag = "") {
    GameObject& g = GameObject::create(name, &parent.transform());
    g.transform().setLocalPosition({at.x, at.y, 0});
    g.setLayer(layer);
    g.setTag(tag);
    return g;
}

BoxCollider2D& box(GameObject& g, Vector2 size, bool trigger = false) {
    auto& b = g.addComponent<BoxCollider2D>();
    b.setSize(size);
    b.setIsTrigger(trigger);
    return b;
}

SkeletonGraphic& skeleton(GameObject& owner, std::initializer_list<std::pair<const char*, float>> clips) {
    auto& s = node(owner, "SkeletonAnimation", {0, 0}).addComponent<SkeletonGraphic>();
    auto data = std::make_shared<SkeletonData>();
    for (auto [name, seconds] : clips) data->animations.push_back({name, seconds});
    s.setSkeletonData(data);
    return s;
}

StickBarrier& pin(GameObject& root, const std::string& name, Vector2 at, Vector2 size, StickBarrier::MOVETYPE type,
                  bool key) {
    GameObject& g = node(root, name, at, kPins, "StickBarrie");
    auto& body = g.addComponent<Rigidbody2D>();
    // Kinematic, so neither gravity nor the load resting on it moves the pin.
    body.setBodyType(RigidbodyType2D::Kinematic);
    body.setUseFullKinematicContacts(true);
    box(g, size);
    auto& s = g.addComponent<StickBarrier>();
    s._moveType = type;
    s._rig2D = &body;
    s.key = key;
    return s;
}

// The hero on the floor at x, facing right; its body trigger is what matter
// and characters meet.
void hero(GameObject& root, float x) {
    GameObject& h = node(root, "Hero", {x, -1}, kPlayer, "BodyPlayer");
    auto& rig = h.addComponent<Rigidbody2D>();
    rig.setConstraints(kFreezeRotation);
    box(h, {0.5f, 1});
    // The trigger is 0.1 wider and taller than the solid box, so it reaches 0.05 past each side
    // and overlaps things that the solid box only touches.
    box(node(h, "BodyTrigger", {0, 0}, kPlayer, "BodyPlayer"), {0.6f, 1.1f}, true);
    auto& p = h.addComponent<PlayerManager>();
    p.saPlayer = &skeleton(h, {{"idle", 1}, {"blink", 0.2f}, {"move", 0.6f}, {"move_sword", 0.6f},
                               {"attack", 0.5f}, {"open", 0.6f}, {"open_sword", 0.6f}, {"win", 1}, {"win2", 1},
                               {"lose", 0.8f}});
    p._rig2D = &rig;
    p.moveSpeed = 1.5f;
    p.lmColl = 1 << kPins;
    p.lmMapObject = 1 << kMap;
    p.body = &node(h, "body", {0, 0}).transform();
    p.ground = &node(h, "ground", {0, -0.45f}).transform();
    p.leftCheckStick = &node(h, "leftCheck", {-0.45f, 0}).transform();
    p.rightCheckStick = &node(h, "rightCheck", {0.45f, 0}).transform();
    p.leftJump = &node(h, "leftJump", {-0.6f, -0.4f}).transform();
    p.rightJump = &node(h, "rightJump", {0.6f, -0.4f}).transform();
}

// Floor, hero and the trap: lava resting on a pin over the hero's head.
std::shared_ptr<GameObject> level(const std::string& name, QUEST_TYPE quest) {
    auto root = GameObject::createTemplate(name);
    GameObject& r = *root;
    r.addComponent<MapLevelManager>().questType = quest;
    // The floor's top edge is at -2 + 0.5 = -1.5, just where the hero's feet are: centre -1 minus
    // half its height of 1.
    box(node(r, "Floor", {0, -2}, kMap), {6, 1});
    hero(r, -2);
    pin(r, "TrapPin", {-2, 0.6f}, {1.2f, 0.2f}, StickBarrier::MOVETYPE::LEFT, false);
    // The trap pin's top is at 0.6 + 0.1 = 0.7 and the lava's lowest point at 0.9 - 0.15 = 0.75,
    // so the lava starts clear of the pin and drops 0.05 onto it.
    GameObject& lava = node(r, "Lava", {-2, 0.9f}, 14, "Trap_Lava");
    lava.addComponent<Rigidbody2D>();
    lava.addComponent<CircleCollider2D>().setRadius(0.15f);
    lava.addComponent<LavaController>();
    return root;
}

std::shared_ptr<GameObject> levelCollect() {
    auto root = level("level_01", QUEST_TYPE::COLLECT);
    GameObject& r = *root;
    pin(r, "KeyPin", {1.2f, 0.2f}, {1.6f, 0.2f}, StickBarrier::MOVETYPE::RIGHT, true);
    // Gem centres run from x 0.7 to 1.7, within the pin's span of 0.4 to 2.0. A step of 0.25
    // against a diameter of 0.2 keeps neighbours 0.05 apart, so no gem starts inside another.
    for (int i = 0; i < 5; ++i) {
        GameObject& g = node(r, "Gem" + std::to_string(i), {0.7f + 0.25f * i, 0.45f}, kGems);
        g.addComponent<Rigidbody2D>();
        g.addComponent<CircleCollider2D>().setRadius(0.1f);
        auto& gem = g.addComponent<Gems>();
        gem.rid = g.getComponent<Rigidbody2D>();
    }
    r.getComponent<MapLevelManager>()->GatherKeyPins();
    return root;
}

std::shared_ptr<GameObject> levelHostage() {
    auto root = level("level_02", QUEST_TYPE::SAVE_HOSTAGE);
    GameObject& r = *root;
    // Height 2.4 around y -0.3 spans -1.5 to 0.9, so the pin stands on the floor as a wall between
    // the hero at x -2 and the hostage at x 2.
    pin(r, "KeyPin", {0, -0.3f}, {0.2f, 2.4f}, StickBarrier::MOVETYPE::UP, true);
    GameObject& h = node(r, HostageManager::kName, {2, -1}, kHostage);
    h.addComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Kinematic);
    box(h, {0.5f, 1}, true);
    auto& hostage = h.addComponent<HostageManager>();
    hostage.saPlayer = &skeleton(h, {{"idle", 1}, {"win", 0.6f}, {"win2", 1}, {"lose", 0.8f}});
    GameObject& hearts = node(h, "hearts", {0, 0.8f});
    hearts.setActive(false);
    hostage.pheart = &hearts;
    r.getComponent<MapLevelManager>()->GatherKeyPins();
    return root;
}

std::shared_ptr<GameObject> levelChest() {
    auto root = level("level_03", QUEST_TYPE::OPEN_CHEST);
    GameObject& r = *root;
    pin(r, "KeyPin", {0, -0.3f}, {0.2f, 2.4f}, StickBarrier::MOVETYPE::UP, true);
    // Half the box height of 0.5 below -1.25 is -1.5, so the chest sits on the floor; being
    // kinematic, it needs no support to stay there.
    GameObject& c = node(r, "Chest", {2, -1.25f}, 26, "Chest");
    c.addComponent<Rigidbody2D>().setBodyType(RigidbodyType2D::Kinematic);
    box(c, {0.5f, 0.5f}, true);
    auto& chest = c.addComponent<Chest>();
    chest.saChest = &skeleton(c, {{"idle", 1}, {"open", 0.5f}});
    r.getComponent<MapLevelManager>()->GatherKeyPins();
    return root;
}

} // namespace

// Each call builds new templates, so two configs share no nodes.
std::shared_ptr<LevelConfig> makeDemoLevels() {
    auto config = std::make_shared<LevelConfig>();
    config->lstAllLevel = {levelCollect(), levelHostage(), levelChest()};
    return config;
}

} // namespace zq::app
