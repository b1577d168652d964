#pragma once
#include "platform/content/content_system.h"

#include <memory>
#include <string>

namespace zq::minigame {
struct LevelConfig;
}

namespace zq::app {

// The mini-game's content: the readers of its templates (the play, the 2D
// physics, the media), applied once, and the content system over the
// package's catalog ("<package>/Content"), its cache under persistent storage.
class PinpullContent {
public:
    // The level list's address in the package.
    static constexpr const char* kLevelConfig = "MiniGame/LevelConfig";

    PinpullContent(const std::string& packageDir, const std::string& persistentDir);
    PinpullContent(const PinpullContent&) = delete;
    PinpullContent& operator=(const PinpullContent&) = delete;

    // The level list with its templates; null with the reason in error.
    std::shared_ptr<minigame::LevelConfig> levels(std::string& error);

private:
    std::unique_ptr<content::ContentSystem> system_;
};

} // namespace zq::app
