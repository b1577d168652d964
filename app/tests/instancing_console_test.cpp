/*
 * Drives the instancing console through a live engine and compares the lines it logs in each frame
 * with the crowd on screen. The fixture sets up a tagged camera and the console; the test then
 * adds soldiers, a second camera and removals, stepping once between changes. The console writes a
 * line just when it differs from the last one, so the expectations depend on the exact order and
 * number of the steps.
 */
#include "app/instancing_console.h"

#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/content/data_asset.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/render/camera.h"
#include "platform/render/instanced_rendering.h"
#include "render/instancing/easy_instancing_animator_vp.h"
#include "render/instancing/renderer_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace zq::app {
namespace {

using namespace EasyGPUInstancing;

// Reads the asset from the source content directory, not from a built package, and turns its JSON
// into a renderer asset.
std::shared_ptr<RendererAsset> packagedSoldier() {
    std::ifstream in(std::string(ZQ_SOURCE_CONTENT) + "/Assets/Instancing/soldier_vp.data.json");
    std::ostringstream s;
    s << in.rdbuf();
    return RendererAsset::FromDataAsset(*content::DataAsset::parse(s.str()));
}

// The destructor's body runs before the members are destroyed, so the singletons are reset while
// the engine and the log capture still exist.
struct ConsoleRun : ::testing::Test {
    LogCapture log;
    Engine engine;
    ConsoleRun() {
        resetSingletons();
        GameObject& cam = GameObject::create("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>().orthographic = false;
        GameObject::create("main").addComponent<InstancingConsole>();
    }
    ~ConsoleRun() override { resetSingletons(); }
    // Clears the log before the step, so the result holds the lines of this one frame. The rfind
    // at position 0 is a starts-with test that drops what other code logs.
    std::vector<std::string> frame() {
        log.clear();
        engine.step(0.05);
        std::vector<std::string> out;
        for (const auto& e : log.entries())
            if (e.text.rfind("instancing: ", 0) == 0) out.push_back(e.text);
        return out;
    }
};

// The demo's crowd: a first frame whose spheres the culling has not seen
// yet, then one draw of all of them, written once while it holds; the
// projector camera's lines while there is one; nothing once they are gone.
TEST_F(ConsoleRun, WritesWhatEachAssetAndCameraDrewWhenItChanges) {
    auto asset = packagedSoldier();
    std::vector<GameObject*> soldiers;
    for (int i = 0; i < 300; ++i) {
        GameObject& s = GameObject::create("soldier");
        // Ten columns by thirty rows, centred on x: soldier 0 stands at x -2.25, z 15 and soldier
        // 299 at x 2.25, z 32.4.
        s.transform().setPosition({(i % 10) * 0.5f - 2.25f, 0, 15 + (i / 10) * 0.6f});
        s.addComponent<EasyInstancingAnimator_VP>().rendererAsset = asset;
        soldiers.push_back(&s);
    }
    const std::string drawn = "instancing: soldier_vp 300 instances, 1 draw of 300 for Main";
    EXPECT_EQ(frame(), std::vector<std::string>{"instancing: soldier_vp 300 instances, no draw for Main"});
    EXPECT_EQ(frame(), std::vector<std::string>{drawn});
    EXPECT_TRUE(frame().empty()) << "the same draws again";
    RendererManager& manager = *RendererManager::Instance();
    // The frame before logged nothing because nothing changed, yet lines() still builds the full
    // text from the last frame's record.
    EXPECT_EQ(InstancingConsole::lines(manager, InstancedRendering::current().lastFrame()),
              std::vector<std::string>{drawn})
        << "what the frame drew is still there to read";

    GameObject& projector = GameObject::create("Projector");
    manager.projectorCamera = Ref<Camera>(projector.addComponent<Camera>());
    EXPECT_EQ(frame(), std::vector<std::string>{"instancing: soldier_vp 300 instances, 1 draw of 300 for Projector"})
        << "Main's line holds";
    EXPECT_TRUE(frame().empty());
    manager.projectorCamera = Ref<Camera>();

    // The first step after the removal has its lines dropped unchecked; the new count, 300 - 150 =
    // 150, is expected from the second step.
    for (int i = 0; i < 150; ++i) destroy(*soldiers[i]);
    frame();
    EXPECT_EQ(frame(), std::vector<std::string>{"instancing: soldier_vp 150 instances, 1 draw of 150 for Main"});
    for (int i = 150; i < 300; ++i) destroy(*soldiers[i]);
    frame();
    EXPECT_TRUE(frame().empty()) << "the asset left the manager with its last instance";
    EXPECT_EQ(manager.rendererAssetDic.Count(), 0);
}

} // namespace
} // namespace zq::app
