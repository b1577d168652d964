/*
 * Checks two services that work in the render phase: recording instanced draws per camera, and
 * answering which bounding spheres a camera sees. Calls made before a step take effect in it, so
 * the tests look at results on both sides of step. The last test calls the sphere test directly
 * with hand-computed view edges.
 */
#include "platform/render/culling_group.h"
#include "platform/render/instanced_rendering.h"
#include "platform/render/material.h"
#include "platform/render/material_property_block.h"
#include "platform/render/mesh.h"
#include "platform/render/tests/render_fixture.h"

#include "platform/engine/transform.h"

#include <cmath>

namespace zq::test {
namespace {

using Instanced = RenderFixture;

TEST_F(Instanced, DrawsAreRecordedForTheirCameraInTheRenderPhase) {
    Camera& main = camera("Main", 0);
    Camera& other = camera("Other", 1);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "crowd";
    auto material = std::make_shared<Material>(Shader::Named("Crowd"));
    std::vector<Matrix4x4> m(4);
    // Marks the second matrix with an x offset of 7, so the recorded copy can be told from an
    // identity.
    m[1].at(0, 3) = 7;
    MaterialPropertyBlock block;
    const float lerp[] = {0.25f, 0.5f};
    block.SetFloatArray("_SampleLerp", lerp);
    const Vector4 colors[] = {{1, 0, 0, 1}};
    block.SetVectorArray("_BlendColor", colors);
    auto& ir = InstancedRendering::current();
    ir.DrawMeshInstanced(mesh, 0, material, m, 2, &block, true, false, 8, &main);
    // Asks for 9 instances with 4 matrices at hand; the recorded count is cut to 4.
    ir.DrawMeshInstanced(mesh, 0, material, m, 9, nullptr, false, false, 0, &other);
    // Names no camera, and leaves no record: three calls, two draws in the last frame.
    ir.DrawMeshInstanced(mesh, 0, material, m, 2, nullptr, false, false, 0, nullptr);
    EXPECT_TRUE(ir.lastFrame().empty()) << "drawn in the render phase, not before";
    block.Clear(); // the draw kept its copy
    step();
    ASSERT_EQ(ir.lastFrame().size(), 2u);
    const auto d = ir.drawsFor("Main");
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]->meshName, "crowd");
    EXPECT_EQ(d[0]->material, material.get());
    EXPECT_EQ(d[0]->count, 2);
    EXPECT_EQ(d[0]->matrices.size(), 2u);
    EXPECT_FLOAT_EQ(d[0]->matrices[1].at(0, 3), 7);
    EXPECT_EQ(*d[0]->floatArray("_SampleLerp"), (std::vector<float>{0.25f, 0.5f}));
    EXPECT_FLOAT_EQ(d[0]->vectorArray("_BlendColor")->at(0).x, 1);
    EXPECT_EQ(d[0]->floatArray("_Other"), nullptr);
    EXPECT_TRUE(d[0]->castShadows);
    EXPECT_EQ(d[0]->layer, 8);
    EXPECT_EQ(ir.drawsFor("Other")[0]->count, 4) << "no more instances than matrices";
    // A camera switched off before the render phase draws nothing.
    ir.DrawMeshInstanced(mesh, 0, material, m, 1, nullptr, false, false, 0, &main);
    // Disabled after the draw was queued, so the camera's state counts at the render phase and not
    // at the call.
    main.setEnabled(false);
    step();
    EXPECT_TRUE(ir.lastFrame().empty());
}

TEST_F(Instanced, CullingGroupsAnswerFromTheLastRenderPhase) {
    Camera& cam = camera("Main", 0);
    cam.transform().setPosition({0, 0, -10});
    std::vector<BoundingSphere> spheres(4);
    spheres[0] = {{0, 0, 0}, 1};
    spheres[1] = {{50, 0, 0}, 1};
    spheres[2] = {{0, 0, -20}, 1};
    spheres[3] = {{0, 0, 0}, 1};
    CullingGroup g;
    g.SetBoundingSpheres(spheres.data(), 4);
    // The array holds four spheres but three are in use, so index 3 reads invisible although it
    // equals the visible sphere 0.
    g.SetBoundingSphereCount(3);
    g.setTargetCamera(&cam);
    EXPECT_FALSE(g.IsVisible(0)) << "nothing is known before a render phase";
    step();
    EXPECT_TRUE(g.IsVisible(0));
    EXPECT_FALSE(g.IsVisible(1)) << "beside the view";
    EXPECT_FALSE(g.IsVisible(2)) << "behind the camera";
    EXPECT_FALSE(g.IsVisible(3)) << "beyond the count";
    g.SetBoundingSphereCount(4);
    EXPECT_FALSE(g.IsVisible(3)) << "a sphere added since reads invisible";
    // Written straight into the caller's array. The old answer stands until the next step, which
    // sees the new position without another SetBoundingSpheres call, so the group reads this
    // memory during the step and the vector must stay alive and in place.
    spheres[0].position = {50, 0, 0};
    EXPECT_TRUE(g.IsVisible(0));
    step();
    EXPECT_TRUE(g.IsVisible(3));
    EXPECT_FALSE(g.IsVisible(0));
    // Indices outside the range answer false instead of failing.
    EXPECT_FALSE(g.IsVisible(-1));
    EXPECT_FALSE(g.IsVisible(9));
    g.Dispose();
    step();
    EXPECT_FALSE(g.IsVisible(3));
}

TEST_F(Instanced, SpheresAreTestedAgainstPerspectiveAndOrthographicViews) {
    Camera& cam = camera("Main", 0);
    struct Case {
        bool ortho;
        Vector3 centre;
        float radius;
        bool visible;
    };
    // Screen 1080 × 1920: orthographic half sizes 2.8125 × 5; perspective
    // 60° vertically, tan 30° × 0.5625 horizontally.
    const Case cases[] = {
        {true, {0, 0, 5}, 0.1f, true},    {true, {2.9f, 0, 5}, 0.1f, true},  {true, {3.0f, 0, 5}, 0.1f, false},
        {true, {0, 5.05f, 5}, 0.1f, true}, {true, {0, 0, -0.5f}, 0.6f, true}, {true, {0, 0, -0.5f}, 0.4f, false},
        {false, {0, 0, 10}, 0.1f, true},  {false, {0, 5.7f, 10}, 0.1f, true}, {false, {0, 6.0f, 10}, 0.1f, false},
        {false, {3.3f, 0, 10}, 0.1f, true}, {false, {3.6f, 0, 10}, 0.1f, false},
    };
    // A sphere counts as visible when some part of it reaches into the view. Orthographic: 2.9 -
    // 0.1 = 2.8 is inside the 2.8125 edge, 3.0 - 0.1 = 2.9 is not; at z = -0.5 a radius of 0.6
    // reaches in front of the camera and 0.4 does not. Perspective at depth 10: the half height is
    // about 5.77 and the half width about 3.25, so x = 3.3 still touches the edge with radius 0.1
    // and 3.6 misses it.
    for (const Case& c : cases) {
        cam.orthographic = c.ortho;
        EXPECT_EQ(sphereInView(cam, c.centre, c.radius), c.visible)
            << c.ortho << " " << c.centre.x << "," << c.centre.y << "," << c.centre.z;
    }
}

} // namespace
} // namespace zq::test
