/*
 * Checks how a shared start index is added to the baked lightmap index of each renderer. The sum
 * is written when a settings component is enabled and again when the update event is sent, so a
 * new start index is followed by that event here. Resetting the singletons around each test keeps
 * listeners and the index from reaching the next one.
 */
#include "core/common/singleton_registry.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "world/scene/zq_lightmap_settings.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

struct LightmapTest : ::testing::Test {
    LogCapture log;
    Engine engine;
    LightmapTest() { resetSingletons(); }
    ~LightmapTest() override { resetSingletons(); }

    // A scene's settings over one renderer baked with the given lightmap.
    MeshRenderer& bakedScene(const std::string& name, int baked) {
        GameObject& root = GameObject::create(name);
        // The settings write to their renderers on being enabled. On an active object they would
        // run before the list had its entry.
        root.setActive(false);
        auto& r = root.addComponent<MeshRenderer>();
        auto& s = root.addComponent<ZqLightmapSettings>();
        s.listLightmapInfo.push_back({Ref<MeshRenderer>(&r), baked, {0.5f, 0.5f, 0.25f, 0}});
        root.setActive(true);
        return r;
    }
};

TEST_F(LightmapTest, TheStartIndexShiftsEveryLoadedScenesRenderersAtOnce) {
    ZqLightmapSettings::setStartIndex(3);
    MeshRenderer& first = bakedScene("first", 0);
    EXPECT_EQ(first.lightmapIndex, 3) << "applied when enabled";
    EXPECT_EQ(first.lightmapScaleOffset, (Vector4{0.5f, 0.5f, 0.25f, 0}));
    MeshRenderer& second = bakedScene("second", 1);
    EXPECT_EQ(second.lightmapIndex, 4);

    // The baked index stays the base of the sum: 0 + 5 = 5 and 1 + 5 = 6. Adding to the current
    // value would give 8 and 9.
    ZqLightmapSettings::setStartIndex(5);
    ZqEventMgr::Instance().SendEvent(ZqEventType::UPDATE_LIGHTMAP_INFO);
    EXPECT_EQ(first.lightmapIndex, 5);
    EXPECT_EQ(second.lightmapIndex, 6);
}

TEST_F(LightmapTest, ADestroyedSettingsStopsListening) {
    GameObject& root = GameObject::create("gone");
    auto& r = GameObject::create("kept").addComponent<MeshRenderer>();
    auto& s = root.addComponent<ZqLightmapSettings>();
    s.listLightmapInfo.push_back({Ref<MeshRenderer>(&r), 0, {1, 1, 0, 0}});
    destroyImmediate(root);
    // The renderer sits on another object and so outlives the settings. A listener left behind
    // would turn this mark into 0 + 2 = 2.
    r.lightmapIndex = -1;
    ZqLightmapSettings::setStartIndex(2);
    ZqEventMgr::Instance().SendEvent(ZqEventType::UPDATE_LIGHTMAP_INFO);
    EXPECT_EQ(r.lightmapIndex, -1);
}

TEST_F(LightmapTest, AnInstantiatedCopyKeepsItsOwnRenderers) {
    GameObject& root = GameObject::create("template");
    root.setActive(false);
    auto& r = root.addComponent<MeshRenderer>();
    auto& s = root.addComponent<ZqLightmapSettings>();
    s.listLightmapInfo.push_back({Ref<MeshRenderer>(&r), 2, {1, 1, 0, 0}});
    GameObject& copy = instantiate(root);
    copy.setActive(true);
    // A reference still pointing into the template would have put the 2 on the template's renderer
    // instead, which must keep its -1.
    EXPECT_EQ(copy.getComponent<MeshRenderer>()->lightmapIndex, 2);
    EXPECT_EQ(r.lightmapIndex, -1);
}

} // namespace
} // namespace zq
