/*
 * Tests the camera shake, lightmap and time-of-day functions of ZqUtilWorld on small scenes. These
 * functions work through static state, singletons and shader globals, so the fixture resets the
 * singletons and the configuration before and after each test. The tests then check both that
 * shared state and the components it reaches.
 */
#include "core/common/singleton_registry.h"
#include "core/config/zq_cfg_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/shader_globals.h"
#include "world/camera/testing/camera_shake_table.h"
#include "world/camera/zq_camera_shake.h"
#include "world/scene/zq_lightmap_settings.h"
#include "world/scene/zq_tod_data.h"
#include "world/scene/zq_tod_mgr.h"
#include "world/util/zq_util_world.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

struct UtilWorldTest : ::testing::Test {
    LogCapture log;
    Engine engine;
    UtilWorldTest() {
        resetSingletons();
        ZqCfgMgr::Destroy();
    }
    // This body runs before the members are destroyed, so the singletons are reset while the
    // engine still exists.
    ~UtilWorldTest() override {
        ZqCfgMgr::Destroy();
        resetSingletons();
    }
};

TEST_F(UtilWorldTest, TheShakeRowsMoveTheBattleCameraBesideTheMainOne) {
    // Loads the shake record with id 1, which the call below asks for.
    test::loadShakeTable({{1, 1, {{0, 1, 0.05f, {1, 1, 1}}}, {}}});
    GameObject& battle = test::makeBattleCameraRig();
    ZqUtilWorld::CameraSKShake(1, false);
    EXPECT_TRUE(ZqCameraShake::isShaking());
    // The shake component sits on the battle camera, and there is exactly one.
    EXPECT_EQ(battle.getComponents<ZqCameraShake>().size(), 1u);
    ZqUtilWorld::CameraSKPause();
    EXPECT_FALSE(ZqCameraShake::isStarted());
    ZqUtilWorld::CameraSKContinue();
    EXPECT_TRUE(ZqCameraShake::isStarted());
}

TEST_F(UtilWorldTest, TheStartIndexReachesEveryScenesSettings) {
    GameObject& root = GameObject::create("Root");
    // The object is inactive while its list is filled, so the settings first apply with the entry
    // in place when it is activated again.
    root.setActive(false);
    auto& r = root.addComponent<MeshRenderer>();
    root.addComponent<ZqLightmapSettings>().listLightmapInfo.push_back({Ref<MeshRenderer>(&r), 1, {1, 1, 0, 0}});
    root.setActive(true);
    EXPECT_EQ(r.lightmapIndex, 1);
    ZqUtilWorld::SetGlobalStartLightmapIndex(3);
    EXPECT_EQ(ZqLightmapSettings::startIndex(), 3);
    // The index is the start plus the entry's own index: 0 + 1 = 1 at first, then 3 + 1 = 4.
    EXPECT_EQ(r.lightmapIndex, 4);
}

TEST_F(UtilWorldTest, RefreshTODSettingPushesTheSceneChildsValues) {
    GameObject& root = GameObject::create("Root");
    GameObject& scene = GameObject::create("Scene");
    scene.transform().setParent(&root.transform());
    auto& tod = scene.addComponent<ZqTODMgr>();
    tod.todData = std::make_shared<ZqTODData>();
    tod.todData->SH_Intensity = 0.9f;
    // Shader globals are shared, so the value is cleared first; 0.9 must then come from the call.
    ShaderGlobals::current().SetGlobalFloat("_SHIntensity", 0);
    ZqUtilWorld::RefreshTODSetting(&root.transform());
    EXPECT_FLOAT_EQ(ShaderGlobals::current().GetGlobalFloat("_SHIntensity"), 0.9f);
    ZqUtilWorld::RefreshTODSetting(&scene.transform()); // no child "Scene": nothing
    ZqUtilWorld::RefreshTODSetting(nullptr);
}

} // namespace
} // namespace zq
