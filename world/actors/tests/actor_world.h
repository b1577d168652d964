/*
 * Gives actor tests a small world to run in: config rows built in memory, packed assets served to
 * a running engine, and the managers that actors depend on. SetUp assembles it in order, and a
 * test then usually asks for a loaded actor record, which ties a config row to a hand-built
 * object. Time moves only when the test steps the engine through the frame helpers. Results are
 * read back from the play log, the sound pool and the objects themselves.
 */
#pragma once
#include "config/effect_cfg.h"
#include "config/model_cfg.h"
#include "config/sound_device_cfgs.h"
#include "config/tests/cfg_test_buffers.h"
#include "core/common/singleton_registry.h"
#include "core/config/zq_cfg_mgr.h"
#include "core/sequence/zq_sequence_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "platform/media/tween_manager.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "resources/assets/zq_res_mgr.h"
#include "resources/prefabs/zq_pool_mgr.h"
#include "tools/contentpack/testing/packed_content.h"
#include "world/actors/actor_play_log.h"
#include "world/actors/zq_actor_behaviour.h"
#include "world/actors/zq_actor_loader.h"
#include "world/actors/zq_actor_mgr.h"
#include "world/fx/zq_fx_mgr.h"
#include "world/sound/tests/sound_fixture.h"
#include "world/sound/zq_sound_mgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zq::test {

namespace fbx = flatbuffers;

// The model, effect and sound rows of the animation tests:
//  1001 "knight": bone "hand" at "Bip/hand_r" (root offset 0,1,0); model
//       effects 3001, 3002, 3003 (card delays [0.5]), battle model effect
//       3001; sub-model 1003 on "hand" at (0.1, 0, 0); "attack": effects
//       3001, 3003, sound 2001 at 0.2, "cape" hidden 0.1..0.6; "skill":
//       "cape" hidden at 0.5, shown at 0.2 (before), material steps
//       "_glow" type 1 for "skill", 2 for "skill2", 3 for "skill3" from
//       0.1 to 0.4 playing clip "pulse"; no death entries.
//  1002 "slime": one death entry, dissolve with trigger "melt" at 0.5.
//  1003 "sword": plain.
// Effects (template "spark"): 3001 delay 0 on "hand" offset (0,0,1),
// 3002 delay 0.001, 3003 delay 0.0011. Sounds: 2001 "sfx_hit" SpeedUp 1,
// 2002 "sfx_swish" SpeedUp 0 (on "hurt").
inline void loadActorRows() {
    // FlatBuffers cannot build a string, vector or table while another table is open. So each row
    // creates its nested parts first, keeps their offsets, and opens the ModelCfgBuilder last;
    // moving a Create call below the builder trips an assertion in debug builds.
    ZqCfgMgr::InitConfigFile(typeid(ModelCfg), tableFile({1001, 1002, 1003}, [](fbx::FlatBufferBuilder& b, int id) {
        if (id == 1003) {
            auto name = b.CreateString("sword");
            fbs::ModelCfgBuilder m(b);
            m.add_Id(id);
            m.add_ResName(name);
            return m.Finish();
        }
        if (id == 1002) {
            auto name = b.CreateString("slime");
            std::vector<fbx::Offset<fbs::FDeadEffect>> dead{fbs::CreateFDeadEffectDirect(b, 2, "", "melt", 0.5f)};
            auto deadV = b.CreateVector(dead);
            fbs::ModelCfgBuilder m(b);
            m.add_Id(id);
            m.add_ResName(name);
            m.add_DeadEffect(deadV);
            return m.Finish();
        }
        auto name = b.CreateString("knight");
        std::vector<fbx::Offset<fbs::FBone>> bones{fbs::CreateFBoneDirect(b, "hand", "Bip/hand_r")};
        auto bonesV = b.CreateVector(bones);
        auto up = fbs::CreateFVector3(b, 0, 1, 0);
        std::vector<fbx::Offset<fbs::FHitBone>> roots{fbs::CreateFHitBoneDirect(b, "hand", up)};
        auto rootsV = b.CreateVector(roots);
        // Three effects but only one delay follow: the second and third effect have no entry at
        // their index in the delay list, so code pairing the two lists must check the length.
        auto fx = b.CreateVector(std::vector<int>{3001, 3002, 3003});
        auto fxDelay = b.CreateVector(std::vector<float>{0.5f});
        auto battleFx = b.CreateVector(std::vector<int>{3001});
        auto trans = fbs::CreateFTrans(b, 0.1f, 0, 0, 0, 0, 0, 1);
        std::vector<fbx::Offset<fbs::FSubModel>> subs{fbs::CreateFSubModelDirect(b, 1003, "hand", trans)};
        auto subsV = b.CreateVector(subs);
        std::vector<fbx::Offset<fbs::FEffect>> attackFx{fbs::CreateFEffect(b, 3001), fbs::CreateFEffect(b, 3003)};
        std::vector<fbx::Offset<fbs::FAnimFx>> animFx{fbs::CreateFAnimFxDirect(b, "attack", &attackFx)};
        auto animFxV = b.CreateVector(animFx);
        std::vector<fbx::Offset<fbs::FAnimSound>> sounds{fbs::CreateFAnimSoundDirect(b, "attack", 2001, 0.2f),
                                                         fbs::CreateFAnimSoundDirect(b, "hurt", 2002, 0)};
        auto soundsV = b.CreateVector(sounds);
        std::vector<fbx::Offset<fbs::FAnimHide>> hides{fbs::CreateFAnimHideDirect(b, "attack", "cape", 0.1f, 0.6f),
                                                       fbs::CreateFAnimHideDirect(b, "skill", "cape", 0.5f, 0.2f)};
        auto hidesV = b.CreateVector(hides);
        std::vector<fbx::Offset<fbs::FAnimMaterial>> mats;
        const char* names[] = {"skill", "skill2", "skill3"};
        // t serves as the step's type and, less one, as the index of its animation name: t = 2
        // gives names[1], "skill2", with type 2.
        for (int t = 1; t <= 3; ++t) {
            // The vector may die at the end of each pass, because the Direct call below copies its
            // offsets into the buffer.
            std::vector<fbx::Offset<fbx::String>> clips{b.CreateString("pulse")};
            mats.push_back(fbs::CreateFAnimMaterialDirect(b, names[t - 1], 0.1f, 0.4f, t, "_glow", &clips));
        }
        auto matsV = b.CreateVector(mats);
        fbs::ModelCfgBuilder m(b);
        m.add_Id(id);
        m.add_ResName(name);
        m.add_Bone(bonesV);
        m.add_RootBone(rootsV);
        m.add_ModelFx(fx);
        m.add_ModelFxDelay(fxDelay);
        m.add_BattleModelFx(battleFx);
        m.add_SubModel(subsV);
        m.add_AnimFx(animFxV);
        m.add_AnimSound(soundsV);
        m.add_AnimHide(hidesV);
        m.add_AnimMaterial(matsV);
        return m.Finish();
    }));
    // The three rows share one template, hang point and offset and differ only in id and delay, so
    // a difference in when they appear comes from the delay.
    ZqCfgMgr::InitConfigFile(typeid(EffectCfg), tableFile({3001, 3002, 3003}, [](fbx::FlatBufferBuilder& b, int id) {
        auto res = b.CreateString("spark");
        auto hang = b.CreateVectorOfStrings({"0", "hand"});
        auto off = fbs::CreateFVector3(b, 0, 0, 1);
        auto posRot = fbs::CreateFPosRot(b, off, 0);
        fbs::EffectCfgBuilder e(b);
        e.add_Id(id);
        e.add_ResName(res);
        e.add_HangPoint(hang);
        e.add_HangPosRot(posRot);
        // The two nonzero delays are tiny but still longer than settle(), whose four frames of
        // 0.0001 s add up to 0.0004 s. Raising the frame time there to 0.0003 would pass 0.001 and
        // 0.0011 as well.
        e.add_Delay(id == 3001 ? 0.f : id == 3002 ? 0.001f : 0.0011f);
        return e.Finish();
    }));
    ZqCfgMgr::InitConfigFile(typeid(SoundCfg), tableFile({2001, 2002}, [](fbx::FlatBufferBuilder& b, int id) {
        auto res = b.CreateString(id == 2001 ? "sfx_hit" : "sfx_swish");
        fbs::SoundCfgBuilder s(b);
        s.add_Id(id);
        s.add_Res(res);
        s.add_SpeedUp(id == 2001 ? 1 : 0);
        return s.Finish();
    }));
}

// A running client with the effect, sound and sequence services, the rows
// above, the templates "spark" (FX), "sword" (Character) and the clips
// "sfx_hit", "sfx_swish"; knight() builds a knight's object the way its
// template would: renderers "body" and "cape", bone "Bip/hand_r",
// "dynamic_bone", an animator (idle 2 s looping, attack 1.5 s, hurt, skill,
// dead on triggers), special materials "knight_body_glow",
// "knight_body_dissolve".
struct ActorWorld : ::testing::Test {
    using Names = std::vector<std::string>;
    LogCapture log;
    test_support::PackedContent content{"actor_world"};
    // Not owned: points at the engine that content.start() returns, and is null until SetUp gets
    // that far.
    Engine* engine = nullptr;
    ZqSoundMgr* sounds = nullptr;
    // Held by pointer because it needs the engine, which does not exist yet when the fixture is
    // constructed.
    std::unique_ptr<TweenManager> tweens;

    // Order matters here: the assets are added before content.start() serves them, the tween
    // manager needs the engine that start() returns, and the pool manager needs the transform of
    // an object made just before it.
    void SetUp() override {
        resetSingletons();
        // The config tables are dropped by a call of their own, besides the singleton reset, so
        // rows of an earlier test do not linger.
        ZqCfgMgr::Destroy();
        const std::string clip = pythonWav(1);
        // A plain WAV header takes 44 bytes, so anything longer holds samples. A failed ASSERT
        // leaves SetUp at once and the test body is skipped, but TearDown still runs, with tweens
        // still null.
        ASSERT_GT(clip.size(), 44u) << "python3 made no WAV";
        content.add("Sound/sfx_hit.wav", clip);
        content.add("Sound/sfx_swish.wav", clip);
        content.add("FX/spark.prefab.json", R"({"name": "spark"})");
        content.add("Character/sword.prefab.json", R"({"name": "sword", "children": [{"name": "blade"}]})");
        // GoogleTest calls SetUp on the finished object, so a derived fixture's remoteFolders() is
        // used here; from a constructor the base version would be called.
        engine = &content.start(remoteFolders());
        tweens = std::make_unique<TweenManager>(*engine);
        loadActorRows();
        GameObject& main = GameObject::create("main");
        main.addComponent<ZqResMgr>();
        main.addComponent<ZqSequenceMgr>();
        GameObject& pool = GameObject::create("pool", &main.transform());
        ZqPoolMgr::Instance().Init(&pool.transform());
        sounds = &main.addComponent<ZqSoundMgr>();
    }
    // Folders served as a remote bundle, whose first loads complete frames later.
    virtual std::vector<std::string> remoteFolders() const { return {}; }
    void TearDown() override {
        // The tween manager was built on the engine, so it goes before the singletons are reset.
        // Resetting a null pointer does nothing, which covers a SetUp that stopped early.
        tweens.reset();
        ZqCfgMgr::Destroy();
        resetSingletons();
    }
    void frames(int n, double dt = 0.05) {
        for (int i = 0; i < n; ++i) engine->step(dt);
    }
    // Adding 0.5 rounds to the nearest frame count. 0.3 / 0.05 comes out just under 6 in floating
    // point and would be cut to 5 frames; with the half added it gives 6.
    void seconds(double s, double dt = 0.05) { frames(static_cast<int>(s / dt + 0.5), dt); }
    // Frames that bring in loads (effect templates) while hardly any time passes.
    void settle() { frames(4, 0.0001); }

    // Builds a new controller on each call, so knights in one test do not share one.
    static std::shared_ptr<AnimatorController> controller() {
        auto c = std::make_shared<AnimatorController>();
        using P = AnimatorControllerParameterType;
        c->parameters = {{"speed", P::Float}, {"ui", P::Float}, {"win", P::Bool}, {"dead", P::Bool}};
        // Only "attack", "hurt" and "skill" get a transition below. The other triggers can be set
        // without an error but move this controller to no state, which is enough for checking that
        // a trigger was set.
        for (const char* t : {"attack", "hurt", "skill", "skill2", "skill3", "campaign", "run", "idle"})
            c->parameters.push_back({t, P::Trigger});
        AnimatorControllerLayer layer;
        // "attack", "hurt" and "skill" list an unconditional transition back to "idle"; "dead"
        // lists none, so it does not return there by itself.
        layer.states = {{"idle", "idle", 2, true, 1, {}, {}},
                        {"attack", "attack", 1.5f, false, 1, {{"idle", {}, true, 1, 0}}, {}},
                        {"hurt", "hurt", 0.5f, false, 1, {{"idle", {}, true, 1, 0}}, {}},
                        {"skill", "skill", 1, false, 1, {{"idle", {}, true, 1, 0}}, {}},
                        {"dead", "dead", 1, false, 1, {}, {}}};
        // Transitions from any state do not depend on the current one, so "attack" can cut into
        // "hurt".
        for (const char* t : {"attack", "hurt", "skill"})
            layer.anyStateTransitions.push_back({t, {{AnimatorConditionMode::If, t, 0}}, false, 1, 0});
        // "dead" is a Bool, not a trigger, so it stays set until something clears it.
        layer.anyStateTransitions.push_back({"dead", {{AnimatorConditionMode::If, "dead", 0}}, false, 1, 0});
        c->layers = {layer};
        return c;
    }

    // Plain pointers into the object tree, owning nothing: they dangle once the root is destroyed.
    // They start out null, so a test can declare an empty Knight and let loaded() fill it.
    struct Knight {
        GameObject* root = nullptr;
        MeshRenderer* body = nullptr;
        MeshRenderer* cape = nullptr;
        Animator* animator = nullptr;
        Transform* hand = nullptr;
        Transform* dynamicBone = nullptr;
    };
    Knight knight(const std::string& model = "knight") {
        Knight k;
        k.root = &GameObject::create(model + "(Clone)");
        // Set inactive before any child or component is added, and returned that way; activating
        // the knight is left to whoever uses it.
        k.root->setActive(false);
        k.body = &GameObject::create("body", &k.root->transform()).addComponent<MeshRenderer>();
        // Only "body" is given a material here; "cape" gets none, so both kinds of renderer are
        // present.
        k.body->sharedMaterial = std::make_shared<Material>();
        k.body->sharedMaterial->name = model + "_body";
        k.cape = &GameObject::create("cape", &k.root->transform()).addComponent<MeshRenderer>();
        // The extra level makes the hand's path "Bip/hand_r", the one the bone entry of row 1001
        // names. Renaming either object breaks that lookup.
        GameObject& bip = GameObject::create("Bip", &k.root->transform());
        k.hand = &GameObject::create("hand_r", &bip.transform()).transform();
        k.dynamicBone = &GameObject::create("dynamic_bone", &k.root->transform()).transform();
        k.animator = &k.root->addComponent<Animator>();
        k.animator->setController(controller());
        auto& b = k.root->addComponent<ZqActorBehaviour>();
        b.listRenderer = {Ref<Renderer>(k.body), Ref<Renderer>(k.cape)};
        // Names are built from the model, so "slime" gets "slime_body_glow" and
        // "slime_body_dissolve".
        for (const char* n : {"_body_glow", "_body_dissolve"}) {
            auto m = std::make_shared<Material>();
            m->name = model + n;
            b.listSpecialMaterial.push_back(m);
        }
        return k;
    }
    // A record of model 1001 (or another) bound to a fresh knight object.
    std::shared_ptr<ZqActorLoader> loaded(Knight& k, int model = 1001, bool battle = false, bool card = false) {
        auto l = std::make_shared<ZqActorLoader>();
        // The card flag is set before Init, and the object is bound last, so the record knows its
        // row and mode by the time OnLoadDone sees the transform.
        l->isInCardUI = card;
        l->Init(ZqCfgMgr::GetConfigById<ModelCfg>(model), battle);
        // Overwrites what the caller passed in. The object takes the row's resource name, so model
        // 1002 yields "slime(Clone)", but its children are always those of the knight.
        k = knight(l->modelCfg->ResName().value_or(""));
        l->OnLoadDone(&k.root->transform());
        return l;
    }
    static std::vector<std::string> names(const std::vector<std::shared_ptr<Material>>& list) {
        std::vector<std::string> out;
        // A null entry becomes "-", so empty slots keep their place when a test compares lists.
        for (auto& m : list) out.push_back(m ? m->name : "-");
        return out;
    }
    // What the actors' animations recorded, as "<actor> <what>".
    static Names played() {
        // Keeps the log's order, so a test can compare the whole sequence and not just its
        // members.
        Names out;
        for (const ActorPlay& p : ActorPlayLog::current()->plays()) out.push_back(p.actor + " " + p.what);
        return out;
    }
    // The pitch of the first playing object of a sound, -1 when none plays.
    float playingPitch(const std::string& name) const {
        // find() adds no entry, so asking about a sound leaves the pool unchanged. An unknown name
        // and a pool with nothing playing both end in -1; objects that are gone, lack a source or
        // are silent are passed over.
        auto it = sounds->pool().find(name);
        if (it == sounds->pool().end()) return -1;
        for (auto& ref : it->second->listSfxObject)
            if (GameObject* g = ref.get())
                if (auto* s = g->getComponent<AudioSource>(); s && s->isPlaying()) return s->pitch;
        return -1;
    }
};

} // namespace zq::test
