/*
 * Checks that JSON text for a level and for the play scene turns into working components, with
 * references between nodes and to other assets resolved. load() decodes the text through the
 * registered component readers and answers asset addresses from two fixture fields, level and
 * click. The first test instantiates a level, then loads a scene that names the same level and
 * lets the controller start it, so the level field must be filled before that scene is loaded. The
 * second feeds in broken values and checks the reported reason.
 */
#include "core/common/singleton_registry.h"
#include "minigame/play/game_manager.h"
#include "minigame/play/level_config.h"
#include "minigame/play/map_level_manager.h"
#include "minigame/play/play_content_readers.h"
#include "minigame/play/player_manager.h"
#include "minigame/play/stick_barrier.h"
#include "minigame/play/unit.h"
#include "minigame/save/mini_game_flags.h"
#include "minigame/sound/sound_manager.h"
#include "minigame/sound/sound_manager_reader.h"
#include "platform/base/log.h"
#include "platform/content/asset_decoder.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "platform/media/audio.h"
#include "platform/physics2d/rigidbody_2d.h"
#include "platform/physics2d/templates/physics2d_component_readers.h"
#include "platform/render/image_decoder.h"

#include <gtest/gtest.h>

namespace zq::minigame {
namespace {

class PlayReaders : public ::testing::Test {
protected:
    Engine engine;
    LogCapture log;
    std::shared_ptr<ObjectTemplate> level;
    std::shared_ptr<AudioClip> click = std::make_shared<AudioClip>();

    void SetUp() override {
        resetSingletons();
        auto& readers = content::TemplateComponentReaders::Instance();
        Physics2DComponentReaders::registerAll(readers);
        registerMinigamePlayContent(readers);
        registerMinigameSoundContent(readers);
        // A bare component is enough: the tests only need a node path to find an AudioSource, so
        // the JSON fields are ignored.
        readers.add("AudioSource", [](GameObject& go, const nlohmann::json&) { go.addComponent<AudioSource>(); });
        click->name = "click";
    }
    void TearDown() override { resetSingletons(); }
    std::shared_ptr<ObjectTemplate> load(const std::string& text, std::string& error) {
        auto resolve = [&](const std::string& address, AssetKind, std::string& why) -> std::shared_ptr<Asset> {
            // The level resolves only after a test has stored it in the field; until then its
            // address falls through to the failure below. Filling why and returning null makes the
            // decode fail with that reason in its error, as the MiniGame/none case shows.
            if (address == "MiniGame/Levels/level_01" && level) return level;
            if (address == "Sound/click") return click;
            why = "no asset " + address;
            return nullptr;
        };
        return exactAs<ObjectTemplate>(
            content::AssetDecoder::decode(AssetKind::ObjectTemplate, text, nullptr, ImageCaps{}, error, resolve));
    }
};

// Node paths run from the level root, even inside a nested component, so the pin names itself as
// Pins/Key. The hero's lmColl of 4096 is bit 12, the layer of that pin, and its lmMapObject of
// 1024 is bit 10.
constexpr const char* kLevel = R"({"name": "level_01", "components": [
    {"type": "MapLevelManager", "questType": "OPEN_CHEST", "hasBattleEvent": true, "loadListStick": true,
     "lstAllStick": ["Pins/Key"]}],
  "children": [
    {"name": "Pins", "children": [
      {"name": "Key", "tag": "StickBarrie", "layer": 12, "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
        {"type": "BoxCollider2D", "size": [0.2, 1.4]},
        {"type": "StickBarrier", "key": true, "_moveType": "UP", "_rig2D": "Pins/Key", "moveSpeed": 3}]}]},
    {"name": "Hero", "tag": "BodyPlayer", "components": [
      {"type": "Rigidbody2D"},
      {"type": "PlayerManager", "_rig2D": "Hero", "moveSpeed": 1.5, "lmColl": 4096, "lmMapObject": 1024,
       "ground": "Hero/ground", "str_Move": "walk"}],
      "children": [{"name": "ground"}]},
    {"name": "Gem", "components": [{"type": "Gems", "rid": "Gem"}, {"type": "Rigidbody2D"}]}]})";

TEST_F(PlayReaders, ALevelTemplateCarriesItsPlayAndPointsAtItsCopies) {
    std::string error;
    // Kept in the fixture field rather than a local, because the resolver hands this very template
    // to the scene loaded further down.
    level = load(kLevel, error);
    ASSERT_TRUE(level) << error;
    GameObject& copy = instantiate(*level->root);
    auto* root = copy.getComponent<MapLevelManager>();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->questType, QUEST_TYPE::OPEN_CHEST);
    EXPECT_FALSE(root->canOpenChest) << "a battle level's chest waits for the battle";
    ASSERT_EQ(root->lstAllStick.size(), 1u);
    StickBarrier* key = copy.transform().find("Pins/Key")->gameObject().getComponent<StickBarrier>();
    EXPECT_EQ(root->lstAllStick[0].get(), key) << "the copy's pin, not the template's";
    EXPECT_EQ(key->_moveType, StickBarrier::MOVETYPE::UP);
    EXPECT_FLOAT_EQ(key->moveSpeed, 3);
    // The JSON gives a node path while the field holds a component, so the body on that node has
    // to be picked, and it must be the copy's own.
    EXPECT_EQ(key->_rig2D.get(), key->gameObject().getComponent<Rigidbody2D>());
    auto* hero = copy.transform().find("Hero")->gameObject().getComponent<PlayerManager>();
    EXPECT_EQ(hero->lmColl, 4096);
    EXPECT_EQ(hero->str_Move, "walk");
    EXPECT_EQ(hero->ground.get(), copy.transform().find("Hero/ground"));
    auto* gem = copy.transform().find("Gem")->gameObject().getComponent<Gems>();
    ASSERT_TRUE(gem);
    // The JSON gives no spawn type, so GEMS has to come from the Gems component or its reader.
    EXPECT_EQ(gem->_spawnType, SPAWNTYPE::GEMS);

    // The play scene names the level list inline; alone it plays entry 0.
    MiniGameFlags::runWithStandAlone = true;
    auto scene = load(R"({"name": "MainGame", "components": [{"type": "GameManager",
        "levelConfig": {"lstAllLevel": ["MiniGame/Levels/level_01"], "levelSkips": [0]}}],
      "children": [{"name": "Sound", "components": [{"type": "AudioSource"},
        {"type": "SoundManager", "audioSource": "Sound", "acMoveStick": "Sound/click",
         "acCoinApear": ["Sound/click"]}]}]})",
                      error);
    ASSERT_TRUE(scene) << error;
    GameObject& game = instantiate(*scene->root);
    // The level does not exist until the controller starts, so one frame has to pass before
    // mapLevel is checked.
    engine.step(0.02);
    auto* gm = game.getComponent<GameManager>();
    ASSERT_TRUE(gm->levelConfig);
    EXPECT_EQ(gm->levelConfig->levelSkips, std::vector<int>{0});
    ASSERT_TRUE(gm->mapLevel);
    EXPECT_EQ(gm->mapLevel->gameObject().name(), "level_01(Clone)");
    EXPECT_TRUE(gm->playerMove);
    auto* sound = SoundManager::Instance();
    ASSERT_TRUE(sound);
    // Compares pointers: the scene must hold the resolver's own clip, not a copy made while
    // decoding.
    EXPECT_EQ(sound->acMoveStick, click);
    ASSERT_EQ(sound->acCoinApear.size(), 1u);
    EXPECT_TRUE(sound->audioSource);
}

TEST_F(PlayReaders, BadValuesFailTheTemplateWithTheirField) {
    // Each entry is the only component on a root with no children, so the path Nowhere cannot
    // match and one error cannot hide another. Reasons are matched as substrings, which leaves the
    // text around them free to change.
    struct Case {
        const char* entry;
        const char* reason;
    } cases[] = {
        {R"({"type": "StickBarrier", "_moveType": "SIDEWAYS"})", "_moveType has no value SIDEWAYS"},
        {R"({"type": "MapLevelManager", "lstAllStick": "Pins"})", "lstAllStick is not a list of node paths"},
        {R"({"type": "MapLevelManager", "lstAllStick": ["Nowhere"]})", "names no node \"Nowhere\""},
        {R"({"type": "GameManager", "levelConfig": {"lstAllLevel": ["MiniGame/none"]}})", "no asset MiniGame/none"},
        {R"({"type": "SoundManager", "acCutRope": 5})", "acCutRope is not a content address"},
        {R"({"type": "GameManager", "levelConfig": 3})", "levelConfig is not an object"},
        {R"({"type": "GameManager", "levelConfig": {"levelSkips": ["a"]}})", "levelSkips holds an element"},
    };
    for (const Case& c : cases) {
        // A fresh string per case keeps an earlier message from satisfying a later check.
        std::string error;
        EXPECT_FALSE(load(std::string(R"({"name": "x", "components": [)") + c.entry + "]}", error)) << c.entry;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

} // namespace
} // namespace zq::minigame
