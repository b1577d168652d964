#include "core/behavior/zq_lua_behavior.h"
#include "core/config/zq_cfg_mgr.h"
#include "core/language/zq_language.h"
#include "world/sound/tests/sound_fixture.h"
#include "world/sound/zq_util_sound.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace zq {
namespace {

namespace fs = std::filesystem;

// The package's sound tables: "en" is variant 1 (record 1; record 2 lists
// it too, later), "ja" variant 2; sound 2001 has Res1 set, 2002 has Res1
// empty and Res2 set. What reaches the manager is read from the request
// that reaches the manager.
struct UtilSound : test::SoundWorld {
    void SetUp() override {
        SoundWorld::SetUp();
        const fs::path cfg = fs::path(ZQ_PACKAGE_DIR) / "Config";
        ASSERT_TRUE(fs::exists(cfg / "Sound.bin")) << "the package's tables are missing: " << cfg;
        fs::copy(cfg, content.dir() / "pkg" / "Config", fs::copy_options::recursive | fs::copy_options::skip_existing);
        ZqCfgMgr::Destroy();
        ZqCfgMgr::Init();
        ASSERT_TRUE(ZqCfgMgr::GetConfigById<SoundCfg>(2001));
    }
    void TearDown() override {
        ZqCfgMgr::Destroy();
        ZqLanguage::langCode = "en";
        SoundWorld::TearDown();
    }
    // The package has none of these clips: the name asked for shows in the
    // failed load's warning.
    std::string requested(int id, const std::string& lang) {
        ZqLanguage::langCode = lang;
        log.clear();
        ZqUtilSound::PlaySfx(id, false, 1, 1, 1, 0, -1, true);
        for (const std::string& t : log.texts(LogLevel::Warning)) {
            const std::string head = "ZqSoundMgr: sound ";
            if (t.rfind(head, 0) == 0) return t.substr(head.size(), t.find(" did not load") - head.size());
        }
        return {};
    }
};

TEST_F(UtilSound, TheLanguageVariantOrResFallback) {
    EXPECT_EQ(requested(2001, "en"), "vo_knight_show_en");
    EXPECT_EQ(requested(2002, "en"), "vo_mage_show") << "variant 1 is empty: Res";
    EXPECT_EQ(requested(2002, "ja"), "vo_mage_show_ja");
    EXPECT_EQ(requested(2003, "fr"), "sfx_slash") << "an unmapped code: Res";
    ASSERT_TRUE(ZqUtilSound::dicLangCode2SoundResId());
    EXPECT_EQ(ZqUtilSound::dicLangCode2SoundResId()->at("en"), 1) << "a code in two records: the first";
}

TEST_F(UtilSound, IdZeroNeitherBuildsTheMapNorPlays) {
    ZqUtilSound::PlaySfx(0, false, 1, 1, 1, 0, -1, true);
    ZqUtilSound::PlaySfx(-3, false, 1, 1, 1, 0, -1, true);
    EXPECT_FALSE(ZqUtilSound::dicLangCode2SoundResId());
    EXPECT_EQ(requested(9999, "en"), "") << "an id without a record plays nothing";
    EXPECT_TRUE(ZqUtilSound::dicLangCode2SoundResId());
}

// The sound manager sets the opening-sound hook: a window's behaviour plays
// one of its opening sounds through PlaySfx when it starts.
TEST_F(UtilSound, OneOpeningSoundPerWindow) {
    ZqLanguage::langCode = "en";
    log.clear();
    GameObject& win = GameObject::create("win");
    win.setActive(false);
    auto& b = win.addComponent<ZqLuaBehavior>();
    b.autoRun = true;
    b.openSoundIdList = {2003};
    win.setActive(true);
    frame(1);
    EXPECT_EQ(b.chosenOpenSound, 2003);
    int asked = 0;
    for (const std::string& t : log.texts(LogLevel::Warning)) asked += t.rfind("ZqSoundMgr: sound sfx_slash", 0) == 0;
    EXPECT_EQ(asked, 1) << "one sound, played by id";
}

} // namespace
} // namespace zq
