#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/physics2d/physics2d_world.h"
#include "platform/render/layer_mask.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zq::minigame {
namespace {

// The package's layer names and 2D physics settings, as the play's
// templates use them: rope segments of one chain and arrows never push their
// own kind; everything else meets everything.
TEST(PackagedPlaySettings, LayersAndTheCollisionMatrix) {
    ASSERT_TRUE(std::filesystem::exists(std::string(ZQ_PACKAGE_DIR) + "/Settings/physics2d.json"));
    LogCapture log;
    Engine engine;
    engine.application().streamingAssetsPath = ZQ_PACKAGE_DIR;
    struct Layer {
        const char* name;
        int index;
    } layers[] = {{"Actor", 8},      {"HighlightActor", 9}, {"UISkillActor", 11}, {"Ground", 12},
                  {"DialogueActor", 13}, {"LandFog", 14},  {"Enemy", 15},        {"Hostage", 16},
                  {"Trap", 17},      {"Rope", 19},          {"Sword", 20},        {"DetectedGem", 21},
                  {"GroundPlayer", 22}, {"GroundEnemy", 23}, {"Gas", 24},         {"Arrow", 25},
                  {"Chest", 26}};
    for (const Layer& l : layers) EXPECT_EQ(LayerMask::NameToLayer(l.name), l.index) << l.name;
    const Physics2DSettings& s = engine.extension<Physics2DWorld>().settings();
    EXPECT_FLOAT_EQ(s.gravity.y, -9.81f);
    EXPECT_FALSE(s.collides(19, 19));
    EXPECT_FALSE(s.collides(25, 25));
    EXPECT_TRUE(s.collides(19, 12));
    EXPECT_TRUE(s.collides(25, 13));
    EXPECT_TRUE(s.collides(12, 12));
    EXPECT_EQ(log.count(LogLevel::Error), 0u);
}

} // namespace
} // namespace zq::minigame
