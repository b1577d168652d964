/*
 * Tests three effects: fur drawn as a stack of shells, the sway that moves it, and a volumetric
 * cloud made of stacked quads. The fixture supplies a quality manager, whose level and effect bits
 * decide whether fur and cloud run at all, and reads the draws recorded for the last frame. Fur
 * and cloud set themselves up when the engine steps, so the manager has to be in place before
 * that. The cloud also listens for event 2101 and follows later changes of the bits, while the
 * sway is mostly stepped by hand with chosen frame times.
 */
#include "core/common/singleton_registry.h"
#include "core/events/zq_event_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/instanced_rendering.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "render/features/command_draw_fur.h"
#include "render/features/draw_volumetric_cloud.h"
#include "render/features/wobble_fur.h"
#include "world/quality/gfx_effect_type.h"
#include "world/quality/zq_gfx_mgr.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zq {
namespace {

struct FurAndCloud : ::testing::Test {
    LogCapture log;
    Engine engine;
    FurAndCloud() { resetSingletons(); }
    ~FurAndCloud() override { resetSingletons(); }
    // Has to be called before the first step of a test that expects fur or a cloud, as both switch
    // themselves off when they find no manager.
    ZqGfxMgr& gfx(int level, int bits) {
        auto& g = GameObject::create("main").addComponent<ZqGfxMgr>();
        ZqGfxMgr::SetInstance(&g);
        g.qualityLevel = level;
        g.gfxEffectTypeFlag = bits;
        return g;
    }
    // The instancing flag matters: fur whose material lacks it is not drawn.
    static std::shared_ptr<Material> instanced(const char* shader) {
        auto m = std::make_shared<Material>(Shader::Named(shader));
        m->enableInstancing = true;
        return m;
    }
    // Only a view of the last frame's records, so it is taken again after each step.
    std::span<const InstancedDrawRecord> drawn() { return InstancedRendering::current().lastFrame(); }
    // The position of (1, 2, 3) is there to be found again in the shell matrices, and the scale to
    // be found missing from them.
    CommandDrawFur& furredBox(int drawCount, Vector3 scale = Vector3::one()) {
        GameObject& box = GameObject::create("box");
        box.transform().setLocalScale(scale);
        box.transform().setLocalPosition({1, 2, 3});
        auto& r = box.addComponent<MeshRenderer>();
        r.mesh = std::make_shared<Mesh>();
        r.mesh->name = "box";
        r.sharedMaterial = instanced("Fur");
        auto& fur = box.addComponent<CommandDrawFur>();
        fur.DrawCount = drawCount;
        return fur;
    }
};

TEST_F(FurAndCloud, ShellOffsetsRunFromTheFirstShellOutToOne) {
    gfx(2, 0);
    struct Case {
        int drawCount;
        std::vector<float> offsets;
    };
    // Shell i of n lies at (i + 1) / n, so four shells give 0.25, 0.5, 0.75 and 1. A count of 0 or
    // -3 is raised to 1, which leaves a single shell at 1, and the raised count is written back to
    // DrawCount.
    for (const Case& c : {Case{0, {1}}, Case{4, {0.25f, 0.5f, 0.75f, 1}}, Case{-3, {1}}}) {
        CommandDrawFur& fur = furredBox(c.drawCount);
        engine.step(0.1);
        ASSERT_EQ(drawn().size(), 1u) << c.drawCount << ": one instanced draw however many shells";
        const InstancedDrawRecord& d = drawn()[0];
        EXPECT_TRUE(d.instanced);
        EXPECT_TRUE(d.everyCamera);
        EXPECT_EQ(d.meshName, "box");
        EXPECT_EQ(d.count, static_cast<int>(c.offsets.size()));
        ASSERT_NE(d.floatArray("_Offset"), nullptr);
        EXPECT_EQ(*d.floatArray("_Offset"), c.offsets) << c.drawCount;
        EXPECT_FALSE(d.castShadows);
        EXPECT_TRUE(d.receiveShadows);
        EXPECT_EQ(fur.DrawCount, static_cast<int>(c.offsets.size()));
        // Removes the box so that the next case again finds a single draw.
        destroyImmediate(fur.gameObject());
    }
}

TEST_F(FurAndCloud, AShellCountBeyondOneDrawIsHeldToIt) {
    gfx(3, 0);
    furredBox(5000);
    engine.step(0.1);
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_EQ(drawn()[0].count, CommandDrawFur::kMaxDrawCount);
    // Still ending at 1 shows that the offsets are spread over the reduced count; spread over 5000
    // they would break off well short of it.
    EXPECT_FLOAT_EQ(drawn()[0].floatArray("_Offset")->back(), 1.0f);
}

TEST_F(FurAndCloud, AScaledObjectsShellsCarryNoScaleAndItsFurGrowsAfterATenthOfASecond) {
    gfx(2, 0);
    CommandDrawFur& fur = furredBox(3, {2, 2, 2});
    // At 0.05 seconds the fur still has its starting length.
    engine.step(0.05);
    const auto& mat = *fur.gameObject().getComponent<MeshRenderer>()->sharedMaterial;
    EXPECT_FLOAT_EQ(mat.GetFloat("_FurLength"), 0.01f);
    ASSERT_EQ(drawn().size(), 1u);
    // The three sums are the lengths of the matrix's axes. They must be 1 although the object is
    // scaled by 2, while its position is kept.
    for (const Matrix4x4& m : drawn()[0].matrices) {
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(std::sqrt(m.m[c][0] * m.m[c][0] + m.m[c][1] * m.m[c][1] + m.m[c][2] * m.m[c][2]), 1,
                        1e-5);
        EXPECT_EQ(m.translation(), (Vector3{1, 2, 3}));
    }
    // Brings the time to 0.11, just past the tenth of a second, and the length goes from 0.01 to
    // about 0.156.
    engine.step(0.06);
    EXPECT_FLOAT_EQ(mat.GetFloat("_FurLength"), 0.08f * 2 / 1.025f);
}

TEST_F(FurAndCloud, FurSetsItselfUpOnlyAboveLevelOne) {
    for (int level : {-1, 0, 1, 2, 3}) {
        // Each level starts from fresh singletons, so no manager of an earlier round can answer
        // for this one.
        resetSingletons();
        auto& g = gfx(level, 0);
        CommandDrawFur& fur = furredBox(2);
        engine.step(0.1);
        engine.step(0.1);
        EXPECT_EQ(fur.enabled(), level > 1) << level;
        EXPECT_EQ(drawn().size(), level > 1 ? 1u : 0u) << level;
        // The fur adds the WobbleFur itself during its setup, so its absence shows that a low
        // level stops the setup before that and does not just hide the draw.
        EXPECT_EQ(fur.gameObject().getComponent<WobbleFur>() != nullptr, level > 1) << level;
        destroyImmediate(fur.gameObject());
        destroyImmediate(g.gameObject());
    }
    // The loop has destroyed its last manager, so this fur finds none and switches itself off as
    // it would at a low level.
    GameObject& lone = GameObject::create("lone");
    auto& fur = lone.addComponent<CommandDrawFur>();
    engine.step(0.1);
    EXPECT_FALSE(fur.enabled()) << "without a quality manager";
}

TEST_F(FurAndCloud, FurDrawsNothingWithoutARendererOrAnInstancedMaterial) {
    gfx(2, 0);
    CommandDrawFur& plain = furredBox(2);
    // One object has its renderer but a material without instancing, the other a proper material
    // but no renderer. Both must be passed over without an error in the log.
    plain.gameObject().getComponent<MeshRenderer>()->sharedMaterial->enableInstancing = false;
    GameObject& bare = GameObject::create("bare");
    auto& lone = bare.addComponent<CommandDrawFur>();
    lone.material = instanced("Fur");
    engine.step(0.1);
    EXPECT_TRUE(drawn().empty());
    EXPECT_TRUE(lone.isSkinMesh) << "no mesh renderer: the skinned path, with none there";
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST_F(FurAndCloud, ASkinnedObjectsPoseIsBakedEveryFrameAndDrawn) {
    gfx(2, 0);
    GameObject& cat = GameObject::create("cat");
    auto& skin = cat.addComponent<SkinnedMeshRenderer>();
    skin.sharedMesh = std::make_shared<Mesh>();
    skin.sharedMesh->setVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    skin.sharedMaterial = instanced("Fur");
    auto& fur = cat.addComponent<CommandDrawFur>();
    engine.step(0.1);
    engine.step(0.1);
    EXPECT_TRUE(fur.isSkinMesh);
    // One bake for each of the two frames. The draw uses the fur's own mesh, which takes the baked
    // pose with its three vertices, and not the sharedMesh.
    EXPECT_EQ(skin.bakes, 2);
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_EQ(drawn()[0].mesh, fur.mesh.get());
    EXPECT_EQ(fur.mesh->vertexCount, 3);
}

TEST_F(FurAndCloud, TheSwayDiesAwayAndStaysANumberAtFrameTimeZero) {
    GameObject& go = GameObject::create("tail");
    auto& w = go.addComponent<WobbleFur>();
    w.mat = instanced("Fur");
    // Taken at the origin, so the move to x = -1 gives (0 - (-1)) / 0.1 = 10 on the next step. The
    // sign is opposite to the movement, which makes the fur trail behind.
    w.Step(0.1f);
    go.transform().setLocalPosition({-1, 0, 0});
    w.Step(0.1f);
    EXPECT_FLOAT_EQ(w.velocity.x, 10.0f) << "last position less this one, over the frame time";
    EXPECT_FLOAT_EQ(w.wobbleAmountToAddX, 0.05f) << "held to MaxWobble";
    // The object has not moved, so dividing by this frame time would be 0 / 0. The wobble is
    // carried from step to step, and a NaN that got into it would never leave.
    w.Step(0);
    EXPECT_FALSE(std::isnan(w.mat->GetFloat("_WobbleX")));
    EXPECT_FALSE(std::isnan(w.wobbleAmountToAddX));
    // Twenty seconds without movement, ample time for the sway to die away.
    for (int i = 0; i < 200; ++i) w.Step(0.1f);
    EXPECT_NEAR(w.wobbleAmountToAddX, 0, 1e-4);
    EXPECT_FLOAT_EQ(w.pulse, 2 * 3.14159265f * 1.08f);
}

struct Cloud : FurAndCloud {
    // Layer 4 and the height of 10 are values the tests look for in the draw and in the matrices.
    DrawVolumetricCloud& cloud(bool instancing, bool shadows) {
        GameObject& go = GameObject::create("cloud");
        go.setLayer(4);
        go.transform().setLocalPosition({0, 10, 0});
        auto& c = go.addComponent<DrawVolumetricCloud>();
        c.useGpuInstancing = instancing;
        c.castShadows = shadows;
        c.quadMesh = std::make_shared<Mesh>();
        c.quadMesh->name = "quad";
        c.cloudMaterial = std::make_shared<Material>(Shader::Named("Cloud"));
        return c;
    }
};

TEST_F(Cloud, TwentyQuadsStackDownFromAQuarterAboveTheObject) {
    gfx(2, VolumetricCloud);
    auto& c = cloud(true, false);
    engine.step(0.1);
    EXPECT_FLOAT_EQ(c.offset, 0.025f);
    ASSERT_EQ(c.matrices.size(), 20u);
    // The top quad lies at 10 + 0.25 and each further one 0.025 lower, which puts the last at
    // 10.25 - 0.475 = 9.775. The stack thus spreads about evenly around the object's own height.
    for (int i = 0; i < 20; ++i) EXPECT_NEAR(c.matrices[i].translation().y, 10.25f - 0.025f * i, 1e-5) << i;
    EXPECT_FLOAT_EQ(c.cloudMaterial->GetFloat("_midYValue"), 10);
    EXPECT_FLOAT_EQ(c.cloudMaterial->GetFloat("_cloudHeight"), 1);
    EXPECT_TRUE(c.cloudMaterial->enableInstancing);
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_EQ(drawn()[0].count, 20);
    EXPECT_EQ(drawn()[0].layer, 4);
    EXPECT_FALSE(drawn()[0].receiveShadows);
}

TEST_F(Cloud, AnInstancedCloudThatCastsShadowsDrawsNineteenOfItsTwenty) {
    gfx(2, VolumetricCloud);
    cloud(true, true);
    engine.step(0.1);
    ASSERT_EQ(drawn().size(), 1u);
    EXPECT_EQ(drawn()[0].count, 19);
    EXPECT_FALSE(drawn()[0].castShadows);
}

TEST_F(Cloud, WithoutInstancingTwentyPlainDrawsOnlyTheLastCasting) {
    gfx(2, VolumetricCloud);
    auto& c = cloud(false, true);
    GameObject& eye = GameObject::create("eye");
    // Naming a camera confines the draws to it, and the records below carry that camera's name.
    c.m_camera = eye.addComponent<Camera>();
    engine.step(0.1);
    ASSERT_EQ(drawn().size(), 20u);
    for (int i = 0; i < 20; ++i) {
        EXPECT_FALSE(drawn()[i].instanced);
        EXPECT_EQ(drawn()[i].camera, "eye");
        // Quad 19 is the lowest of the stack and the only one that casts, so the cloud throws one
        // shadow and not twenty on top of each other.
        EXPECT_EQ(drawn()[i].castShadows, i == 19) << i;
        EXPECT_FALSE(drawn()[i].receiveShadows);
        EXPECT_FALSE(drawn()[i].lightProbes);
        EXPECT_EQ(drawn()[i].matrices.at(0).translation(), c.matrices[i].translation());
    }
}

TEST_F(Cloud, BitFiveTwelveOffAtTwentyOneOOneSwitchesTheCloudOff) {
    // Both bits are on from the start, so the first step enables the cloud and gives the sun its
    // soft shadows.
    auto& g = gfx(2, VolumetricCloud | NgssSoftShadow);
    auto& sun = GameObject::create("sun").addComponent<Light>();
    auto& c = cloud(true, true);
    c.MainLight = sun;
    engine.step(0.1);
    EXPECT_TRUE(c.enabled());
    EXPECT_EQ(sun.shadows, LightShadows::Soft);
    EXPECT_TRUE(sun.softShadowFilter);

    g.SetGfxEffect(NgssSoftShadow, false);
    EXPECT_FALSE(sun.softShadowFilter) << "the filter follows bit 256";
    // The new level takes effect through the SetGfxEffect call after it, which makes the cloud
    // check again and set its light.
    g.qualityLevel = 3;
    g.SetGfxEffect(NgssSoftShadow, true);
    EXPECT_EQ(sun.shadows, LightShadows::None) << "soft shadows only at level 2";

    g.SetGfxEffect(VolumetricCloud, false);
    EXPECT_FALSE(c.enabled());
    engine.step(0.1);
    EXPECT_TRUE(drawn().empty());
    // Moved while the cloud is off. Switching it on must build the matrices anew, giving 20 + 0.25
    // for the first, and must do so inside the call, since no step follows. It also needs the
    // disabled cloud to go on listening for the event.
    c.transform().setLocalPosition({0, 20, 0});
    g.SetGfxEffect(VolumetricCloud, true);
    EXPECT_TRUE(c.enabled()) << "switched on again by the next 2101";
    EXPECT_NEAR(c.matrices[0].translation().y, 20.25f, 1e-5) << "rebuilt from where it is now";

    destroyImmediate(g.gameObject());
    c.Check();
    EXPECT_FALSE(c.enabled()) << "no quality manager: off";
    destroyImmediate(c.gameObject());
    // Nothing is expected here beyond getting through: a destroyed cloud must no longer be among
    // the listeners, or the event would reach an object that is gone.
    ZqEventMgr::Instance().SendEvent(2101);
}

TEST_F(Cloud, AStackBeyondOneDrawIsHeldToItAndContentThatBringsItsOwnIsLeftAlone) {
    gfx(2, VolumetricCloud);
    auto& big = cloud(true, false);
    big.horizontalStackSize = 4000;
    auto& own = cloud(true, false);
    // With hasInit already set the cloud skips its setup, so the stack size and matrices given
    // here are drawn as they are; the two have to agree on the count of 2.
    own.hasInit = true;
    own.horizontalStackSize = 2;
    own.matrices = {Matrix4x4::identity(), Matrix4x4::identity()};
    engine.step(0.1);
    EXPECT_EQ(big.horizontalStackSize, DrawVolumetricCloud::kMaxStackSize);
    ASSERT_EQ(drawn().size(), 2u);
    EXPECT_EQ(drawn()[0].count, 1023);
    EXPECT_EQ(drawn()[1].count, 2);
    // Counts the entry instead of reading the value, which tells a property that was never written
    // from one written as 0.
    EXPECT_EQ(own.cloudMaterial->floats.count("_midYValue"), 0u);
}

} // namespace
} // namespace zq
