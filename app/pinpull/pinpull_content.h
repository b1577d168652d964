#pragma once
#include "platform/content/content_system.h"

#include "platform/engine/object_template.h"

#include <memory>
#include <string>

namespace zq::minigame {
struct LevelConfig;
}

namespace zq::app {

// The mini-game's content: the readers of its templates (the play, the menu,
// the saves, the sound, the 2D physics, the media, the UI, the cameras),
// applied once, and the content system over the
// package's catalog ("<package>/Content"), its cache under persistent storage.
class PinpullContent {
public:
    // The level list's and the play scene's addresses in the package.
    static constexpr const char* kLevelConfig = "MiniGame/LevelConfig";
    static constexpr const char* kPlayScene = "MiniGame/MainGame";
    static constexpr const char* kMenuScene = "MiniGame/MainMenu";

    PinpullContent(const std::string& packageDir, const std::string& persistentDir);
    PinpullContent(const PinpullContent&) = delete;
    PinpullContent& operator=(const PinpullContent&) = delete;

    // Reads the packaged catalog; false with the reason in error.
    bool start(std::string& error);
    // The level list with its templates; null with the reason in error.
    std::shared_ptr<minigame::LevelConfig> levels(std::string& error);
    // The play scene's layout (its root's children are the scene's objects,
    // its controller names the level list); null with the reason in error.
    std::shared_ptr<ObjectTemplate> playScene(std::string& error) { return scene(kPlayScene, error); }
    // The menu scene's layout; null with the reason in error.
    std::shared_ptr<ObjectTemplate> menuScene(std::string& error) { return scene(kMenuScene, error); }

private:
    std::shared_ptr<ObjectTemplate> scene(const char* address, std::string& error);
    std::unique_ptr<content::ContentSystem> system_;
};

} // namespace zq::app
