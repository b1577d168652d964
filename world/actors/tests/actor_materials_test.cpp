/*
 * Follows the material layers of a model's renderers: a base, default materials chosen by a bit
 * mask, and an attached layer on top. Special materials are matched to a renderer by name, model
 * then renderer then suffix, and copied by Init; the change, attach, recover and clear calls then
 * rebuild the list each renderer shows. The tests compare that list by material name after each
 * call, since order and number both matter. Clips on the materials and the actor's light are
 * covered as well.
 */
#include "battle/objects/zq_custom_animation_extensions.h"
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "world/actors/zq_actor_behaviour.h"
#include "world/actors/zq_actor_mgr.h"
#include "world/actors/zq_actor_profile.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// A material with nothing but a name is enough here, because both the matching and the checks go
// by name.
std::shared_ptr<Material> named(const std::string& name) {
    auto m = std::make_shared<Material>();
    m->name = name;
    return m;
}

// An empty slot is shown as "-", so it still counts as a position in the list.
std::vector<std::string> namesOf(const std::vector<std::shared_ptr<Material>>& list) {
    std::vector<std::string> out;
    for (auto& m : list) out.push_back(m ? m->name : "-");
    return out;
}

using Names = std::vector<std::string>;

// A model "M" with the renderers "B" and "W" and its special materials, as
// the template sets it up; the object is named as the battle variant is.
struct ActorMaterials : ::testing::Test {
    LogCapture log;
    Engine engine;
    GameObject* actor = nullptr;
    ZqActorBehaviour* behaviour = nullptr;
    MeshRenderer* body = nullptr;
    MeshRenderer* weapon = nullptr;

    ActorMaterials() { resetSingletons(); }
    ~ActorMaterials() override { resetSingletons(); }

    // The specials must be in place before the object is activated, so it is built inactive. The
    // names fit together: on "M_battle" the special "M_B_glow" belongs to renderer "B", so the
    // battle suffix is not part of the model's name. The tests call Init themselves, because its
    // argument differs between them.
    void make(const Names& specials, const std::string& objectName = "M_battle") {
        actor = &GameObject::create(objectName);
        actor->setActive(false);
        GameObject& b = GameObject::create("B");
        b.transform().setParent(&actor->transform());
        body = &b.addComponent<MeshRenderer>();
        body->sharedMaterial = named("B_base");
        GameObject& w = GameObject::create("W");
        w.transform().setParent(&actor->transform());
        weapon = &w.addComponent<MeshRenderer>();
        weapon->sharedMaterial = named("W_base");
        GameObject& heroLight = GameObject::create("hero_light");
        heroLight.transform().setParent(&actor->transform());
        behaviour = &actor->addComponent<ZqActorBehaviour>();
        behaviour->listRenderer = {Ref<Renderer>(body), Ref<Renderer>(weapon)};
        for (auto& s : specials) behaviour->listSpecialMaterial.push_back(named(s));
        actor->setActive(true);
    }
};

TEST_F(ActorMaterials, ABattleModelsSpecialMaterialBecomesItsRenderersOnlyBase) {
    make({"M_B_dissolve", "M_Wx_dissolve"});
    // Checked before Init, so activation alone has to switch the hero_light child off.
    EXPECT_FALSE(actor->transform().find("hero_light")->gameObject().activeSelf());
    behaviour->Init(true);
    EXPECT_EQ(namesOf(behaviour->dicSpecialMaterial["B"]), Names{"M_B_dissolve"});
    // The renderer's name has to match as a whole part: "M_Wx_dissolve" begins like a name for "W"
    // but belongs to no renderer here.
    EXPECT_TRUE(behaviour->dicSpecialMaterial["W"].empty()) << "W_ is not Wx_";
    EXPECT_NE(behaviour->dicSpecialMaterial["B"][0], behaviour->listSpecialMaterial[0]) << "a copy";
    // The suffix is handed back, whatever the last argument says.
    EXPECT_EQ(behaviour->ChangeMeshAttMat("_dissolve", -1, "ignored"), "_dissolve");
    EXPECT_EQ(namesOf(body->sharedMaterials()), Names{"M_B_dissolve"});
    // After Init(true) a change strips a renderer that has no matching special, whereas the tests
    // that use Init(false) see "W_base" stay.
    EXPECT_TRUE(weapon->sharedMaterials().empty()) << "no match: its base layer goes";
    behaviour->InitMat(); // a second time does nothing
    EXPECT_EQ(namesOf(body->sharedMaterials()), Names{"M_B_dissolve"});
}

TEST_F(ActorMaterials, AttachTakesAsManyAsCountedAndReplacesItsLayer) {
    make({"M_B_glow", "M_B_2_glow"});
    behaviour->Init(false);
    // The count limits how many matches are taken, in list order: 1 takes "M_B_glow" only, -1
    // takes both, and 0 takes none, which empties the attached layer.
    behaviour->AttachMatToMesh("_glow", 1, "");
    EXPECT_EQ(namesOf(body->sharedMaterials()), (Names{"B_base", "M_B_glow"}));
    behaviour->AttachMatToMesh("_glow", -1, "");
    // Repeated on purpose: an attach replaces the attached layer, so the list stays at three
    // entries and does not grow to five.
    behaviour->AttachMatToMesh("_glow", -1, "");
    EXPECT_EQ(namesOf(body->sharedMaterials()), (Names{"B_base", "M_B_glow", "M_B_2_glow"})) << "no third layer";
    behaviour->AttachMatToMesh("_glow", 0, "");
    EXPECT_EQ(namesOf(body->sharedMaterials()), Names{"B_base"});
    EXPECT_EQ(namesOf(weapon->sharedMaterials()), Names{"W_base"});
}

TEST_F(ActorMaterials, ChangeAttachAndRecoverShowTheBaseAlone) {
    make({"M_B_dissolve", "M_B_glow"});
    behaviour->Init(false);
    behaviour->ChangeMeshAttMat("_dissolve", -1, "");
    behaviour->AttachMatToMesh("_glow", -1, "");
    // A change swaps the base and an attach goes on top of it, so the two calls combine without
    // touching each other's layer.
    EXPECT_EQ(namesOf(body->sharedMaterials()), (Names{"M_B_dissolve", "M_B_glow"}));
    behaviour->RecoveryBaseMat();
    EXPECT_EQ(namesOf(body->sharedMaterials()), Names{"B_base"});
    EXPECT_EQ(namesOf(weapon->sharedMaterials()), Names{"W_base"});
    // Clearing takes away the attached layer alone; the base recovered before it must still be
    // there.
    behaviour->AttachMatToMesh("_glow", -1, "");
    behaviour->ClearAttachMat();
    EXPECT_EQ(namesOf(body->sharedMaterials()), Names{"B_base"});
}

TEST_F(ActorMaterials, ClipsPlayInOrderAndAMissingOneRepeatsThePrevious) {
    // Three materials meet a profile that knows only "a" and "b". The clip names are dealt out by
    // position, so the unknown "x" falls to the second material, which takes "a" from the first.
    make({"M_B_1_dissolve", "M_B_2_dissolve", "M_B_3_dissolve"});
    auto profile = std::make_shared<ZqActorMatAniProfile>();
    for (const char* n : {"a", "b"}) {
        auto c = std::make_shared<ZqActorMatAniItemProfile>();
        c->AnimationName = n;
        c->AniTime = 1;
        profile->AllAnimationList.push_back(c);
    }
    behaviour->matAniProfile = profile;
    behaviour->Init(false);
    // The clips play on the materials now shown on the mesh, so the change has to come first.
    behaviour->ChangeMeshAttMat("_dissolve", -1, "");
    behaviour->PlayAnimationAttMesh("_dissolve", {"a", "x", "b"}, "", 1);
    Names played;
    for (auto& m : body->sharedMaterials()) {
        // A running clip is looked up by its material, and a material without one would show as
        // "-".
        auto t = ZqCustomAnimationExtensions::FindTask(m.get());
        played.push_back(t ? t->ClipData->AnimationName : "-");
    }
    EXPECT_EQ(played, (Names{"a", "a", "b"}));
    // Speed 0 pauses the task but keeps it on the material, so speed 1 can resume the same one.
    behaviour->SetAnimationAttMeshSpeed(0, "");
    EXPECT_TRUE(ZqCustomAnimationExtensions::FindTask(body->sharedMaterials()[0].get())->OnPause);
    behaviour->SetAnimationAttMeshSpeed(1, "");
    EXPECT_FALSE(ZqCustomAnimationExtensions::FindTask(body->sharedMaterials()[0].get())->OnPause);
}

TEST_F(ActorMaterials, DefaultMaterialsJoinTheBaseAndLeaveItForGood) {
    // The types are bits of matTypeMask: 3 selects 1 and 2, and removing 1 leaves 2. The
    // registered name is the suffix that picks the special material, so "outline" finds
    // "M_B_outline".
    ZqActorMgr::RegisterDefaultMatType(1, "outline");
    ZqActorMgr::RegisterDefaultMatType(1, "ignored");
    ZqActorMgr::RegisterDefaultMatType(2, "rim");
    EXPECT_EQ(ZqActorMgr::dicDefaultMatTypeName().at(1), "outline") << "the first name stays";
    make({"M_B_outline", "M_B_rim", "M_B_glow"});
    // The mask has to be set before Init, which builds the base layer from it.
    behaviour->matTypeMask = 3;
    behaviour->Init(false);
    EXPECT_EQ(namesOf(body->sharedMaterials()), (Names{"B_base", "M_B_outline", "M_B_rim"}));
    EXPECT_EQ(namesOf(weapon->sharedMaterials()), Names{"W_base"});
    behaviour->RemoveDefaultMat(1);
    EXPECT_EQ(behaviour->matTypeMask, 2);
    EXPECT_EQ(namesOf(body->sharedMaterials()), (Names{"B_base", "M_B_rim"}));
    behaviour->AttachMatToMesh("_glow", -1, "");
    EXPECT_EQ(namesOf(body->sharedMaterials()), (Names{"B_base", "M_B_rim", "M_B_glow"}))
        << "an attach does not bring the removed material back";
    behaviour->ClearDefaultMat();
    EXPECT_EQ(behaviour->matTypeMask, 0);
    EXPECT_EQ(namesOf(body->sharedMaterials()), Names{"B_base"});
    behaviour->AttachMatToMesh("_glow", -1, "");
    EXPECT_EQ(namesOf(body->sharedMaterials()), (Names{"B_base", "M_B_glow"}));
    // With an empty mask neither call may rebuild the list, or the attached glow would be lost.
    behaviour->ClearDefaultMat(); // mask 0: nothing
    behaviour->matTypeMask = 0;
    behaviour->SetDefaultMat(); // mask 0: nothing
    EXPECT_EQ(namesOf(body->sharedMaterials()), (Names{"B_base", "M_B_glow"}));
}

TEST_F(ActorMaterials, CopiesLoseTheInstanceMarkAndTwoSlotsComeFromInitMeshMatList) {
    // Two marks and trailing spaces are all stripped, so copying a copy does not change the name
    // that the matching relies on.
    auto m = named("M_B_glow (Instance) (Instance)  ");
    EXPECT_EQ(ZqActorBehaviour::CopyMaterial(*m)->name, "M_B_glow");
    make({});
    // Called without Init, this gives each renderer two slots, the base and an empty one.
    behaviour->InitMeshMatList();
    EXPECT_EQ(namesOf(body->sharedMaterials()), (Names{"B_base", "-"}));
}

TEST_F(ActorMaterials, TheLightLeavesTheActorAndComesBack) {
    make({});
    GameObject& stage = GameObject::create("stage");
    // The light is moved to the parent of the actor's parent. The stage has none, so here that
    // means the scene root.
    actor->transform().setParent(&stage.transform());
    GameObject& lightObj = GameObject::create("actor_light");
    lightObj.transform().setParent(&actor->transform());
    behaviour->light = Ref<Light>(&lightObj.addComponent<Light>());
    behaviour->TakeOutLight();
    EXPECT_EQ(lightObj.transform().parent(), &actor->transform()) << "no profile: nothing";
    auto profile = std::make_shared<ZqActorProfile>();
    // The light has to look against LitDir: (0, 0, -1) gives a forward of (0, 0, 1).
    profile->LitDir = {0, 0, -1};
    profile->LitIntensity = 3;
    behaviour->profile = profile;
    behaviour->TakeOutLight();
    EXPECT_EQ(lightObj.transform().parent(), nullptr) << "under the stage's parent: the scene root";
    Vector3 f = lightObj.transform().forward();
    EXPECT_NEAR(f.z, 1, 1e-4f) << "along the opposite of the key light's direction";
    behaviour->ResetLight();
    EXPECT_EQ(lightObj.transform().parent(), &actor->transform());
    // Init comes first, as the parameters go to the renderers' materials as well as to the light;
    // the 3 is expected in both.
    behaviour->Init(false);
    behaviour->InitShaderParam();
    EXPECT_FLOAT_EQ(lightObj.getComponent<Light>()->intensity, 3);
    EXPECT_FLOAT_EQ(body->sharedMaterial->GetFloat("_LitIntensity"), 3);
}

} // namespace
} // namespace zq
