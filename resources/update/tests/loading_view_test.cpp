/*
 * Drives the packaged loading screen the way the update chain does: a test sends events on the
 * shared bus or invokes a button, then reads back the hint, bar, percent text and panels. The
 * fixture resets the update manager's static state and the shared board, loads the packaged
 * content and records in `sent` two events that the screen's buttons send. make() builds the
 * screen, so a test calls it before it sends or clicks anything. The two LoadingViewTexts tests
 * need none of this, since they call static helpers on plain values.
 */
#include "resources/update/zq_ui_loading_view2.h"

#include "core/events/zq_event_type.h"
#include "core/util/client_id_int_list.h"
#include "platform/base/clock.h"
#include "platform/content/resources.h"
#include "platform/content/template_component_readers.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "platform/testing/temp_dir.h"
#include "platform/ui/button.h"
#include "platform/ui/input_field.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/templates/ui_component_readers.h"
#include "resources/update/update_settings.h"
#include "resources/update/zq_update_mgr_new.h"
#include "sdk/tests/sdk_fixture.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace zq {
namespace {

namespace fs = std::filesystem;
using Ev = ZqEventType;

// The packaged loading screen (content/Resources) made on an Android stand-in
// with the SDK answering; the chain's events are sent as the chain sends them.
class LoadingViewTest : public testing_sdk::SdkTest {
protected:
    // The base SetUp runs first because the lines below use its engine. The content folder and the
    // component readers are set up here so that make() can load and instantiate the template
    // later.
    void SetUp() override {
        SdkTest::SetUp();
        ZqUpdateMgrNew::ResetForTests();
        engine.application().persistentDataPath = dir.path().string();
        content::Resources::setPackagedFolder(ZQ_SOURCE_CONTENT);
        content::TemplateComponentReaders::ResetInstance();
        UiComponentReaders::registerAll();
        // Board() hands out one shared object, and tests store lambdas in it that capture their
        // own locals by reference. Emptying it here and in TearDown keeps such a lambda from being
        // called after its test has ended.
        ZqUILoadingView2::Board() = {};
        wake();
        settle();
        // Each handler appends a fixed number, 1171 for a restart of loading and 1151 for the
        // start of an app update, so a test can check order and repeats as well as the fact of
        // sending.
        ZqEventMgr::Instance().Register(Ev::RG_CORE_RESTART_LOADING,
                                        EventNoneHandler::from([this] { sent.push_back(1171); }));
        ZqEventMgr::Instance().Register(Ev::RG_CORE_APP_UPDATE_START,
                                        EventNoneHandler::from([this] { sent.push_back(1151); }));
        // Drops the Java calls recorded during start-up, so that a count such as the single
        // GATrack call in the network test covers the test's own actions.
        JavaWorld::instance().clearCalls();
    }
    void TearDown() override {
        ZqUpdateMgrNew::ResetForTests();
        ZqUILoadingView2::Board() = {};
        SdkTest::TearDown();
    }
    // Loads the template, instantiates it under a new root object and only then adds the view
    // component. The single 0.02 s step gives the component a frame to start before the test looks
    // at it.
    ZqUILoadingView2& make() {
        auto tpl = std::dynamic_pointer_cast<ObjectTemplate>(
            content::Resources::Load("Loading/LoadingView2", AssetKind::ObjectTemplate));
        EXPECT_TRUE(tpl) << "the packaged loading screen";
        GameObject& ui = GameObject::create("ui_root");
        GameObject& g = instantiate(*tpl->root, &ui.transform());
        auto& v = g.addComponent<ZqUILoadingView2>();
        engine.step(0.02);
        return v;
    }
    // Invokes the handler directly, without going through touch input or asking whether the panel
    // is visible, so buttons on hidden panels can be clicked too. A missing button ends only this
    // helper; the calling test carries on after the recorded failure.
    void click(ZqUILoadingView2& v, std::string_view path) {
        Button* b = v.buttonAt(path);
        ASSERT_TRUE(b) << path;
        b->onClick.Invoke();
    }
    // Boxes the payload of the download events as a shared vector in the order done, total:
    // counts(999, 1000) shows as "999/1000".
    static Value counts(std::int64_t d, std::int64_t t) {
        return Value::box(std::make_shared<std::vector<std::int64_t>>(std::vector<std::int64_t>{d, t}));
    }
    // Starts from default settings, so the call replaces the whole settings object and not just
    // the code.
    void setCode(const std::string& code) {
        UpdateSettings s;
        s.testerAccessCode = code;
        ZqUpdateMgrNew::SetSettings(s);
    }
    std::string serverSetting() {
        std::ifstream in(fs::path(dir.path()) / "AB_Android" / "ServerSetting.txt", std::ios::binary);
        if (!in) return "<none>";
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    ZqEventMgr& bus() { return ZqEventMgr::Instance(); }

    test_support::TempDir dir{"loading-view"};
    // Grows through the whole test and is never cleared, so a later expectation includes the
    // earlier sends. GoogleTest builds a new fixture per test, which starts it empty.
    std::vector<int> sent;
};

TEST(LoadingViewTexts, SizeAndPercentTexts) {
    // A unit is used only once its size is exceeded: 1024 stays in bytes while 1025 becomes
    // "1.00K", and 1048576 is still "1024.00K". The last row is 5767168 / 1048576 = 5.5, shown
    // with two decimals.
    struct Row {
        std::int64_t bytes;
        const char* text;
    } rows[] = {{0, "0"},           {1024, "1024"},
                {1025, "1.00K"},    {1048576, "1024.00K"},
                {1048577, "1.00M"}, {5 * 1048576 + 524288, "5.50M"}};
    for (auto& r : rows) EXPECT_EQ(ZqUILoadingView2::SizeText(r.bytes), r.text) << r.bytes;
    // The percentage is cut off, not rounded: 99.9 gives "99%", so "100%" does not appear before
    // the download is complete.
    EXPECT_EQ(ZqUILoadingView2::PercentText(0.999f), "99%");
    EXPECT_EQ(ZqUILoadingView2::PercentText(1.0f), "100%");
    EXPECT_EQ(ZqUILoadingView2::PercentText(0.0f), "0%");
}

TEST(LoadingViewTexts, AccessCodeAndServerNames) {
    // An empty code would be a prefix of whatever is typed, so it needs its own rule: without a
    // code nothing matches.
    EXPECT_FALSE(ZqUILoadingView2::AccessCodeMatches("anything", "")) << "no code set: off";
    // The code only has to be the start of the text. Here "11qa" is left over after "Ab12cd" and
    // carries the command that the confirm button acts on.
    EXPECT_TRUE(ZqUILoadingView2::AccessCodeMatches("Ab12cd11qa", "Ab12cd"));
    EXPECT_FALSE(ZqUILoadingView2::AccessCodeMatches("ab12cd11qa", "Ab12cd")) << "case counts";
    EXPECT_FALSE(ZqUILoadingView2::AccessCodeMatches("Ab12c", "Ab12cd"));
    EXPECT_EQ(ZqUILoadingView2::ServerConfigName("qa_2-b"), "server_address_config_qa_2-b.json");
    // An empty name is valid and leaves nothing between the last underscore and ".json". The
    // switch test relies on this when it enters "Ab12cd10".
    EXPECT_EQ(ZqUILoadingView2::ServerConfigName(""), "server_address_config_.json");
    // The code is a setting of the build, absent (switch shut) unless set.
    EXPECT_EQ(UpdateSettings{}.testerAccessCode, "");
    EXPECT_EQ(UpdateSettings::FromJson(R"({"testerAccessCode": "Ab12cd"})").testerAccessCode, "Ab12cd");
    // A code of the wrong JSON type is an error; the number is not turned into text.
    EXPECT_THROW(UpdateSettings::FromJson(R"({"testerAccessCode": 7})"), std::invalid_argument);
    // Slashes, dots, spaces and line breaks are refused. The name ends up on the first line of
    // ServerSetting.txt with a flag on the second, so "x\n1" would otherwise add a line of its
    // own.
    for (const char* bad : {"../x", "a/b", "q a", "x\n1", "a.json"})
        EXPECT_FALSE(ZqUILoadingView2::ServerConfigName(bad)) << bad;
}

TEST_F(LoadingViewTest, CreationShowsTheStartAndHidesTheSwitchAndConsent) {
    auto& v = make();
    EXPECT_EQ(v.hintText(), "正在加载游戏...");
    EXPECT_EQ(v.percentText(), "0%");
    EXPECT_EQ(v.barValue(), 0.0f);
    EXPECT_FALSE(v.panelShown("MainPanel/Logo1"));
    EXPECT_TRUE(v.panelShown("MainPanel/Logo2"));
    EXPECT_TRUE(v.panelShown("DomesticContent"));
    EXPECT_FALSE(v.panelShown("WhitePanel"));
    EXPECT_FALSE(v.panelShown("MainPanel/_BtnAnnouncement")) << "the board has no data";
    EXPECT_EQ(v.textAt("MainPanel/_BtnAnnouncement/_TextAnnouncement"), "公告");
    // An ASSERT, because both pointers are dereferenced right below.
    ASSERT_TRUE(v._privacyPanel && v._secondConfirmPrivacyPanel);
    EXPECT_FALSE(v._privacyPanel->activeSelf());
    EXPECT_FALSE(v._secondConfirmPrivacyPanel->activeSelf());
}

// Recorded sequences of the chain's sends, and what the screen shows after each.
TEST_F(LoadingViewTest, ChainSequencesGiveTextsBarAndPercent) {
    auto& v = make();
    // One byte more than 1 MiB out of 2 MiB, about 0.5000005. The extra byte makes the size read
    // "1.00M" instead of "1024.00K", while the percent text still cuts down to "50%".
    constexpr float kHalf = 1048577.0f / 2097152.0f;
    // One send and the state expected after it. The rows run on the same screen without a reset,
    // so a value the event leaves alone must still be the one from the row before.
    struct Step {
        std::function<void()> send;
        const char* hint;
        float bar;
        const char* percent;
        bool percentShown;
    };
    // Bar and percent text have separate events, which is why the bar can stand at 1 beside "0%".
    // A total of 0 gives the checking text and a bar of 0, so no division by the total may reach
    // the bar. With nothing done yet the percent is hidden, and it returns once the done count is
    // above 0. The last row empties the bar but leaves "50%" standing.
    const Step steps[] = {
        {[&] { bus().SendEvent(Ev::RG_CORE_LOADING_START); }, "正在加载游戏...", 0, "0%", true},
        {[&] { bus().SendEvent(Ev::RG_CORE_UPDATE_LOADING_HINT, Value("Connecting")); }, "Connecting", 0,
         "0%", true},
        {[&] { bus().SendEvent(Ev::RG_CORE_UPDATE_LOADING_PROGRESS_BAR, 1.0f); }, "Connecting", 1, "0%",
         true},
        {[&] { bus().SendEvent(Ev::RG_CORE_UPDATE_LOADING_PROGRESS_TEXT, Value("")); }, "Connecting", 1, "",
         true},
        {[&] { bus().SendEvent(Ev::RG_CORE_RESOURCE_DOWNLOAD_START, std::int32_t{2048}); },
         "更新资源中... 0/2.00K", 0, "0%", true},
        {[&] { bus().SendEvent(Ev::RG_CORE_RESOURCE_DOWNLOAD_FILE, counts(999, 1000)); },
         "更新资源中... 999/1000", 0.999f, "99%", true},
        {[&] { bus().SendEvent(Ev::RG_CORE_RESOURCE_DOWNLOAD_DONE); }, "资源更新完毕,祝您游戏愉快!", 1,
         "100%", true},
        {[&] { bus().SendEvent(Ev::RG_CORE_RESOURCE_CURRENT_DOWNLOAD_FILE, counts(0, 0)); },
         "正在校验资源文件...", 0, "0%", false},
        {[&] { bus().SendEvent(Ev::RG_CORE_RESOURCE_CURRENT_DOWNLOAD_FILE, counts(0, 4096)); },
         "更新资源中2... 0/4.00K", 0, "0%", false},
        {[&] { bus().SendEvent(Ev::RG_CORE_RESOURCE_CURRENT_DOWNLOAD_FILE, counts(1048577, 2097152)); },
         "更新资源中2... 1.00M/2.00M", kHalf, "50%", true},
        {[&] { bus().SendEvent(Ev::RG_CORE_RESOURCE_DECOMPRESS_START, std::int32_t{3}); }, "初始化游戏中...",
         kHalf, "50%", true},
        {[&] { bus().SendEvent(Ev::RG_CORE_RESOURCE_INIT_DONE); }, "加载游戏中...", 0, "50%", true},
    };
    int i = 0;
    for (const Step& s : steps) {
        s.send();
        EXPECT_EQ(v.hintText(), s.hint) << "step " << i;
        EXPECT_FLOAT_EQ(v.barValue(), s.bar) << "step " << i;
        EXPECT_EQ(v.percentText(), s.percent) << "step " << i;
        EXPECT_EQ(v.percentShown(), s.percentShown) << "step " << i;
        ++i;
    }
    bus().SendEvent(Ev::RG_CORE_UPDATE_LOADING_SUB_HINT, Value("sub"));
    EXPECT_EQ(v.subHintText(), "sub");
}

TEST_F(LoadingViewTest, DownloadHintUsesThePhasesMainHint) {
    // The first string of the pair is the one shown here, with {0} filled by the done size and {1}
    // by the total. 1025 of 1048577 bytes is about 0.1%, hence "0%" below.
    ZqUpdateMgrNew::LoadingTextInfo.DownloadResource.MainHint = {{"下载 {0} / {1}", "Fetching {0} of {1}"}};
    auto& v = make();
    bus().SendEvent(Ev::RG_CORE_RESOURCE_DOWNLOAD_FILE, counts(1025, 1048577));
    EXPECT_EQ(v.hintText(), "下载 1.00K / 1.00M");
    EXPECT_EQ(v.percentText(), "0%");
}

TEST_F(LoadingViewTest, NetworkPanelReconnectsWith1171AndTracksSlowCatalogs) {
    auto& v = make();
    // The float is the time the catalog took. -1 means there is nothing to report, so the panel
    // opens without a tracking call; the 2.5 sent further down does produce one.
    bus().SendEvent(Ev::RG_CORE_RESOURCE_NOT_REACH, -1.0f);
    EXPECT_TRUE(v.panelShown("NetworkPanel"));
    EXPECT_TRUE(v.panelShown("NetworkPanel/GrpAction/_BtnService"));
    EXPECT_FALSE(v.textAt("NetworkPanel/BgInfo/_TextContent").empty());
    EXPECT_TRUE(argsOf("GATrack").empty()) << "-1: no analytics";
    click(v, "NetworkPanel/GrpAction/_BtnConfirm");
    EXPECT_EQ(sent, std::vector<int>{1171});
    EXPECT_FALSE(v.panelShown("NetworkPanel"));

    bus().SendEvent(Ev::RG_CORE_RESOURCE_NOT_REACH, std::int32_t{-1});
    EXPECT_TRUE(v.panelShown("NetworkPanel")) << "an int send reaches the float handler";
    // The value decides between the two uses of this event: 0 closes the panel, and a positive
    // number is put into the text as the megabytes to free.
    bus().SendEvent(Ev::RG_CORE_SPACE_NOT_ENOUGH, std::int32_t{0});
    EXPECT_FALSE(v.panelShown("NetworkPanel")) << "1162 with 0 hides it";
    bus().SendEvent(Ev::RG_CORE_SPACE_NOT_ENOUGH, std::int32_t{300});
    EXPECT_EQ(v.textAt("NetworkPanel/BgInfo/_TextContent"), "存储空间不足，请清理出至少 300M 空间！");

    bus().SendEvent(Ev::RG_CORE_RESOURCE_NOT_REACH, 2.5f);
    settle();
    auto tracks = argsOf("GATrack");
    // Stops the test unless there is exactly one call, since tracks[0] is read next. The earlier
    // sends of -1 must not have added any.
    ASSERT_EQ(tracks.size(), 1u);
    auto j = nlohmann::json::parse(tracks[0]);
    EXPECT_EQ(j.value("logEventKey", ""), "download_catalog_status_event");
    // jsonInfo is itself JSON packed into a string, so it is compared as text: key order matters,
    // and the numbers have to be quoted.
    EXPECT_EQ(j.value("jsonInfo", ""), R"({"download_status":"0","download_duration":"2.5","app_version":")" +
                                           engine.application().version + "\"}");

    // The event is sent again because the service button's visibility is settled when the panel is
    // shown, using the client id of that moment.
    ZqUpdateMgrNew::ClientIdInt = ClientIdIntList::Xiaomi;
    bus().SendEvent(Ev::RG_CORE_RESOURCE_NOT_REACH, -1.0f);
    EXPECT_FALSE(v.panelShown("NetworkPanel/GrpAction/_BtnService"));
}

TEST_F(LoadingViewTest, UpdateMaintenanceAndDownloadSizePanels) {
    auto& v = make();
    bus().SendEvent(Ev::RG_CORE_SHOW_DOWNLOAD_SIZE, std::int32_t{1048577});
    EXPECT_TRUE(v.panelShown("DownloadSizePanel"));
    EXPECT_EQ(v.textAt("DownloadSizePanel/BgInfo/_TextContent"),
              "检测版本更新内容，您需要下载1.00M大小的资源进入游戏，点击按钮进行更新");
    click(v, "DownloadSizePanel/GrpAction/_BtnConfirm");
    EXPECT_TRUE(ZqUpdateMgrNew::ConfirmDownload);
    EXPECT_FALSE(v.panelShown("DownloadSizePanel"));

    // The flags, address and text are set before the event, as the panel takes them over while
    // handling it. The DC button stays hidden although ShowJumpBtn is on.
    ZqUpdateMgrNew::ShowFBBtn = true;
    ZqUpdateMgrNew::ShowJumpBtn = true;
    ZqUpdateMgrNew::FBUrl = "https://fb.example/page";
    ZqUpdateMgrNew::MaintenanceContent = "back at noon";
    bus().SendEvent(Ev::RG_CORE_SERVER_MAINTENANCE);
    EXPECT_TRUE(v.panelShown("ServerMaintenancePanel"));
    EXPECT_EQ(v.textAt("ServerMaintenancePanel/BgInfo/_TextContent"), "back at noon");
    EXPECT_TRUE(v.panelShown("ServerMaintenancePanel/GrpAction/_BtnFB"));
    EXPECT_FALSE(v.panelShown("ServerMaintenancePanel/GrpAction/_BtnDC"));
    click(v, "ServerMaintenancePanel/GrpAction/_BtnFB");
    EXPECT_EQ(engine.application().openedUrls, std::vector<std::string>{"https://fb.example/page"});
    bus().SendEvent(Ev::RG_CORE_LOADING_START);
    EXPECT_FALSE(v.panelShown("ServerMaintenancePanel"));

    // Resource update first: the update button restarts the download at the total.
    ZqUpdateMgrNew::TotalSize = 4096;
    std::vector<int> starts;
    // Listens next to the screen's own handler. That the hint also changes shows that the button
    // sends the event on the bus and the screen reacts to it like to a send from the chain.
    bus().Register(Ev::RG_CORE_RESOURCE_DOWNLOAD_START,
                   EventIntHandler::from([&](std::int32_t n) { starts.push_back(n); }));
    v.buttonAt("UpdatePanel/GrpAction/_BtnGo")->onClick.Invoke();
    EXPECT_EQ(starts, std::vector<int>{4096});
    EXPECT_EQ(v.hintText(), "更新资源中... 0/4.00K");

    // The payload holds two versions joined by '#'. The event also switches updateType, which is
    // why _BtnGo sends 1151 further down instead of restarting the resource download as it did
    // above.
    bus().SendEvent(Ev::RG_CORE_NEW_VERSION_CAN_UPDATE, Value("1.0.0#1.1.0"));
    EXPECT_TRUE(v.panelShown("NewVersionPanel"));
    EXPECT_EQ(v.updateType, ZqUILoadingView2::UpdateType::APP_UPDATE);
    // Set by hand so that the click has something to clear: declining an optional update lifts the
    // interruption and closes the panel.
    ZqUpdateMgrNew::InterruptLoading = true;
    click(v, "NewVersionPanel/GrpAction/_BtnQuit");
    EXPECT_FALSE(ZqUpdateMgrNew::InterruptLoading);
    EXPECT_FALSE(v.panelShown("NewVersionPanel"));

    bus().SendEvent(Ev::RG_CORE_APP_VERSION_NOT_SAME, Value("1.0.0#2.0.0"));
    EXPECT_TRUE(v.panelShown("UpdatePanel"));
    click(v, "UpdatePanel/GrpAction/_BtnGo");
    EXPECT_EQ(sent, std::vector<int>{1151});
    EXPECT_TRUE(v.panelShown("UpdatePanel")) << "the forced update stays";

    // Once the predownload has succeeded, the update button asks the application to quit and sends
    // no second 1151, so `sent` keeps its single entry from the forced update.
    bus().SendEvent(Ev::RG_CORE_LB_PREDOWNLOAD_SUCCESS);
    bus().SendEvent(Ev::RG_CORE_NEW_VERSION_CAN_UPDATE, Value("1.0.0#1.1.0"));
    click(v, "NewVersionPanel/GrpAction/_BtnUpdate");
    EXPECT_EQ(engine.application().quitRequests, 1) << "after 1200 the update button quits";
    EXPECT_EQ(sent, std::vector<int>{1151});
}

TEST_F(LoadingViewTest, ConsentAgeAndAnnouncementGate) {
    std::vector<std::string> board;
    ZqUILoadingView2::Board().CreateAnnouncement = [&](Transform*) { board.push_back("open"); };
    ZqUILoadingView2::Board().DestroyAnnouncement = [&] { board.push_back("close"); };
    auto& v = make();
    // The consent panels follow one another: the first refusal swaps the first panel for the
    // second, and agreeing closes the second.
    bus().SendEvent(Ev::RG_CORE_SHOW_DOMESTIC_PRIVACY);
    EXPECT_TRUE(v._privacyPanel->activeSelf());
    bus().SendEvent(Ev::RG_CORE_DOMESTIC_PRIVACY_REFUSE_FIRST_TIME);
    EXPECT_FALSE(v._privacyPanel->activeSelf());
    EXPECT_TRUE(v._secondConfirmPrivacyPanel->activeSelf());
    bus().SendEvent(Ev::RG_CORE_DOMESTIC_PRIVACY_AGREE);
    EXPECT_FALSE(v._secondConfirmPrivacyPanel->activeSelf());

    click(v, "DomesticContent/AgeNotifyBtn");
    EXPECT_TRUE(v.panelShown("AgeNotifyPanel"));
    click(v, "AgeNotifyPanel/Title/CloseBtn");
    EXPECT_FALSE(v.panelShown("AgeNotifyPanel"));

    // The two versions used here differ only in the last part, 9 against 10, so the gate must
    // compare numbers. Compared as text, "0.23.10" would sort before "0.23.9" and fail the gate.
    ZqUpdateMgrNew::CurrentAppVersion = "0.23.9";
    click(v, "MainPanel/_BtnAnnouncement");
    bus().SendEvent(Ev::RG_CORE_HIDE_ANNOUNCEMENT);
    EXPECT_TRUE(board.empty()) << "below the gate";
    // The maintenance panel is not open at this point; click() reaches its button anyway. The
    // board opens although the version is still below the gate.
    click(v, "ServerMaintenancePanel/GrpAction/_BtnQuit");
    EXPECT_EQ(board, std::vector<std::string>{"open"}) << "the maintenance button has no gate";
    ZqUpdateMgrNew::CurrentAppVersion = "0.23.10";
    bus().SendEvent(Ev::RG_CORE_HIDE_ANNOUNCEMENT);
    EXPECT_EQ(board, (std::vector<std::string>{"open", "close"}));
}

TEST_F(LoadingViewTest, WithoutAVersionTheBoardEventsDoNothing) {
    std::vector<std::string> board;
    ZqUILoadingView2::Board().CreateAnnouncementImmediate = [&](Transform*) { board.push_back("open"); };
    auto& v = make();
    // With data present, only the unusable version can keep the announcement button hidden.
    ZqUILoadingView2::Board().CheckHaveJsonData = [] { return true; };
    // Whoever sends after the board's listener still gets its turn.
    bool later = false;
    bus().Register(Ev::RG_CORE_SHOW_ANNOUNCEMENT, EventNoneHandler::from([&] { later = true; }));
    // Neither an empty version nor one with two parts can be used. Each of the two sends then logs
    // one warning, and the capture is made inside the loop so that its count starts at zero for
    // every version.
    for (const char* version : {"", "1.3"}) {
        ZqUpdateMgrNew::CurrentAppVersion = version;
        LogCapture log;
        EXPECT_NO_THROW(bus().SendEvent(Ev::RG_CORE_SHOW_ANNOUNCEMENT));
        EXPECT_NO_THROW(bus().SendEvent(Ev::RG_CORE_SHOW_ANNOUNCEMENT_BTN));
        EXPECT_EQ(log.count(LogLevel::Warning), 2u) << version;
        EXPECT_TRUE(later);
        later = false;
    }
    EXPECT_TRUE(board.empty());
    EXPECT_FALSE(v.panelShown("MainPanel/_BtnAnnouncement"));
}

TEST_F(LoadingViewTest, BackgroundVariantsByClientId) {
    auto& v = make();
    auto* bg = v.transform().find("Bg")->gameObject().getComponent<RawImage>();
    const std::string before = bg->textureName;
    // A null texture means that the id has no variant: background and second logo stay as they
    // were. That row has to come first, because it expects the texture read before any id was
    // applied.
    struct Row {
        std::int32_t id;
        const char* texture;
    } rows[] = {{12345, nullptr},
                {31723, "Atlas/loading_bg_1"},
                {33282, "Atlas/loading_bg_2"},
                {32313, "Atlas/loading_bg_3"}};
    for (auto& r : rows) {
        ZqUpdateMgrNew::ClientIdInt = r.id;
        bus().SendEvent(Ev::GET_CLIENT_ID_SUCCESS);
        EXPECT_EQ(bg->textureName, r.texture ? r.texture : before) << r.id;
        EXPECT_EQ(v.panelShown("MainPanel/Logo2"), r.texture == nullptr) << r.id;
    }
    EXPECT_EQ(bg->textureSize.x, 27.0f);
}

TEST_F(LoadingViewTest, HiddenSwitchOffWithoutCodeOnWithOne) {
    auto& v = make();
    auto clock = std::make_shared<ManualRealClock>();
    engine.setRealClock(clock);
    // Moves the real clock and the engine by the same amount, so that pauses are measured without
    // waiting.
    auto frame = [&](double seconds) {
        clock->advance(seconds);
        engine.step(seconds);
    };
    // One tap is a frame with the touch and a frame without it, 0.2 s together, well inside the 3
    // s pause that would reset the counters.
    auto taps = [&](int n, Vector2 at = {100, 100}) {
        for (int i = 0; i < n; ++i) {
            engine.input().touches = {TouchInfo{0, at, true}};
            frame(0.1);
            engine.input().touches.clear();
            frame(0.1);
        }
    };
    // 29 taps are four full series of six plus five, so four successes are counted and the fifth
    // series lacks one tap.
    taps(29);
    EXPECT_FALSE(v.panelShown("WhitePanel")) << "one tap short of five series of six";
    EXPECT_EQ(v._totalSuccessTimes, 4);
    frame(3.5);
    EXPECT_EQ(v._totalSuccessTimes, 0) << "a pause of more than 3 s starts again";
    EXPECT_EQ(v._singleRoundClickTimes, 0);
    // A touch the platform also reports as a press counts once; a press alone counts.
    engine.input().touches = {TouchInfo{0, {100, 100}, true}};
    engine.input().mouseButton0Down = true;
    engine.input().mousePosition = {100, 100};
    frame(0.1);
    EXPECT_EQ(v._singleRoundClickTimes, 1);
    // The touch is gone but the mouse button is still reported down, so this frame counts as a
    // press of its own and brings the count to 2.
    engine.input().touches.clear();
    frame(0.1);
    EXPECT_EQ(v._singleRoundClickTimes, 2);
    engine.input().mouseButton0Down = false;
    frame(3.5);
    // 432 is 40% of a width of 1080, so x = 433 lies just outside the area that counts.
    taps(30, {432 + 1, 100});
    EXPECT_FALSE(v.panelShown("WhitePanel")) << "right of 40% of the width does not count";
    frame(3.5);
    taps(30);
    ASSERT_TRUE(v.panelShown("WhitePanel"));

    auto* field = v.transform().find("WhitePanel/InputField")->gameObject().getComponent<InputField>();
    ASSERT_TRUE(field);
    auto confirm = [&](const std::string& t) {
        field->setText(t);
        click(v, "WhitePanel/_BtnConfirm");
    };
    // No code in the settings (the default build): nothing opens it.
    ZqUpdateMgrNew::SetSettings(UpdateSettings{});
    confirm("7QmRzk11qa");
    EXPECT_EQ(serverSetting(), "<none>");

    setCode("Ab12cd");
    // After the code, the first digit chooses between writing (1) and deleting (0), the second
    // digit becomes the file's second line, and the rest is the server name. Here that name is
    // "q/../a", so neither a file nor a quit may follow.
    confirm("Ab12cd11q/../a");
    EXPECT_EQ(serverSetting(), "<none>") << "a bad server name is refused";
    EXPECT_EQ(engine.application().quitRequests, 0);
    // Splits into the code, 1 for writing, 1 as the flag and "qa" as the name. A successful write
    // also requests a quit so far counted once.
    confirm("Ab12cd11qa");
    EXPECT_EQ(serverSetting(), "server_address_config_qa.json\n1");
    EXPECT_EQ(engine.application().quitRequests, 1);
    confirm("Ab12cd10");
    EXPECT_EQ(serverSetting(), "server_address_config_.json\n0");
    // A 0 after the code removes the file. The quit count stays at 2, one for each of the two
    // writes above.
    confirm("Ab12cd0");
    EXPECT_EQ(serverSetting(), "<none>");
    EXPECT_EQ(engine.application().quitRequests, 2) << "deleting keeps the application open";
}

} // namespace
} // namespace zq
