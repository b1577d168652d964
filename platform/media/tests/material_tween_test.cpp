/*
 * Runs material property tweens through a tween manager, stepping the engine to move them and
 * reading the values back from the material. One test kills them midway, the other drops the
 * material first.
 */
#include "platform/engine/engine.h"
#include "platform/media/material_tween.h"
#include "platform/media/tween_manager.h"
#include "platform/render/material.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(MaterialTweens, ColourAndFloatPropertiesFromWhereTheyAre) {
    Engine engine;
    TweenManager tm(engine);
    auto m = std::make_shared<Material>();
    m->SetColor("_TintColor", Color{1, 0, 0, 1});
    m->SetFloat("_Alpha", 1);
    tm.Play(MaterialTween::DOColor(m, "_TintColor", Color{0, 0, 1, 1}, 1))->SetEase(Ease::Linear);
    tm.Play(MaterialTween::DOFloat(m, "_Alpha", 0, 0.5f))->SetEase(Ease::Linear);
    engine.step(0.25);
    // A quarter of the 1 s colour tween has passed, but half of the 0.5 s alpha one. The colour
    // tolerance is one step in 255.
    const Color c = m->GetColor("_TintColor");
    EXPECT_NEAR(c.r, 0.75f, 1.0f / 255);
    EXPECT_NEAR(c.b, 0.25f, 1.0f / 255);
    EXPECT_NEAR(m->GetFloat("_Alpha"), 0.5f, 1e-4f);
    EXPECT_EQ(tm.KillTarget(m.get()), 2);
    engine.step(1);
    EXPECT_NEAR(m->GetFloat("_Alpha"), 0.5f, 1e-4f) << "killed where it was";
}

TEST(MaterialTweens, AMaterialGoneMeanwhileEndsTheEffect) {
    Engine engine;
    TweenManager tm(engine);
    auto m = std::make_shared<Material>();
    auto t = tm.Play(MaterialTween::DOFloat(m, "_Alpha", 0, 1));
    m.reset();
    // The steps add up to 1.5 s, past the tween's 1 s, with the test's material handle already
    // released.
    engine.step(0.5);
    engine.step(1);
    EXPECT_TRUE(t->isComplete());
}

} // namespace
} // namespace zq
