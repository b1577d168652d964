/*
 * Checks how the main light is chosen, how an atlas is divided into tiles, and what the extraction
 * of a directional light's cascade yields. The shared fixture makes lights and a camera with one
 * caster. The light, tile and geometry tests ask SceneLights and ShadowUtils directly and compare
 * the answers with values worked out by hand. The last test puts a renderer of its own into the
 * pipeline, steps whole frames and reads what was recorded for the camera.
 */
#include "platform/render/command_buffer.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/rendering_data.h"
#include "platform/render/scene_lights.h"
#include "platform/render/scriptable_render_context.h"
#include "platform/render/scriptable_renderer.h"
#include "platform/render/shader.h"
#include "platform/render/shadow_utils.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "platform/engine/transform.h"
#include "render_fixture.h"

#include <gmock/gmock.h>

namespace zq::test {
namespace {

using ::testing::ElementsAre;

// Treats p as a column vector with w = 1, so the translation in column 3 of the matrix counts. The
// callers compare x, y and z as they come, without dividing by w.
Vector4 times(const Matrix4x4& m, Vector3 p) {
    const Vector4 v{p.x, p.y, p.z, 1};
    auto row = [&](int r) { return m.at(r, 0) * v.x + m.at(r, 1) * v.y + m.at(r, 2) * v.z + m.at(r, 3) * v.w; };
    return {row(0), row(1), row(2), row(3)};
}

struct Shadows : RenderFixture {
    Light& light(const char* name, LightType type, float intensity) {
        GameObject& go = GameObject::create(name);
        // Tilted about two axes, so the light's forward lies along no world axis and a matrix with
        // swapped axes could not pass by symmetry.
        go.transform().setEulerAngles({50, 30, 0});
        auto& l = go.addComponent<Light>();
        l.type = type;
        l.intensity = intensity;
        return l;
    }
    // A camera looking down +z from the origin, with one shadow caster.
    RenderingData data(float shadowDistance) {
        Camera& cam = camera("game", 0);
        cam.orthographic = false;
        caster_ = &renderer("rock", 0);
        RenderingData d;
        d.camera = &cam;
        d.maxShadowDistance = shadowDistance;
        d.opaque = {caster_};
        return d;
    }
    MeshRenderer* caster_ = nullptr;
};

// Intensity decides among directional lights alone: the point light of 9 loses to the directional
// one of 0.5.
TEST_F(Shadows, TheMainLightIsTheBrightestEnabledDirectionalLight) {
    auto& lights = SceneLights::current();
    EXPECT_EQ(lights.mainLight(), nullptr);
    Light& dim = light("dim", LightType::Directional, 0.5f);
    Light& point = light("point", LightType::Point, 9);
    EXPECT_EQ(lights.mainLight(), &dim);
    Light& bright = light("bright", LightType::Directional, 2);
    Light& same = light("same", LightType::Directional, 2);
    EXPECT_EQ(lights.mainLight(), &bright) << "the first of equals";
    // A light drops out in two ways, by its own component being disabled here and by its game
    // object being deactivated below; the choice then falls to the next brightest.
    bright.setEnabled(false);
    EXPECT_EQ(lights.mainLight(), &same);
    same.gameObject().setActive(false);
    EXPECT_EQ(lights.mainLight(), &dim);
    // The point light still counts in the list, beside the dim one; the disabled light and the one
    // on the inactive object do not.
    EXPECT_EQ(lights.lights().size(), 2u);
    (void)point;
}

// The tile size is halved until enough tiles fit. At 2048 a 2048 x 2048 atlas holds one tile and
// at 1024 it holds four, so two tiles already need 1024. A 2048 x 1024 atlas holds 2 x 1 tiles of
// 1024. The result stays at least 1, even for an atlas of size 0.
TEST_F(Shadows, TilesOfTheAtlas) {
    struct Case {
        int w, h, tiles, resolution;
    } cases[] = {{2048, 2048, 1, 2048}, {2048, 2048, 2, 1024}, {2048, 1024, 2, 1024},
                 {2048, 2048, 4, 1024}, {1, 1, 4, 1},          {0, 0, 1, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(ShadowUtils::GetMaxTileResolutionInAtlas(c.w, c.h, c.tiles), c.resolution)
            << c.w << "x" << c.h << " " << c.tiles;
}

TEST_F(Shadows, TheExtractionCoversTheCascadeSphereFromTheNearPlane) {
    Light& sun = light("sun", LightType::Directional, 1);
    RenderingData d = data(40);
    ShadowData shadow;
    Vector4 sphere;
    ShadowSliceData slice;
    // Cascade 0 with a tile as large as the 2048 x 2048 atlas, so the slice fills the whole of it;
    // 0.5 is the near plane distance.
    ASSERT_TRUE(ShadowUtils::ExtractDirectionalLightMatrix(pipeline().context(), d, shadow, sun, 0, 2048, 2048, 2048,
                                                           0.5f, sphere, slice));
    // The sphere comes back packed: its centre in x, y and z, its radius in w.
    const Vector3 centre{sphere.x, sphere.y, sphere.z};
    const float r = sphere.w;
    // The camera's near clip plane is at 0.3 and the shadows end at 40, so the centre lies at z =
    // 20.15.
    EXPECT_NEAR(centre.z, (0.3f + 40) / 2, 1e-3f) << "midway along the camera's view";
    const Vector3 f = sun.transform().forward();
    struct Point {
        Vector3 at;
        // Depth runs from 0 where the light enters the sphere to 1 where it leaves. All three
        // points lie on the light's axis through the centre, so x and y stay at 0.5.
        float depth;
    } points[] = {{centre, 0.5f}, {centre - f * r, 0}, {centre + f * r, 1}};
    for (const Point& p : points) {
        const Vector4 t = times(slice.shadowTransform, p.at);
        EXPECT_NEAR(t.x, 0.5f, 1e-3f);
        EXPECT_NEAR(t.y, 0.5f, 1e-3f);
        EXPECT_NEAR(t.z, p.depth, 1e-3f);
    }
    // The eye stands the near plane back from the sphere.
    const Vector4 eyeSpace = times(slice.viewMatrix, centre - f * r);
    // View space looks down -z, so a point 0.5 in front of the eye has z = -0.5.
    EXPECT_NEAR(eyeSpace.z, -0.5f, 1e-3f);

    // Four cascades: the last in the upper right quarter of the atlas.
    shadow.mainLightShadowCascadesCount = 4;
    // The splits are fractions of the shadow distance: the last cascade starts at 0.6 * 40 = 24
    // and ends at 40, which puts its centre at z = 32.
    shadow.mainLightShadowCascadesSplit = {0.1f, 0.3f, 0.6f};
    ASSERT_TRUE(ShadowUtils::ExtractDirectionalLightMatrix(pipeline().context(), d, shadow, sun, 3, 2048, 2048, 1024,
                                                           0.5f, sphere, slice));
    // Cascade 3 takes column 1 and row 1 of a 2 x 2 grid of 1024 tiles.
    EXPECT_EQ(slice.offsetX, 1024);
    EXPECT_EQ(slice.offsetY, 1024);
    EXPECT_NEAR(sphere.z, (24 + 40) / 2.0f, 1e-3f);
    const Vector4 t = times(slice.shadowTransform, {sphere.x, sphere.y, sphere.z});
    // The tile's middle, 0.5, is scaled by 1024 / 2048 and shifted by 1024 / 2048: 0.25 + 0.5 =
    // 0.75.
    EXPECT_NEAR(t.x, 0.75f, 1e-3f);
    EXPECT_NEAR(t.y, 0.75f, 1e-3f);
}

// A renderer that extracts the sun's shadows at its set-up and gives a
// target back at its finish, as renderers with their own shadow passes do.
class ShadowingRenderer : public ScriptableRenderer {
public:
    // Must be set before the first frame, as the set-up dereferences it.
    Light* sun = nullptr;
    bool finish = false;
    // One entry for each set-up, so the last one belongs to the latest frame.
    std::vector<bool> answers;

protected:
    void Setup(ScriptableRenderContext& context, RenderingData& data) override {
        ScriptableRenderer::Setup(context, data);
        Vector4 sphere;
        ShadowSliceData slice;
        answers.push_back(ShadowUtils::ExtractDirectionalLightMatrix(context, data, ShadowData{}, *sun, 0, 512, 512,
                                                                     512, 0.25f, sphere, slice));
    }
    void FinishRendering(CommandBuffer& cmd) override {
        // With nothing put into cmd, the frame's record shows no pass for the finish.
        if (finish) cmd.ReleaseTemporaryRT("_Nothing");
    }
};

TEST_F(Shadows, ExtractionsAreRecordedWithTheirNearPlaneAndFailWithoutCasters) {
    auto r = std::make_shared<ShadowingRenderer>();
    r->sun = &light("sun", LightType::Directional, 1);
    auto asset = std::make_shared<UniversalRenderPipelineAsset>();
    asset->renderers = {r};
    pipeline().setAsset(asset);
    camera("game", 0);
    MeshRenderer& rock = renderer("rock", 0);
    step();
    const CameraRecord& c = frame().cameras.at(0);
    ASSERT_EQ(c.shadowExtractions.size(), 1u);
    EXPECT_EQ(c.shadowExtractions[0].light, "sun");
    EXPECT_FLOAT_EQ(c.shadowExtractions[0].nearPlane, 0.25f);
    EXPECT_TRUE(c.shadowExtractions[0].extracted);
    EXPECT_THAT(passNames(c), ElementsAre("DrawOpaqueObjects", "DrawTransparentObjects")) << "nothing to finish";

    struct Case {
        const char* what;
        // The cases run in order on the same scene, and each first undoes the one before, so a
        // failure has a single cause.
        std::function<void()> set;
    } cases[] = {
        {"no caster", [&] { rock.shadowCastingMode = Renderer::ShadowCastingMode::Off; }},
        {"a point light", [&] {
             // The rock casts again, which leaves the light's type as the reason to fail.
             rock.shadowCastingMode = Renderer::ShadowCastingMode::ShadowsOnly;
             r->sun->type = LightType::Point;
         }},
        {"a shadow distance short of the near clip plane", [&] {
             r->sun->type = LightType::Directional;
             // 0.2 ends before the near clip plane at 0.3, so no stretch of the view is left to
             // cover.
             asset->shadowDistance = 0.2f;
         }},
    };
    for (const Case& k : cases) {
        k.set();
        step();
        // A failed extraction is recorded too, marked as not extracted.
        ASSERT_EQ(frame().cameras.at(0).shadowExtractions.size(), 1u) << k.what;
        EXPECT_FALSE(frame().cameras.at(0).shadowExtractions[0].extracted) << k.what;
        EXPECT_FALSE(r->answers.back()) << k.what;
    }
    r->finish = true;
    step();
    // The release recorded at the finish now makes a pass of its own, after the draws.
    EXPECT_EQ(frame().cameras.at(0).passes.back().name, "FinishRendering");
}

} // namespace
} // namespace zq::test
