/*
 * Drives a real forward renderer through an engine it steps by hand, then checks the commands
 * recorded for the main camera's post-processing. The fixture wires shaders, renderer, camera and
 * one volume together; a test adds effects to the shared profile, sets screen or device, and calls
 * engine.step. The reading helpers look at the last frame, so a setting has to be made before the
 * step and the helpers called again after it. Targets, blit sources and pass numbers show which
 * path an effect took, and the balance check shows that temporary targets and command buffers went
 * back.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/post_processing_effects.h"
#include "platform/render/quality_settings.h"
#include "platform/render/shader.h"
#include "platform/render/shader_globals.h"
#include "platform/render/texture_2d.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/render/universal_render_pipeline_asset.h"
#include "platform/render/volume.h"
#include "platform/render/volume_stack.h"
#include "render/features/custom_forward_renderer.h"
#include "render/features/testing/hidden_shader.h"
#include "render/features/tests/pass_reading.h"
#include "render/volume/circle_based_bloom.h"
#include "render/volume/motion_blur_new.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace zq {
namespace {

using namespace testing_passes;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Makes a shader whose pass count is the length of the list handed over. The counts matter because
// tests expect pass numbers up to the last one: the circle bloom is made with 8 passes and draws
// with pass 7.
std::shared_ptr<Shader> hidden(const char* name, int passes) {
    return testing_shaders::hiddenShader(name, std::vector<std::string>(static_cast<std::size_t>(passes)));
}

// Members are built in the order written and destroyed in reverse, so the log capture is there
// before the engine starts and outlasts it. The shared pointers are what a test drops to make a
// shader go missing.
struct PostAdditions : ::testing::Test {
    LogCapture log;
    Engine engine;
    // The positions count: the test of effects without their materials erases entries by index, so
    // a new shader belongs at the end or those indices have to move with it.
    std::vector<std::shared_ptr<Shader>> shaders{
        hidden(CustomPostProcessPass::kUberShader, 1),
        hidden(CustomPostProcessPass::kBloomShader, 4),
        hidden(CustomPostProcessPass::kGaussianDepthOfFieldShader, 5),
        hidden(CustomPostProcessPass::kBokehDepthOfFieldShader, 5),
        hidden(CustomPostProcessPass::kFinalPostShader, 1),
        hidden("Hidden/MobileMotionBlur", 3),
        hidden(MotionBlurRenderPost::kShaderName, 6),
    };
    // Held apart from the list so that one test can release just this shader.
    std::shared_ptr<Shader> circleShader = hidden(CustomPostProcessPass::kCircleBloomShader, 8);
    std::shared_ptr<CustomForwardRenderer> renderer = std::make_shared<CustomForwardRenderer>();
    Camera* cam = nullptr;
    UniversalAdditionalCameraData* data = nullptr;
    std::shared_ptr<VolumeProfile> profile = std::make_shared<VolumeProfile>();

    // Singletons are reset before the asset is set, so that the pipeline setup made here is the
    // one the test runs with. The 1920 by 1080 screen is the base for the expected sizes of tests
    // that choose no screen of their own.
    PostAdditions() {
        resetSingletons();
        screen(1920, 1080);
        auto asset = std::make_shared<UniversalRenderPipelineAsset>();
        asset->renderers.push_back(renderer);
        RenderPipeline::current().setAsset(asset);
        GameObject& go = GameObject::create("Main Camera");
        data = &go.addComponent<UniversalAdditionalCameraData>();
        data->renderPostProcessing = true;
        cam = &go.addComponent<Camera>();
        cam->orthographic = false;
        // The volume gets the profile while it is still empty. Both sides share the one object, so
        // effects a test adds later reach the volume without further wiring.
        GameObject::create("volume").addComponent<Volume>().profile = profile;
    }
    // The body runs before the members are destroyed, so the singletons are reset while the
    // engine, shaders and renderer still exist.
    ~PostAdditions() override { resetSingletons(); }
    void screen(int w, int h) {
        engine.screen().width = w;
        engine.screen().height = h;
    }
    // A missing pass fails the test but still yields an empty record, so the helpers built on this
    // return empty lists instead of following a null pointer.
    const PassRecord& post() {
        const PassRecord* p = pass("Main Camera", "PostProcessing");
        EXPECT_NE(p, nullptr);
        static const PassRecord none;
        return p ? *p : none;
    }
    // Step names in recording order. Being listed is no proof of drawing: a step whose material is
    // missing still appears here, so tests look at the blits as well.
    std::vector<std::string> steps() {
        std::vector<std::string> out;
        for (const RenderCommand* c : of(post(), RenderCommandKind::PostProcess)) out.push_back(c->name);
        return out;
    }
    // Keeps recording order, so front() is the shader's first draw of the frame and back() its
    // last.
    std::vector<const RenderCommand*> blitsWith(const char* shader) {
        std::vector<const RenderCommand*> out;
        for (const RenderCommand* c : of(post(), RenderCommandKind::Blit))
            if (c->shader == shader) out.push_back(c);
        return out;
    }
    std::vector<int> passesOf(const char* shader) {
        std::vector<int> out;
        for (const RenderCommand* c : blitsWith(shader)) out.push_back(c->pass);
        return out;
    }
    // The targets of that name prefix the pass took, by name, in order.
    std::vector<const RenderCommand*> taken(const std::string& prefix) {
        std::vector<const RenderCommand*> out;
        // With a start position of 0, rfind can match only at the beginning, which makes this a
        // prefix test. "_BloomMip" therefore finds both the down and the up chain, "_BloomMipUp"
        // just the latter.
        for (const RenderCommand* c : of(post(), RenderCommandKind::GetTemporaryRT))
            if (c->name.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }
    // Needs the pass to hold its materials; after Dispose materials() is null and this must not be
    // called.
    const Material& uber() { return *renderer->m_PostProcessPass->materials()->uber; }
    // Expects exactly one uber blit in the frame. With no blit at all it returns a default vector
    // after the failed check, while a name that was never set on the blit makes at() fail.
    Vector4 uberVector(const char* name) {
        auto blits = blitsWith(CustomPostProcessPass::kUberShader);
        EXPECT_EQ(blits.size(), 1u);
        return blits.empty() ? Vector4{} : blits.back()->vectors.at(name);
    }
};

// The first frame has both blooms at intensity 1 and the circle shader must not draw. The second
// switches between them without touching the circle bloom's own settings.
TEST_F(PostAdditions, WithBothBloomsOnOnlyThePipelinesBloomRuns) {
    profile->Add<Bloom>().intensity = 1;
    profile->Add<CircleBasedBloom>().intensity = 1;
    engine.step(0.1);
    EXPECT_THAT(steps(), ElementsAre("UberPost", "Bloom", "ColorGrading"));
    EXPECT_TRUE(blitsWith(CustomPostProcessPass::kCircleBloomShader).empty());
    expectBalanced();

    // Intensity 0 is enough to turn the pipeline's bloom off; the component stays in the profile,
    // and the circle bloom takes over in the next frame.
    profile->TryGet<Bloom>()->intensity = 0;
    engine.step(0.1);
    EXPECT_THAT(steps(), ElementsAre("UberPost", "CircleBasedBloom", "ColorGrading"));
    EXPECT_FALSE(blitsWith(CustomPostProcessPass::kCircleBloomShader).empty());
    ASSERT_NE(named(post(), "_Bloom_Texture"), nullptr);
    // The finished bloom is the top of the up chain, and it is this texture that is published
    // under the global name.
    EXPECT_EQ(named(post(), "_Bloom_Texture")->source.name, "_BloomMipUp0");
    expectBalanced();
}

// 1920 x 1080 over 8 is 240 x 135. Halving with the remainder dropped gives widths 240, 120, 60,
// 30 and heights 135, 67, 33, 16, hence the 30 x 16 of the fourth level.
TEST_F(PostAdditions, AnEighthOfFullHdStartsAt240By135AndStopsAtFourLevels) {
    struct Case {
        bool circle, fast;
        // Four levels mean one draw of pass 0, three steps down and three up. The circle variants
        // take one draw per step, 1 + 3 + 3 = 7. The other takes two draws (1 then 2) for a step
        // down, so 1 + 6 + 3 = 10.
        std::vector<int> passes;
    } cases[] = {
        {true, true, {0, 6, 6, 6, 7, 7, 7}},
        {true, false, {0, 4, 4, 4, 5, 5, 5}},
        {false, true, {0, 1, 2, 1, 2, 1, 2, 3, 3, 3}},
    };
    auto& b = profile->Add<CircleBasedBloom>();
    b.intensity = 1;
    b.downScaleMode = CircleBasedBloom::DownScaleMode::OneEighth_Res;
    for (const Case& c : cases) {
        b.circleBasedSample = c.circle;
        b.fastMode = c.fast;
        engine.step(0.1);
        EXPECT_THAT(passesOf(CustomPostProcessPass::kCircleBloomShader), ElementsAreArray(c.passes))
            << c.circle << c.fast;
        auto downs = taken("_BloomMipDown");
        ASSERT_EQ(downs.size(), 4u);
        EXPECT_EQ(downs[0]->descriptor.width, 240);
        EXPECT_EQ(downs[0]->descriptor.height, 135);
        EXPECT_EQ(downs[3]->descriptor.width, 30);
        EXPECT_EQ(downs[3]->descriptor.height, 16);
        EXPECT_EQ(downs[0]->descriptor.depthBufferBits, 0);
        expectBalanced();
    }
    // The up chain reads the lowest level first, then each finished up level.
    std::vector<std::string> low;
    // Runs after the loop, so it reads the frame of the last case, the one without circle
    // sampling.
    for (const RenderCommand* c : of(post(), RenderCommandKind::SetGlobalTexture))
        if (c->name == "_SourceTexLowMip") low.push_back(c->source.name);
    EXPECT_THAT(low, ElementsAre("_BloomMipDown3", "_BloomMipUp2", "_BloomMipUp1"));
}

TEST_F(PostAdditions, TheCircleBloomsValuesReachItsMaterialAndTheUberMaterial) {
    auto& b = profile->Add<CircleBasedBloom>();
    b.intensity = 2;
    b.softKeen = 0.5f;
    b.tint = {1, 0, 0, 1};
    engine.step(0.1);
    auto circle = blitsWith(CustomPostProcessPass::kCircleBloomShader);
    ASSERT_FALSE(circle.empty());
    const Vector4 params = circle.front()->vectors.at("_Params");
    // The threshold of 0.9 is converted from sRGB to linear with the standard curve: (0.955 /
    // 1.055) to the power 2.4 is about 0.787. The soft knee is then half of that plus 0.0001,
    // about 0.394.
    const float t = std::pow((0.9f + 0.055f) / 1.055f, 2.4f);
    EXPECT_NEAR(params.x, 0.68f, 1e-5);
    EXPECT_NEAR(params.y, 65472, 1e-2);
    EXPECT_NEAR(params.z, t, 1e-5);
    EXPECT_NEAR(params.w, t * 0.5f + 0.0001f, 1e-5);
    // The tint is divided by its own luminance so that choosing a colour does not also dim the
    // bloom. Pure red has luminance 0.2126729, so its red part becomes about 4.7 and green stays
    // 0; x carries the intensity unchanged.
    const Vector4 bloom = uberVector("_Bloom_Params");
    EXPECT_FLOAT_EQ(bloom.x, 2);
    EXPECT_NEAR(bloom.y, 1 / 0.2126729f, 1e-3) << "red over its luminance";
    EXPECT_FLOAT_EQ(bloom.z, 0);
    EXPECT_TRUE(uber().IsKeywordEnabled("_BLOOM_LQ"));
    // Half size by default: 1920 x 1080 gives 960 x 540 and 8.9 levels, capped to 4.
    EXPECT_EQ(taken("_BloomMipDown").front()->descriptor.width, 960);
    EXPECT_EQ(taken("_BloomMipDown").size(), 4u);
}

// The dirt's aspect is 16 / 9 = 1.778 and the screen's 1080 / 1920 = 0.5625. Their quotient,
// 0.3164, is the horizontal scale, and the offset (1 - 0.3164) / 2 = 0.3418 centres the strip. The
// vertical scale stays 1, so its offset is 0.
TEST_F(PostAdditions, LensDirtOfSixteenByNineOnAPortraitScreenIsNarrowed) {
    screen(1080, 1920);
    auto dirt = std::make_shared<Texture2D>();
    dirt->width = 16;
    dirt->height = 9;
    auto& b = profile->Add<CircleBasedBloom>();
    b.intensity = 1;
    b.dirtTexture = dirt;
    b.dirtIntensity = 0.5f;
    engine.step(0.1);
    const Vector4 p = uberVector("_LensDirt_Params");
    EXPECT_NEAR(p.x, 0.3164f, 1e-3);
    EXPECT_FLOAT_EQ(p.y, 1);
    EXPECT_NEAR(p.z, (1 - p.x) * 0.5f, 1e-6);
    EXPECT_FLOAT_EQ(p.w, 0);
    EXPECT_EQ(uber().GetTexture("_LensDirt_Texture"), dirt);
    EXPECT_TRUE(uber().IsKeywordEnabled("_BLOOM_LQ_DIRT"));

    // Only the texture goes away; the dirt intensity is still 0.5, which is why the dirt variant
    // of the keyword stays in use and the shader still needs something to sample.
    b.dirtTexture = nullptr;
    b.highQualityFiltering = true;
    engine.step(0.1);
    ASSERT_NE(uber().GetTexture("_LensDirt_Texture"), nullptr) << "a black texture stands in";
    EXPECT_EQ(uber().GetTexture("_LensDirt_Texture")->width, 1);
    EXPECT_TRUE(uber().IsKeywordEnabled("_BLOOM_HQ_DIRT"));
    EXPECT_FALSE(uber().IsKeywordEnabled("_BLOOM_LQ_DIRT")) << "keywords start afresh each frame";
}

TEST_F(PostAdditions, WithoutPackedTargetsTheBloomIsRgbmEncoded) {
    profile->Add<CircleBasedBloom>().intensity = 1;
    for (bool packed : {true, false}) {
        engine.device().supportsRGB111110Float = packed;
        engine.step(0.1);
        // The list from taken() is a temporary, but its pointers lead into the frame's record, so
        // this reference holds for the rest of the loop turn, where no further frame is stepped.
        const RenderTextureDescriptor& d = taken("_BloomMipUp").front()->descriptor;
        EXPECT_EQ(d.colorFormat, packed ? RenderTextureFormat::RGB111110Float : RenderTextureFormat::ARGB32);
        EXPECT_EQ(d.sRGB, !packed) << "8-bit targets in linear colour space";
        // Encoding in the bloom material and the flag the uber blit gets have to change together;
        // if one side alone switched, the uber shader would read the bloom in the wrong format.
        EXPECT_EQ(renderer->m_PostProcessPass->materials()->circlebloom->IsKeywordEnabled("_USE_RGBM"), !packed);
        auto blits = blitsWith(CustomPostProcessPass::kUberShader);
        ASSERT_EQ(blits.size(), 1u);
        EXPECT_EQ(blits[0]->floats.at("_Bloom_RGBM"), packed ? 0 : 1);
    }
}

TEST_F(PostAdditions, AMissingCircleShaderIsReportedOnceAndLeavesTheBloomOff) {
    // Released before the first step, so the renderer never sees this shader. Two frames follow,
    // to show that the error is not repeated per frame.
    circleShader.reset();
    profile->Add<CircleBasedBloom>().intensity = 1;
    engine.step(0.1);
    engine.step(0.1);
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.contains("Missing shader. CustomPostProcessPass"));
    EXPECT_THAT(steps(), ElementsAre("UberPost", "ColorGrading"));
    // The prefix covers both chains: a bloom that cannot draw takes no targets either.
    EXPECT_TRUE(taken("_BloomMip").empty());
    expectBalanced();
}

// One screen size and level limit, with the widths expected for the levels below the half-size
// target and for the sampled area.
struct MotionCase {
    int width, height, interations;
    std::vector<int> downWidths;
    int sampleWidth;
};

// The half-size target counts as the first level, so a limit of 4 allows three more: 960, then
// 480, 240, 120. A limit of 1 allows none. At 32 x 18 the half is 16 x 9 and one level of 8 x 4
// follows, although the limit would permit two more. The area's width is an eighth of the screen's
// in each case, however deep the pyramid went.
TEST_F(PostAdditions, TheMotionPyramidStopsBeforeFivePixelsAndAtItsLevels) {
    const MotionCase cases[] = {
        {1920, 1080, 4, {480, 240, 120}, 240},
        {1920, 1080, 1, {}, 240},
        {32, 18, 4, {8}, 4},
    };
    auto& m = profile->Add<MotionBlurNew>();
    m.intensity = 0.5f;
    for (const MotionCase& c : cases) {
        screen(c.width, c.height);
        m.interations = c.interations;
        engine.step(0.1);
        auto half = taken(MotionBlurRenderPost::downsize2Id);
        ASSERT_EQ(half.size(), 1u);
        EXPECT_EQ(half[0]->descriptor.width, c.width / 2);
        EXPECT_EQ(half[0]->descriptor.colorFormat, RenderTextureFormat::RGHalf);
        std::vector<int> widths;
        for (const RenderCommand* d : taken("_motionBlurDownId")) widths.push_back(d->descriptor.width);
        EXPECT_THAT(widths, ElementsAreArray(c.downWidths)) << c.width << " " << c.interations;
        auto area = taken(MotionBlurRenderPost::sample3x3Id);
        ASSERT_EQ(area.size(), 1u);
        EXPECT_EQ(area[0]->descriptor.width, c.sampleWidth);
        // The area is made from the last level, or straight from the half-size one.
        auto down = blitsWith(MotionBlurRenderPost::kShaderName);
        ASSERT_FALSE(down.empty());
        EXPECT_EQ(down.back()->pass, 5);
        EXPECT_EQ(down.back()->source.name,
                  c.downWidths.empty() ? std::string(MotionBlurRenderPost::downsize2Id)
                                       : "_motionBlurDownId" + std::to_string(c.downWidths.size() - 1));
        // The chain starts from the motion vectors with pass 3 and ends with pass 5, so the first
        // and last draws pin both ends whatever the number of levels between.
        EXPECT_EQ(down.front()->source.name, MotionBlurRenderPost::_MotionVectorTexture);
        EXPECT_EQ(down.front()->pass, 3);
        expectBalanced();
    }
}

TEST_F(PostAdditions, TheMotionCompositeTakesItsQualityAsPassAfterThePipelinesBlur) {
    auto& m = profile->Add<MotionBlurNew>();
    m.intensity = 0.5f;
    m.quality = MotionBlurNew::Quality::High;
    profile->Add<MotionBlur>().intensity = 1;
    engine.step(0.1);
    EXPECT_THAT(steps(), ElementsAre("MotionBlur", "MotionBlurNew", "UberPost", "ColorGrading"));
    auto composite = blitsWith("Hidden/MobileMotionBlur");
    ASSERT_EQ(composite.size(), 1u);
    // The quality value is used directly as the pass index, High being 2, so the enum's order and
    // the shader's pass order must stay in step.
    EXPECT_EQ(composite[0]->pass, 2);
    EXPECT_FLOAT_EQ(static_cast<float>(composite[0]->floats.at("_Intensity")), 0.5f);
    EXPECT_EQ(composite[0]->destination.name, "_TempTarget");
    EXPECT_EQ(blitsWith(CustomPostProcessPass::kUberShader).at(0)->source.name, "_TempTarget")
        << "the chain's targets swap after the blur";
    expectBalanced();

    // The profile still has the blur on, and at 1920 x 1080 a game camera would take down levels,
    // so an empty list comes from the camera type alone.
    cam->cameraType = CameraType::SceneView;
    engine.step(0.1);
    EXPECT_TRUE(taken("_motionBlur").empty()) << "scene views get no down-sampled blur";
}

// The expected limit is twice the whole-number quotient of quarter height by quarter width. 1080 x
// 2400 gives 600 / 270 = 2, so 4; 2400 x 1080 gives 270 / 600 = 0, so 0; 1080 x 1920 gives 480 /
// 270 = 1, so 2; 360 x 1920 gives 480 / 90 = 5, so 10. For 3 x 8 it is 2 / 1 = 2, so 4.
TEST_F(PostAdditions, GaussianDepthOfFieldWorksAtAQuarterWithAWholeNumberQuotient) {
    struct Case {
        int w, h;
        float limit;
    } cases[] = {{1080, 2400, 4}, {2400, 1080, 0}, {1080, 1920, 2}, {360, 1920, 10},
                  // Narrower than four pixels: the quarter is held to 1, no division by 0.
                  {3, 8, 4}};
    auto& dof = profile->Add<DepthOfField>();
    dof.mode = DepthOfField::Mode::Gaussian;
    for (const Case& c : cases) {
        screen(c.w, c.h);
        engine.step(0.1);
        EXPECT_FLOAT_EQ(renderer->m_PostProcessPass->m_GaussianMaxRadius, c.limit) << c.w << "x" << c.h;
        auto blits = blitsWith(CustomPostProcessPass::kGaussianDepthOfFieldShader);
        ASSERT_EQ(blits.size(), 5u);
        // The same limit must reach the shader, not just the pass's field; it is checked on the
        // first of the five draws.
        EXPECT_FLOAT_EQ(blits[0]->vectors.at("_CoCParams").z, c.limit);
        auto full = taken("_FullCoCTexture");
        auto halfCoC = taken("_HalfCoCTexture");
        auto ping = taken("_PingTexture");
        ASSERT_EQ(full.size(), 1u);
        ASSERT_EQ(halfCoC.size(), 1u);
        ASSERT_EQ(ping.size(), 1u);
        EXPECT_EQ(full[0]->descriptor.width, c.w);
        EXPECT_EQ(halfCoC[0]->descriptor.width, std::max(1, c.w / 4));
        EXPECT_EQ(halfCoC[0]->descriptor.height, std::max(1, c.h / 4));
        EXPECT_EQ(ping[0]->descriptor.width, std::max(1, c.w / 4));
        const RenderCommand* scale = named(post(), "_DownSampleScaleFactor");
        ASSERT_NE(scale, nullptr);
        // x is the scale down to a quarter and w its reciprocal, so the two must change together
        // if the working size does.
        EXPECT_FLOAT_EQ(scale->value.x, 0.25f);
        EXPECT_FLOAT_EQ(scale->value.w, 4);
        expectBalanced();
    }
}

TEST_F(PostAdditions, BokehDepthOfFieldUsesHalfCocQuarterTargetsAndANineSampleKernel) {
    screen(1080, 1920);
    auto& dof = profile->Add<DepthOfField>();
    dof.mode = DepthOfField::Mode::Bokeh;
    engine.step(0.1);
    EXPECT_THAT(steps(), ElementsAre("DepthOfField", "UberPost", "ColorGrading"));
    EXPECT_EQ(taken("_FullCoCTexture").at(0)->descriptor.width, 540);
    EXPECT_EQ(taken("_FullCoCTexture").at(0)->descriptor.height, 960);
    EXPECT_EQ(taken("_PingTexture").at(0)->descriptor.width, 270);
    EXPECT_EQ(taken("_PongTexture").at(0)->descriptor.height, 480);
    // A reference to the pass's own kernel, not a copy, so the check after the second step sees
    // the rebuilt values.
    const auto& kernel = renderer->m_PostProcessPass->m_BokehKernel;
    for (std::size_t i = 0; i < kernel.size(); ++i) {
        const float r = std::hypot(kernel[i].x, kernel[i].y);
        // The nine points lie on two rings around the centre: the first three at radius 4/7, the
        // other six at radius 1.
        EXPECT_NEAR(r, i < 3 ? 4.0f / 7.0f : 1.0f, 1e-5) << i;
    }
    EXPECT_NEAR(kernel[0].x, 4.0f / 7.0f, 1e-5) << "no rotation: the first point on +x";
    EXPECT_EQ(engine.extension<ShaderGlobals>().vectorArrays.at("_BokehKernel").size(), 9u);
    expectBalanced();

    // A quarter turn carries the first point from +x to -y while its radius stays 4/7.
    dof.bladeRotation = 90;
    engine.step(0.1);
    EXPECT_NEAR(kernel[0].y, -4.0f / 7.0f, 1e-5) << "changed settings rebuild the kernel";
}

// Choosing FXAA brings in the final pass, yet the keyword goes to the uber material; the final
// material only gets the conversion to sRGB. Filtering in both places would soften the image
// twice.
TEST_F(PostAdditions, FxaaIsDoneInTheUberStepAndNotInTheFinalPass) {
    data->antialiasing = AntialiasingMode::FastApproximateAntialiasing;
    engine.step(0.1);
    EXPECT_TRUE(uber().IsKeywordEnabled("_FXAA"));
    const PassRecord* final = pass("Main Camera", "FinalPostProcessing");
    ASSERT_NE(final, nullptr);
    EXPECT_EQ(final->event, 1001);
    EXPECT_FALSE(renderer->m_FinalPostProcessPass->materials()->finalPass->IsKeywordEnabled("_FXAA"));
    EXPECT_TRUE(renderer->m_FinalPostProcessPass->materials()->finalPass->IsKeywordEnabled(
        "_LINEAR_TO_SRGB_CONVERSION"));
    expectBalanced();

    data->antialiasing = AntialiasingMode::None;
    engine.step(0.1);
    EXPECT_FALSE(uber().IsKeywordEnabled("_FXAA"));
    // With antialiasing off there is no final pass at all, so a null record is the expected result
    // here, not a lookup failure.
    EXPECT_EQ(pass("Main Camera", "FinalPostProcessing"), nullptr);
}

TEST_F(PostAdditions, TheStepsRunInThePipelinesOrder) {
    data->stopNaN = true;
    profile->Add<DepthOfField>().mode = DepthOfField::Mode::Gaussian;
    profile->Add<MotionBlurNew>().intensity = 1;
    profile->Add<CircleBasedBloom>().intensity = 1;
    profile->Add<Vignette>().intensity = 0.3f;
    engine.step(0.1);
    // Names before UberPost are steps that work on the chain's targets one after another. Those
    // after it are set up within the uber step and end in its single blit.
    EXPECT_THAT(steps(), ElementsAre("StopNaN", "DepthOfField", "MotionBlurNew", "UberPost", "CircleBasedBloom",
                                     "Vignette", "ColorGrading"));
    auto uberBlit = blitsWith(CustomPostProcessPass::kUberShader);
    ASSERT_EQ(uberBlit.size(), 1u);
    // The first draw fills _TempTarget, the second reads that and fills _TempTarget2. Three steps
    // are listed ahead of UberPost, but only two of them moved the chain on.
    EXPECT_EQ(uberBlit[0]->source.name, "_TempTarget2") << "two effects: back on the second target";
    expectBalanced();
}

TEST_F(PostAdditions, AnEffectWithoutItsMaterialLeavesTheChainOnItsSource) {
    // The order of these two lines matters: once index 2 is gone, the composite shader has moved
    // from index 5 to 4.
    shaders.erase(shaders.begin() + 2); // Gaussian depth of field
    shaders.erase(shaders.begin() + 4); // the motion-blur composite
    profile->Add<DepthOfField>().mode = DepthOfField::Mode::Gaussian;
    profile->Add<MotionBlurNew>().intensity = 1;
    engine.step(0.1);
    EXPECT_THAT(steps(), ElementsAre("DepthOfField", "MotionBlurNew", "UberPost", "ColorGrading"));
    EXPECT_TRUE(blitsWith(CustomPostProcessPass::kGaussianDepthOfFieldShader).empty());
    EXPECT_FALSE(taken("_PingTexture").empty()) << "its targets are still taken and given back";
    auto uberBlit = blitsWith(CustomPostProcessPass::kUberShader);
    ASSERT_EQ(uberBlit.size(), 1u);
    EXPECT_THAT(uberBlit[0]->source.name, ::testing::Not(::testing::StartsWith("_TempTarget")))
        << "nothing drawn into the chain's targets";
    expectBalanced();

    renderer->m_PostProcessPass->Dispose();
    EXPECT_EQ(renderer->m_PostProcessPass->materials(), nullptr);
}

// No frame is stepped; GetComponent is asked directly. The second volume has the higher priority
// and is laid over the first at half weight: 0.2 + (1 - 0.2) * 0.5 = 0.6. The iterations go from
// the default 4 halfway to 12, which is 8, the upper bound.
TEST_F(PostAdditions, TheStackBlendsTheProjectsComponentsByWeight) {
    auto& first = profile->Add<MotionBlurNew>();
    first.intensity = 0.2f;
    auto other = std::make_shared<VolumeProfile>();
    auto& second = other->Add<MotionBlurNew>();
    second.intensity = 1;
    second.interations = 12;
    auto& v = GameObject::create("second").addComponent<Volume>();
    v.profile = other;
    v.priority = 1;
    v.weight = 0.5f;
    const MotionBlurNew* blended = VolumeManager::current().GetComponent<MotionBlurNew>();
    EXPECT_FLOAT_EQ(blended->intensity, 0.6f);
    EXPECT_EQ(blended->interations, MotionBlurNew::kMaxInterations) << "kept within 1 to 8";
    v.weight = 0;
    // Asked for again because the weight has changed. At weight 0 the second volume adds nothing
    // and the default of 4 is back.
    EXPECT_EQ(VolumeManager::current().GetComponent<MotionBlurNew>()->interations, 4);
}

} // namespace
} // namespace zq
