#include "app/pinpull/pinpull_content.h"

#include "minigame/play/level_config.h"
#include "minigame/play/level_config_loader.h"
#include "minigame/play/play_content_readers.h"
#include "platform/content/content_module.h"
#include "platform/media/templates/media_component_readers.h"
#include "platform/physics2d/templates/physics2d_component_readers.h"

namespace zq::app {

namespace {

constexpr content::ContentModule kPinpullContentModules[] = {
    {"media", &registerMediaContent, &registerMediaDecoders},
    {"physics2d", &registerPhysics2dContent, &registerPhysics2dDecoders},
    {"minigame play", &minigame::registerMinigamePlayContent},
};

} // namespace

PinpullContent::PinpullContent(const std::string& packageDir, const std::string& persistentDir) {
    content::applyContentModules(kPinpullContentModules);
    content::ContentSettings settings;
    settings.packagedFolder = packageDir + "/Content";
    settings.cacheFolder = persistentDir + "/content";
    system_ = std::make_unique<content::ContentSystem>(std::move(settings));
}

std::shared_ptr<minigame::LevelConfig> PinpullContent::levels(std::string& error) {
    // The packaged catalog is a local file: it is read at once.
    auto init = system_->initialize();
    if (init->driveToEnd) init->driveToEnd();
    const bool ready = init->status() == content::OperationStatus::Succeeded;
    if (!ready) error = "no content catalog in " + system_->settings().packagedFolder + ": " + init->error();
    system_->release(init);
    if (!ready) return nullptr;
    return minigame::LevelConfigLoader::load(*system_, kLevelConfig, error);
}

} // namespace zq::app
