/*
 * Checks components that change how the renderers under a UI object are drawn: clipping particles
 * to a mask, following a canvas's sorting order, pushing stencil and material values, and lighting
 * actors. The tests build a few objects, let a component run by activating it, stepping a frame or
 * calling it, and then read the renderer or its material. What matters throughout is where a value
 * lands: in a renderer's own copy, in the material that renderers share, or in a property block on
 * the renderer.
 */
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/ui/mask.h"
#include "ui/widgets/change_sorting_order.h"
#include "ui/widgets/image_material_set.h"
#include "ui/widgets/tests/list_fixture.h"
#include "ui/widgets/zq_fx_stencil_mask.h"
#include "ui/widgets/zq_ui_actor_behaviour.h"
#include "ui/widgets/zq_ui_fx_sorting_order_ctrl.h"
#include "ui/widgets/zq_ui_particle_clip.h"
#include "world/actors/zq_actor_loader.h"
#include "world/actors/zq_actor_profile.h"
#include "world/scene/zq_tod_data.h"

namespace zq::widgettest {
namespace {

using Materials = WidgetWorld;

// Renderers given the same m draw from one shared material, which lets a test tell a write to a
// copy from a write to the shared one. Without m the renderer gets a fresh material of its own.
Renderer& renderer(const std::string& name, Transform* parent, std::shared_ptr<Material> m = nullptr) {
    auto& r = GameObject::create(name, parent).addComponent<Renderer>();
    r.sharedMaterial = m ? std::move(m) : std::make_shared<Material>();
    return r;
}

TEST_F(Materials, AParticleClipTakesTheRectangleMaskOverANearerStencilAndNeitherChangesNothing) {
    struct Case {
        bool rectMask, stencil;
    };
    for (Case c : {Case{true, true}, Case{false, true}, Case{false, false}}) {
        auto& outer = rect("Outer", &canvas->transform(), {200, 100}, {0, 0}, {0, 0});
        outer.setAnchoredPosition({10, 20});
        if (c.rectMask) outer.gameObject().addComponent<RectMask2D>();
        auto& inner = rect("Inner", &outer.transform(), {50, 40}, {0, 0}, {0, 0});
        inner.setAnchoredPosition({5, 5});
        if (c.stencil) inner.gameObject().addComponent<Mask>();
        auto& fx = GameObject::create("Fx", &inner.transform());
        // The clip is added to an inactive object, so it is the later activation that makes it
        // run, with the masks and both renderers already in place.
        fx.setActive(false);
        auto shared = std::make_shared<Material>();
        shared->setRenderQueue(3100);
        Renderer& a = renderer("a", &fx.transform(), shared);
        Renderer& b = renderer("b", &fx.transform(), shared);
        b.gameObject().setActive(false);
        fx.addComponent<ZqUIParticleClip>();
        fx.setActive(true);
        Material* ma = a.drawnMaterial();
        Material* mb = b.drawnMaterial();
        ASSERT_NE(ma, shared.get()) << "each renderer draws its own copy";
        ASSERT_NE(mb, shared.get()) << "inactive renderers too";
        const bool clipped = c.rectMask || c.stencil;
        EXPECT_EQ(ma->IsKeywordEnabled("_UI_CLIP"), clipped);
        EXPECT_FALSE(shared->IsKeywordEnabled("_UI_CLIP")) << "the shared material stays as it was";
        EXPECT_EQ(ma->renderQueue(), 3100) << "queue 0 leaves it";
        // _Area holds xmin, xmax, ymin, ymax. The outer mask at (10, 20), sized 200 x 100, gives
        // 10..210 and 20..120. The inner one sits at (10 + 5, 20 + 5), sized 50 x 40, and gives
        // 15..65 and 25..65.
        if (c.rectMask) EXPECT_EQ(ma->vectors["_Area"], (Vector4{10, 210, 20, 120}));
        else if (c.stencil) EXPECT_EQ(mb->vectors["_Area"], (Vector4{15, 65, 25, 65}));
        else EXPECT_EQ(ma->vectors.count("_Area"), 0u);
        destroyImmediate(outer.gameObject());
    }
}

TEST_F(Materials, AMovedMaskIsFollowedOnUpdateClipWithAQueueAndTheCopiesGoWithTheClip) {
    auto& view = rect("View", &canvas->transform(), {100, 100}, {0, 0}, {0, 0});
    view.gameObject().addComponent<RectMask2D>();
    auto& fx = GameObject::create("Fx", &view.transform());
    fx.setActive(false);
    Renderer& r = renderer("r", &fx.transform());
    auto& clip = fx.addComponent<ZqUIParticleClip>();
    // Set before activation, so the queue is known when the clip makes its copy.
    clip.renderQueue = 3200;
    fx.setActive(true);
    Material* own = r.drawnMaterial();
    EXPECT_EQ(own->renderQueue(), 3200);
    // Moving the view by 30 shifts its x range from 0..100 to 30..130, but the copy keeps the old
    // values until UpdateClip() is called.
    view.setAnchoredPosition({30, 0});
    EXPECT_EQ(own->vectors["_Area"], (Vector4{0, 100, 0, 100})) << "not every frame";
    clip.UpdateClip();
    EXPECT_EQ(own->vectors["_Area"], (Vector4{30, 130, 0, 100}));
    destroyImmediate(clip);
    EXPECT_EQ(r.drawnMaterial(), r.sharedMaterial.get());
}

TEST_F(Materials, ASortingFollowerMovesItsRenderersInTheFrameAfterTheCanvas) {
    auto& window = GameObject::create("Window");
    auto& c = window.addComponent<Canvas>();
    c.sortingOrder = 40;
    auto& fx = GameObject::create("Fx", &window.transform());
    Renderer& a = renderer("a", &fx.transform());
    Renderer& b = renderer("b", &fx.transform());
    auto& ctrl = fx.addComponent<ZqUIFxSortingOrderCtrl>();
    ctrl.canvas = &c;
    ctrl._sortingOrderOffset = 5;
    step();
    EXPECT_EQ(a.sortingOrder, 45);
    EXPECT_EQ(b.sortingOrder, 45);
    // The follower picks up a canvas change on the next step, so 40 + 5 = 45 still stands here and
    // 60 + 5 = 65 comes after it.
    c.sortingOrder = 60;
    EXPECT_EQ(a.sortingOrder, 45);
    step();
    EXPECT_EQ(a.sortingOrder, 65);
    EXPECT_EQ(b.sortingOrder, 65);
    // Added after the follower collected its renderers, so it is passed over: the others go to 60
    // + 7 = 67 and this one keeps 0.
    Renderer& later = renderer("later", &fx.transform());
    ctrl.setSortingOrderOffset(7);
    EXPECT_EQ(a.sortingOrder, 67) << "an offset applies at once";
    EXPECT_EQ(later.sortingOrder, 0) << "the list was taken once";
}

TEST_F(Materials, AFixedOrderAndStencilSettingsGoToTheRenderersUnderThem) {
    auto& fx = GameObject::create("Fx");
    auto shared = std::make_shared<Material>();
    // With one material for both renderers the stencil and image settings can be read straight
    // from shared. The sorting order is held per renderer and tells the active one from the
    // inactive one.
    Renderer& a = renderer("a", &fx.transform(), shared);
    Renderer& off = renderer("off", &fx.transform(), shared);
    off.gameObject().setActive(false);
    fx.addComponent<ChangeSortingOrder>().sortingOrder = 12;
    fx.addComponent<ZqFxStencilMask>().StencilRef = 4;
    auto& pusher = fx.addComponent<ImageMaterialSet>();
    pusher.xx = shared;
    pusher.propertiesName1 = "_A";
    pusher.propertiesSet1 = 0.25f;
    pusher.propertiesName4 = "_Tint";
    pusher.propertiesSet4 = {1, 0, 0, 1};
    step();
    EXPECT_EQ(a.sortingOrder, 12);
    EXPECT_EQ(off.sortingOrder, 0) << "active renderers only";
    // Of the five stencil values this one comes from the StencilRef set above; the other four are
    // the component's own.
    EXPECT_EQ(shared->floats["_Stencil"], 4);
    EXPECT_EQ(shared->floats["_StencilComp"], 3);
    EXPECT_EQ(shared->floats["_StencilOp"], 1);
    EXPECT_EQ(shared->floats["_StencilReadMask"], 1);
    EXPECT_EQ(shared->floats["_StencilWriteMask"], 255);
    EXPECT_EQ(shared->floats["_A"], 0.25);
    EXPECT_EQ(shared->GetColor("_Tint"), (Color{1, 0, 0, 1}));
}

// A window that holds the lighting settings and a model that holds the renderers.
// SetRendererBlock() on the window goes from the loader to its transRoot, takes the actor
// component there and writes the window's settings to the renderers in that component's list. The
// model needs no settings of its own.
struct ActorLighting : WidgetWorld {
    ZqUIActorBehaviour* window = nullptr;
    ZqUIActorBehaviour* model = nullptr;
    Renderer* body = nullptr;
    std::shared_ptr<ZqActorLoader> loader = std::make_shared<ZqActorLoader>();
    SphericalHarmonicsL2 probe;
    void SetUp() override {
        WidgetWorld::SetUp();
        window = &GameObject::create("Window").addComponent<ZqUIActorBehaviour>();
        window->todData = std::make_shared<ZqTODData>();
        window->todData->ShadowSoftness = 0.3f;
        probe(0, 0) = 0.5f;
        SphericalHarmonicsL2 second;
        second(1, 1) = 2;
        // Two differing probes, so a test can tell that the first is the one used.
        window->todData->LightProbes = {probe, second};
        auto& root = GameObject::create("Model");
        body = &renderer("body", &root.transform());
        model = &root.addComponent<ZqUIActorBehaviour>();
        model->listRenderer = {body};
        loader->transRoot = &root.transform();
    }
};

TEST_F(ActorLighting, WithoutAProfileOnlyTheFirstProbeAndTheSoftnessAreWritten) {
    window->SetRendererBlock(loader.get());
    EXPECT_EQ(body->lightProbeUsage, Renderer::LightProbeUsage::CustomProvided);
    const MaterialPropertyBlock& b = body->propertyBlock();
    ASSERT_EQ(b.shCoefficients().size(), 1u);
    EXPECT_EQ(b.shCoefficients()[0], probe);
    EXPECT_FLOAT_EQ(b.GetFloat("SOFTNESS_OPTIMIZED"), 0.3f);
    // Absent rather than zero: without a profile the back light's keys are not written at all.
    EXPECT_FALSE(b.HasVector("_BackPos"));
    EXPECT_FALSE(b.HasFloat("_BackIntensity"));
}

TEST_F(ActorLighting, AProfileAddsTheBackLightAndKeepsWhatTheBlockHad) {
    MaterialPropertyBlock before;
    // A key the component does not set. It survives because the component adds to the block
    // already on the renderer instead of starting from an empty one.
    before.SetFloat("_Keep", 1);
    body->SetPropertyBlock(before);
    auto profile = std::make_shared<ZqActorProfile>();
    profile->BackPos = {1, 2, 3};
    profile->BackColor = {0, 1, 0, 1};
    profile->BackIntensity = 2.5f;
    window->actorProfile = profile;
    window->SetRendererBlock(loader.get());
    const MaterialPropertyBlock& b = body->propertyBlock();
    // The three-part position fills a Vector4, with w at 0.
    EXPECT_EQ(b.GetVector("_BackPos"), (Vector4{1, 2, 3, 0}));
    EXPECT_EQ(b.GetColor("_BackColor"), (Color{0, 1, 0, 1}));
    EXPECT_FLOAT_EQ(b.GetFloat("_BackIntensity"), 2.5f);
    EXPECT_FLOAT_EQ(b.GetFloat("_Keep"), 1);
}

// The preconditions are taken away one after another and not restored, so the order counts. Once
// the model's component is destroyed, SetRendererBlock() can no longer reach the body, and the
// last two checks call SetBlock() on the renderer directly.
TEST_F(ActorLighting, NothingChangesWithoutTheRootsComponentALoaderARootOrProbes) {
    // BlendProbes and no property block are what the renderer starts with; a successful write
    // changes both.
    auto untouched = [this](const char* what) {
        EXPECT_EQ(body->lightProbeUsage, Renderer::LightProbeUsage::BlendProbes) << what;
        EXPECT_FALSE(body->HasPropertyBlock()) << what;
    };
    window->SetRendererBlock(nullptr);
    untouched("no loader");
    auto rootless = std::make_shared<ZqActorLoader>();
    window->SetRendererBlock(rootless.get());
    untouched("no root");
    destroyImmediate(*model);
    window->SetRendererBlock(loader.get());
    untouched("no component on the root");
    window->todData->LightProbes.clear();
    window->SetBlock(body);
    untouched("no probes");
    window->todData.reset();
    window->SetBlock(body);
    untouched("no time-of-day data");
}

} // namespace
} // namespace zq::widgettest
