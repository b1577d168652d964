#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

class Engine;
class GameObject;
class ObjectTemplate;
namespace content {
class ContentSystem;
}

// The developers' test scenes that the preview client carries: "scene_traverse"
// (with the campaign scenes it walks, each a copy of the stage
// "campaign_stage" with the battle's formation camera), "quality_test",
// "overlays", "land_test", "ui_flow", "instancing_demo", "model_viewer" and
// "boss_viewer". All are packaged content (content/DevScenes, at the
// addresses "DevScenes/<name>", with what they load beside them: the boss
// viewer's animator controller, ui_flow's windows and window configuration
// in "DevScenes/ui_flow/"), some with code around them for what a scene file
// cannot hold (render features, button handlers, the consoles' readings).
class DevScenes {
public:
    static constexpr const char* kFolder = "DevScenes/";
    static constexpr const char* kStage = "campaign_stage";
    static const std::vector<std::string>& Names();
    // The packaged scenes' names, the stage first.
    static const std::vector<std::string>& PackagedNames();
    static bool IsDevScene(const std::string& name);
    // The built scene's root of that name, or null: the code around a
    // packaged scene finds its objects by name.
    static GameObject* RootNamed(const std::vector<GameObject*>& roots, std::string_view name);
    // A packaged scene's builder over its layout (the scene's root objects
    // are the layout's children); the stage's is every campaign scene's.
    static void RegisterLayout(Engine& engine, const std::string& name, std::shared_ptr<ObjectTemplate> layout);
    // Loads each packaged scene from the content system and registers it;
    // false with the first failure's reason in error (those before it stay).
    static bool RegisterPackaged(Engine& engine, content::ContentSystem& system, std::string& error);
};

} // namespace zq
