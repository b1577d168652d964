/*
 * Exercises three ways in which lighting values reach a material. A profile writes its numbers
 * straight into a material it is handed, the simple behaviour applies its profiles to a private
 * copy of what a renderer draws, and the baker turns a light probe into vectors on the shared
 * materials of its templates. Results are read back by shader property name. Singletons are reset
 * before and after each test, so nothing carries over.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "world/actors/zq_actor_profile.h"
#include "world/actors/zq_actor_sh.h"
#include "world/actors/zq_simple_actor_behaviour.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// A negative count leaves SHParam unset, while 0 would give an empty list. Entry i carries i in x,
// so a vector read back tells which entry it came from: c2 must hold 2.
std::shared_ptr<ZqActorProfile> profile(int shEntries) {
    auto p = std::make_shared<ZqActorProfile>();
    p->name = "hero_profile";
    p->EnvIntensity = 0.4f;
    p->BattleEnvIntensity = 0.9f;
    p->EnvAngle = 30;
    p->LitDir = {0, -1, 0};
    if (shEntries >= 0) {
        p->SHParam.emplace();
        for (int i = 0; i < shEntries; ++i) p->SHParam->push_back({float(i), 0, 0, 1});
    }
    return p;
}

struct ActorLighting : ::testing::Test {
    LogCapture log;
    Engine engine;
    ActorLighting() { resetSingletons(); }
    ~ActorLighting() override { resetSingletons(); }
};

TEST_F(ActorLighting, BattleValuesKeepTheEnvironmentRotatorAndThreeEntriesWriteThreeVectors) {
    Material outside, battle;
    // The 5 differs from the profile's EnvAngle of 30, so finding it unchanged proves that the
    // battle write skipped the rotator.
    battle.SetFloat("_EnvRotator", 5);
    auto p = profile(3);
    p->WriteTo(outside, false);
    p->WriteTo(battle, true);
    EXPECT_FLOAT_EQ(outside.GetFloat("_EnvIntensity"), 0.4f);
    EXPECT_FLOAT_EQ(outside.GetFloat("_EnvRotator"), 30);
    EXPECT_FLOAT_EQ(battle.GetFloat("_EnvIntensity"), 0.9f);
    EXPECT_EQ(battle.GetColor("_EnvColor"), (Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(battle.GetFloat("_EnvRotator"), 5) << "not written in battle";
    // Counting the key tells a vector that was never written from one written as zeros. Three
    // entries end at c2, so c3 must be absent.
    EXPECT_EQ(outside.vectors.count("c2"), 1u);
    EXPECT_EQ(outside.vectors.count("c3"), 0u);
    EXPECT_EQ(outside.GetVector("c2"), (Vector4{2, 0, 0, 1}));
}

TEST_F(ActorLighting, AProfileWithoutHarmonicsSaysSoAndWritesTheRest) {
    Material m;
    // With -1 there is no SHParam; the log message must not cut the write short, so the intensity
    // is still expected.
    profile(-1)->WriteTo(m, false);
    EXPECT_TRUE(log.contains("hero_profile sh is null !!!"));
    EXPECT_FLOAT_EQ(m.GetFloat("_EnvIntensity"), 0.4f);
}

TEST_F(ActorLighting, ASimpleCharacterLightsItsOwnCopiesOnlyWithBothProfiles) {
    auto shared = std::make_shared<Material>();
    shared->name = "skin";
    GameObject& hero = GameObject::create("hero");
    auto& body = hero.addComponent<MeshRenderer>();
    body.sharedMaterial = shared;
    GameObject& hidden = GameObject::create("hidden");
    hidden.transform().setParent(&hero.transform());
    hidden.setActive(false);
    hidden.addComponent<MeshRenderer>().sharedMaterial = shared;

    // The object stays inactive while the component is added, so that its fields are filled in
    // before activation lets it start.
    hero.setActive(false);
    auto& simple = hero.addComponent<ZqSimpleActorBehaviour>();
    simple.profile = profile(1);
    hero.setActive(true);
    engine.step(0.02f);
    EXPECT_TRUE(simple.listMaterial.empty()) << "without a common profile nothing is touched";
    EXPECT_EQ(body.drawnMaterial(), shared.get());

    GameObject& other = GameObject::create("other");
    other.setActive(false);
    auto& r = other.addComponent<MeshRenderer>();
    r.sharedMaterial = shared;
    auto& s2 = other.addComponent<ZqSimpleActorBehaviour>();
    s2.profile = profile(1);
    s2.commonProfile = std::make_shared<ZqCommonActorProfile>();
    other.setActive(true);
    engine.step(0.02f);
    ASSERT_EQ(s2.listMaterial.size(), 1u);
    EXPECT_NE(r.drawnMaterial(), shared.get()) << "its own copy";
    // LitDir has three components and arrives as a vector whose w is 0.
    EXPECT_EQ(r.drawnMaterial()->GetVector("_LitDir"), (Vector4{0, -1, 0, 0}));
    EXPECT_EQ(shared->vectors.count("_LitDir"), 0u) << "the shared material stays as it was";
    // Only the component is destroyed; the renderer lives on and can show that it draws the shared
    // material again.
    destroyImmediate(s2);
    EXPECT_EQ(r.drawnMaterial(), shared.get()) << "the copy is given back";
}

TEST_F(ActorLighting, BakingWritesTheFirstProbeIntoTheTemplatesSharedMaterials) {
    auto character = std::make_shared<Material>(Shader::Named("VrShader/VrCharactor_FINAL"));
    auto other = std::make_shared<Material>(Shader::Named("Other/Shader"));
    GameObject& tpl = GameObject::create("hero");
    tpl.addComponent<MeshRenderer>().sharedMaterial = character;
    GameObject& child = GameObject::create("weapon");
    child.transform().setParent(&tpl.transform());
    child.addComponent<MeshRenderer>().sharedMaterial = other;
    // A child without a renderer, which the bake has to pass over.
    GameObject::create("bare").transform().setParent(&tpl.transform());

    GameObject& tool = GameObject::create("baker");
    auto& sh = tool.addComponent<ZqActorSH>();
    sh.BakeAll(); // no probe: nothing
    EXPECT_FALSE(character->IsKeywordEnabled(ZqActorSH::kKeyword));
    SphericalHarmonicsL2 probe;
    // Coefficient 6 is 0.5 in each channel, which gives 3 * 0.5 = 1.5 in z of l3 to l5 and 0 - 0.5
    // = -0.5 in w of l0. The 0.25 at coefficient 8 of channel 1 turns up as y of l6.
    for (int c = 0; c < 3; ++c) probe(c, 6) = 0.5f;
    probe(1, 8) = 0.25f;
    // The second probe is left at its defaults, so the nonzero values expected below can come from
    // the first one only.
    sh.LightProbes = {probe, SphericalHarmonicsL2{}};
    sh.allPrefabs = {Ref<GameObject>(&tpl)};
    sh.shIntensity = 2;
    sh.BakeAll();
    EXPECT_EQ(character->shaderName(), "VrShader/VrCharactor_FINAL_SH");
    EXPECT_EQ(other->shaderName(), "Other/Shader") << "another shader is kept";
    // Only the character's shader is swapped, but the harmonics, keyword and intensity go to both
    // materials.
    for (auto* m : {character.get(), other.get()}) {
        for (int i = 3; i <= 5; ++i) EXPECT_FLOAT_EQ(m->GetVector("_CustomSH_l" + std::to_string(i)).z, 1.5f);
        EXPECT_FLOAT_EQ(m->GetVector("_CustomSH_l0").w, -0.5f);
        EXPECT_EQ(m->GetVector("_CustomSH_l6"), (Vector4{0, 0.25f, 0, 1}));
        EXPECT_TRUE(m->IsKeywordEnabled(ZqActorSH::kKeyword));
        EXPECT_EQ(m->GetInt(ZqActorSH::kKeyword), 1);
        EXPECT_FLOAT_EQ(m->GetFloat("_CustomSHIntensity"), 2);
        EXPECT_EQ(m->GetVector("_CustomSHRimBackPos"), (Vector4{0.707f, 0, 0.707f, 0}));
    }
}

} // namespace
} // namespace zq
