/*
 * Runs whole frames and checks the pipeline's record of them: which cameras drew, in what order,
 * with which passes and commands. The fixture's tests set up cameras, renderers, features or
 * callbacks, step the engine and read frame(), so no pixels are compared. Features go to the
 * pipeline asset's renderer 0 and add their passes for a camera from there. The last test makes
 * its own engine inside a loop, because it is the engine's destruction that it exercises.
 */
#include "platform/render/command_buffer.h"
#include "platform/render/graphics.h"
#include "platform/render/render_objects.h"
#include "platform/render/render_texture.h"
#include "platform/render/scriptable_render_context.h"
#include "platform/render/scriptable_render_pass.h"
#include "platform/render/scriptable_renderer.h"
#include "platform/render/scriptable_renderer_feature.h"
#include "platform/render/shader_globals.h"
#include "platform/render/temporary_texture_pool.h"
#include "platform/render/tests/render_fixture.h"
#include "platform/render/universal_render_pipeline_asset.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zq {
namespace {

using test::RenderFixture;
using ::testing::ElementsAre;

// The layer the engine names "UI" by default. It is a bit index, so a mask for it is 1 << 5, which
// is 32.
constexpr int kUI = 5;

// A feature whose passes blit the camera's image through a temporary and
// note when they ran.
class NotingFeature : public ScriptableRendererFeature {
public:
    class Pass : public ScriptableRenderPass {
    public:
        // Takes the event as a plain int so that a test can pick a value such as 548 directly. The
        // journal is held by reference and must outlive the pass.
        Pass(std::string n, int event, std::vector<std::string>& journal, std::shared_ptr<Material> m)
            : ScriptableRenderPass(std::move(n), static_cast<RenderPassEvent>(event)), journal_(journal),
              material_(std::move(m)) {}
        void Execute(ScriptableRenderContext& context, RenderingData& data) override {
            journal_.push_back(name + "@" + data.camera->gameObject().name());
            CommandBuffer cmd(name);
            // Half the camera's target each way, so a 1080 by 1920 screen gives 540 by 960. No
            // release follows, because the camera gives its temporaries back when it ends.
            cmd.GetTemporaryRT("_Temp", data.cameraTargetDescriptor.width / 2,
                               data.cameraTargetDescriptor.height / 2);
            material_->SetFloat("_Offset", 0.5f);
            cmd.Blit(RenderTargetIdentifier::CameraTarget(), "_Temp", material_, 1);
            material_->SetFloat("_Offset", 0.75f); // the value when the buffer runs counts
            cmd.SetGlobalFloat("_FeatureTime", 2);
            context.ExecuteCommandBuffer(cmd);
        }

    private:
        std::vector<std::string>& journal_;
        std::shared_ptr<Material> material_;
    };
    explicit NotingFeature(std::vector<std::string>& journal) : journal_(journal) {}
    const char* typeName() const override { return "NotingFeature"; }
    // Builds the passes that AddRenderPasses hands out, so it has to run before the first frame.
    // All three share one material, and their events are 548, 300 and 250.
    void Create() override {
        auto m = std::make_shared<Material>(Shader::Named("Test/Blur"));
        late_ = std::make_unique<Pass>("Late", 548, journal_, m);
        early_ = std::make_unique<Pass>("Early", 300, journal_, m);
        sameAsOpaque_ = std::make_unique<Pass>("WithOpaques", 250, journal_, m);
        ++created;
    }
    // Enqueues in the reverse of the event order, so a right order in the record proves that the
    // renderer sorts by event. Only raw pointers are passed on: the feature keeps owning the
    // passes and must stay alive while they are queued.
    void AddRenderPasses(ScriptableRenderer& renderer, RenderingData&) override {
        renderer.EnqueuePass(late_.get());
        renderer.EnqueuePass(early_.get());
        renderer.EnqueuePass(sameAsOpaque_.get());
    }
    // Counts the calls of Create; a test expects 1 as soon as the feature has been added, before
    // any frame.
    int created = 0;

private:
    std::vector<std::string>& journal_;
    std::unique_ptr<Pass> late_, early_, sameAsOpaque_;
};

struct RenderPipelineTest : RenderFixture {
    std::vector<std::string> journal;
    // The returned pointer refers to the same feature the renderer was given, so a test can still
    // switch it off between frames.
    std::shared_ptr<NotingFeature> addFeature() {
        auto f = std::make_shared<NotingFeature>(journal);
        f->name = "Noting";
        pipeline().asset()->GetRenderer(0)->AddRendererFeature(f);
        return f;
    }
};

TEST_F(RenderPipelineTest, ABaseCameraDrawsItsStackAfterItselfAndCullsByLayer) {
    // ~(1 << 5) clears only the UI bit, so this camera draws every layer but UI and the button is
    // left to the overlay.
    Camera& main = camera("Main Camera", 0, ~(1 << kUI));
    Camera& ui = camera("ui_camera", 1, 1 << kUI, CameraRenderType::Overlay);
    Camera& loose = camera("loose overlay", 2, -1, CameraRenderType::Overlay);
    (void)loose;
    // A mask of 0 draws no layer, yet the camera still gets its own record.
    Camera& notOverlay = camera("second base", 3, 0);
    // The second entry is a base camera on purpose: it is passed over as part of the stack and
    // draws later on its own.
    main.additionalData()->cameraStack = {&ui, &notOverlay};
    renderer("hero", 0);
    // Queue 3000 puts the glass among the transparent objects, while the hero keeps its shader's
    // queue and is drawn with the opaque ones.
    renderer("glass", 0, 3000);
    renderer("button", kUI);
    step();

    // Asserted rather than expected, because the lines below index the three records: main, its
    // overlay, then the second base.
    ASSERT_EQ(frame().cameras.size(), 3u)
        << "a loose overlay is not drawn; a base in a stack is skipped there";
    const CameraRecord& m = frame().cameras[0];
    const CameraRecord& u = frame().cameras[1];
    EXPECT_EQ(m.camera, "Main Camera");
    EXPECT_FALSE(m.overlay);
    EXPECT_EQ(u.camera, "ui_camera");
    EXPECT_TRUE(u.overlay);
    EXPECT_EQ(frame().cameras[2].camera, "second base");
    EXPECT_EQ(u.target.name, "Screen") << "an overlay draws into its base's target";
    EXPECT_EQ(u.target.width, 1080);

    EXPECT_THAT(passNames(m), ElementsAre("DrawOpaqueObjects", "DrawTransparentObjects"));
    EXPECT_THAT(names(m.pass("DrawOpaqueObjects")->commands[0].renderers), ElementsAre("hero"));
    EXPECT_THAT(names(m.pass("DrawTransparentObjects")->commands[0].renderers), ElementsAre("glass"));
    EXPECT_THAT(names(u.pass("DrawOpaqueObjects")->commands[0].renderers), ElementsAre("button"));
    // This list holds base cameras only, so the overlay is missing here although it has a record
    // of its own.
    EXPECT_EQ(frame().frameCameras, (std::vector<std::string>{"Main Camera", "second base"}));
}

TEST_F(RenderPipelineTest, PassesRunByEventInEnqueueOrderWithTheirBlitsRecorded) {
    auto feature = addFeature();
    EXPECT_EQ(feature->created, 1);
    Camera& cam = camera("Main Camera", 0);
    auto data = cam.additionalData();
    data->renderPostProcessing = true;
    data->antialiasing = AntialiasingMode::FastApproximateAntialiasing;
    data->stopNaN = true;
    step();
    const CameraRecord& c = frame().cameras.at(0);
    // The pass at 250 comes right after the opaque draw, the one at 300 still before the
    // transparent draw, and the one at 548 after it but ahead of post-processing. They were
    // enqueued as Late, Early, WithOpaques.
    EXPECT_THAT(passNames(c), ElementsAre("DrawOpaqueObjects", "WithOpaques", "Early",
                                          "DrawTransparentObjects", "Late", "PostProcessing"));
    EXPECT_EQ(c.pass("Late")->event, 548);
    EXPECT_EQ(c.pass("PostProcessing")->commands.at(0).name, "antialiasing FXAA, stop NaN");

    const auto& cmds = c.pass("Early")->commands;
    // One entry for each call made on the command buffer, in the order of the calls: temporary,
    // blit, global float.
    ASSERT_EQ(cmds.size(), 3u);
    EXPECT_EQ(cmds[0].kind, RenderCommandKind::GetTemporaryRT);
    EXPECT_EQ(cmds[1].kind, RenderCommandKind::Blit);
    EXPECT_EQ(cmds[1].source.name, "Screen");
    EXPECT_EQ(cmds[1].destination.name, "_Temp");
    EXPECT_EQ(cmds[1].destination.width, 540);
    EXPECT_EQ(cmds[1].destination.height, 960);
    EXPECT_EQ(cmds[1].shader, "Test/Blur");
    EXPECT_EQ(cmds[1].pass, 1);
    EXPECT_DOUBLE_EQ(cmds[1].floats.at("_Offset"), 0.75);
    EXPECT_EQ(cmds[2].kind, RenderCommandKind::SetGlobalFloat);
    EXPECT_FLOAT_EQ(ShaderGlobals::current().GetGlobalFloat("_FeatureTime"), 2);
    EXPECT_EQ(TemporaryTexturePool::current().temporaryBalance(), 0)
        << "the camera's temporaries go back at its end";
    // Three passes asked for "_Temp" at the same size, so one texture served them all.
    EXPECT_EQ(TemporaryTexturePool::current().temporaryCreated(), 1) << "reused by the camera's later passes";
    // One blit from each of the feature's three passes.
    EXPECT_EQ(frame().commands(RenderCommandKind::Blit).size(), 3u);

    // Switching the feature off removes its three passes from the next frame. PostProcessing
    // stays, since it comes from the camera's own settings.
    feature->SetActive(false);
    step();
    EXPECT_THAT(passNames(frame().cameras.at(0)),
                ElementsAre("DrawOpaqueObjects", "DrawTransparentObjects", "PostProcessing"));
}

TEST_F(RenderPipelineTest, OnlyTheLastFrameIsKept) {
    camera("Main Camera", 0);
    auto rt = RenderTexture::GetTemporary(10, 10);
    rt->name = "between";
    step();
    // Copied out as a number, because frame() will show the next frame's record after the step.
    const std::int64_t first = frame().frame;
    Graphics::Blit(nullptr, rt); // in the next frame's record
    // A blit leaves its destination set as the active target.
    EXPECT_EQ(RenderTexture::active(), rt);
    // The finished record is not added to; the blit waits for the frame that follows.
    EXPECT_TRUE(frame().immediate.empty());
    step();
    EXPECT_EQ(frame().frame, first + 1);
    ASSERT_EQ(frame().immediate.size(), 1u);
    EXPECT_EQ(frame().immediate[0].destination.name, "between");
    EXPECT_EQ(frame().cameras.size(), 1u);
    step();
    // The blit was recorded for one frame only and does not carry over.
    EXPECT_TRUE(frame().immediate.empty());
    RenderTexture::ReleaseTemporary(rt);
}

TEST_F(RenderPipelineTest, FrameCallbacksSeeTheBaseCamerasByDepthInEnablingOrder) {
    Camera& a = camera("a", 0);
    Camera& b = camera("b", -1);
    Camera& c = camera("c", 0);
    // This camera and the overlay at -9 have the lowest depths, so either would come first in the
    // list if it were not left out.
    Camera& off = camera("off", -5);
    off.setEnabled(false);
    camera("overlay", -9, -1, CameraRenderType::Overlay);
    std::vector<std::string> seen;
    // Both callbacks are kept in variables because removing one takes the same object that was
    // added.
    auto begin =
        RenderPipeline::FrameCallback::from([&](ScriptableRenderContext&, const std::vector<Camera*>& cams) {
            for (Camera* cam : cams) seen.push_back("begin " + cam->gameObject().name());
        });
    auto end =
        RenderPipeline::FrameCallback::from([&](ScriptableRenderContext&, const std::vector<Camera*>& cams) {
            seen.push_back("end " + std::to_string(cams.size()));
        });
    pipeline().addBeginFrameRendering(begin);
    pipeline().addEndFrameRendering(end);
    step();
    // Depth decides first, so b at -1 leads; a and c tie at 0 and follow in the order they were
    // enabled.
    EXPECT_THAT(seen, ElementsAre("begin b", "begin a", "begin c", "end 3"));
    a.setEnabled(false);
    a.setEnabled(true); // enabled again: after c
    seen.clear();
    step();
    EXPECT_THAT(seen, ElementsAre("begin b", "begin c", "begin a", "end 3"));
    // The lambdas refer to the local "seen", while the engine belongs to the fixture and outlives
    // this body, so they have to be removed before the test returns.
    pipeline().removeBeginFrameRendering(begin);
    pipeline().removeEndFrameRendering(end);
    seen.clear();
    step();
    EXPECT_TRUE(seen.empty());
    (void)b;
    (void)c;
}

TEST_F(RenderPipelineTest, CaptureActionsCopyTheStacksFinalImage) {
    Camera& main = camera("Main Camera", 0);
    Camera& ui = camera("ui_camera", 1, -1, CameraRenderType::Overlay);
    main.additionalData()->cameraStack = {&ui};
    auto srcRT = RenderTexture::GetTemporary(1080, 1920);
    srcRT->name = "srcRT";
    int calls = 0;
    // Given the final image and a command buffer to record into. The lambda captures locals by
    // reference, so the action must not run after the test body ends.
    Camera::CaptureAction copy =
        Camera::CaptureAction::from([&](const RenderTargetIdentifier& source, CommandBuffer& cmd) {
            ++calls;
            cmd.Blit(source, srcRT);
        });
    main.AddCaptureAction(copy);
    step();
    // Once for the whole stack, not once for each of its two cameras.
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(frame().cameras.size(), 2u);
    const PassRecord* capture = frame().cameras[0].pass("Capture");
    ASSERT_TRUE(capture) << "on the base camera's record, after its overlays";
    EXPECT_EQ(capture->event, 1000);
    EXPECT_EQ(capture->commands.at(0).source.name, "Screen");
    EXPECT_EQ(capture->commands.at(0).destination.name, "srcRT");
    // Removed by the same object that was added. Afterwards no Capture pass is recorded at all,
    // rather than an empty one.
    main.RemoveCaptureAction(copy);
    step();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(frame().cameras[0].pass("Capture"), nullptr);
    RenderTexture::ReleaseTemporary(srcRT);
}

TEST_F(RenderPipelineTest, RenderObjectsRedrawsItsLayersAtItsEvent) {
    auto redraw = std::make_shared<RenderObjects>();
    redraw->name = "Highlight";
    redraw->settings.Event = RenderPassEvent::AfterRenderingTransparents;
    // A mask, not a layer number: bit 9 selects the hero's layer and leaves out the tree on layer
    // 0.
    redraw->settings.filterSettings.layerMask = 1 << 9;
    redraw->settings.overrideMaterial = std::make_shared<Material>(Shader::Named("Test/Outline"));
    pipeline().asset()->GetRenderer(0)->AddRendererFeature(redraw);
    camera("Main Camera", 0);
    renderer("hero", 9);
    renderer("tree", 0);
    step();
    const PassRecord* p = frame().cameras.at(0).pass("Highlight");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->event, 500);
    EXPECT_THAT(names(p->commands.at(0).renderers), ElementsAre("hero"));
    // The override material's shader is recorded in place of the hero's own "Test/Unlit".
    EXPECT_EQ(p->commands.at(0).shader, "Test/Outline");
}

TEST_F(RenderPipelineTest, ACameraWithATargetTextureDrawsIntoIt) {
    Camera& cam = camera("Preview", 0);
    cam.cameraType = CameraType::Preview;
    cam.targetTexture = std::make_shared<RenderTexture>(RenderTextureDescriptor{256, 128});
    cam.targetTexture->name = "portrait";
    // The size follows the target texture at once, before any frame has run.
    EXPECT_EQ(cam.pixelWidth(), 256);
    step();
    EXPECT_EQ(frame().cameras.at(0).target.name, "portrait");
    EXPECT_EQ(frame().cameras.at(0).target.height, 128);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    destroy(cam.gameObject()); // carried out at the end of the next frame
    // Two steps are needed: the camera is destroyed only at the end of the first, so the second is
    // the first frame without it.
    step();
    step();
    EXPECT_TRUE(Camera::allCameras().empty());
    EXPECT_TRUE(frame().cameras.empty());
}

// A temporary a command buffer took outside any camera and never gave back
// goes with the engine, whichever of the pipeline and the pool goes first.
TEST(RenderPipelineShutDown, LeftoverTemporariesGoWithTheEngine) {
    for (bool poolFirst : {false, true}) {
        LogCapture log;
        Engine engine;
        // Asking for the pool before anything else here touches the pipeline gives the other order
        // of the two.
        if (poolFirst) TemporaryTexturePool::current();
        CommandBuffer cmd("left over");
        cmd.GetTemporaryRT("_Kept", 16, 16);
        Graphics::ExecuteCommandBuffer(cmd);
        // One taken and none given back. The engine is destroyed at the end of each turn of the
        // loop with this temporary still out, and that shutdown is what the test exercises.
        EXPECT_EQ(TemporaryTexturePool::current().temporaryBalance(), 1);
        GameObject::create("cam").addComponent<Camera>();
    }
}

} // namespace
} // namespace zq
