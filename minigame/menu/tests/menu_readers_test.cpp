#include "core/common/singleton_registry.h"
#include "minigame/menu/castle_panel.h"
#include "minigame/menu/event_popup_done.h"
#include "minigame/menu/level_panel.h"
#include "minigame/menu/menu_content_readers.h"
#include "minigame/menu/menu_controller.h"
#include "minigame/menu/setting_panel.h"
#include "platform/base/log.h"
#include "platform/content/asset_decoder.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "platform/media/animator.h"
#include "platform/render/image_decoder.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"

#include <gtest/gtest.h>

#include <string>

namespace zq::minigame {
namespace {

class MenuReaders : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;

    void SetUp() override {
        resetSingletons();
        auto& readers = content::TemplateComponentReaders::Instance();
        registerMinigameMenuContent(readers);
        readers.add("Text", [](GameObject& go, const nlohmann::json&) { go.addComponent<Text>(); });
        readers.add("InputField", [](GameObject& go, const nlohmann::json&) { go.addComponent<InputField>(); });
        readers.add("Button", [](GameObject& go, const nlohmann::json&) { go.addComponent<Button>(); });
        readers.add("Animator", [](GameObject& go, const nlohmann::json&) { go.addComponent<Animator>(); });
    }
    void TearDown() override { resetSingletons(); }
    std::shared_ptr<ObjectTemplate> load(const std::string& text, std::string& error) {
        auto none = [](const std::string& address, AssetKind, std::string& why) -> std::shared_ptr<Asset> {
            why = "no asset " + address;
            return nullptr;
        };
        return exactAs<ObjectTemplate>(
            content::AssetDecoder::decode(AssetKind::ObjectTemplate, text, nullptr, ImageCaps{}, error, none));
    }
};

constexpr const char* kMenu = R"({"name": "Canvas", "children": [
    {"name": "Menu", "components": [
      {"type": "MenuController", "_settingPanel": "Setting", "levelPanel": "Levels", "playAnimLoading": "Fade",
       "txtCurLevel": "Level", "loadingPanel": "Loading", "warningDailyReward": "Badge", "castlePanel": null}]},
    {"name": "Level", "components": [{"type": "Text"}]},
    {"name": "Loading"}, {"name": "Badge"},
    {"name": "Fade", "components": [{"type": "Animator"}, {"type": "EventPopupDone"}]},
    {"name": "Levels", "components": [{"type": "LevelPanel", "inputField": "Levels/Input", "btnSelectLevel": "Levels/Go"}],
     "children": [{"name": "Input", "components": [{"type": "InputField"}]},
                  {"name": "Go", "components": [{"type": "Button"}]}]},
    {"name": "Setting", "components": [{"type": "Animator"},
      {"type": "SettingPanel", "anim": "Setting", "txtVersion": "Setting/Version", "gSoundOn": "Setting/On",
       "gSoundOff": "Setting/Off"}],
     "children": [{"name": "Version", "components": [{"type": "Text"}]}, {"name": "On"}, {"name": "Off"}]}]})";

TEST_F(MenuReaders, AMenuTemplatePointsAtItsOwnCopies) {
    std::string error;
    auto menuTemplate = load(kMenu, error);
    ASSERT_TRUE(menuTemplate) << error;
    GameObject& copy = instantiate(*menuTemplate->root);
    auto find = [&](const char* path) -> GameObject& {
        Transform* t = copy.transform().find(path);
        EXPECT_TRUE(t) << path;
        return t->gameObject();
    };
    auto* menu = find("Menu").getComponent<MenuController>();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->_settingPanel.get(), find("Setting").getComponent<SettingPanel>());
    EXPECT_EQ(menu->levelPanel.get(), find("Levels").getComponent<LevelPanel>());
    EXPECT_EQ(menu->playAnimLoading.get(), find("Fade").getComponent<Animator>());
    EXPECT_EQ(menu->txtCurLevel.get(), find("Level").getComponent<Text>());
    EXPECT_EQ(menu->loadingPanel.get(), &find("Loading"));
    EXPECT_EQ(menu->warningDailyReward.get(), &find("Badge"));
    EXPECT_EQ(menu->castlePanel.get(), nullptr);
    EXPECT_TRUE(find("Fade").getComponent<EventPopupDone>());
    auto* levels = find("Levels").getComponent<LevelPanel>();
    EXPECT_EQ(levels->inputField.get(), find("Levels/Input").getComponent<InputField>());
    EXPECT_EQ(levels->btnSelectLevel.get(), find("Levels/Go").getComponent<Button>());
    auto* settings = find("Setting").getComponent<SettingPanel>();
    EXPECT_EQ(settings->anim.get(), find("Setting").getComponent<Animator>());
    EXPECT_EQ(settings->txtVersion.get(), find("Setting/Version").getComponent<Text>());
    EXPECT_EQ(settings->gSoundOn.get(), &find("Setting/On"));
    EXPECT_EQ(settings->gSoundOff.get(), &find("Setting/Off"));
}

TEST_F(MenuReaders, AReferenceToTheWrongKindOfNodeIsRefused) {
    std::string error;
    const std::string text = R"({"name": "Menu", "components": [{"type": "MenuController", "txtCurLevel": "Plain"}],
        "children": [{"name": "Plain"}]})";
    EXPECT_FALSE(load(text, error));
    EXPECT_NE(error.find("has no Text"), std::string::npos) << error;
}

} // namespace
} // namespace zq::minigame
