/*
 * Turns plain C++ rows into FlatBuffers tables and installs them in ZqCfgMgr under their config
 * type, so a test can state just the fields it cares about. The fixture then brings up the stage,
 * the tween manager, the bone models and GS in that order, since the later steps need the running
 * engine. Its character() builds and registers a unit, waits for the actor and grafts on the bones
 * that the model table names. Tests load their own effect, buff view or sound rows before asking
 * for anything that reads them.
 */
#pragma once
// The battle's surroundings for the game systems' tests: the battle stage
// with characters whose actors carry a bone chain, and tables of effect,
// buff view and sound rows written by the tests.
#include "battle/systems/gs.h"
#include "battle/units/scene_unit_factory.h"
#include "battle/units/tests/battle_stage.h"
#include "config/buff_cfgs.h"
#include "config/sound_device_cfgs.h"
#include "platform/media/tween_manager.h"
#include "world/fx/zq_fx_mgr.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zq::test {

// The defaults describe a one-second effect of type 1 hung on "hand_r", so a test can set the id
// and resource and leave the rest.
struct EffectRow {
    int id = 0;
    std::string res{};
    int effectType = 1;
    int bind = 0;
    // The second entry is a bone name, which has to match one in loadBoneModels() for the effect
    // to find its bone.
    std::vector<std::string> hang{"0", "hand_r"};
    Vector3 offset{}, rotation{};
    float dur = 1;
    int showCount = 0;
    int needChangeSpeed = 0;
    std::vector<std::pair<float, float>> random{};
    std::vector<std::pair<float, int>> sounds{}; // delay, sound id
    std::vector<std::string> targetPoint{};
    std::vector<std::string> fxNameParam{};
    std::string head{};
    float speed = 0;
};

struct BuffViewRow {
    int id = 0;
    int type = 0;
    // An unset optional leaves the field out of the table, so a reader gets a null vector; an
    // empty vector is written as present with length 0.
    std::optional<std::vector<float>> param1{};
    std::optional<std::vector<std::string>> param2{};
};

inline void loadEffectRows(const std::vector<EffectRow>& rows) {
    std::vector<int> ids;
    // Holds pointers into the caller's rows, so these must stay alive while the table is built. If
    // an id is repeated, ids lists it twice but both look up the later row.
    std::map<int, const EffectRow*> byId;
    for (auto& r : rows) {
        ids.push_back(r.id);
        byId[r.id] = &r;
    }
    ZqCfgMgr::InitConfigFile(typeid(EffectCfg), tableFile(ids, [&](flatbuffers::FlatBufferBuilder& b, int id) {
                                 const EffectRow& r = *byId.at(id);
                                 // Each string has to be finished before the vector that refers to
                                 // it is created, so the offsets are gathered first.
                                 auto strings = [&](const std::vector<std::string>& v) {
                                     std::vector<flatbuffers::Offset<flatbuffers::String>> out;
                                     for (auto& s : v) out.push_back(b.CreateString(s));
                                     return b.CreateVector(out);
                                 };
                                 // FlatBuffers does not allow a string, vector or other table to
                                 // be started while a table is open. All children are therefore
                                 // built here, and the EffectCfgBuilder below just stores their
                                 // offsets.
                                 auto res = b.CreateString(r.res);
                                 auto head = b.CreateString(r.head);
                                 auto hang = strings(r.hang);
                                 auto target = strings(r.targetPoint);
                                 auto names = strings(r.fxNameParam);
                                 auto off = fbs::CreateFVector3(b, r.offset.x, r.offset.y, r.offset.z);
                                 auto rot = fbs::CreateFVector3(b, r.rotation.x, r.rotation.y, r.rotation.z);
                                 // The position and rotation are tables of their own, so the order
                                 // is the two vectors, then the pair, then the row that refers to
                                 // it.
                                 auto posRot = fbs::CreateFPosRot(b, off, rot);
                                 std::vector<flatbuffers::Offset<fbs::FTwoFloat>> ranges;
                                 for (auto& [a, c] : r.random) ranges.push_back(fbs::CreateFTwoFloat(b, a, c));
                                 auto random = b.CreateVector(ranges);
                                 std::vector<flatbuffers::Offset<fbs::FSound>> sounds;
                                 for (auto& [delay, sid] : r.sounds) sounds.push_back(fbs::CreateFSound(b, delay, sid));
                                 auto sound = b.CreateVector(sounds);
                                 // From here to Finish() the table is open, so a new string or
                                 // vector field must be created above this line and only added
                                 // below it.
                                 fbs::EffectCfgBuilder e(b);
                                 e.add_Id(id);
                                 e.add_ResName(res);
                                 e.add_HeadName(head);
                                 e.add_EffectType(r.effectType);
                                 e.add_BindType(r.bind);
                                 e.add_HangPoint(hang);
                                 e.add_HangPosRot(posRot);
                                 e.add_HangPosRandom(random);
                                 e.add_DurTime(r.dur);
                                 e.add_ShowCount(r.showCount);
                                 e.add_NeedChangeSpeed(r.needChangeSpeed);
                                 e.add_Sound(sound);
                                 e.add_TargetPoint(target);
                                 e.add_FxNameParam(names);
                                 e.add_Speed(r.speed);
                                 return e.Finish();
                             }));
}

// Works as loadEffectRows() does, except that the two parameter lists may be missing from a row.
inline void loadBuffViewRows(const std::vector<BuffViewRow>& rows) {
    std::vector<int> ids;
    std::map<int, const BuffViewRow*> byId;
    for (auto& r : rows) {
        ids.push_back(r.id);
        byId[r.id] = &r;
    }
    ZqCfgMgr::InitConfigFile(typeid(BuffViewCfg), tableFile(ids, [&](flatbuffers::FlatBufferBuilder& b, int id) {
                                 const BuffViewRow& r = *byId.at(id);
                                 // Both offsets start as null and are filled just for the lists
                                 // that are set. The same conditions guard the add calls, so
                                 // param1 = {1, 0.5} with no param2 yields a row with two floats
                                 // and a null Param2.
                                 flatbuffers::Offset<flatbuffers::Vector<float>> p1;
                                 flatbuffers::Offset<flatbuffers::Vector<flatbuffers::Offset<flatbuffers::String>>> p2;
                                 if (r.param1) p1 = b.CreateVector(*r.param1);
                                 if (r.param2) {
                                     std::vector<flatbuffers::Offset<flatbuffers::String>> out;
                                     for (auto& s : *r.param2) out.push_back(b.CreateString(s));
                                     p2 = b.CreateVector(out);
                                 }
                                 // Opened after both lists are complete, for the same nesting rule
                                 // as in the effect rows.
                                 fbs::BuffViewCfgBuilder v(b);
                                 v.add_Id(id);
                                 v.add_Type(r.type);
                                 if (r.param1) v.add_Param1(p1);
                                 if (r.param2) v.add_Param2(p2);
                                 return v.Finish();
                             }));
}

// Sound rows id -> (resource, speed-up flag).
inline void loadSoundRows(const std::map<int, std::pair<std::string, short>>& rows) {
    // The map is already ordered by id and free of duplicates, so its keys serve as the id list
    // without a second lookup table.
    std::vector<int> ids;
    for (auto& r : rows) ids.push_back(r.first);
    ZqCfgMgr::InitConfigFile(typeid(SoundCfg), tableFile(ids, [&](flatbuffers::FlatBufferBuilder& b, int id) {
                                 auto res = b.CreateString(rows.at(id).first);
                                 fbs::SoundCfgBuilder s(b);
                                 s.add_Id(id);
                                 s.add_Res(res);
                                 // The volume is the same for all rows; a test that depends on it
                                 // can rely on 0.8.
                                 s.add_Volume(0.8f);
                                 s.add_SpeedUp(rows.at(id).second);
                                 return s.Finish();
                             }));
}

// Model 1001 ("hero") names the bone "hand_r" at "root/spine/arm_r/hand_r"
// with a root-bone offset of (0, 0.5, 0), and "chest" at "root/spine".
inline void loadBoneModels() {
    // Both ids receive identical content, because the callback uses the id for nothing but the Id
    // field.
    ZqCfgMgr::InitConfigFile(typeid(ModelCfg), tableFile({2, 1001}, [&](flatbuffers::FlatBufferBuilder& b, int id) {
                                 auto name = b.CreateString("hero");
                                 auto heights = b.CreateVector(std::vector<float>{1.5f, 2.0f});
                                 // Each bone maps a short name to a path below the actor's root.
                                 // The paths must match the objects character() creates, or a
                                 // lookup by bone name leads nowhere.
                                 std::vector<flatbuffers::Offset<fbs::FBone>> bones{
                                     fbs::CreateFBoneDirect(b, "hand_r", "root/spine/arm_r/hand_r"),
                                     fbs::CreateFBoneDirect(b, "chest", "root/spine")};
                                 auto boneVec = b.CreateVector(bones);
                                 std::vector<flatbuffers::Offset<fbs::FHitBone>> hits{
                                     fbs::CreateFHitBoneDirect(b, "hand_r", fbs::CreateFVector3(b, 0, 0.5f, 0))};
                                 auto hitVec = b.CreateVector(hits);
                                 fbs::ModelCfgBuilder m(b);
                                 m.add_Id(id);
                                 m.add_ResName(name);
                                 m.add_Height(heights);
                                 m.add_Bone(boneVec);
                                 m.add_RootBone(hitVec);
                                 return m.Finish();
                             }));
}

// Joins the googletest fixture with the stage; a test class derives from it and gets a running
// engine, GS and the bone models.
struct BattleViews : ::testing::Test, BattleStage {
    // Must be filled before SetUp() runs, for instance in a derived constructor, because names
    // added later get no prefab.
    std::vector<std::string> fxNames;
    std::unique_ptr<TweenManager> tweens;

    void SetUp() override {
        // Added before start() so the content is there when the stage comes up. The name "spark"
        // becomes "FX/spark.prefab.json" holding {"name": "spark"}.
        for (const std::string& n : fxNames) content.add("FX/" + n + ".prefab.json", R"({"name": ")" + n + R"("})");
        start();
        // Has to follow start(), as the engine it dereferences is not there earlier.
        tweens = std::make_unique<TweenManager>(*engine);
        loadBoneModels();
        GS::RuntimeOnLoad();
    }
    void TearDown() override {
        // The stage stops first, so the tween manager still exists while the units and systems
        // shut down.
        stop();
        tweens.reset();
    }

    // A registered character whose loaded actor has the bone chain
    // "root/spine/arm_r/hand_r" and a "Root" node.
    SceneCharacter* character(int id, int respawn = 1, CharacterCampType camp = CharacterCampType::Friendly,
                              int cfgId = 42) {
        // Builds the unit at the fixed start position (1, -3.5). The result is null if the factory
        // gives no character or the registry refuses it; the pointer is not owning, so the unit
        // must be kept alive elsewhere.
        CreateBattleObjectStruct r;
        r.Id = id;
        r.respawn = respawn;
        r.campType = camp;
        r.cfgId = cfgId;
        r.position[0] = 1;
        r.position[1] = -3.5f;
        auto unit = std::dynamic_pointer_cast<SceneCharacter>(SceneUnitFactory::CreateSceneUnit(SceneObjectType::Character, r));
        if (!unit || !BattleUnitRegistry::Instance().AddCharacter(unit)) return nullptr;
        // The actor is loaded over several frames, and the animator and bones below can be
        // attached only once it is there.
        frames(4);
        if (Animator* a = giveAnimator(*unit)) unit->actorLoader->animator = Ref<Animator>(a);
        // Without a loader or a root the grafting is skipped and the unit is still returned, so a
        // test that needs bones should check for them.
        Transform* root = unit->actorLoader ? unit->actorLoader->transRoot.get() : nullptr;
        // Guards against a second chain on an actor that already has one.
        if (root && !root->find("root")) {
            Transform* t = root;
            // Each object becomes the child of the one before, raised by 0.25 in local space. The
            // chest bone "root/spine" thus sits 0.5 above the actor's root and "hand_r" 1.0,
            // before the root-bone offset of 0.5 is applied.
            for (const char* n : {"root", "spine", "arm_r", "hand_r"}) {
                GameObject& g = GameObject::create(n, t);
                g.transform().setLocalPosition({0, 0.25f, 0});
                t = &g.transform();
            }
            // A sibling of the chain that differs from "root" by case alone, so lookups must use
            // the exact spelling.
            GameObject::create("Root", root);
        }
        return unit.get();
    }
};

} // namespace zq::test
