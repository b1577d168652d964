// Window templates from the packaged content through the asset layer: what
// the window manager holds while a window is open, and what it gives back.
#include "ui/ui_content_template_source.h"

#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "resources/assets/addressable_asset_manager.h"
#include "tools/contentpack/testing/packed_content.h"
#include "ui/tests/ui_test_support.h"
#include "ui/zq_ui_mgr.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

using namespace zq::test;

struct UIContentTemplateSourceTest : ::testing::Test {
    LogCapture log;
    test_support::PackedContent content{"ui_content_source"};
    Engine* engine = nullptr;
    ZqUIMgr* mgr = nullptr;
    std::shared_ptr<UIContentTemplateSource> source = std::make_shared<UIContentTemplateSource>("Windows/flow");

    void SetUp() override {
        resetSingletons();
        MainThread::bindCurrent();
        // Bag and Shop sit under different top folders because only "Far" is passed to start,
        // which is what makes Shop arrive late in the last test.
        content.add("Windows/flow/Bag.prefab.json", R"({"name": "Bag", "children": [{"name": "Main"}]})");
        content.add("Far/flow/Shop.prefab.json", R"({"name": "Shop", "children": [{"name": "Main"}]})");
        engine = &content.start({"Far"});
        makeWindowManager(source, mgr);
        // "Nope" is configured although no prefab was added for it, so it stands for a window
        // whose content is absent.
        mgr->InitConfig({entry("Bag", 3), entry("Shop", 3), entry("Nope", 3)});
    }
    void TearDown() override { resetSingletons(); }
};

TEST_F(UIContentTemplateSourceTest, AnOpenWindowHoldsItsTemplateUntilItCloses) {
    EXPECT_EQ(source->AddressOf("Bag"), "Windows/flow/Bag");
    mgr->CreateUI("Bag", Value());
    engine->step(0.1);
    auto r = mgr->GetUIByName("Bag");
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->transRoot);
    EXPECT_NE(r->transRoot->find("Main"), nullptr);
    // The count is keyed by the full address, not the window name, and one open window accounts
    // for exactly one hold.
    EXPECT_EQ(AddressableAssetManager::CountOf("Windows/flow/Bag"), 1);
    mgr->RemoveUI("Bag", true);
    // The hold is checked only after another frame, once the removal has had time to take effect.
    engine->step(0.1);
    EXPECT_FALSE(mgr->GetUIByName("Bag"));
    EXPECT_EQ(AddressableAssetManager::CountOf("Windows/flow/Bag"), 0);
    // A second give-back of a name that holds nothing changes nothing.
    source->Unload(ZqUIMgr::kUIResType, "Bag");
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

TEST_F(UIContentTemplateSourceTest, AMissingWindowFailsOnceAndHoldsNothing) {
    int fails = 0, dones = 0;
    // The source is called directly, without the window manager, so the callbacks and the count
    // show its own behaviour on failure.
    source->LoadPrefabAsync(
        ZqUIMgr::kUIResType, "Nope", nullptr,
        [&](const GameObject* t) {
            ++dones;
            EXPECT_EQ(t, nullptr);
        },
        [&](const std::string& path) {
            ++fails;
            // The failure reports the full address built from the source's prefix, while the
            // caller passed just "Nope".
            EXPECT_EQ(path, "Windows/flow/Nope");
        },
        false);
    // No frame is stepped before these checks, so both callbacks have run inside the call: a
    // failed load still completes, with a null template.
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(dones, 1);
    EXPECT_EQ(AddressableAssetManager::CountOf("Windows/flow/Nope"), 0);
}

TEST_F(UIContentTemplateSourceTest, AWindowFromTheNetworkArrivesFramesLater) {
    // A second source with its own prefix turns the same kind of short name into "Far/flow/Shop".
    auto far = std::make_shared<UIContentTemplateSource>("Far/flow");
    int notReady = 0;
    const GameObject* got = nullptr;
    far->LoadPrefabAsync(
        ZqUIMgr::kUIResType, "Shop", [&](const std::string&) { ++notReady; },
        [&](const GameObject* t) { got = t; }, nullptr, false);
    // The not-ready callback runs within the call, once, while the template is still outstanding.
    EXPECT_EQ(notReady, 1);
    EXPECT_EQ(got, nullptr);
    // The wait is bounded at 20 frames of 0.1, and it stops on the first frame that delivers the
    // template.
    for (int i = 0; i < 20 && !got; ++i) engine->step(0.1);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->name(), "Shop");
    EXPECT_EQ(AddressableAssetManager::CountOf("Far/flow/Shop"), 1);
    // The template pointer is read only before this point, since giving back the one hold drops
    // the count from 1 to 0.
    far->Unload(ZqUIMgr::kUIResType, "Shop");
    EXPECT_EQ(AddressableAssetManager::CountOf("Far/flow/Shop"), 0);
}

} // namespace
} // namespace zq
