/*
 * Checks straight lines between two points, from the pooled manager that draws them to the
 * components whose settings come from template files. Each test builds a Package, which writes a
 * line template into a temporary folder and registers the readers, so loading takes the same path
 * as for packaged content. DrawLine then instantiates the template under a common root and writes
 * length, speed and colour into the mesh, where the tests read them back. The line manager is a
 * singleton, so handles run on within a test and start at 1 in the next.
 */
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/content/resources.h"
#include "platform/content/template_component_readers.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/look_rotation.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/templates/render_component_readers.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "world/fx/fx_component_readers.h"
#include "world/fx/line_manager.h"
#include "world/fx/marching_line_test.h"
#include "world/fx/zq_line_renderer.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using content::Resources;

// The quad is one unit long in y, from 0 to 1, so a y scale equal to the distance gives the line
// its length. It sits in the first child, the place where DrawLine looks for the mesh.
constexpr const char* kLine = R"({"name": "Line", "children": [{"name": "Quad", "components": [
    {"type": "MeshRenderer", "mesh": {"name": "Quad",
     "vertices": [[-0.5, 0, 0], [0.5, 0, 0], [-0.5, 1, 0], [0.5, 1, 0]]}}]}]})";

// Built-in resources in a temporary package folder, read with the render and
// effect readers.
struct Package {
    // Declared first and so destroyed last: the folder is still there while the engine and the log
    // are taken down.
    test_support::TempDir dir{"two_point_lines"};
    Engine engine;
    LogCapture log;
    explicit Package(const char* line = kLine) {
        // The reset comes before the registration, so the readers go into fresh singletons and
        // nothing from an earlier test, such as a used handle, carries over.
        resetSingletons();
        registerRenderContent(content::TemplateComponentReaders::Instance());
        registerFxContent(content::TemplateComponentReaders::Instance());
        Resources::setPackagedFolder(dir.path().string());
        // A null text writes no file, which is how a test asks for a missing template.
        if (line) test_support::writeText(dir / "Resources" / "DrawLine" / "Line.prefab.json", line);
    }
    ~Package() {
        Resources::setPackagedFolder("");
        resetSingletons();
    }
};

MeshRenderer& quadOf(GameObject& line) {
    return *line.transform().getChild(0).gameObject().getComponent<MeshRenderer>();
}

TEST(TwoPointLines, DrawLinePlacesColoursAndPoolsLinesByHandle) {
    Package p;
    auto& lines = LineManager::Instance();
    const Color red{1, 0, 0, 1};
    EXPECT_EQ(lines.DrawLine({0, 0, 0}, {0, 0, 4}, red, 2), 1);
    EXPECT_EQ(lines.DrawLine({0, 0, 0}, {3, 0, 0}, Color{0, 1, 0, 1}, 5), 2);
    GameObject* root = GameObject::find("LineRoot");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->transform().childCount(), 2u);
    GameObject& first = root->transform().getChild(0).gameObject();
    // The ends are z = 0 and z = 4, so the middle is z = 2.
    EXPECT_TRUE(math::approx(first.transform().position(), {0, 0, 2})) << "at the midpoint";
    EXPECT_TRUE(math::approx(first.transform().forward(), {0, 0, 1}));
    GameObject& second = root->transform().getChild(1).gameObject();
    EXPECT_TRUE(math::approx(second.transform().forward(), {1, 0, 0})) << "looks along end - start";
    // The distance from (0, 0, 0) to (3, 0, 0) is 3; it goes into the child's y scale and leaves
    // the root unscaled.
    EXPECT_TRUE(math::approx(second.transform().getChild(0).localScale(), {1, 3, 1}));
    Mesh& mesh = *quadOf(first).mesh;
    ASSERT_EQ(mesh.colors.size(), 4u);
    // Colour, length and speed are stored per vertex, so all four must agree or the values would
    // vary across the quad.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(mesh.colors[i], toColor32(red));
        EXPECT_FLOAT_EQ(mesh.uv2[i].x, 4) << "the length";
        EXPECT_FLOAT_EQ(mesh.uv2[i].y, 2) << "the speed";
    }
    // With a shared mesh, the green of the second line would overwrite the red of the first.
    EXPECT_NE(quadOf(first).mesh, quadOf(second).mesh) << "each line colours a mesh of its own";
    EXPECT_EQ(quadOf(second).mesh->colors[0], toColor32(Color{0, 1, 0, 1}));

    // The second call repeats a handle already given back and 42 was never given out. Both must be
    // ignored: a line pooled twice could be handed to two callers.
    lines.BackLine(1);
    lines.BackLine(1);
    lines.BackLine(42);
    // A returned line is moved far away instead of being deactivated, so it stays active while it
    // waits in the pool.
    EXPECT_TRUE(math::approx(first.transform().localPosition(), {1000, 1000, 1000}));
    EXPECT_TRUE(first.activeSelf());
    EXPECT_EQ(lines.m_linePool.size(), 1u) << "an unknown handle is not taken twice";
    // The object is reused but the handle is not: the caller gets 3, so an old handle 1 can never
    // refer to the new line.
    EXPECT_EQ(lines.DrawLine({0, 0, 0}, {0, 0, 1}, red, 1), 3);
    EXPECT_EQ(lines.m_drawLines.at(3).get(), &first) << "the first object comes back from the pool";
    EXPECT_EQ(root->transform().childCount(), 2u);
}

TEST(TwoPointLines, ATemplateWithoutAMeshChildGivesNoHandle) {
    // The casts give the text and the null pointer one common type, which the braced list needs.
    // The first case has a root without children, the second no file; each must return 0, which is
    // no valid handle, and log exactly one error.
    for (const char* tpl :
         {static_cast<const char*>(R"({"name": "Line"})"), static_cast<const char*>(nullptr)}) {
        Package p(tpl);
        EXPECT_EQ(LineManager::Instance().DrawLine({0, 0, 0}, {1, 0, 0}, Color{1, 1, 1, 1}, 1), 0);
        EXPECT_EQ(p.log.count(LogLevel::Error), 1u);
        EXPECT_TRUE(p.log.contains(tpl ? "has no mesh in its first child" : "DrawLine/Line is missing"));
    }
}

TEST(TwoPointLines, TheMarchingLineTestDrawsOneLineWhenItStarts) {
    Package p;
    test_support::writeText(p.dir / "Resources" / "March.prefab.json", R"({"name": "March", "components": [
        {"type": "MarchingLineTest", "marchingLineStart": "A", "marchingLineEnd": "B", "marchingLineSpeed": 3}],
        "children": [{"name": "A"}, {"name": "B"}]})");
    auto tpl = exactAs<ObjectTemplate>(Resources::Load("March", AssetKind::ObjectTemplate));
    ASSERT_TRUE(tpl);
    GameObject& march = instantiate(*tpl->root);
    // The end is moved after the copy is made but before the first frame. The line is drawn when
    // the component starts, so this position gives the length 2 checked below.
    march.transform().find("B")->setLocalPosition({0, 0, 2});
    p.engine.step(0.02);
    auto* test = march.getComponent<MarchingLineTest>();
    ASSERT_NE(test, nullptr);
    EXPECT_EQ(test->m_lineHandles, std::vector<int>{1});
    // The template names its ends by text. After instantiation they must point to the children of
    // this copy, not to those of the template.
    EXPECT_EQ(test->marchingLineStart.get(), march.transform().find("A")) << "references follow the copy";
    MeshRenderer& quad = quadOf(*LineManager::Instance().m_drawLines.at(1).get());
    EXPECT_FLOAT_EQ(quad.mesh->uv2[0].x, 2);
    EXPECT_FLOAT_EQ(quad.mesh->uv2[0].y, 3);
    EXPECT_EQ(quad.mesh->colors[0], toColor32(Color{0.5f, 0.5f, 0.5f, 1})) << "grey at construction";
}

TEST(TwoPointLines, RouteTemplatesReadTheirWaypointsAndLooks) {
    Package p;
    // Several values differ from what an untouched component shows in the route tests (background
    // line and sync on, width 0.01), so a reader that skipped one of these fields would be
    // noticed.
    test_support::writeText(p.dir / "Resources" / "Route.prefab.json", R"({"name": "Route", "components": [
        {"type": "ZqLineRenderer", "addPointList": ["P0", null, "P1"], "lineParent": "Lines",
         "textureMode": "Tile", "addBgLine": false, "addFlowLine": true, "flowTextureMode": "Stretch",
         "lineWidth": 0.5, "interval": 0.25, "speed": 2, "syncPoint": false}],
        "children": [{"name": "P0"}, {"name": "P1"}, {"name": "Lines"}]})");
    auto tpl = exactAs<ObjectTemplate>(Resources::Load("Route", AssetKind::ObjectTemplate));
    ASSERT_TRUE(tpl) << (p.log.entries().empty() ? "" : p.log.entries().back().text);
    GameObject& go = instantiate(*tpl->root);
    auto* r = go.getComponent<ZqLineRenderer>();
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->addPointList.size(), 3u);
    EXPECT_EQ(r->addPointList[0].get(), go.transform().find("P0"));
    // The null entry keeps its place, so the waypoints after it do not shift to a lower index.
    EXPECT_EQ(r->addPointList[1].get(), nullptr);
    EXPECT_EQ(r->addPointList[2].get(), go.transform().find("P1"));
    EXPECT_EQ(r->lineParent.get(), go.transform().find("Lines"));
    EXPECT_EQ(r->textureMode, LineTextureMode::Tile);
    EXPECT_EQ(r->flowTextureMode, LineTextureMode::Stretch);
    EXPECT_FALSE(r->addBgLine);
    EXPECT_TRUE(r->addFlowLine);
    EXPECT_FLOAT_EQ(r->lineWidth, 0.5f);
    EXPECT_FLOAT_EQ(r->interval, 0.25f);
    EXPECT_FLOAT_EQ(r->speed, 2);
    EXPECT_FALSE(r->syncPoint);
    EXPECT_EQ(ZqLineRenderer::Instance(), r);
}

TEST(TwoPointLines, LookRotationTurnsForwardOntoTheDirection) {
    // The directions include a half turn, lengths other than 1, and straight up and down, where
    // the direction is parallel to the up axis and a cross product with it would vanish.
    for (Vector3 dir : {Vector3{0, 0, 1}, Vector3{1, 0, 0}, Vector3{0, 0, -3}, Vector3{1, 2, 3},
                        Vector3{0, 5, 0}, Vector3{0, -1, 0}}) {
        const Quaternion q = lookRotation(dir);
        EXPECT_TRUE(math::approx(q * Vector3::forward(), dir.normalized(), 1e-4f))
            << dir.x << " " << dir.y << " " << dir.z;
        // Close to vertical, the turned up axis lies almost flat and its y has no dependable sign,
        // so the check is left out there.
        if (std::fabs(dir.normalized().y) < 0.99f) {
            EXPECT_GT((q * Vector3::up()).y, 0) << "up stays up";
        }
    }
    // A zero vector has no direction to normalise; the result is the identity and not NaN.
    EXPECT_EQ(lookRotation({0, 0, 0}), Quaternion::identity());
}

} // namespace
} // namespace zq
