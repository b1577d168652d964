/*
 * Follows effects made by ZqFxMgr from creation to release, using a small packed template. Each
 * test starts from fresh singletons, a running engine and a resource manager. The count of holds
 * on the template shows whether every creation gives its hold back exactly once, on the plain
 * path, when released during loading, and when the object dies elsewhere.
 */
#include "core/common/singleton_registry.h"
#include "platform/content/template_component_readers.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/renderer.h"
#include "platform/engine/transform.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/zq_res_mgr.h"
#include "tools/contentpack/testing/packed_content.h"
#include "world/zq_fx_mgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zq {
namespace {

using AAM = AddressableAssetManager;

// A package with one effect template (a root and a part that draws), packed
// by the content tool, and the resource manager of a running client.
struct FxWorld : ::testing::Test {
    std::unique_ptr<test_support::PackedContent> packed;
    Engine* engine = nullptr;

    void SetUp() override {
        resetSingletons();
        // The template names a "Renderer" component, so its reader must be registered before an
        // effect is made from it.
        content::TemplateComponentReaders::Instance().add(
            "Renderer", [](GameObject& go, const nlohmann::json&) { go.addComponent<Renderer>(); });
        packed = std::make_unique<test_support::PackedContent>("fx");
        packed->add("FX/glow.prefab.json", R"({"name": "glow", "layer": 3, "children": [
            {"name": "part", "layer": 3, "components": [{"type": "Renderer"}]}]})");
        engine = &packed->start();
        GameObject::create("res").addComponent<ZqResMgr>();
    }
    void TearDown() override {
        packed.reset();
        resetSingletons();
    }
    // Counts holds under the packed path without its ".prefab.json" ending.
    static int holds() { return AAM::CountOf("FX/glow"); }
};

TEST_F(FxWorld, MadeInsideTheCallPlacedLayeredOrderedAndGivenBack) {
    auto& parent = GameObject::create("cell");
    std::vector<std::string> log;
    auto fx = ZqFxMgr::Instance().CreateFx("glow", -1, nullptr,
                                           [&](const std::shared_ptr<ZqFxInfo>& i) { log.push_back(i->fxName); });
    ASSERT_TRUE(fx->transRoot) << "the template is on the device: made before the call returns";
    EXPECT_EQ(log, std::vector<std::string>{"glow"});
    EXPECT_EQ(fx->transRoot->gameObject().name(), "glow");
    // The template's own layer 3 does not survive creation.
    EXPECT_EQ(fx->transRoot->gameObject().layer(), 0) << "\"Default\" until a layer is set";
    EXPECT_EQ(holds(), 1);

    fx->transParent = &parent.transform();
    fx->offset = {1, 2, 3};
    // The sign mirrors x only, while y and z take the magnitude: -2 becomes (-2, 2, 2).
    fx->scale = -2;
    fx->DoSetParent(true);
    fx->SetLayer(5);
    // The order is a pending value: applying it writes 22 to the part's renderer and puts the
    // field back to -1.
    fx->sortingOrder = 22;
    fx->DoSetOrderInLayer();
    Transform& root = *fx->transRoot;
    EXPECT_EQ(root.parent(), &parent.transform());
    EXPECT_EQ(root.localPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(root.localScale(), (Vector3{-2, 2, 2}));
    EXPECT_EQ(root.find("part")->gameObject().layer(), 5);
    EXPECT_EQ(root.find("part")->gameObject().getComponent<Renderer>()->sortingOrder, 22);
    EXPECT_EQ(fx->sortingOrder, -1) << "applied once";

    ZqFxMgr::Instance().DestroyFx(fx);
    EXPECT_FALSE(fx->transRoot);
    EXPECT_EQ(holds(), 0);
    // The hold and transRoot are gone at once, but the parent's child count is read only after a
    // frame has run.
    engine->step(0.1);
    EXPECT_EQ(parent.transform().childCount(), 0u);
}

TEST_F(FxWorld, ReleasedWhileLoadingOrDestroyedElsewhere) {
    // The final true keeps the effect from being made inside the call, which leaves time to
    // release the record first.
    auto fx = ZqFxMgr::Instance().CreateFx("glow", -1, nullptr, nullptr, nullptr, true);
    EXPECT_FALSE(fx->transRoot);
    ZqFxMgr::Instance().DestroyFx(fx);
    EXPECT_TRUE(fx->markAsDestroyed);
    engine->step(0.1);
    EXPECT_FALSE(fx->transRoot) << "nothing is made for a released record";
    // The mark lasts until the load ends; that step sees it, makes no object, and clears it.
    EXPECT_FALSE(fx->markAsDestroyed);
    EXPECT_EQ(holds(), 0);

    auto other = ZqFxMgr::Instance().CreateFx("glow");
    ASSERT_TRUE(other->transRoot);
    // The object goes without the manager knowing, so the record still owes its hold. The first
    // DestroyFx returns it and the second must find nothing left to return.
    destroyImmediate(other->transRoot->gameObject());
    ZqFxMgr::Instance().DestroyFx(other);
    ZqFxMgr::Instance().DestroyFx(other);
    EXPECT_EQ(holds(), 0) << "the hold goes back once";
    ZqFxMgr::Instance().DestroyFx(nullptr);
}

} // namespace
} // namespace zq
