/*
 * Runs scene components through engine frames and checks the traces they leave: shader globals and
 * keywords, material values, the recorded frame, the balance of temporary textures and the buffers
 * attached to cameras. A test builds its objects, calls engine.step to let the components work,
 * and then reads those shared stores. Because the stores are singletons, the base fixture resets
 * them before and after each test. The Mirror and Depth fixtures add a ready scene on top and
 * configure their component while its object is inactive, so that enabling it sees finished
 * settings. Clean-up is checked the same way, by destroying or disabling the component and reading
 * the stores again.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/application_quit.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/camera_matrices.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_pipeline.h"
#include "platform/render/render_settings.h"
#include "platform/render/render_texture.h"
#include "platform/render/shader.h"
#include "platform/render/shader_globals.h"
#include "platform/render/temporary_texture_pool.h"
#include "platform/render/universal_additional_camera_data.h"
#include "platform/render/wind_zone.h"
#include "platform/ui/image.h"
#include "platform/render/camera_command_buffers.h"
#include "render/features/depth_renderer.h"
#include "render/features/eye.h"
#include "render/features/mirror_reflection.h"
#include "render/features/multi_lits_container.h"
#include "render/features/planar_reflections.h"
#include "render/features/reset_material_tool.h"
#include "render/features/windzone_extended.h"
#include "ui/zq_ui_blur_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace zq {
namespace {

// The order of construction matters. The log and engine exist before the constructor body resets
// the singletons, and the member initialisers of derived fixtures run after that reset, so the
// objects they create are not swept away by it. On the way out the reset runs while the engine and
// log are still alive.
struct SceneComponents : ::testing::Test {
    LogCapture log;
    Engine engine;
    SceneComponents() { resetSingletons(); }
    ~SceneComponents() override { resetSingletons(); }
    // Looks the value up at the time of the call, so call it after the step that should have
    // published it.
    Vector4 global(const char* name) { return ShaderGlobals::current().GetGlobalVector(name); }
};

// The component replaces x of _windVector with the heading in radians and passes the other parts
// through. The sign runs against the yaw: a turn of +90 degrees gives -pi/2.
TEST_F(SceneComponents, TheWindHeadingIsTheSignedAngleFromWorldForward) {
    GameObject& go = GameObject::create("wind");
    auto& wind = go.addComponent<WindzoneExtended>();
    wind.zone = go.addComponent<WindZone>();
    wind._windVector = {0, 0.5f, 0.25f, 1};
    const float pi = std::numbers::pi_v<float>;
    struct Case {
        Vector3 euler;
        float x;
    };
    // One object is turned through all the cases, so a heading left over from the previous case
    // would show. At 180 degrees both pi and -pi describe the same direction, but the comparison
    // is numeric and pins the positive one.
    for (const Case& c :
         {Case{{0, 90, 0}, -pi / 2}, Case{{0, -90, 0}, pi / 2}, Case{{0, 0, 0}, 0}, Case{{0, 180, 0}, pi}}) {
        go.transform().setEulerAngles(c.euler);
        engine.step(0.1);
        EXPECT_NEAR(global("_WindZone_Vector").x, c.x, 1e-4) << c.euler.y;
        EXPECT_FLOAT_EQ(global("_WindZone_Vector").y, 0.5f) << "the rest is kept";
        EXPECT_FLOAT_EQ(global("_WindZone_Vector").w, 1);
    }
    // Moves the heading off the pi left by the loop to a known, non-zero value, so that a kept
    // heading can be told from one reset to 0.
    go.transform().setEulerAngles({0, 90, 0});
    engine.step(0.1);
    // With the forward vector vertical, its horizontal part has no length and so no angle. The
    // component must hold the previous heading instead of publishing NaN.
    go.transform().setEulerAngles({-90, 0, 0});
    engine.step(0.1);
    EXPECT_NEAR(global("_WindZone_Vector").x, -pi / 2, 1e-4) << "straight up: the last heading stands";
    EXPECT_FALSE(std::isnan(global("_WindZone_Vector").x));
}

// The front normal is the unit vector from the target to the eye, while the transform's forward
// points the other way. A target at (0, 0, 5) gives (0, 0, -1), and one at (5, 0, 0) gives (-1, 0,
// 0).
TEST_F(SceneComponents, TheEyeFacesAwayFromItsTargetAndLooksAtIt) {
    GameObject& go = GameObject::create("eye");
    auto& e = go.addComponent<eye>();
    e.mat = std::make_shared<Material>(Shader::Named("Eye"));
    GameObject& target = GameObject::create("target");
    target.transform().setPosition({0, 0, 5});
    e.dirObject = target.transform();
    engine.step(0.1);
    EXPECT_FLOAT_EQ(e.mat->GetFloat("_anteriorChamberDepth"), 1.441f);
    EXPECT_FLOAT_EQ(e.mat->GetFloat("_radius"), 0.143f);
    EXPECT_FLOAT_EQ(e.mat->GetFloat("_IOR"), 0.538f);
    EXPECT_EQ(e.mat->GetVector("_frontNormalW"), (Vector4{0, 0, -1, 0}));
    target.transform().setPosition({5, 0, 0});
    engine.step(0.1);
    EXPECT_NEAR(e.frontNormal.x, -1, 1e-5);
    EXPECT_NEAR(go.transform().forward().x, 1, 1e-5) << "turned to look at the target";
    // The direction to normalise now has zero length. Both the field and the material are checked,
    // since a NaN sent to the shader would not show in the field alone.
    target.transform().setPosition({0, 0, 0});
    engine.step(0.1);
    EXPECT_NEAR(e.frontNormal.x, -1, 1e-5) << "a target at the eye: the last way stands";
    EXPECT_FALSE(std::isnan(e.mat->GetVector("_frontNormalW").x));
    // The material still holds the normal with x at -1 here, so this equality passes only if
    // quitting writes (0, 0, -1, 0) to it. No step is run in between.
    ApplicationQuit::current().send();
    EXPECT_EQ(e.mat->GetVector("_frontNormalW"), (Vector4{0, 0, -1, 0}));
}

// Publishing waits on a timer: after 0.05 + 0.05 = 0.1 seconds the keyword is still off, and the
// third step brings the total to 0.16 and turns it on. The list is cut at ten entries, in list
// order.
TEST_F(SceneComponents, TwelveLightsPublishTheFirstTenWithOneWarning) {
    GameObject& go = GameObject::create("lights");
    auto& c = go.addComponent<MultiLitsContainer>();
    c.multiLitDistance = 2;
    for (int i = 0; i < 12; ++i) {
        auto& l = GameObject::create("l" + std::to_string(i)).addComponent<Light>();
        l.type = LightType::Point;
        // The index doubles as the x position, so an entry of the published array tells which
        // light it came from.
        l.transform().setPosition({static_cast<float>(i), 1, 2});
        l.range = 3;
        l.color = {1, 0.5f, 0.25f, 1};
        l.intensity = 2;
        c.pointLightList.push_back(l);
    }
    engine.step(0.05);
    auto& g = ShaderGlobals::current();
    engine.step(0.05);
    EXPECT_FALSE(g.IsKeywordEnabled("_ADDLITS")) << "a tenth of a second after start";
    engine.step(0.06);
    EXPECT_TRUE(g.IsKeywordEnabled("_ADDLITS"));
    EXPECT_FLOAT_EQ(g.GetGlobalFloat("_LitCount"), 10);
    EXPECT_FLOAT_EQ(g.GetGlobalFloat("_MultiLitDistance"), 2);
    const auto& pos = g.vectorArrays.at("_LitPosList");
    const auto& col = g.vectorArrays.at("_LitColList");
    ASSERT_EQ(pos.size(), 10u);
    ASSERT_EQ(col.size(), 10u);
    // The fourth component carries a second value: range after the position, intensity after the
    // colour. The colour is not multiplied by the intensity, so (1, 0.5, 0.25) at intensity 2
    // stays as it is with 2 in w. Entry 9 with x = 9 shows that the last two lights were the ones
    // left out.
    EXPECT_EQ(pos[9], (Vector4{9, 1, 2, 3}));
    EXPECT_EQ(col[0], (Vector4{1, 0.5f, 0.25f, 2}));
    // Two lights are over the limit, yet they share a single warning.
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    // The keyword is global and would outlive the container, so the container has to switch it off
    // as it is destroyed. It does so at once, without another step.
    destroyImmediate(go);
    EXPECT_FALSE(g.IsKeywordEnabled("_ADDLITS"));

    auto& empty = GameObject::create("none").addComponent<MultiLitsContainer>();
    (void)empty;
    // The first container's count is still stored and would hide the result, so it is removed
    // before the empty container gets its turn. The 0.2 second step is longer than the 0.16 that
    // was enough above.
    g.floats.erase("_LitCount");
    engine.step(0.2);
    EXPECT_EQ(g.floats.count("_LitCount"), 0u) << "an empty list publishes nothing";
}

// Adding the component does the whole job and no frame is stepped, so the hierarchy and its
// materials must be complete before that call.
TEST_F(SceneComponents, MaterialsBelowAreReboundToTheLoadedShaderOfTheirName) {
    auto loaded = std::make_shared<Shader>();
    loaded->name = "Custom/Toon";
    Shader::Register(loaded);
    GameObject& root = GameObject::create("root");
    GameObject& child = GameObject::create("child", &root.transform());
    // An inactive child makes sure the search below the root does not stop at active objects.
    child.setActive(false);
    auto& r = child.addComponent<MeshRenderer>();
    r.sharedMaterial = std::make_shared<Material>(Shader::Named("Custom/Toon"));
    auto lost = std::make_shared<Material>(Shader::Named("Custom/Gone"));
    auto lostToo = std::make_shared<Material>(Shader::Named("Custom/Gone"));
    // The null slot must be stepped over. The two separate materials naming the same absent shader
    // show that the warning is counted by shader name and not by material.
    r.setSharedMaterials({r.sharedMaterial, lost, nullptr, lostToo});
    auto& img = GameObject::create("img", &root.transform()).addComponent<Image>();
    img.material = std::make_shared<Material>(Shader::Named("Custom/Toon"));
    // Remembered before the tool runs, to prove that a failed lookup leaves the material's shader
    // in place and does not clear it.
    const auto lostShader = lost->shader;
    root.addComponent<ResetMaterialTool>();
    EXPECT_EQ(r.sharedMaterial->shader, loaded) << "inactive objects too";
    EXPECT_EQ(img.material->shader, loaded);
    EXPECT_EQ(lost->shader, lostShader) << "nothing of that name: kept";
    EXPECT_EQ(log.count(LogLevel::Warning), 1u) << "one warning for the name";
}

// The members depend on their order: mirrorRenderer is added to mirrorObject, so mirrorObject must
// be declared first.
struct Mirror : SceneComponents {
    Camera& main = makeCamera();
    GameObject& mirrorObject = GameObject::create("mirror");
    MeshRenderer& mirrorRenderer = mirrorObject.addComponent<MeshRenderer>();
    // The camera is off-centre and both pitched and turned, which keeps every part of its position
    // and forward vector away from zero. A mirrored axis mixed up with another would then change
    // the numbers. The 1920 by 1080 screen is the base for the texture sizes expected below.
    Camera& makeCamera() {
        engine.screen().width = 1920;
        engine.screen().height = 1080;
        GameObject& go = GameObject::create("main");
        go.transform().setPosition({2, 3, -5});
        go.transform().setEulerAngles({30, 10, 0});
        auto& c = go.addComponent<Camera>();
        c.orthographic = false;
        return c;
    }
    // Puts the mirror plane at height 1 and switches the reflection on with the given multiplier.
    // Call it once in a test, because another call would add a second MirrorReflection to the same
    // object.
    MirrorReflection& mirror(PlanarReflections::ResolutionMulltiplier m) {
        mirrorObject.transform().setPosition({0, 1, 0});
        mirrorRenderer.sharedMaterial = std::make_shared<Material>(Shader::Named("Mirror"));
        // Set up as content is: the settings are there before it is enabled.
        mirrorObject.setActive(false);
        auto& mr = mirrorObject.addComponent<MirrorReflection>();
        mr.planarSettings.m_ResolutionMultiplier = m;
        mirrorObject.setActive(true);
        return mr;
    }
    // The result can be null when the last frame has no camera of that name, so check it before
    // use where that is in question.
    const CameraRecord* record(const char* name) {
        return RenderPipeline::current().lastFrame().camera(name);
    }
};

// With a 1920 by 1080 camera, Half gives 960 by 540 and Quarter 480 by 270.
TEST_F(Mirror, HalfIsHalfTheCameraAndQuarterMakesANewTextureNextFrame) {
    MirrorReflection& mr = mirror(PlanarReflections::ResolutionMulltiplier::Half);
    engine.step(0.1);
    PlanarReflections* planar = mr._planarReflections.get();
    ASSERT_NE(planar, nullptr);
    EXPECT_EQ(planar->target.get(), &mirrorObject);
    ASSERT_NE(planar->_reflectionTexture, nullptr);
    EXPECT_EQ(planar->_reflectionTexture->width, 960);
    EXPECT_EQ(planar->_reflectionTexture->height, 540);
    EXPECT_EQ(planar->_reflectionTexture->format(), RenderTextureFormat::RGB111110Float);
    EXPECT_EQ(ShaderGlobals::current().textures.at("_PlanarReflectionTexture"), planar->_reflectionTexture);
    const auto first = planar->_reflectionTexture;

    // The change is made on the settings of the running PlanarReflections and not on the mirror's
    // planarSettings. The next frame must notice it and replace the texture.
    planar->m_settings.m_ResolutionMultiplier = PlanarReflections::ResolutionMulltiplier::Quarter;
    engine.step(0.1);
    EXPECT_NE(planar->_reflectionTexture, first);
    EXPECT_EQ(planar->_reflectionTexture->width, 480);
    EXPECT_EQ(planar->_reflectionTexture->height, 270);
    // The balance counts textures taken and not yet returned. One means only the quarter-size
    // texture is out; two would mean the half-size one had leaked.
    EXPECT_EQ(TemporaryTexturePool::current().temporaryBalance(), 1) << "the old one given back";
    const CameraRecord* nested = record("Planar Reflections");
    ASSERT_NE(nested, nullptr);
    EXPECT_TRUE(nested->nested);
    // Mirroring reverses the winding of triangles, so front faces would be culled unless culling
    // is inverted. The main camera's record must show it back to normal, or the scene itself would
    // be drawn inside out.
    EXPECT_TRUE(nested->invertCulling);
    EXPECT_EQ(nested->target.width, 480);
    EXPECT_FALSE(record("main")->invertCulling) << "culling put back after the reflection";

    // Destroying the mirror has to return the last texture and remove the helper camera's object
    // right away, as no frame follows.
    destroyImmediate(mirrorObject);
    EXPECT_EQ(TemporaryTexturePool::current().temporaryBalance(), 0);
    EXPECT_EQ(GameObject::find("Planar Reflections"), nullptr);
}

// Checks the camera's placement, the render settings during and after the reflection, the clip
// plane and the render order.
TEST_F(Mirror, TheReflectionCameraStandsMirroredInAPlaneAtHeightOne) {
    mirror(PlanarReflections::ResolutionMulltiplier::Third);
    RenderSettings::current().fog = true;
    QualitySettings::current().lodBias = 2;
    // Both start at values the checks below reject, so the test also fails if the callback is not
    // called.
    bool fogDuring = true;
    float biasDuring = 0;
    // The callback list is shared by the whole class and this lambda refers to local variables. It
    // is therefore cleared straight after the step, before those variables go out of scope.
    PlanarReflections::BeginPlanarReflections().push_back([&](ScriptableRenderContext&, Camera& c) {
        EXPECT_EQ(c.cameraType, CameraType::Reflection);
        fogDuring = RenderSettings::current().fog;
        biasDuring = QualitySettings::current().lodBias;
    });
    engine.step(0.1);
    PlanarReflections::BeginPlanarReflections().clear();
    GameObject* go = GameObject::find("Planar Reflections");
    ASSERT_NE(go, nullptr);
    const Vector3 p = go->transform().position();
    EXPECT_NEAR(p.x, 2, 1e-5);
    EXPECT_NEAR(p.y, -1, 1e-5) << "2 x 1 - 3";
    EXPECT_NEAR(p.z, -5, 1e-5);
    // Reflection in a horizontal plane negates only the vertical part of the view direction.
    const Vector3 f = main.transform().forward();
    const Vector3 rf = go->transform().forward();
    EXPECT_NEAR(rf.x, f.x, 1e-5);
    EXPECT_NEAR(rf.y, -f.y, 1e-5);
    EXPECT_NEAR(rf.z, f.z, 1e-5);
    EXPECT_FALSE(fogDuring);
    EXPECT_FLOAT_EQ(biasDuring, 1);
    EXPECT_TRUE(RenderSettings::current().fog) << "restored";
    EXPECT_FLOAT_EQ(QualitySettings::current().lodBias, 2);
    auto* planar = mirrorObject.getComponent<PlanarReflections>();
    // Third is the factor 0.33 and not an exact third: 1920 x 0.33 = 633.6, which is cut to 633,
    // where a true third would be 640.
    EXPECT_EQ(planar->_reflectionTexture->width, static_cast<int>(std::floor(1920 * 0.33f)));
    // The reflection sees a point above the clip plane (1.07) where the
    // camera sees its mirror image as far below.
    const Vector3 seen = planar->reflectionWorldToCamera().multiplyPoint({0.5f, 2.07f, 1});
    // The two points lie one unit either side of 1.07: 2 x 1.07 - 2.07 = 0.07. The view matrix
    // thus reflects in a plane 0.07 above the mirror, while the transform checked above uses the
    // mirror's own height of 1.
    const Vector3 mirrored = CameraMatrices::worldToCamera(main.transform()).multiplyPoint({0.5f, 0.07f, 1});
    EXPECT_NEAR(seen.x, mirrored.x, 1e-4);
    EXPECT_NEAR(seen.y, mirrored.y, 1e-4);
    EXPECT_NEAR(seen.z, mirrored.z, 1e-4);
    EXPECT_EQ(ShaderGlobals::current().matrices.count("_PlanarProjMatrix"), 1u);
    const CameraRecord* nested = record("Planar Reflections");
    ASSERT_NE(nested, nullptr);
    const auto& cams = RenderPipeline::current().lastFrame().cameras;
    EXPECT_EQ(cams.front().camera, "Planar Reflections") << "rendered before the camera it serves";
}

// Two cameras render in a frame, but the render count must rise by one, not two.
TEST_F(Mirror, AnOverlayCameraNeverTriggersAReflectionRender) {
    MirrorReflection& mr = mirror(PlanarReflections::ResolutionMulltiplier::Half);
    GameObject& ui = GameObject::create("overlay");
    auto& overlay = ui.addComponent<Camera>();
    ui.addComponent<UniversalAdditionalCameraData>().renderType = CameraRenderType::Overlay;
    main.gameObject().addComponent<UniversalAdditionalCameraData>().cameraStack.push_back(overlay);
    engine.step(0.1);
    // Makes sure the overlay camera took part in the frame; without that, a count of 1 would prove
    // nothing.
    ASSERT_NE(record("overlay"), nullptr);
    EXPECT_EQ(mr._planarReflections.get()->renders(), 1);
    engine.step(0.1);
    EXPECT_EQ(mr._planarReflections.get()->renders(), 2);
}

TEST_F(Mirror, WithoutABlurTheMaterialsAreLeftAloneAndWithOneTheyTakeTheBlurredTexture) {
    auto shader = std::make_shared<Shader>();
    shader->name = "MirrorWithTex";
    // The shader declares the texture slot, so the null read after the first step comes from the
    // missing blur and not from a missing property.
    ShaderProperty tex;
    tex.name = "_ReflectionTex";
    tex.type = ShaderPropertyType::Texture;
    shader->properties.push_back(tex);
    MirrorReflection& mr = mirror(PlanarReflections::ResolutionMulltiplier::Half);
    mirrorRenderer.sharedMaterial->shader = shader;
    engine.step(0.1);
    EXPECT_EQ(mirrorRenderer.sharedMaterial->GetTexture("_ReflectionTex"), nullptr) << "no blur: never set";
    // The flag is static and so shared by all mirrors, which is why it must be down again after a
    // frame.
    EXPECT_FALSE(MirrorReflection::s_InsideRendering);

    // The mirror is off while the blur is added, so the blur is already in place when the mirror
    // is enabled again.
    mr.setEnabled(false);
    auto& b = mirrorObject.addComponent<ZqUIBlurEffect>();
    // The blur component is itself disabled with useBlur off, yet destRT is filled in the next
    // frame. Filling it therefore does not depend on the blur's own switches.
    b.useBlur = false;
    b.setEnabled(false);
    mr.setEnabled(true);
    engine.step(0.1);
    ASSERT_NE(b.destRT, nullptr);
    EXPECT_EQ(mirrorRenderer.sharedMaterial->GetTexture("_ReflectionTex"), b.destRT);
    // The mirror keeps the unblurred reflection for itself, while the material receives the
    // blurred copy.
    EXPECT_EQ(mr.m_ReflectionTexture, mr._planarReflections.get()->_reflectionTexture);
    EXPECT_FALSE(MirrorReflection::s_InsideRendering);
    mr.setEnabled(false);
    EXPECT_EQ(b.destRT, nullptr) << "the blur's texture given back";
}

} // namespace
} // namespace zq

namespace zq {
namespace {

// The holder must be declared before depth, because setUp, which initialises depth, builds on it.
// Tests add their own cameras.
struct Depth : SceneComponents {
    GameObject& holder = GameObject::create("depth");
    DepthRenderer& depth = setUp();
    Camera& camera(const char* name) { return GameObject::create(name).addComponent<Camera>(); }
    // The holder stays inactive until objs and mat are filled in, so the component is enabled with
    // its inputs complete. One of the two listed objects has no renderer, which is why a single
    // draw is expected later.
    DepthRenderer& setUp() {
        holder.addComponent<MeshRenderer>().sharedMaterial =
            std::make_shared<Material>(Shader::Named("Plain"));
        holder.setActive(false);
        auto& d = holder.addComponent<DepthRenderer>();
        auto& hero = GameObject::create("hero").addComponent<MeshRenderer>();
        d.objs = {hero.gameObject(), GameObject::create("no renderer")};
        d.mat = std::make_shared<Material>(Shader::Named("DepthNormals"));
        holder.setActive(true);
        return d;
    }
};

TEST_F(Depth, EachCameraGetsOneHalfScreenBufferWhoseTemporaryGoesBackWithTheCamera) {
    Camera& a = camera("a");
    Camera& b = camera("b");
    engine.step(0.1);
    // The second frame would expose a buffer added per frame: two cameras must still give two
    // buffers, not four.
    engine.step(0.1);
    EXPECT_EQ(depth.m_Cameras.size(), 2u);
    EXPECT_EQ(CameraCommandBuffers::current().count(), 2);
    EXPECT_EQ(CameraCommandBuffers::current().GetCommandBuffers(a, CameraEvent::BeforeForwardOpaque).size(),
              1u);
    const PassRecord* pass = RenderPipeline::current().lastFrame().camera("b")->pass("BeforeForwardOpaque");
    ASSERT_NE(pass, nullptr);
    int draws = 0;
    bool published = false;
    for (const RenderCommand& c : pass->commands) {
        if (c.kind == RenderCommandKind::GetTemporaryRT) {
            EXPECT_EQ(c.name, "_Temp1");
            // The fixture sets no screen size, so 540 by 960 is half of the engine's default of
            // 1080 by 1920.
            EXPECT_EQ(c.descriptor.width, 540);
            EXPECT_EQ(c.descriptor.height, 960);
            EXPECT_EQ(c.descriptor.depthBufferBits, 24);
        }
        if (c.kind == RenderCommandKind::DrawRenderer) ++draws;
        // This is a plain assignment, so the last global texture set in the pass decides the
        // result.
        if (c.kind == RenderCommandKind::SetGlobalTexture) published = c.name == "_CustomDepthNormalsTexture";
    }
    EXPECT_EQ(draws, 1) << "an object without a renderer is skipped";
    EXPECT_TRUE(published);
    EXPECT_EQ(TemporaryTexturePool::current().temporaryBalance(), 0)
        << "\"_Temp1\" back when the camera finished";

    // The entry for a destroyed camera is checked after the next step, because the component gets
    // to tidy its list while a frame runs.
    destroyImmediate(b.gameObject());
    engine.step(0.1);
    EXPECT_EQ(depth.m_Cameras.size(), 1u) << "a destroyed camera's entry is dropped";
    EXPECT_EQ(CameraCommandBuffers::current().count(), 1);

    // Disabling must detach the buffers at once. The extra frame then confirms that the surviving
    // camera no longer runs the pass.
    depth.setEnabled(false);
    EXPECT_TRUE(depth.m_Cameras.empty());
    EXPECT_EQ(CameraCommandBuffers::current().count(), 0);
    engine.step(0.1);
    EXPECT_EQ(RenderPipeline::current().lastFrame().camera("a")->pass("BeforeForwardOpaque"), nullptr);
}

} // namespace
} // namespace zq
