/*
 * Drives the preview's loading screen from outside: a test builds it from its packaged template,
 * then sends events on the bus, clicks buttons or calls its operations, and reads back the texts,
 * panels and bar it shows. What the screen sends is caught by recorders registered in SetUp, which
 * turn id and value into one string in `sent`. Preferences and the start-up file must be changed
 * before build(), because build() also runs the screen's start, which reads them.
 */
#include "core/common/singleton_registry.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/language/language_config.h"
#include "core/util/zq_util.h"
#include "devtools/preview/preview_settings.h"
#include "devtools/preview/zq_prefab_sys_data.h"
#include "devtools/preview/zq_ui_loading_view_prefab_sys.h"
#include "platform/base/log.h"
#include "platform/content/resources.h"
#include "platform/content/template_component_readers.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/templates/ui_component_readers.h"
#include "resources/update/zq_update_mgr_new.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

namespace zq {
namespace {

namespace fs = std::filesystem;
using V = ZqUILoadingView_PrefabSys;

// The screen on its packaged template under a UI root, the events it sends recorded.
class PreviewScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The bus and the data store are process-wide, so they are reset before the recorders
        // below register; a reset after that would drop the recorders.
        resetSingletons();
        ZqUpdateMgrNew::ResetForTests();
        // Both application paths lead into the temporary directory, so the start reads the package
        // files written below.
        engine.application().streamingAssetsPath = (dir.path() / "pkg").string();
        engine.application().persistentDataPath = (dir.path() / "persist").string();
        fs::create_directories(dir.path() / "pkg" / "Resources" / "Preview");
        // The template comes from the source tree, not from a test copy, so renaming a node in it
        // breaks the paths used in these tests.
        fs::copy_file(std::string(ZQ_SOURCE_DIR) +
                          "/content/Preview/Resources/Preview/LoadingView_PrefabSys.prefab.json",
                      dir.path() / "pkg" / "Resources" / "Preview" / "LoadingView_PrefabSys.prefab.json");
        // This appVersion comes back in the first test as the catalog "3" of event 9006.
        test_support::writeText(dir.path() / "pkg" / "Ini.txt", R"({"appVersion": "3", "channelId": "p"})");
        registerUikitContent(content::TemplateComponentReaders::Instance());
        // The lambda takes id by value because the loop variable is gone when the event arrives. A
        // null value is recorded as the bare id, "1171"; a 0 as "1150:0".
        for (std::int32_t id : {1150, 1151, 1171, 9005, 9006})
            ZqEventMgr::Instance().Register(id, EventLuaHandler::from([this, id](const Value& v) {
                                                std::string t = v.toString();
                                                // Boxed JSON is written with dump(), so a test can
                                                // compare its members as text.
                                                if (auto j = v.unbox<nlohmann::json>()) t = j->dump();
                                                sent.push_back(std::to_string(id) +
                                                               (v.isNull() ? "" : ":" + t));
                                            }));
    }
    // The recorders hold `this`, so the bus is reset here, while the fixture's members still
    // exist.
    void TearDown() override {
        ZqUpdateMgrNew::ResetForTests();
        resetSingletons();
    }

    // Loads the template, puts a copy under a new UI root, adds the screen component and steps one
    // frame, so the start has already run on return.
    V& build() {
        uiRoot = &GameObject::create("ui_root");
        auto tpl = std::dynamic_pointer_cast<ObjectTemplate>(
            content::Resources::Load("Preview/LoadingView_PrefabSys", AssetKind::ObjectTemplate));
        EXPECT_TRUE(tpl && tpl->root) << "the packaged template loads";
        GameObject& screen = instantiate(*tpl->root, &uiRoot->transform());
        V& v = screen.addComponent<V>();
        engine.step(0.05); // the start
        return v;
    }
    // Invokes onClick directly, without pointer input. A failed ASSERT leaves only this helper, so
    // the calling test goes on after it.
    void click(V& v, const char* path) {
        Button* b = v.buttonAt(path);
        ASSERT_NE(b, nullptr) << path;
        b->onClick.Invoke();
    }

    // Members are destroyed in reverse order, so the engine goes before the log capture and the
    // directory its files lie in.
    test_support::TempDir dir{"preview-screen"};
    LogCapture log;
    Engine engine;
    GameObject* uiRoot = nullptr;
    // Kept in sending order, so back() is the answer to the latest click.
    std::vector<std::string> sent;
};

TEST_F(PreviewScreenTest, TheFirstStartStoresTheDefaultsTheHostAndAsksForThePackagedCatalog) {
    V& v = build();
    auto& prefs = engine.prefs();
    EXPECT_EQ(prefs.GetString("UserName"), "Prefab 展示端");
    EXPECT_EQ(prefs.GetString("TargetIp"), "目标ip地址");
    EXPECT_EQ(ZqPrefabSysData::Instance().GetText(1001), "127.0.0.1") << "not a host: the setting's";
    // Comparing the whole list also proves that the start sends nothing else to the recorded ids.
    EXPECT_EQ(sent, std::vector<std::string>{"9006:{\"catalog\":\"3\"}"});
    EXPECT_EQ(v.hintText(), "正在等待控制端...");
    EXPECT_FALSE(v.panelShown("MainPanel/CreateUIPanel"));
    // The reply is parsed before comparing, so member order and spacing do not matter. The name is
    // the UserName default stored above.
    EXPECT_EQ(nlohmann::json::parse(v.searchReply), (nlohmann::json{{"cmd", 2}, {"name", "Prefab 展示端"}}));
}

TEST_F(PreviewScreenTest, ATypedHostIsTheToolsHost) {
    // Written before build(), since the start copies the host into the data store under code 1001.
    engine.prefs().SetString("TargetIp", "192.168.1.20");
    build();
    EXPECT_EQ(ZqPrefabSysData::Instance().GetText(1001), "192.168.1.20");
}

TEST_F(PreviewScreenTest, AStartUpFileWithoutAppVersionIsOneLineAndNoUpdate) {
    // Replaces the file SetUp wrote; only appVersion is left out, so the single error can be tied
    // to it.
    test_support::writeText(dir.path() / "pkg" / "Ini.txt", R"({"channelId": "p"})");
    build();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(log.count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.contains("has no \"appVersion\"; no content update is asked for"));
}

TEST_F(PreviewScreenTest, SizeTexts) {
    // The larger unit begins only above its limit: 1048576 bytes still read as 1024.00K, one byte
    // more gives 1.00M, and 1024 stays a bare number.
    EXPECT_EQ(ZqUtil::SizeText(1048576), "1024.00K");
    EXPECT_EQ(ZqUtil::SizeText(1048577), "1.00M");
    EXPECT_EQ(ZqUtil::SizeText(1024), "1024");
}

// One screen goes through the whole chain, each step starting from the panels and texts the step
// before left, so the order of the sends matters.
TEST_F(PreviewScreenTest, DialogsAndProgressFollowTheChainsEvents) {
    V& v = build();
    auto& bus = ZqEventMgr::Instance();
    bus.SendEvent(ZqEventType::RG_CORE_RESOURCE_NOT_REACH);
    EXPECT_TRUE(v.panelShown("NetworkPanel"));
    EXPECT_EQ(v.textAt("NetworkPanel/BgInfo/_TextContent"),
              LanguageConfig::Text(LanguageConfig::NetWorkFail));
    bus.SendEvent(ZqEventType::RG_CORE_SPACE_NOT_ENOUGH, 0);
    EXPECT_FALSE(v.panelShown("NetworkPanel")) << "1162 with 0 hides the dialog";
    // The value is the number of megabytes put into the text, so 5 reads as 5M.
    bus.SendEvent(ZqEventType::RG_CORE_SPACE_NOT_ENOUGH, 5);
    EXPECT_EQ(v.textAt("NetworkPanel/BgInfo/_TextContent"), "存储空间不足，请清理出至少 5M 空间！");
    bus.SendEvent(ZqEventType::RG_CORE_RESOURCE_NOT_REACH, -1); // the asset layer's form
    EXPECT_TRUE(v.panelShown("NetworkPanel"));
    click(v, "NetworkPanel/GrpAction/_BtnConfirm");
    // No colon follows the id, because the confirm button sends 1171 without a value.
    EXPECT_EQ(sent.back(), "1171");
    EXPECT_FALSE(v.panelShown("NetworkPanel"));

    // Builds the value of both download events: a shared vector holding the count done, then the
    // total.
    auto counts = [](std::int64_t d, std::int64_t t) {
        return Value::box(std::make_shared<std::vector<std::int64_t>>(std::vector<std::int64_t>{d, t}));
    };
    // A pair of zeros is the checking phase: a hint without a percentage.
    bus.SendEvent(ZqEventType::RG_CORE_RESOURCE_CURRENT_DOWNLOAD_FILE, counts(0, 0));
    EXPECT_EQ(v.hintText(), "正在校验资源文件...");
    EXPECT_FALSE(v.percentShown());
    bus.SendEvent(ZqEventType::RG_CORE_RESOURCE_DOWNLOAD_FILE, counts(5, 0));
    EXPECT_EQ(v.barValue(), 0.0f) << "a total of 0 gives no progress";
    // One of four is 0.25, which a float holds exactly, so plain equality works here.
    bus.SendEvent(ZqEventType::RG_CORE_RESOURCE_DOWNLOAD_FILE, counts(1, 4));
    EXPECT_EQ(v.barValue(), 0.25f);
    EXPECT_EQ(v.percentText(), "25%");

    // The value is a size in bytes: 2048 / 1024 gives the 2.00K in the text.
    bus.SendEvent(ZqEventType::RG_CORE_GAME_VERSION_NOT_SAME, 2048);
    EXPECT_EQ(v.hintText(), "资源文件校验完成!");
    EXPECT_EQ(v.textAt("UpdatePanel/BgInfo/_TextContent"), "您需更新2.00K大小的资源，点击按钮进行更新");
    EXPECT_EQ(v.textAt("UpdatePanel/GrpAction/_BtnGo/_TextGo"), "更新");
    click(v, "UpdatePanel/GrpAction/_BtnGo");
    EXPECT_EQ(sent.back(), "1150:0") << "the game's controller's total, which the preview never sets";
    EXPECT_FALSE(v.panelShown("UpdatePanel"));

    // An app version mismatch reuses UpdatePanel with another title, text and button label, and
    // its button then sends 1151 where the resource update sent 1150.
    bus.SendEvent(ZqEventType::RG_CORE_APP_VERSION_NOT_SAME, Value(std::string("1.0#2.0")));
    EXPECT_EQ(v.textAt("UpdatePanel/Title/_TextTitle"), LanguageConfig::Text(LanguageConfig::TitleHint));
    EXPECT_EQ(v.textAt("UpdatePanel/BgInfo/_TextContent"),
              LanguageConfig::Text(LanguageConfig::ForceUpdateContent));
    EXPECT_EQ(v.textAt("UpdatePanel/GrpAction/_BtnGo/_TextGo"), LanguageConfig::Text(LanguageConfig::BtnGo));
    click(v, "UpdatePanel/GrpAction/_BtnGo");
    EXPECT_EQ(sent.back(), "1151");

    // Each flag decides one button of the maintenance panel, so one off and one on shows that they
    // are read separately.
    ZqUpdateMgrNew::ShowFBBtn = false;
    ZqUpdateMgrNew::ShowDCBtn = true;
    // A scheme that is no web page: the click must open nothing and leave a log line that names
    // the scheme.
    ZqUpdateMgrNew::DCUrl = "javascript:alert(1)";
    bus.SendEvent(ZqEventType::RG_CORE_SERVER_MAINTENANCE);
    EXPECT_TRUE(v.panelShown("ServerMaintenancePanel"));
    EXPECT_EQ(v.textAt("ServerMaintenancePanel/Title/_TextTitle"),
              LanguageConfig::Text(LanguageConfig::MaintenanceTitle));
    EXPECT_FALSE(v.panelShown("ServerMaintenancePanel/GrpAction/_BtnFB"));
    EXPECT_TRUE(v.panelShown("ServerMaintenancePanel/GrpAction/_BtnDC"));
    click(v, "ServerMaintenancePanel/GrpAction/_BtnDC");
    EXPECT_TRUE(engine.application().openedUrls.empty()) << "only through the URL policy";
    EXPECT_TRUE(log.contains("ZqUILoadingView_PrefabSys: refused the support page (scheme \"javascript\")"));
    click(v, "ServerMaintenancePanel/GrpAction/_BtnQuit");
    // The application object counts quit requests, so the test can go on after the click.
    EXPECT_EQ(engine.application().quitRequests, 1);
}

TEST_F(PreviewScreenTest, TheScenesOwnOperationsShowTheNotesAndTheNetworkState) {
    V& v = build();
    v.OnShowNoticeDetail();
    EXPECT_TRUE(v.panelShown("UpdateDetailPanel"));
    click(v, "UpdateDetailPanel/BtnClose");
    EXPECT_FALSE(v.panelShown("UpdateDetailPanel"));

    // CheckNetwork() reads this device field at each call, so changing it and calling again is
    // enough to close the dialog.
    engine.device().internetReachability = NetworkReachability::NotReachable;
    v.CheckNetwork();
    EXPECT_TRUE(v.panelShown("NetworkPanel"));
    EXPECT_EQ(v.textAt("NetworkPanel/BgInfo/_TextContent"), "连接失败, 请检查网络连接!");
    engine.device().internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    v.CheckNetwork();
    EXPECT_FALSE(v.panelShown("NetworkPanel"));
}

// The end of an update hides the screen, and a child of a hidden object is not active in the
// hierarchy; the panel stays visible only because it hangs on the UI root.
TEST_F(PreviewScreenTest, TheCreateWindowPanelOutlivesTheHiddenScreenAndSendsTheTypedName) {
    V& v = build();
    auto& bus = ZqEventMgr::Instance();
    bus.SendEvent(ZqEventType::PREFAB_UPDATEADDRESSABLE_START);
    EXPECT_FALSE(v.buttonAt("MainPanel/Connect")->interactable) << "locked while an update runs";
    GameObject* panel = v.createUIPanel();
    ASSERT_NE(panel, nullptr);
    bus.SendEvent(ZqEventType::PREFAB_UPDATEADDRESSABLE_END);
    EXPECT_FALSE(v.gameObject().activeSelf()) << "the screen hides itself";
    EXPECT_TRUE(panel->activeInHierarchy()) << "the panel moved onto the UI root and is shown";
    EXPECT_EQ(panel->transform().parent(), &uiRoot->transform());
    // Searched from the panel's own transform, since the panel is no longer below the screen.
    InputField* field = panel->transform().find("TargetUI")->gameObject().getComponent<InputField>();
    ASSERT_NE(field, nullptr);
    // Stands for typing; the button reads the field when clicked and sends its text with 9005.
    field->setText("ShopWindow");
    panel->transform().find("CreateUI")->gameObject().getComponent<Button>()->onClick.Invoke();
    EXPECT_EQ(sent.back(), "9005:ShopWindow");
}

} // namespace
} // namespace zq
