/*
 * Drives the material changes of one character, id 101, through requests made of a float list and
 * a name list, and checks which change runs, which wait and which are dropped. A request enters
 * through CreateChangeMatAction, where its kind and level decide its place; OnUpdate then uses up
 * a one-shot's time and gives way to what is left in the list. The fixture registers the character
 * before any request, since one for an unknown id is dropped. The last two tests use a real
 * shader, material and clip, so the result is read from the material itself.
 */
#include "battle/systems/gs.h"
#include "battle/systems/mat_animation_system.h"
#include "battle/systems/zq_custom_curve_animation_system.h"
#include "battle/units/battle_unit_registry.h"
#include "battle/units/scene_character.h"
#include "battle/units/scene_unit_factory.h"
#include "battle/units/tests/battle_world.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "world/actors/zq_actor_behaviour.h"
#include "world/actors/zq_actor_loader.h"
#include "world/actors/zq_actor_profile.h"
#include "platform/render/shader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

using test::BattleWorld;
using Names = std::vector<std::string>;
using Floats = std::vector<float>;

// Running gives the current change or an empty pointer, while Items gives the whole list in order,
// the running change included. The helpers below turn both into entry ids, which the tests
// compare.
struct MatChanges : BattleWorld {
    MatAnimationSystem* mats = nullptr;
    void SetUp() override {
        BattleWorld::SetUp();
        GS::RuntimeOnLoad();
        mats = GS::MatAniAction();
        CreateBattleObjectStruct r;
        r.Id = 101;
        r.respawn = 1;
        r.campType = CharacterCampType::Friendly;
        r.cfgId = 42;
        auto unit = SceneUnitFactory::CreateSceneUnit(SceneObjectType::Character, r);
        // The cast gives null if the factory makes another kind of unit; the tests later look the
        // character up by id 101 and use the result unchecked.
        BattleUnitRegistry::Instance().AddCharacter(std::dynamic_pointer_cast<SceneCharacter>(unit));
        settle();
    }
    // change type 1, the continue type, time, level.
    void add(int entry, int loop, float time, int level, Names names = {"_frozen", "freeze1", "glow"}) {
        // The casts are required: braces refuse to narrow an int variable to float. The constants
        // kOnce and kLoop need none, because their values are known to fit.
        Floats p{1, static_cast<float>(loop), time, static_cast<float>(level)};
        mats->CreateChangeMatAction(101, entry, &p, &names);
    }
    // Zero stands for "nothing runs", so the tests number their entries from 1.
    int runningEntry() {
        auto r = mats->Running(101);
        return r ? r->EntryIdRecord : 0;
    }
    Names entries() {
        Names out;
        for (auto& a : mats->Items(101)) out.push_back(std::to_string(a->EntryIdRecord));
        return out;
    }
};

constexpr int kOnce = 1, kLoop = 2;

TEST_F(MatChanges, ALowerOneShotUnderALoopIsDropped) {
    // The loop at level 2 outranks the one-shot at level 1, which is not kept to wait: it is
    // missing from the list as well.
    add(1, kLoop, 0, 2);
    add(2, kOnce, 1, 1);
    EXPECT_EQ(runningEntry(), 1);
    EXPECT_EQ(entries(), (Names{"1"}));
}

TEST_F(MatChanges, AHigherOneShotRunsForItsTimeThenTheLoopReturns) {
    add(1, kLoop, 0, 1);
    auto loop = mats->Running(101);
    EXPECT_EQ(loop->TriggerName, (Names{"freeze1_return", "glow"})) << "marked after its first play";
    // Speed 2 would halve entry 3's second to 0.5, but add() sends no fifth value, so the speed is
    // not applied. Entry 3 therefore still runs at 0.6 and ends only after 0.6 + 0.5 = 1.1.
    BattleUnitRegistry::Instance().GetCharacterUnit(101)->speed = 2;
    Floats p{1, kOnce, 1, 0, 1};
    Names n{"_burn", "burning"};
    mats->CreateChangeMatAction(101, 2, &p, &n);
    EXPECT_EQ(runningEntry(), 1) << "five values give level 0, below the loop: a one-shot is dropped";
    add(3, kOnce, 1, 2);
    EXPECT_EQ(runningEntry(), 3);
    EXPECT_EQ(entries(), (Names{"1", "3"}));
    mats->OnUpdate(0.6f, 0.6f);
    EXPECT_EQ(runningEntry(), 3);
    mats->OnUpdate(0.5f, 0.5f);
    EXPECT_EQ(runningEntry(), 1) << "the loop again";
    EXPECT_EQ(entries(), (Names{"1"}));
}

TEST_F(MatChanges, TheUnitSpeedDividesTheTimeWhenTheFifthValueAsksForIt) {
    BattleUnitRegistry::Instance().GetCharacterUnit(101)->speed = 2;
    Floats p{1, kOnce, 1, 0, 1};
    Names n{"_burn"};
    mats->CreateChangeMatAction(101, 2, &p, &n);
    ASSERT_TRUE(mats->Running(101));
    // One second divided by speed 2 leaves 0.5.
    EXPECT_FLOAT_EQ(mats->Running(101)->TimeRecord, 0.5f);
    // The only name given is the material's, so the clip list holds the placeholder "NoN" instead
    // of being empty.
    EXPECT_EQ(mats->Running(101)->TriggerName, (Names{"NoN"}));
    EXPECT_EQ(mats->Running(101)->Level, 0);
}

TEST_F(MatChanges, EqualLevelsReplaceAndAOneShotCannotBeRemovedByItsEntry) {
    add(1, kOnce, 1, 1);
    add(2, kOnce, 1, 1);
    EXPECT_EQ(runningEntry(), 2);
    EXPECT_EQ(entries(), (Names{"2"})) << "the replaced one-shot leaves the list";
    // Removal by entry leaves a one-shot running; the same call on the loop below does end it.
    mats->RemoveMatAction(101, 2);
    EXPECT_EQ(runningEntry(), 2);
    add(3, kLoop, 0, 1);
    EXPECT_EQ(runningEntry(), 3);
    mats->RemoveMatAction(101, 3);
    EXPECT_EQ(runningEntry(), 0);
    // An empty list also shows that one-shot 2 went when loop 3 of the same level replaced it. Had
    // it stayed, it would be listed here.
    EXPECT_TRUE(entries().empty());
}

TEST_F(MatChanges, ALowerLoopAppendedAfterARunningOneShotLeavesTheOneShotToEndItself) {
    add(1, kOnce, 1, 3);
    add(2, kLoop, 0, 1);
    EXPECT_EQ(runningEntry(), 1);
    EXPECT_EQ(entries(), (Names{"1", "2"}));
    // The waiting loop has its names marked already, though entry 1 is still the one running.
    EXPECT_EQ(mats->Items(101)[1]->TriggerName, (Names{"freeze1_return", "glow"}));
    mats->OnUpdate(1.1f, 1.1f);
    EXPECT_EQ(entries(), (Names{"2"})) << "the one-shot removed, not the list's last";
    EXPECT_EQ(runningEntry(), 2);
    // Entry 3 at level 3 takes over from loop 2, and loop 4 queues behind it. Deleting the running
    // item leaves 2 and 4, both at level 1, and the later one wins the tie.
    add(3, kOnce, 1, 3);
    add(4, kLoop, 0, 1);
    mats->DeleteRunningItem(101);
    EXPECT_EQ(entries(), (Names{"2", "4"}));
    EXPECT_EQ(runningEntry(), 4) << "the last of the highest level";
}

TEST_F(MatChanges, ReturnNamesNeedSevenCharactersAndComeOnce) {
    MatAniAction a;
    // "attack" has six characters and stays, "attack1" has seven and gets the suffix.
    // "spin_return" is long enough but carries the suffix already, and the second call proves that
    // "attack1_return" is not marked twice.
    a.TriggerName = {"NoN", "attack", "attack1", "spin_return"};
    a.MarkReturnNames();
    a.MarkReturnNames();
    EXPECT_EQ(a.TriggerName, (Names{"NoN", "attack", "attack1_return", "spin_return"}));
}

TEST_F(MatChanges, ShortListsUnknownCharactersAndAListWithoutARunningChangeAreDropped) {
    Floats one{1};
    Names n{"_m"};
    mats->CreateChangeMatAction(101, 1, &one, &n);
    Floats two{1, kLoop};
    // A null name list and an empty one are separate cases, and both must be dropped without
    // adding an entry.
    mats->CreateChangeMatAction(101, 1, &two, nullptr);
    Names none;
    mats->CreateChangeMatAction(101, 1, &two, &none);
    mats->CreateChangeMatAction(999, 1, &two, &n);
    EXPECT_TRUE(entries().empty());
    EXPECT_FALSE(mats->Running(999));
}

TEST_F(MatChanges, PauseHoldsTheTimeAndDisposeForgetsEverything) {
    add(1, kOnce, 1, 1);
    mats->Pause();
    EXPECT_TRUE(mats->Running(101)->m_onpause);
    // Five seconds would end the one-second change five times over if the pause did not hold its
    // time.
    mats->OnUpdate(5, 5);
    EXPECT_EQ(runningEntry(), 1);
    mats->Resume();
    mats->Dispose();
    EXPECT_TRUE(entries().empty());
    EXPECT_FALSE(mats->Running(101));
}

// The character's actor as a model with materials: a body renderer on
// "B_base" with the special material "<model>_B_burn", and the clip "burning".
TEST_F(MatChanges, AOneShotChangeSwapsTheBodysMaterialPlaysItsClipAndGivesTheBaseBack) {
    ZqActorLoader& loader = *BattleUnitRegistry::Instance().GetCharacterUnit(101)->actorLoader;
    Transform* root = loader.transRoot.get();
    ASSERT_TRUE(root);
    GameObject& b = GameObject::create("B", root);
    auto& body = b.addComponent<MeshRenderer>();
    auto shader = std::make_shared<Shader>();
    // The property must bear the name the clip animates, "_Burn", since the test reads the result
    // back through it.
    shader->properties = {{"_Burn", ShaderPropertyType::Float, {}, {}, {}}};
    body.sharedMaterial = std::make_shared<Material>(shader);
    body.sharedMaterial->name = "B_base";
    auto& behaviour = root->gameObject().addComponent<ZqActorBehaviour>();
    behaviour.listRenderer = {Ref<Renderer>(&body)};
    auto special = std::make_shared<Material>(shader);
    std::string model = root->gameObject().name();
    // The special material is named after the model without "_battle", which is seven characters
    // long: "hero_battle" would give "hero_B_burn". A name without that part is used whole.
    if (auto at = model.find("_battle"); at != std::string::npos) model.erase(at, 7);
    special->name = model + "_B_burn";
    behaviour.listSpecialMaterial = {special};
    auto profile = std::make_shared<ZqActorMatAniProfile>();
    auto clip = std::make_shared<ZqActorMatAniItemProfile>();
    clip->AnimationName = "burning";
    clip->AniTime = 4;
    // The curve rises by 1 a second, so its value equals the time played. At four seconds the clip
    // outlasts the one-second change, so it is the change's own time that brings the base material
    // back.
    clip->Curves = {AnimationCurve::Linear(0, 0, 4, 4)};
    clip->PropertyType = {MatPropertyType::Float};
    clip->PropertyNames = {"_Burn"};
    profile->AllAnimationList.push_back(clip);
    behaviour.matAniProfile = profile;
    behaviour.Init(false);
    loader.actorBehaviour = &behaviour;

    Floats p{MatAniAction::ChangeMat, kOnce, 1};
    Names n{"_burn", "burning"};
    mats->CreateChangeMatAction(101, 9, &p, &n);
    // This must stop the test on failure, because the next line indexes the list.
    ASSERT_EQ(body.sharedMaterials().size(), 1u);
    auto swapped = body.sharedMaterials()[0];
    // Comparing names lets the test hold whether the renderer carries the special material itself
    // or a copy of it.
    EXPECT_EQ(swapped->name, special->name);
    EXPECT_EQ(mats->Running(101)->MatTrulyName, "_burn");
    frames(1, 0.5);
    EXPECT_FLOAT_EQ(swapped->GetFloat("_Burn"), 0.5f) << "the clip plays on the swapped material";
    // Together with the frame before, this makes 1.5 seconds, past the change's one second.
    frames(2, 0.5);
    EXPECT_EQ(body.sharedMaterials()[0]->name, "B_base") << "its time over, the base is back";
    EXPECT_FALSE(mats->Running(101));
}

TEST_F(MatChanges, TheCurveSystemTicksTheTasksInTheBattleUpdate) {
    auto shader = std::make_shared<Shader>();
    shader->properties = {{"_Cut", ShaderPropertyType::Float, {}, {}, {}}};
    auto m = std::make_shared<Material>(shader);
    auto clip = std::make_shared<ZqActorMatAniItemProfile>();
    clip->AniTime = 10;
    // Value equals time here too, so one frame of 0.5 must read 0.5; a second tick in the same
    // frame would read 1.
    clip->Curves = {AnimationCurve::Linear(0, 0, 10, 10)};
    clip->PropertyType = {MatPropertyType::Float};
    clip->PropertyNames = {"_Cut"};
    auto* curves = GS::CCurveAniSystem();
    auto t = curves->AddAnimationTask(m, clip, 1);
    ASSERT_TRUE(t);
    frames(1, 0.5);
    EXPECT_FLOAT_EQ(m->GetFloat("_Cut"), 0.5f) << "once a frame, not twice";
    // Pause, resume and remove find the task by its material and return the same task that the add
    // returned. While paused, a further frame leaves the value at 0.5.
    EXPECT_EQ(curves->PauseAnimationTask(m), t);
    frames(1, 0.5);
    EXPECT_FLOAT_EQ(m->GetFloat("_Cut"), 0.5f);
    EXPECT_EQ(curves->ResumeAnimationTask(m), t);
    EXPECT_EQ(curves->RemoveAnimationTask(m), t);
    frames(1, 0.5);
    EXPECT_TRUE(curves->AnimationTask().empty());
}

} // namespace
} // namespace zq
