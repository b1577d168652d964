/*
 * Checks what happens around a camera's rendering: begin notices, nested renders, attached command
 * buffers, recorded mesh draws and the matrices for mirrors. The tests set up cameras through the
 * shared fixture, run a frame with step, then read the recorded frame. The matrix test needs no
 * engine and works on numbers alone.
 */
#include "platform/render/camera_command_buffers.h"
#include "platform/render/camera_matrices.h"
#include "platform/render/command_buffer.h"
#include "platform/render/instanced_rendering.h"
#include "platform/render/mesh.h"
#include "platform/render/render_texture.h"
#include "platform/render/temporary_texture_pool.h"
#include "platform/render/tests/render_fixture.h"

#include <gmock/gmock.h>

namespace zq::test {
namespace {

using ::testing::ElementsAre;

// The journal records begin notices in the order they arrive, which can differ from the order in
// which the cameras' frames are recorded.
struct CameraNotices : RenderFixture {
    std::vector<std::string> journal;
    void note(ScriptableRenderContext&, Camera& c) { journal.push_back("begin " + c.gameObject().name()); }
};

TEST_F(CameraNotices, EachCameraIsToldBeforeItRendersAndANestedRenderComesFirst) {
    Camera& main = camera("main", 0);
    Camera& ui = camera("ui", 1, -1, CameraRenderType::Overlay);
    main.additionalData()->cameraStack = {&ui};
    Camera& hidden = camera("hidden", -10);
    // Disabled, so it does not render by itself; its one render per step comes from the
    // RenderSingleCamera call below.
    hidden.setEnabled(false);
    auto rt = RenderTexture::GetTemporary(64, 32);
    rt->name = "mirror";
    hidden.targetTexture = rt;
    auto cb = RenderPipeline::CameraCallback::of(static_cast<CameraNotices*>(this), &CameraNotices::note);
    // Registered ahead of the nesting callback, so "begin main" is in the journal before the
    // nested render adds "begin hidden".
    pipeline().addBeginCameraRendering(cb);
    bool nested = false;
    pipeline().addBeginCameraRendering(
        RenderPipeline::CameraCallback::from([&](ScriptableRenderContext&, Camera& c) {
            // The nested render raises this same notice for the hidden camera; without the guard
            // it would start another render, and so on without end.
            if (&c != &main || nested) return;
            nested = true;
            pipeline().invertCulling = true;
            pipeline().RenderSingleCamera(hidden);
            // Put back before main itself draws, which is why main's record below has no inverted
            // culling.
            pipeline().invertCulling = false;
            nested = false;
        }));
    renderer("mirror plane", 0);
    std::vector<std::string> drawnBy;
    const auto id = pipeline().addWillRenderObject(
        *GameObject::find("mirror plane"), [&](Camera& c) { drawnBy.push_back(c.gameObject().name()); });
    step();
    EXPECT_THAT(journal, ElementsAre("begin main", "begin hidden", "begin ui"));
    ASSERT_EQ(frame().cameras.size(), 3u);
    // The hidden camera is recorded first because its render finishes inside main's begin notice,
    // before main has drawn anything.
    EXPECT_EQ(frame().cameras[0].camera, "hidden");
    EXPECT_TRUE(frame().cameras[0].nested);
    EXPECT_TRUE(frame().cameras[0].invertCulling);
    EXPECT_EQ(frame().cameras[0].target.name, "mirror");
    EXPECT_EQ(frame().cameras[0].target.width, 64);
    EXPECT_EQ(frame().cameras[1].camera, "main");
    EXPECT_FALSE(frame().cameras[1].invertCulling);
    EXPECT_THAT(drawnBy, ElementsAre("hidden", "main", "ui"));

    // Removal goes by the id and by the same callback object that were used to add them. The
    // nesting callback stays registered, so the hidden camera still renders in the next step, but
    // nothing notes it.
    pipeline().removeWillRenderObject(id);
    pipeline().removeBeginCameraRendering(cb);
    journal.clear();
    drawnBy.clear();
    step();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(drawnBy.empty());
    RenderTexture::ReleaseTemporary(rt);
}

TEST_F(CameraNotices, AttachedBuffersRunBeforeTheOpaqueObjectsAndTheirTemporariesGoBack) {
    Camera& a = camera("a", 0);
    auto cmd = std::make_shared<CommandBuffer>("extra");
    // The buffer takes a temporary target and has no command to release it, so the zero balance
    // below shows that it is given back after the buffer has run.
    cmd->GetTemporaryRT("_Temp1", 16, 16, 24);
    cmd->SetRenderTarget(RenderTargetIdentifier("_Temp1"));
    CameraCommandBuffers::current().AddCommandBuffer(a, CameraEvent::BeforeForwardOpaque, cmd);
    step();
    EXPECT_THAT(passNames(frame().cameras[0]),
                ElementsAre("BeforeForwardOpaque", "DrawOpaqueObjects", "DrawTransparentObjects"));
    EXPECT_EQ(TemporaryTexturePool::current().temporaryBalance(), 0);
    destroyImmediate(a.gameObject());
    EXPECT_EQ(CameraCommandBuffers::current().count(), 0) << "a destroyed camera's buffers are dropped";
}

TEST_F(CameraNotices, EveryCameraAndPlainDrawsAreRecordedWithTheirSettings) {
    camera("a", 0);
    camera("b", 1);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "quad";
    const Matrix4x4 m[2] = {Matrix4x4::identity(), Matrix4x4::identity()};
    auto& draws = InstancedRendering::current();
    // Two matrices with a count of 2 make one instanced record, and the plain DrawMesh makes a
    // second one. The records keep the order of the calls.
    draws.DrawMeshInstancedEveryCamera(mesh, 0, nullptr, m, 2, nullptr, false, true, 3);
    draws.DrawMesh(mesh, m[0], nullptr, 4, nullptr, 0, nullptr, true, false, false);
    step();
    ASSERT_EQ(draws.lastFrame().size(), 2u);
    EXPECT_TRUE(draws.lastFrame()[0].everyCamera);
    EXPECT_TRUE(draws.lastFrame()[0].instanced);
    EXPECT_EQ(draws.lastFrame()[0].count, 2);
    EXPECT_FALSE(draws.lastFrame()[1].instanced);
    EXPECT_TRUE(draws.lastFrame()[1].castShadows);
    EXPECT_EQ(draws.lastFrame()[1].layer, 4);
}

TEST(CameraMatricesTest, TheObliqueNearPlaneIsTheGivenPlaneAndTheReflectionMirrors) {
    const Matrix4x4 p = CameraMatrices::perspective(60, 16.0f / 9, 0.3f, 1000);
    // The plane z = -2 in camera space, facing away from the camera.
    const Vector4 plane{0, 0, -1, -2};
    const Matrix4x4 o = CameraMatrices::oblique(p, plane);
    // Both points satisfy the plane equation: -1 * -2 - 2 = 0. Rows 2 and 3 of the matrix give
    // clip z and w, and depth runs from -1 at the near plane, so z / w must be -1 even off the
    // axis.
    for (Vector3 point : {Vector3{0, 0, -2}, Vector3{0.5f, 0.3f, -2}}) {
        const float z = o.at(2, 0) * point.x + o.at(2, 1) * point.y + o.at(2, 2) * point.z + o.at(2, 3);
        const float w = o.at(3, 0) * point.x + o.at(3, 1) * point.y + o.at(3, 2) * point.z + o.at(3, 3);
        EXPECT_NEAR(z / w, -1, 1e-4) << "on the near plane";
    }
    // The plane is y - 1 = 0, so a height of 3 mirrors to 2 * 1 - 3 = -1 while x and z stay.
    const Matrix4x4 r = CameraMatrices::reflection({0, 1, 0, -1});
    const Vector3 mirrored = r.multiplyPoint({2, 3, 4});
    EXPECT_NEAR(mirrored.x, 2, 1e-5);
    EXPECT_NEAR(mirrored.y, -1, 1e-5) << "through y = 1";
    EXPECT_NEAR(mirrored.z, 4, 1e-5);
}

} // namespace
} // namespace zq::test
