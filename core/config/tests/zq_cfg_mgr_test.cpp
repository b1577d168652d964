/*
 * Exercises ZqCfgMgr on real table files in a temporary folder tree, with a package folder holding
 * a copy of the packaged tables and an update folder that starts out empty. Tests change either
 * folder, call Init, and then check both the lookups and the exact error lines caught by the log
 * capture. Others feed bytes straight to InitConfigFile to replace a single table. Because the
 * tables are static state, each test begins and ends with Destroy.
 */
#include "config/effect_cfg.h"
#include "config/hero_cfg.h"
#include "config/model_cfg.h"
#include "config/sound_device_cfgs.h"
#include "config/tests/cfg_test_buffers.h"
#include "core/config/zq_cfg_mgr.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "resources/files/file_utils.h"
#include "platform/testing/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace zq {
namespace {

namespace fs = std::filesystem;
using namespace zq::test;

class ZqCfgMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(update() / "Config");
        fs::create_directories(package());
        // Works on a copy, so that tests can delete or damage tables without touching the real
        // package.
        fs::copy(fs::path(ZQ_PACKAGE_DIR) / "Config", package() / "Config");
        engine.application().persistentDataPath = (root / "persistent").string();
        engine.application().streamingAssetsPath = package().string();
        // Clears what an earlier test in the same process may have loaded, since Init keeps the
        // old contents of a table that fails.
        ZqCfgMgr::Destroy();
    }
    void TearDown() override { ZqCfgMgr::Destroy(); }
    fs::path update() const { return root / "persistent" / "AB_Android"; }
    fs::path package() const { return root / "package"; }
    // The stream is a temporary, so the file is closed and flushed when the statement ends, before
    // a following Init reads it.
    static void put(const fs::path& p, const CfgBytes& bytes) {
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    Engine engine;
    test_support::TempDir tmp{"zq_cfg"};
    // Refers into tmp, so it has to be declared after it: members are initialized in declaration
    // order.
    const fs::path& root = tmp.path();
    LogCapture log;
};

TEST_F(ZqCfgMgrTest, TheFifteenTablesLoadInOrderAndAreFoundById) {
    // On "Android" the package is read through the asset reader, which shows
    // the order in which the files are asked for.
    engine.application().platform = "Android";
    std::vector<std::string> asked;
    FileUtils::SetAndroidAssetReader([&](const std::string& rel) {
        // Records each request before reading, so a file asked for twice or out of turn would show
        // in the comparison below.
        asked.push_back(rel);
        return readWholeFile((package() / rel).string());
    });
    ZqCfgMgr::Init();
    // The reader captures locals of this test by reference and must not outlive them.
    FileUtils::SetAndroidAssetReader(nullptr);

    std::vector<std::string> expected;
    for (const auto& f : ZqCfgMgr::ConfigFiles()) expected.push_back("Config/" + f.name + ".bin");
    EXPECT_EQ(asked, expected);
    ASSERT_EQ(expected.size(), 15u);
    EXPECT_EQ(expected.front(), "Config/Hero.bin");
    EXPECT_EQ(expected.back(), "Config/Sound2LangCode.bin");
    for (const auto& f : ZqCfgMgr::ConfigFiles()) {
        auto list = ZqCfgMgr::GetConfig(f.type);
        ASSERT_TRUE(list) << f.name;
        EXPECT_FALSE(list->empty()) << f.name;
        // Strictly less, so this checks the ascending order and the absence of repeated ids at
        // once.
        for (std::size_t k = 1; k < list->size(); ++k) EXPECT_LT((*list)[k - 1]->Id(), (*list)[k]->Id());
        // Compares shared pointers: the lookup has to return the very record in the list, not an
        // equal copy.
        for (const auto& r : *list) EXPECT_EQ(ZqCfgMgr::GetConfigById(f.type, r->Id()), r);
    }
    EXPECT_EQ(log.count(LogLevel::Error), 0u);

    auto hero = ZqCfgMgr::GetConfigById<HeroCfg>(10001);
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->Model(), 1001);
    EXPECT_EQ(ZqCfgMgr::GetConfigById<ModelCfg>(hero->Model())->ResName(), "hero_knight");
    EXPECT_FALSE(ZqCfgMgr::GetConfigById<HeroCfg>(4));
    EXPECT_EQ(ZqCfgMgr::GetConfigCount<BattleTextCfg>(), 4);
}

// Init alone must leave model rows parsed; none of these lookups is preceded by an explicit parse
// call.
TEST_F(ZqCfgMgrTest, ModelRecordsCarryTheirLookupsAfterLoading) {
    ZqCfgMgr::Init();
    auto model = ZqCfgMgr::GetConfigById<ModelCfg>(1001);
    ASSERT_TRUE(model);
    EXPECT_TRUE(model->HasParsed);
    EXPECT_EQ(*model->GetBonePath("hand_r"), "root/spine/arm_r/hand_r");
    EXPECT_EQ(*model->GetAnimFx("attack"), (std::vector<int>{3003, 3004}));
    // An animation without effects yields an empty list that can be dereferenced, not a null
    // result.
    EXPECT_EQ(*model->GetAnimFx("skill"), (std::vector<int>{}));
    ASSERT_EQ(model->GetAnimSound("attack")->size(), 2u);
    EXPECT_EQ(model->GetBoneOffset("head").y, 0.2f);
    EXPECT_EQ(model->GetSubModel(0)->Bone(), "hand_r");
    EXPECT_EQ(model->GetHeight(2), 2.6f);
    EXPECT_EQ(model->GetHeight(3), 0.0f) << "a view type the row lacks";
}

TEST_F(ZqCfgMgrTest, AFileInTheUpdateFolderWinsOverThePackagedOne) {
    // The 42 is the Model value given to the rows, which tells them apart from the packaged
    // heroes.
    put(update() / "Config" / "Hero.bin", heroFile({1, 2}, 42));
    ZqCfgMgr::Init();
    EXPECT_EQ(ZqCfgMgr::GetConfigCount<HeroCfg>(), 2);
    EXPECT_EQ(ZqCfgMgr::GetConfigById<HeroCfg>(2)->Model(), 42);
    EXPECT_TRUE(ZqCfgMgr::GetConfigById<ModelCfg>(1001)) << "the rest from the package";
}

TEST_F(ZqCfgMgrTest, ASecondInitKeepsTheOldTableWhenTheNewFileFails) {
    ZqCfgMgr::Init();
    auto before = ZqCfgMgr::GetConfig<HeroCfg>();
    CfgBytes good = readFile((package() / "Config" / "Hero.bin").string());
    // Half of a valid file: it exists and can be read, but it fails verification.
    put(update() / "Config" / "Hero.bin",
        CfgBytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2)));
    // The update folder has no Sound.bin either, so the second Init finds this file nowhere.
    fs::remove(package() / "Config" / "Sound.bin");
    ZqCfgMgr::Init();
    // Equal shared pointers mean that the very same list is still stored, not one rebuilt with
    // equal rows.
    EXPECT_EQ(ZqCfgMgr::GetConfig<HeroCfg>(), before);
    EXPECT_TRUE(ZqCfgMgr::GetConfigById<SoundCfg>(2001))
        << "a table whose file went missing keeps its contents";
    // The lines follow the loading order, in which Hero comes before Sound.
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{
                  "ZqCfgMgr: table \"Config/Hero.bin\" skipped: not a well-formed HeroCfg table file",
                  "ZqCfgMgr: table \"Config/Sound.bin\" skipped: the file is missing"}));
}

TEST_F(ZqCfgMgrTest, ContentWithoutAnyTableGetsOneLine) {
    fs::remove_all(package() / "Config");
    ZqCfgMgr::Init();
    const auto errors = log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << ::testing::PrintToString(errors);
    // A result of 0 from rfind with start position 0 means that the line begins with this text;
    // the folder paths after it vary from run to run.
    EXPECT_EQ(errors[0].rfind("ZqCfgMgr: no Config/ folder with tables, neither in the package ", 0), 0u)
        << errors[0];
    EXPECT_NE(errors[0].find(": no table is loaded"), std::string::npos) << errors[0];
    EXPECT_FALSE(ZqCfgMgr::GetConfigById<HeroCfg>(10001));
    // One table back (from the update folder): the others are named one by one again.
    log.clear();
    put(update() / "Config" / "Hero.bin", heroFile({1, 2}, 42));
    ZqCfgMgr::Init();
    // With one table found the single summary no longer applies, so the other 14 of the 15 tables
    // each get their own line.
    EXPECT_EQ(log.texts(LogLevel::Error).size(), ZqCfgMgr::ConfigFiles().size() - 1);
    EXPECT_TRUE(log.contains("ZqCfgMgr: table \"Config/Model.bin\" skipped: the file is missing"));
}

// Each case puts a damaged model file in the update folder, where it hides the good packaged one.
// Only that table may be lost: the heroes still load, and exactly one error line appears.
TEST_F(ZqCfgMgrTest, TruncatedOrCorruptedFilesAreSkippedWithoutACrash) {
    CfgBytes model = readFile((package() / "Config" / "Model.bin").string());
    struct Case {
        const char* name;
        CfgBytes bytes;
    } cases[] = {
        {"empty", {}},
        {"short", {4, 0}},
        {"half", CfgBytes(model.begin(), model.begin() + static_cast<long>(model.size() / 2))},
        {"root outside",
         [&] {
             auto b = model;
             // A FlatBuffer starts with the little-endian 32-bit offset of its root table. With
             // its low two bytes at 0xff the offset is at least 65535.
             b[0] = 0xff;
             b[1] = 0xff;
             return b;
         }()},
        {"text", CfgBytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
    };
    for (auto& c : cases) {
        ZqCfgMgr::Destroy();
        // Drops the lines of the previous case, so that the check below sees only this one's.
        log.clear();
        put(update() / "Config" / "Model.bin", c.bytes);
        ZqCfgMgr::Init();
        EXPECT_FALSE(ZqCfgMgr::GetConfig<ModelCfg>()) << c.name;
        EXPECT_EQ(ZqCfgMgr::GetConfigCount<HeroCfg>(), 3) << c.name;
        EXPECT_EQ(log.texts(LogLevel::Error),
                  std::vector<std::string>{
                      "ZqCfgMgr: table \"Config/Model.bin\" skipped: not a well-formed ModelCfg table file"})
            << c.name;
    }
}

TEST_F(ZqCfgMgrTest, RowsThatRepeatAnIdKeepTheFirstOne) {
    // The rows get the Model values 1 to 6 in file order, so Model shows which of the repeated
    // rows survived.
    put(update() / "Config" / "Hero.bin",
        tableFile(std::vector<int>{5, 3, 5, 9, 3, 5}, [n = 0](auto& b, int id) mutable {
            fbs::HeroCfgBuilder h(b);
            h.add_Id(id);
            h.add_Model(static_cast<short>(++n));
            return h.Finish();
        }));
    ZqCfgMgr::Init();
    auto list = ZqCfgMgr::GetConfig<HeroCfg>();
    ASSERT_TRUE(list);
    // The ids 3, 5 and 9 remain. The first row with id 5 is row one and the first with id 3 is row
    // two, hence the Model values 1 and 2 below.
    ASSERT_EQ(list->size(), 3u);
    EXPECT_EQ(ZqCfgMgr::GetConfigById<HeroCfg>(5)->Model(), 1);
    EXPECT_EQ(ZqCfgMgr::GetConfigById<HeroCfg>(3)->Model(), 2);
    // The repeated ids are listed in ascending order, each once, although 5 comes first in the
    // file and occurs three times.
    EXPECT_EQ(
        log.texts(LogLevel::Error),
        std::vector<std::string>{
            "ZqCfgMgr: table \"Config/Hero.bin\" repeats the id 3, 5; only the first row of each is kept"});
}

TEST_F(ZqCfgMgrTest, AModelThatFailsItsParseSkipsTheModelTable) {
    flatbuffers::FlatBufferBuilder b;
    // Two bones share the name "head", which verification accepts as well-formed but the model's
    // parse step rejects.
    auto bones = b.CreateVector(std::vector<flatbuffers::Offset<fbs::FBone>>{
        fbs::CreateFBone(b, b.CreateString("head"), b.CreateString("a")),
        fbs::CreateFBone(b, b.CreateString("head"), b.CreateString("b"))});
    // Strings and vectors have to be finished before a table builder is opened, because
    // FlatBuffers does not allow nested construction.
    fbs::ModelCfgBuilder m(b);
    m.add_Id(77);
    m.add_Bone(bones);
    auto row = m.Finish();
    auto rows = b.CreateVector(std::vector<flatbuffers::Offset<fbs::ModelCfg>>{row});
    put(update() / "Config" / "Model.bin", finish(b, fbs::CreateModelCfgList(b, rows).o));
    ZqCfgMgr::Init();
    // One bad row costs the whole table, not just that row.
    EXPECT_FALSE(ZqCfgMgr::GetConfig<ModelCfg>());
    EXPECT_EQ(log.texts(LogLevel::Error),
              std::vector<std::string>{
                  "ZqCfgMgr: table \"Config/Model.bin\" skipped: model 77 names bone \"head\" twice"});
}

TEST_F(ZqCfgMgrTest, RunsOfConsecutiveIdsAndAbsentTables) {
    ZqCfgMgr::Init();
    auto ids = [](const ZqCfgMgr::CfgList& list) {
        std::vector<int> out;
        for (auto& r : list) out.push_back(r->Id());
        return out;
    };
    EXPECT_EQ(ids(ZqCfgMgr::GetCfgItemListByStartIndex(typeid(BattleTextCfg), 2)),
              (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(ids(ZqCfgMgr::GetCfgItemListByStartIndex(typeid(DeviceCfg), 10)),
              (std::vector<int>{10, 11, 12, 13}));
    // A missing start id gives an empty list even though 10 follows it; the run does not slide to
    // the next id.
    EXPECT_TRUE(ZqCfgMgr::GetCfgItemListByStartIndex(typeid(DeviceCfg), 9).empty());
    // The hero table has three rows, but only two of them have consecutive ids from 10001 on.
    EXPECT_EQ(ZqCfgMgr::GetCfgItemListByStartIndex<HeroCfg>(10001).size(), 2u);
    auto copy = ZqCfgMgr::GetConfigsByType(typeid(SoundCfg));
    ASSERT_TRUE(copy);
    // The list is a separate one, but its elements are the same shared records.
    EXPECT_EQ(*copy, *ZqCfgMgr::GetConfig<SoundCfg>());

    auto kept = ZqCfgMgr::GetConfigById<SoundCfg>(2001);
    ZqCfgMgr::Destroy();
    EXPECT_FALSE(ZqCfgMgr::GetConfig<SoundCfg>());
    EXPECT_FALSE(ZqCfgMgr::GetConfigsByType(typeid(SoundCfg)));
    EXPECT_FALSE(ZqCfgMgr::GetConfigById(typeid(SoundCfg), 2001));
    EXPECT_EQ(ZqCfgMgr::GetConfigCount<SoundCfg>(), 0);
    // After Destroy this lookup throws, where the others return null, none or zero.
    EXPECT_THROW(ZqCfgMgr::GetCfgItemListByStartIndex(typeid(SoundCfg), 1), CfgError);
    EXPECT_EQ(kept->Res(), "vo_knight_show") << "a record outlives its table";
    EXPECT_THROW(ZqCfgMgr::InitConfigFile(typeid(int), heroFile({1})), CfgError);
}

// The lookups that keep the last table and each type's slot must follow
// every replacement and removal, in any order of types.
TEST_F(ZqCfgMgrTest, ReferenceLookupsFollowEveryTableChange) {
    ZqCfgMgr::InitConfigFile(typeid(HeroCfg), heroFile({1, 2}, 5));
    ZqCfgMgr::Init();
    // Looks the id up through the typed slot, the remembered last table and the shared-record
    // lookup, and demands the same record from all three. Returns -1 when the id is absent.
    auto modelOf = [](int id) {
        HeroCfg* typed = ZqCfgMgr::FindConfigById<HeroCfg>(id);
        CfgBase* untyped = ZqCfgMgr::FindConfigById(typeid(HeroCfg), id);
        EXPECT_EQ(typed, untyped) << id;
        EXPECT_EQ(untyped, ZqCfgMgr::GetConfigById(typeid(HeroCfg), id).get()) << id;
        return typed ? typed->Model() : -1;
    };
    EXPECT_EQ(modelOf(10001), 1001);
    EXPECT_EQ(modelOf(1), -1) << "Init replaced the table";
    EXPECT_EQ(ZqCfgMgr::FindConfigById<ModelCfg>(1001)->ResName(), "hero_knight");
    // The model lookup in between changed the remembered last type, so the untyped lookup has to
    // find the hero table anew.
    EXPECT_EQ(modelOf(10001), 1001) << "after a lookup of another type";

    ZqCfgMgr::InitConfigFile(typeid(HeroCfg), heroFile({1, 3}, 9));
    EXPECT_EQ(modelOf(3), 9);
    EXPECT_EQ(modelOf(10001), -1);
    // Replacing the hero table clears the slots of all types, so this lookup goes through the map
    // again.
    EXPECT_TRUE(ZqCfgMgr::FindConfigById<ModelCfg>(1001)) << "another type's slot is filled again";

    ZqCfgMgr::Destroy();
    EXPECT_EQ(modelOf(3), -1);
    EXPECT_FALSE(ZqCfgMgr::FindConfigById<ModelCfg>(1001));
    ZqCfgMgr::InitConfigFile(typeid(HeroCfg), heroFile({4}, 2));
    EXPECT_EQ(modelOf(4), 2);
    // Loading one table after Destroy must not bring back the pointer to another that is gone.
    EXPECT_FALSE(ZqCfgMgr::FindConfigById<ModelCfg>(1001));
}

} // namespace
} // namespace zq
