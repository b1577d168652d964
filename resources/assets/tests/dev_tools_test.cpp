/*
 * Exercises the development helpers through what they leave behind: name lists on disk, size
 * texts, streaming settings, object paths and file lists. The two recorders and the streaming
 * switch are used through static functions, so state from one test could reach the next; the
 * fixture and the streaming test call resetSingletons() around their work for that reason. The
 * recorders write below the engine's application().dataPath, which the fixture points into a
 * temporary directory before a test body runs.
 */
#include "core/common/singleton_registry.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/streaming_controller.h"
#include "platform/engine/transform.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "resources/assets/streaming_mipmap_ctrl.h"
#include "resources/assets/utility.h"
#include "resources/assets/zq_frist_pakege_res_find_tool.h"
#include "resources/assets/zq_record_ab_files_info_util.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>

namespace zq {
namespace {

namespace fs = std::filesystem;
using ZqFw::ZqFristPakegeResFindTool;

// The application's data folder "<tmp>/app/data", so that the bundles the
// first recorder measures lie in "<tmp>/app/SDCardTemp/AssetBundle/".
struct DevTools : testing::Test {
    // Declared first because the two paths below are built from it, and members are initialised in
    // declaration order. It is also destroyed last, after the engine.
    test_support::TempDir dir{"dev_tools"};
    Engine engine;
    fs::path data = dir / "app" / "data";
    fs::path bundles = dir / "app" / "SDCardTemp" / "AssetBundle";
    void SetUp() override {
        resetSingletons();
        fs::create_directories(data);
        fs::create_directories(bundles);
        engine.application().dataPath = data.string();
    }
    // TearDown runs before the members are destroyed, so the engine still exists during this
    // reset.
    void TearDown() override { resetSingletons(); }
    std::string read(const char* name) { return test_support::readText(data / name); }
};

TEST_F(DevTools, TheJsonRecorderListsEachPathOnceWithoutAtlases) {
    ZqFristPakegeResFindTool::SaveABResForLoad("UI/login");
    // The exact text matters: one entry per line, no comma after the last, and two newlines after
    // the bracket. The longer list below shows that the comma arrives only with the next entry.
    EXPECT_EQ(read("FirstPackageResInfoFile.json"), "[\n\"UI/login\"]\n\n");
    ZqFristPakegeResFindTool::SaveABResForLoad("UI/login");
    ZqFristPakegeResFindTool::SaveABResForLoad("Atlas/x");
    // "Atlas/x" is dropped but this one stays: the word at the end of a path, with no "/" after
    // it, does not make it an atlas.
    ZqFristPakegeResFindTool::SaveABResForLoad("UI/Atlas");
    EXPECT_EQ(read("FirstPackageResInfoFile.json"), "[\n\"UI/login\",\n\"UI/Atlas\"]\n\n");
    EXPECT_EQ(ZqFristPakegeResFindTool::abName(), (std::vector<std::string>{"UI/login", "UI/Atlas"}));
}

TEST_F(DevTools, TheJsonRecorderEscapesWhatItWrites) {
    // A "]" inside a name must not be mistaken for the end of the list when the second entry is
    // added.
    ZqFristPakegeResFindTool::SaveABResForLoad("UI/a]b");
    ZqFristPakegeResFindTool::SaveABResForLoad("UI/say \"hi\"\\");
    // Parsing the file proves the round trip: the quotes and the final backslash come back as they
    // were passed in, which needs both to be escaped on disk.
    const auto list = nlohmann::json::parse(read("FirstPackageResInfoFile.json"));
    EXPECT_EQ(list, nlohmann::json::array({"UI/a]b", "UI/say \"hi\"\\"}));
}

TEST_F(DevTools, RecordersNeverFailTheirCaller) {
    // Replaces the folder from SetUp with one that does not exist, so the list files cannot be
    // created there.
    engine.application().dataPath = (dir / "no" / "such" / "folder").string();
    LogCapture log;
    EXPECT_NO_THROW(ZqFristPakegeResFindTool::SaveABResForLoad("UI/login"));
    EXPECT_NO_THROW(ZqRecordABFilesInfoUtil::SaveABResForLoad(1, "login"));
    EXPECT_NO_THROW(ZqRecordABFilesInfoUtil::TestCalculateABSize());
    // The count is exact: three calls give two warnings, so a further message at this level would
    // fail the test too.
    EXPECT_EQ(log.count(LogLevel::Warning), 2u);
}

TEST_F(DevTools, BundleRecorderAddsSizesAndWritesNamesOnce) {
    fs::create_directories(bundles / "ui");
    // The sizes are picked for the sum below: 1024 + 512 = 1536 bytes, and 1536 / 1024 = 1.5.
    test_support::writeText(bundles / "ui" / "login", std::string(1024, 'x'));
    test_support::writeText(bundles / "ui" / "shop", std::string(512, 'y'));
    ZqRecordABFilesInfoUtil::SaveABResForLoad(1, "login");
    EXPECT_EQ(ZqRecordABFilesInfoUtil::abSize(), "1024");
    // A repeated name adds neither a line nor its size; otherwise the total below would be 2560.
    ZqRecordABFilesInfoUtil::SaveABResForLoad(1, "login");
    ZqRecordABFilesInfoUtil::SaveABResForLoad(1, "shop");
    // Not there: counts nothing. A type without a folder: no prefix.
    ZqRecordABFilesInfoUtil::SaveABResForLoad(7, "hero");
    ZqRecordABFilesInfoUtil::SaveABResForLoad(13, "odd");
    EXPECT_EQ(ZqRecordABFilesInfoUtil::firstPackageSize(), 1536);
    EXPECT_EQ(ZqRecordABFilesInfoUtil::abSize(), "1.50K");
    // Type 1 becomes "ui/" and type 7 "character/". The missing "character/hero" is still listed
    // although it adds no bytes, so the list can hold more names than were measured.
    EXPECT_EQ(read("FirstABResInfoFile.txt"), "ui/login\nui/shop\ncharacter/hero\nodd\n\n\n");
    EXPECT_NO_THROW(ZqRecordABFilesInfoUtil::TestCalculateABSize());

    ZqRecordABFilesInfoUtil::ClearConllectABRes();
    EXPECT_EQ(read("FirstABResInfoFile.txt"), "");
    EXPECT_EQ(ZqRecordABFilesInfoUtil::abSize(), "0");
    EXPECT_TRUE(ZqRecordABFilesInfoUtil::abName().empty());
    // The cleared names do not come back with the next one.
    ZqRecordABFilesInfoUtil::SaveABResForLoad(1, "shop");
    // "ui/shop" was recorded before the clearing and is accepted again, so the check for repeats
    // starts afresh along with the file.
    EXPECT_EQ(read("FirstABResInfoFile.txt"), "ui/shop\n\n\n");
    EXPECT_EQ(ZqRecordABFilesInfoUtil::abSize(), "512");

    // The accessor returns a reference, so the switch is set by assignment. "login" would be a new
    // name after the clearing; the count staying at 1 is therefore due to the switch.
    ZqRecordABFilesInfoUtil::isOpenCollectABResInfo() = false;
    ZqRecordABFilesInfoUtil::SaveABResForLoad(1, "login");
    EXPECT_EQ(ZqRecordABFilesInfoUtil::abName().size(), 1u);
}

// A list left on disk by a previous run survives until this run has recorded something itself.
TEST_F(DevTools, ClearingBeforeAnyWriteDoesNothing) {
    test_support::writeText(data / "FirstABResInfoFile.txt", "from an earlier run\n");
    ZqRecordABFilesInfoUtil::ClearConllectABRes();
    EXPECT_EQ(read("FirstABResInfoFile.txt"), "from an earlier run\n");
}

TEST(ZqRecordABFilesInfoUtil, SizeTexts) {
    // The unit changes only above 1024, not at it: 1024 stays in bytes and 1048576 is still
    // "1024.00K", while 1572864 / 1048576 gives "1.50M". Plain bytes carry no decimals.
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"}, {1024, "1024"}, {1536, "1.50K"}, {1048576, "1024.00K"}, {1572864, "1.50M"},
    };
    for (auto& [bytes, text] : cases)
        EXPECT_EQ(ZqRecordABFilesInfoUtil::GetFirstPackageSize(bytes), text) << bytes;
}

TEST(StreamingMipmapCtrl, SwitchesStreamingOnAtItsStartAndOffWhenDestroyed) {
    // Streaming needs both the device's support and the switch; either one missing leaves it off.
    struct Case {
        bool supported, enabled, on;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
        resetSingletons();
        Engine engine;
        engine.device().supportsMipStreaming = c.supported;
        StreamingMipmapCtrl::enableStreamingMipmap() = c.enabled;
        // Created anew for each case, so the message from the first case cannot satisfy the check
        // in a later one.
        LogCapture log;
        GameObject& cam = GameObject::create("camera");
        auto& ctrl = cam.addComponent<StreamingMipmapCtrl>();
        EXPECT_EQ(ctrl.memorybudget, 256);
        EXPECT_EQ(ctrl.maxLevelReduction, 2);
        // The component acts in its first frame, so the device flag and the switch have to be set
        // before this step.
        engine.step(1.0 / 60);
        auto& s = engine.textureStreaming();
        EXPECT_EQ(s.streamingMipmapsActive, c.on);
        EXPECT_EQ(log.contains("enable streaming mipmap"), c.on);
        EXPECT_EQ(cam.getComponent<StreamingController>() != nullptr, c.on);
        if (c.on) {
            EXPECT_TRUE(s.streamingTextureDiscardUnusedMips);
            EXPECT_FALSE(s.streamingMipmapsAddAllCameras);
            EXPECT_EQ(s.streamingMipmapsMaxLevelReduction, 2);
            EXPECT_EQ(s.streamingMipmapsMemoryBudget, 256.0f);
            EXPECT_EQ(cam.getComponent<StreamingController>()->streamingMipmapBias, 2.0f);
        }
        // The settings belong to the engine, so the reference stays valid after the camera is
        // gone. In the first case this checks a real change from on to off.
        destroyImmediate(cam);
        EXPECT_FALSE(s.streamingMipmapsActive);
    }
    resetSingletons();
}

TEST(Utility, ObjectPathsAndShortGuids) {
    Engine engine;
    GameObject& a = GameObject::create("a");
    GameObject& b = GameObject::create("b", &a.transform());
    EXPECT_EQ(Core::Utility::GetGameObjectPath(b), "/a/b");
    EXPECT_EQ(Core::Utility::GetGameObjectPath(a), "/a");
    const std::string g1 = Core::Utility::GetShortGuid(), g2 = Core::Utility::GetShortGuid();
    EXPECT_NE(g1, g2);
    for (const auto& g : {g1, g2}) {
        EXPECT_FALSE(g.empty());
        // Sixteen digits is the upper limit, not a fixed length, so callers should not cut the
        // text at fixed positions.
        EXPECT_LE(g.size(), 16u);
        EXPECT_EQ(g.find_first_not_of("0123456789abcdef"), std::string::npos) << g;
    }
}

TEST(Utility, FilesInNameOrderDepthFirstWithoutLinks) {
    test_support::TempDir dir{"utility"};
    for (const char* f : {"b.txt", "a.txt", "c.bin", "sub/z.txt", "sub/deeper/y.txt", "other/x.txt"})
        test_support::writeText(dir / f, "x");
    // Following this link would list "x.txt" a second time under "link/", and the file link below
    // would add "alias.txt".
    fs::create_directory_symlink(dir / "other", dir / "link");
    fs::create_symlink(dir / "a.txt", dir / "alias.txt");
    const auto files = Core::Utility::GetAllFilePaths(dir.path().string(), "*.txt");
    const std::string root = dir.path().string() + "/";
    // Files of a folder come before its subfolders: "sub/z.txt" precedes "sub/deeper/y.txt"
    // although "deeper" sorts before "z.txt".
    EXPECT_EQ(files, (std::vector<std::string>{root + "a.txt", root + "b.txt", root + "other/x.txt",
                                               root + "sub/z.txt", root + "sub/deeper/y.txt"}));
    EXPECT_TRUE(Core::Utility::GetAllFilePaths((dir / "missing").string(), "*").empty());
}

} // namespace
} // namespace zq
