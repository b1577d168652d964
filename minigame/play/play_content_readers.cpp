/*
 * Turns the JSON entries of the play scene and its level templates into configured components.
 * registerMinigamePlayContent ties each entry name to a reader, which obtains the component
 * through ensure and then fills its fields. Plain values are read straight into the fields, while
 * node references and assets go through TemplateLinks, where asset requests carry a callback that
 * checks the type and stores the result. Malformed values found here are reported by throwing Bad.
 * The key strings are the content format itself, so a field may be renamed freely but a changed
 * key no longer matches existing templates.
 */
#include "minigame/play/play_content_readers.h"

#include "minigame/play/asset_fields.h"
#include "minigame/play/cam_follow.h"
#include "minigame/play/characters.h"
#include "minigame/play/chest.h"
#include "minigame/play/game_manager.h"
#include "minigame/play/level_config.h"
#include "minigame/play/level_config_loader.h"
#include "minigame/play/map_level_manager.h"
#include "minigame/play/object_pooler.h"
#include "minigame/play/player_manager.h"
#include "minigame/play/rope_manager.h"
#include "minigame/play/stick_barrier.h"
#include "minigame/play/touch_manager.h"
#include "minigame/play/unit.h"
#include "minigame/play/unit_pooler.h"
#include "platform/content/data_asset.h"
#include "platform/content/template_fields.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "platform/media/particle_system.h"
#include "platform/media/skeleton_graphic.h"
#include "platform/physics2d/collider_2d.h"
#include "platform/physics2d/hinge_joint_2d.h"
#include "platform/physics2d/physics_material_2d.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace zq::minigame {

using content::TemplateComponentReaders;
using content::TemplateLinks;
using nlohmann::json;
using namespace content::fields;
using fields::readRefList;
using fields::readSkeletonData;
using fields::readSprite;

namespace {

using Linking = TemplateComponentReaders::LinkingReader;

// Layer masks are declared as std::int32_t while readInt takes an int. The local starts from the
// current value, so when readInt leaves it alone the component keeps its default.
void readMask(const json& e, const char* key, std::int32_t& out) {
    int v = out;
    readInt(e, key, v);
    out = v;
}

void readTemplate(const json& e, const char* key, std::shared_ptr<GameObject>& out, TemplateLinks& links) {
    // The callback holds the destination by reference and the key as a bare pointer, so the
    // component must still exist when the link is resolved, and the key should be a string
    // literal, as it is at each call here.
    readAsset(e, key, ObjectTemplate::kKind, links, [&out, key](std::shared_ptr<Asset> a) {
        auto t = std::dynamic_pointer_cast<ObjectTemplate>(a);
        // A null asset is accepted and clears the field; only an asset of another type is an
        // error.
        if (a && !t) throw Bad(std::string(key) + " is not an object template");
        // The component gets the template's root object, which is what ObjectPooler later passes
        // to instantiate, not the template asset.
        out = t ? t->root : nullptr;
    });
}

void readMaterial(const json& e, const char* key, std::shared_ptr<PhysicsMaterial2D>& out, TemplateLinks& links) {
    readAsset(e, key, PhysicsMaterial2D::Kind(), links, [&out, key](std::shared_ptr<Asset> a) {
        // The cast result is stored before the check, so a null asset leaves the material null
        // without an error, while a wrong type throws.
        out = std::dynamic_pointer_cast<PhysicsMaterial2D>(a);
        if (a && !out) throw Bad(std::string(key) + " is not a PhysicsMaterial2D");
    });
}

// The level list inline: the fields of a "LevelConfig" data asset. (A scene
// cannot name the data asset: its templates would be templates named by a
// template. The runner gives the controller the list it loaded instead.)
void readLevelConfig(const json& e, GameManager& gm, TemplateLinks& links) {
    auto* v = field(e, "levelConfig");
    // Three cases are kept apart: a missing key leaves the controller's present list alone, an
    // explicit null drops it, and a value replaces it.
    if (!v) return;
    if (v->is_null()) {
        gm.levelConfig.reset();
        return;
    }
    std::vector<std::string> addresses;
    // The parser returns the level addresses separately from the config. Address i belongs to
    // lstAllLevel[i], so the callbacks below rely on the parser having given that list at least as
    // many slots as there are addresses.
    auto config = LevelConfigLoader::parse(*v, addresses);
    // Each callback holds its own share of the config, so the list stays alive until its links are
    // resolved even if the controller drops it. The index is copied, which lets the levels arrive
    // in any order.
    for (std::size_t i = 0; i < addresses.size(); ++i)
        links.asset("lstAllLevel", addresses[i], ObjectTemplate::kKind, [config, i](std::shared_ptr<Asset> t) {
            auto tmpl = std::dynamic_pointer_cast<ObjectTemplate>(t);
            // Unlike readTemplate, a null asset is refused here too: a level slot cannot be left
            // empty.
            if (!tmpl) throw Bad("lstAllLevel names an asset that is not an object template");
            config->lstAllLevel[i] = tmpl->root;
        });
    gm.levelConfig = std::move(config);
}

// Fills a banner's text and picture only; m.questType keeps the value it already had. A missing
// key leaves the whole banner unchanged.
void readMission(const json& e, const char* key, MissionType& m, TemplateLinks& links) {
    auto* v = field(e, key);
    if (!v) return;
    if (!v->is_object()) throw Bad(std::string(key) + " is not an object");
    readString(*v, "strQuest", m.strQuest);
    readSprite(*v, "spr_", m.spr_, links);
}

void readGameManager(GameObject& go, const json& e, TemplateLinks& l) {
    auto& gm = ensure<GameManager>(go);
    // In test mode PlayerManager::OnTakeSword dresses the hero in the default sword skin instead
    // of the saved hero's.
    readBool(e, "isTest", gm.isTest);
    readLevelConfig(e, gm, l);
    readMaterial(e, "matStone", gm.matStone, l);
    readRef(e, "_camFollow", gm._camFollow, l, "CamFollow");
    readRef(e, "gPanelWin", gm.gPanelWin, l, "Image");
    readRef(e, "imgQuestImage", gm.imgQuestImage, l, "Image");
    readSprite(e, "winSp", gm.winSp, l);
    readSprite(e, "loseSp", gm.loseSp, l);
    readMission(e, "mSavePrincess", gm.mSavePrincess, l);
    readMission(e, "mCollect", gm.mCollect, l);
    readMission(e, "mOpenChest", gm.mOpenChest, l);
    readMission(e, "mKill", gm.mKill, l);
    readRef(e, "txtQuestText", gm.txtQuestText, l, "Text");
    readRef(e, "txtLevel", gm.txtLevel, l, "Text");
    readRef(e, "levelTextGameOver", gm.levelTextGameOver, l, "Text");
    readRef(e, "txtCoin", gm.txtCoin, l, "Text");
    readRef(e, "txtCoinWin", gm.txtCoinWin, l, "Text");
    readRef(e, "effectCamera", gm.effectCamera, l, "object");
    readRef(e, "BtnReplay", gm.BtnReplay, l, "object");
    readRef(e, "btnReplay2", gm.btnReplay2, l, "object");
    readRef(e, "btnTabNext", gm.btnTabNext, l, "object");
    readRef(e, "phaohoa", gm.phaohoa, l, "object");
    readRef(e, "bouderCoinFly", gm.bouderCoinFly, l, "object");
    readRef(e, "warningAchievment", gm.warningAchievment, l, "object");
}

void readMapLevel(GameObject& go, const json& e, TemplateLinks& l) {
    auto& m = ensure<MapLevelManager>(go);
    // Content spells the names and never the numbers, so the enum's values can change without
    // touching the templates. A new quest type needs a row here before a level can use it.
    readEnum(e, "questType", m.questType,
             {{"NONE", QUEST_TYPE::NONE}, {"COLLECT", QUEST_TYPE::COLLECT}, {"KILL", QUEST_TYPE::KILL},
              {"SAVE_HOSTAGE", QUEST_TYPE::SAVE_HOSTAGE}, {"OPEN_CHEST", QUEST_TYPE::OPEN_CHEST},
              {"ALL", QUEST_TYPE::ALL}});
    readBool(e, "hasBattleEvent", m.hasBattleEvent);
    // canOpenChest has no key of its own; it is derived, so this must follow the read above. An
    // entry with hasBattleEvent true starts with the chest locked, and one without the key keeps
    // the default, true.
    if (m.hasBattleEvent) m.canOpenChest = false;
    readBool(e, "loadListStick", m.loadListStick);
    // The pins listed here hold the hero back: PlayerManager::fixedUpdate starts the walk only
    // once this list is empty.
    readRefList(e, "lstAllStick", m.lstAllStick, l, "StickBarrier");
}

void readStick(GameObject& go, const json& e, TemplateLinks& l) {
    auto& s = ensure<StickBarrier>(go);
    using M = StickBarrier::MOVETYPE;
    readBool(e, "key", s.key);
    readEnum(e, "_moveType", s._moveType,
             {{"RIGHT", M::RIGHT}, {"LEFT", M::LEFT}, {"UP", M::UP}, {"DOWN", M::DOWN}, {"FREE", M::FREE}});
    readRef(e, "_rig2D", s._rig2D, l, "Rigidbody2D");
    readFloat(e, "moveSpeed", s.moveSpeed);
    readBool(e, "isMove2Pos", s.isMove2Pos);
    readVector2(e, "vStartPos", s.vStartPos);
    readVector2(e, "vEndPos", s.vEndPos);
}

void readTouch(GameObject& go, const json& e, TemplateLinks& l) {
    auto& t = ensure<TouchManager>(go);
    readColor(e, "trailColor", t.trailColor);
    readFloat(e, "distanceFromCamera", t.distanceFromCamera);
    readFloat(e, "startWidth", t.startWidth);
    readFloat(e, "endWidth", t.endWidth);
    readFloat(e, "trailTime", t.trailTime);
    readMask(e, "lmTouch", t.lmTouch);
    readRef(e, "thisCamera", t.thisCamera, l, "Camera");
}

void readCam(GameObject& go, const json& e, TemplateLinks& l) {
    auto& c = ensure<CamFollow>(go);
    readRef(e, "_myCam", c._myCam, l, "Camera");
    readFloat(e, "speed", c.speed);
    readFloat(e, "camSize", c.camSize);
    readRef(e, "PanelWin", c.PanelWin, l, "object");
    readRef(e, "BG", c.BG, l, "Image");
}

void readPools(GameObject& go, const json& e, TemplateLinks& l) {
    auto& p = ensure<ObjectPoolerManager>(go);
    // Only the templates come from content. ObjectPoolerManager::awake copies them into its
    // poolers and fills those at once, so a template linked after awake would not reach them: the
    // effect pools would already hold 30 bare objects each and the arrow pool 5.
    readTemplate(e, "effectWaterFirePrefab", p.effectWaterFirePrefab, l);
    readTemplate(e, "effectDestroyPrefab", p.effectDestroyPrefab, l);
    readTemplate(e, "arrowPrefab", p.arrowPrefab, l);
}

// Takes addresses of component members, so that one table of keys can fill many Transform
// references. The table may vanish after the call, because each slot is passed on as the member
// itself.
void readChecks(const json& e, TemplateLinks& l, std::initializer_list<std::pair<const char*, Ref<Transform>*>> points) {
    for (auto& [key, slot] : points) readRef(e, key, *slot, l, "Transform");
}

void readHero(GameObject& go, const json& e, TemplateLinks& l) {
    auto& h = ensure<PlayerManager>(go);
    readRef(e, "saPlayer", h.saPlayer, l, "SkeletonGraphic");
    // PlayerManager compares these names with the playing animation to tell what the hero is
    // doing, so the end poses need names of their own. If str_Win equalled str_idle, endPose would
    // hold while the hero stands idle and fixedUpdate would never start the walk.
    for (auto [key, s] : std::initializer_list<std::pair<const char*, std::string*>>{
             {"str_idle", &h.str_idle}, {"str_Move", &h.str_Move}, {"str_MoveWithSword", &h.str_MoveWithSword},
             {"str_Att", &h.str_Att}, {"str_Win", &h.str_Win}, {"str_Win2", &h.str_Win2}, {"str_Lose", &h.str_Lose},
             {"str_OpenWithoutSword", &h.str_OpenWithoutSword}, {"str_OpenWithSword", &h.str_OpenWithSword},
             {"str_Blink", &h.str_Blink}})
        readString(e, key, *s);
    readRef(e, "_rig2D", h._rig2D, l, "Rigidbody2D");
    readFloat(e, "moveSpeed", h.moveSpeed);
    // lmColl is for the line ahead of the body, whose hit stops the walk; lmMapObject is for the
    // ground line and the jump line. A layer in the wrong mask makes the hero stop or hop at the
    // wrong things.
    readMask(e, "lmColl", h.lmColl);
    readMask(e, "lmMapObject", h.lmMapObject);
    // These are the ends of the lines cast in PlayerManager::fixedUpdate: body to leftCheckStick
    // or rightCheckStick for what blocks the way, ground to leftJump or rightJump for what can be
    // hopped over. The side follows the way the hero faces.
    readChecks(e, l,
               {{"body", &h.body}, {"ground", &h.ground}, {"leftCheckStick", &h.leftCheckStick},
                {"rightCheckStick", &h.rightCheckStick}, {"leftJump", &h.leftJump}, {"rightJump", &h.rightJump}});
    // The kind "object" asks for the node itself, where the other kinds name a component on it.
    readRef(e, "effectDie", h.effectDie, l, "object");
    readRef(e, "skull", h.skull, l, "object");
    // The two looks that PlayerManager::ChoosePlayer switches between: 0 takes sdaP1 and 1 takes
    // sdaP2.
    readSkeletonData(e, "sdaP1", h.sdaP1, l);
    readSkeletonData(e, "sdaP2", h.sdaP2, l);
}

// One reader serves all five unit classes, since they share these fields; U decides which class is
// put on the object. A field read here must therefore exist in each of them.
template <class U>
void readUnit(GameObject& go, const json& e, TemplateLinks& l) {
    auto& u = ensure<U>(go);
    readEnum(e, "_spawnType", u._spawnType,
             {{"WATER", SPAWNTYPE::WATER}, {"LAVA", SPAWNTYPE::LAVA}, {"STONE", SPAWNTYPE::STONE},
              {"GEMS", SPAWNTYPE::GEMS}, {"GAS", SPAWNTYPE::GAS}});
    readRef(e, "sp", u.sp, l, "SpriteRenderer");
    readRef(e, "rid", u.rid, l, "Rigidbody2D");
    readRef(e, "colliderBegin", u.colliderBegin, l, "Collider2D");
    readRef(e, "stone", u.stone, l, "object");
    readRef(e, "check", u.check, l, "object");
    readRef(e, "effect", u.effect, l, "object");
    readRef(e, "effect2", u.effect2, l, "object");
    readBool(e, "isGravity", u.isGravity);
    readFloat(e, "timeFly", u.timeFly);
    if (auto* v = field(e, "spriteGem")) {
        if (!v->is_array()) throw Bad("spriteGem is not a list of sprite addresses");
        // Sized in full before any link is requested, because the callbacks write by index. With
        // three addresses, the third sprite may arrive first and still land in slot 2. An empty
        // array clears the list, while a missing key keeps it.
        u.spriteGem.assign(v->size(), nullptr);
        for (std::size_t i = 0; i < v->size(); ++i) {
            // Checked before the conversion, so that a bad element is reported as Bad with the
            // field's name and not as the JSON library's own type error.
            if (!(*v)[i].is_string()) throw Bad("spriteGem holds an element that is not an address");
            l.asset("spriteGem", (*v)[i].get<std::string>(), Sprite::kKind, [&u, i](std::shared_ptr<Asset> a) {
                u.spriteGem[i] = std::dynamic_pointer_cast<Sprite>(a);
                if (!u.spriteGem[i]) throw Bad("spriteGem names an asset that is not a sprite");
            });
        }
    }
}

// Shared by the melee, range and monster enemies in the same way as readUnit. The keys resemble
// the hero's but are not the same set: running is str_Run here and str_Move there.
template <class E>
void readEnemy(GameObject& go, const json& e, TemplateLinks& l) {
    auto& en = ensure<E>(go);
    readRef(e, "saPlayer", en.saPlayer, l, "SkeletonGraphic");
    for (auto [key, s] : std::initializer_list<std::pair<const char*, std::string*>>{
             {"str_idle", &en.str_idle}, {"str_Run", &en.str_Run}, {"str_Att", &en.str_Att},
             {"str_Lose", &en.str_Lose}, {"str_Win", &en.str_Win}})
        readString(e, key, *s);
    readFloat(e, "moveSpeed", en.moveSpeed);
    readRef(e, "rig", en.rig, l, "Rigidbody2D");
    readMask(e, "lmColl", en.lmColl);
    readMask(e, "lmPlayer", en.lmPlayer);
    readMask(e, "lmMapObject", en.lmMapObject);
    readChecks(e, l,
               {{"center", &en.center}, {"left", &en.left}, {"right", &en.right}, {"ground", &en.ground},
                {"leftAttack", &en.leftAttack}, {"rightAttack", &en.rightAttack}});
    // For an enemy, body names a node, while the hero's body is a Transform used as the start of a
    // line.
    readRef(e, "body", en.body, l, "object");
    readRef(e, "head", en.head, l, "object");
    readRef(e, "skull", en.skull, l, "object");
    readRef(e, "pBlood", en.pBlood, l, "ParticleSystem");
    readSkeletonData(e, "sdaP1", en.sdaP1, l);
    readSkeletonData(e, "sdaP2", en.sdaP2, l);
}

} // namespace

// Linking selects the reader form that also receives TemplateLinks. Readers without references or
// assets, such as Saw's, use the two-argument form. The entry names are what templates spell, so
// they must stay even if a class is renamed.
void registerMinigamePlayContent(TemplateComponentReaders& readers) {
    readers.add("GameManager", Linking(readGameManager));
    readers.add("MapLevelManager", Linking(readMapLevel));
    readers.add("StickBarrier", Linking(readStick));
    readers.add("HeadStick", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
        auto& h = ensure<HeadStick>(go);
        readRef(e, "stickBarrier", h.stickBarrier, l, "StickBarrier");
        readBool(e, "continueDetect", h.continueDetect);
    }));
    readers.add("RopeNode", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
        auto& n = ensure<RopeNode>(go);
        readRef(e, "_rig", n._rig, l, "Rigidbody2D");
        readRef(e, "hingeJoin2D", n.hingeJoin2D, l, "HingeJoint2D");
        readInt(e, "ropeIndex", n.ropeIndex);
        readRef(e, "gRopeParent", n.gRopeParent, l, "object");
    }));
    readers.add("RopeManager", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
        readRefList(e, "ropeNode", ensure<RopeManager>(go).ropeNode, l, "RopeNode");
    }));
    readers.add("TouchManager", Linking(readTouch));
    readers.add("CamFollow", Linking(readCam));
    readers.add("ObjectPoolerManager", Linking(readPools));
    readers.add("ObjectPoolManagerHaveScript", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
        // ensure runs while the arguments are evaluated, so the component is obtained even when
        // the entry has no stonePrefab key.
        readTemplate(e, "stonePrefab", ensure<ObjectPoolManagerHaveScript>(go).stonePrefab, l);
    }));
    // This entry has no fields: its presence alone puts the component on the object.
    readers.add("EnemyManager", [](GameObject& go, const json&) { ensure<EnemyManager>(go); });
    readers.add("PlayerManager", Linking(readHero));
    readers.add("HeadPlayer", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
        // Without this link HeadPlayer::onTriggerEnter2D returns at once, and nothing that strikes
        // the head can kill the hero.
        readRef(e, "pPlayer", ensure<HeadPlayer>(go).pPlayer, l, "PlayerManager");
    }));
    readers.add("Sword", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
        auto& s = ensure<Sword>(go);
        // The layers that count as ground for the line Sword::fixedUpdate casts below the sword.
        readMask(e, "lmMapObject", s.lmMapObject);
        readRef(e, "rig2d", s.rig2d, l, "Rigidbody2D");
    }));
    readers.add("ChangeDirController", [](GameObject& go, const json&) { ensure<ChangeDirController>(go); });
    readers.add("Chest", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
        auto& c = ensure<Chest>(go);
        readRef(e, "_pOpenChest", c._pOpenChest, l, "object");
        readRef(e, "saChest", c.saChest, l, "SkeletonGraphic");
        readString(e, "animOpen", c.animOpen);
    }));
    // The entry name and the class differ here: "Unit" in content puts a StoneUnit on the object.
    readers.add("Unit", Linking(readUnit<StoneUnit>));
    readers.add("WaterCollison", Linking(readUnit<WaterCollison>));
    readers.add("LavaController", Linking(readUnit<LavaController>));
    readers.add("GasController", Linking(readUnit<GasController>));
    readers.add("Gems", Linking(readUnit<Gems>));
    readers.add("ChildUnit", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
        readRef(e, "myUnit", ensure<ChildUnit>(go).myUnit, l, "Unit");
    }));
    readers.add("SpawnObject", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
        auto& s = ensure<SpawnObject>(go);
        // The same name table stands in readUnit, so a new SPAWNTYPE must be added in both places.
        readEnum(e, "_spawnType", s._spawnType,
                 {{"WATER", SPAWNTYPE::WATER}, {"LAVA", SPAWNTYPE::LAVA}, {"STONE", SPAWNTYPE::STONE},
                  {"GEMS", SPAWNTYPE::GEMS}, {"GAS", SPAWNTYPE::GAS}});
        readRefList(e, "gGems", s.gGems, l, "Unit");
        readInt(e, "totalGems", s.totalGems);
        readTemplate(e, "gInstantiate", s.gInstantiate, l);
        readBool(e, "loadObjectChild", s.loadObjectChild);
    }));
    readers.add("Saw", [](GameObject& go, const json& e) { readFloat(e, "RotationSpeed", ensure<Saw>(go).RotationSpeed); });
    readers.add("EnemyMelee", Linking(readEnemy<EnemyMelee>));
    readers.add("EnemyRange", Linking(readEnemy<EnemyRange>));
    readers.add("EnemyMonster", Linking(readEnemy<EnemyMonster>));
    readers.add("HeadEnemy", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
        readRef(e, "enemyBase", ensure<HeadEnemy>(go).enemyBase, l, "EnemyBase");
    }));
    readers.add("HostageManager", Linking([](GameObject& go, const json& e, TemplateLinks& l) {
        auto& h = ensure<HostageManager>(go);
        readRef(e, "saPlayer", h.saPlayer, l, "SkeletonGraphic");
        readRef(e, "skull", h.skull, l, "object");
        readRef(e, "pheart", h.pheart, l, "object");
        readRef(e, "bloodeffect", h.bloodeffect, l, "object");
        // The attack key is strAtt, without the underscore that the hero's and the enemies'
        // str_Att have; content must spell it this way.
        for (auto [key, s] : std::initializer_list<std::pair<const char*, std::string*>>{
                 {"str_idle", &h.str_idle}, {"str_Win", &h.str_Win}, {"str_Win2", &h.str_Win2},
                 {"str_Lose", &h.str_Lose}, {"strAtt", &h.strAtt}})
            readString(e, key, *s);
        readSkeletonData(e, "sdaP1", h.sdaP1, l);
        readSkeletonData(e, "sdaP2", h.sdaP2, l);
    }));
}

} // namespace zq::minigame
