#pragma once
#include <string>
#include <vector>

namespace zq {

class Engine;

// The developers' test scenes that the preview client carries: "scene_traverse"
// (with the campaign scenes it walks, each a stage with the battle's formation
// camera), "quality_test", "overlays", "land_test", "ui_flow",
// "instancing_demo", "model_viewer" and "boss_viewer".
class DevScenes {
public:
    static const std::vector<std::string>& Names();
    static bool IsDevScene(const std::string& name);
    static void Register(Engine& engine);
};

} // namespace zq
