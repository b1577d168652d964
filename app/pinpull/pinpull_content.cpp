/*
 * Registers the component readers the mini-game's templates need, opens a content system over the
 * package and loads the level list and scene layouts from it by address. The constructor only
 * registers and configures; start reads the catalog and is to be called before the loads. Failures
 * come back as a false or null result with a text in error. start and scene release their
 * operation only after taking its status, error or asset.
 */
#include "app/pinpull/pinpull_content.h"

#include "minigame/menu/menu_content_readers.h"
#include "minigame/play/level_config.h"
#include "minigame/play/level_config_loader.h"
#include "minigame/play/play_content_readers.h"
#include "minigame/save/data_controller_reader.h"
#include "minigame/sound/sound_manager_reader.h"
#include "platform/content/content_module.h"
#include "platform/content/scene_asset.h"
#include "platform/media/templates/media_component_readers.h"
#include "platform/physics2d/templates/physics2d_component_readers.h"
#include "platform/render/templates/render_component_readers.h"
#include "platform/ui/templates/ui_component_readers.h"

namespace zq::app {

namespace {

// The third member is given only where a module registers decoders besides its readers; other rows
// leave it at its default. The constructor registers nothing beyond this table, so a new module
// needs a row here.
constexpr content::ContentModule kPinpullContentModules[] = {
    {"uikit", &registerUikitContent},
    {"render", &registerRenderContent},
    {"media", &registerMediaContent, &registerMediaDecoders},
    {"physics2d", &registerPhysics2dContent, &registerPhysics2dDecoders},
    {"minigame play", &minigame::registerMinigamePlayContent},
    {"minigame menu", &minigame::registerMinigameMenuContent},
    {"minigame save", &minigame::registerMinigameSaveContent},
    {"minigame sound", &minigame::registerMinigameSoundContent},
};

} // namespace

PinpullContent::PinpullContent(const std::string& packageDir, const std::string& persistentDir) {
    content::applyContentModules(kPinpullContentModules);
    content::ContentSettings settings;
    settings.packagedFolder = packageDir + "/Content";
    settings.cacheFolder = persistentDir + "/content";
    system_ = std::make_unique<content::ContentSystem>(std::move(settings));
}

bool PinpullContent::start(std::string& error) {
    // The packaged catalog is a local file: it is read at once.
    auto init = system_->initialize();
    // driveToEnd may be unset, hence the test; the status is read only after it has run.
    if (init->driveToEnd) init->driveToEnd();
    const bool ready = init->status() == content::OperationStatus::Succeeded;
    if (!ready) error = "no content catalog in " + system_->settings().packagedFolder + ": " + init->error();
    system_->release(init);
    return ready;
}

std::shared_ptr<minigame::LevelConfig> PinpullContent::levels(std::string& error) {
    return minigame::LevelConfigLoader::load(*system_, kLevelConfig, error);
}

std::shared_ptr<ObjectTemplate> PinpullContent::scene(const char* address, std::string& error) {
    auto op = system_->loadAsset(address, content::SceneAsset::Kind());
    auto scene = std::dynamic_pointer_cast<content::SceneAsset>(op->waitForCompletion());
    // A null scene means the load failed or the asset is of another type. The operation's own
    // error is preferred, and "not a scene" is used when it has none.
    if (!scene || !scene->layout) error = std::string(address) + ": " + (op->error().empty() ? "not a scene" : op->error());
    // The shared pointer taken above keeps the asset and its layout alive past the release.
    system_->release(op);
    return scene ? scene->layout : nullptr;
}

} // namespace zq::app
