/*
 * Turns the start-up chain's events into what the loading screen shows, and turns clicks and a
 * hidden tap sequence back into events, class-wide fields of ZqUpdateMgrNew or a quit request.
 * awake() finds the controls, binds the buttons and creates the two consent panels, which the
 * privacy handlers then switch. RegisterEvent() lists the shared handlers and the screen's own
 * before handing them to the bus. Announcements go through the functions in Board(), which may be
 * empty, and their event handlers pass VersionGate() first. update() counts the taps that open the
 * white panel, whose confirm button writes or deletes the server setting file.
 */
#include "resources/update/zq_ui_loading_view2.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/language/language_config.h"
#include "core/util/client_id_int_list.h"
#include "core/util/zq_util.h"
#include "platform/base/log.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/render/texture_2d.h"
#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/text.h"
#include "resources/update/app_version.h"
#include "resources/update/privacy_panel.h"
#include "resources/update/second_confirm_privacy_panel.h"
#include "resources/update/update_settings.h"
#include "resources/update/url_policy.h"
#include "resources/update/zq_update_mgr_new.h"
#include "sdk/ga_names.h"
#include "sdk/params_builder.h"
#include "sdk/sdk_agent.h"

#include <cmath>
#include <cstdio>

namespace zq {

namespace {

using Ev = ZqEventType;

constexpr const char* kAnnounceBtn = "MainPanel/_BtnAnnouncement";
constexpr const char* kNetwork = "NetworkPanel";
constexpr const char* kUpdate = "UpdatePanel";
constexpr const char* kMaintenance = "ServerMaintenancePanel";
constexpr const char* kNewVersion = "NewVersionPanel";
constexpr const char* kDownloadSize = "DownloadSizePanel";
constexpr const char* kAgeNotify = "AgeNotifyPanel";
constexpr const char* kWhite = "WhitePanel";

// The lowest application version for which VersionGate() lets a handler run; an equal version
// passes, because only a negative comparison is turned away.
constexpr const char* kGateVersion = "0.23.10.1";

std::string L(const LanguageConfig::Six& t) { return LanguageConfig::Text(t); }
std::string L(const LanguageConfig::Two& t) { return LanguageConfig::Text(t); }

// "%g" keeps six significant digits and drops trailing zeros: 12.5 gives "12.5" and 1234567 gives
// "1.23457e+06". The longest result for a float stays well under the 32 bytes.
std::string defaultFloat(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Which of the three background variants a client id selects (0: none).
int variantOf(std::int32_t clientId) {
    switch (clientId) {
    case 31723:
    case 32880:
        return 1;
    case 32312:
    case 33282:
        return 2;
    case 32313:
        return 3;
    default:
        return 0;
    }
}

} // namespace

// One board is shared by every instance of the screen. As a function-local static it is created on
// the first call, so it can be filled before any screen exists.
ZqUILoadingView2::AnnouncementBoard& ZqUILoadingView2::Board() {
    static AnnouncementBoard board;
    return board;
}

// Plain ranges are used instead of the locale-dependent character functions, so the accepted set
// is the same everywhere. "test-1" gives "server_address_config_test-1.json", while "a/b" or "a.b"
// gives nullopt, so a typed name cannot add a path or an extension of its own.
std::optional<std::string> ZqUILoadingView2::ServerConfigName(std::string_view serverName) {
    for (char c : serverName) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return std::nullopt;
    }
    return "server_address_config_" + std::string(serverName) + ".json";
}

bool ZqUILoadingView2::AccessCodeMatches(std::string_view typed, std::string_view code) {
    // The length test must come first, as it keeps typed[i] in range in the loop below.
    if (code.empty() || typed.size() < code.size()) return false;
    unsigned char diff = 0;
    // Differences are gathered with OR, so one unequal character leaves a bit set whatever
    // follows. With the code "abc", typed "abc1x" leaves 0 and matches, the tail being ignored,
    // while "abd" leaves 7 ('c' ^ 'd') and fails.
    for (std::size_t i = 0; i < code.size(); ++i) diff |= static_cast<unsigned char>(typed[i] ^ code[i]);
    return diff == 0;
}

// ---- creation ----

void ZqUILoadingView2::awake() {
    ZqUIBase::awake(); // registers the handlers first
    const auto& screen = Engine::current().screen();
    // Taps count only below 40% of the width and of the height: on a 1000 by 500 screen, x under
    // 400 and y under 200. These limits are taken once here and serve touches, while update()
    // works them out anew for the mouse.
    _touchX = 0.4f * static_cast<float>(screen.width);
    _touchY = 0.4f * static_cast<float>(screen.height);

    // Must run before the hint and percentage are written further down, since it fills hint_,
    // percent_ and the bar's pointer.
    FindProgressControls();
    Show("MainPanel/Logo1", false);
    Show("MainPanel/Logo2", true);

    const auto& board = Board();
    // Calling an empty std::function throws, so each board function is tested before it is called.
    // Without a board the button stays hidden.
    Show(kAnnounceBtn, board.CheckHaveJsonData && board.CheckHaveJsonData());
    SetText("MainPanel/_BtnAnnouncement/_TextAnnouncement",
            board.GetAnnouncementText ? board.GetAnnouncementText() : std::string("公告"));

    SetText("NetworkPanel/Title/_TextTitle", L(LanguageConfig::TitleHint));
    Bind(kAnnounceBtn, &ZqUILoadingView2::OnClickBtnAnnouncementHandler);
    Bind("NetworkPanel/GrpAction/_BtnConfirm", &ZqUILoadingView2::OnBreakLineReconnectionHandle);
    Bind("NetworkPanel/GrpAction/_BtnService", &ZqUILoadingView2::OnClickServiceBtnHandler);
    Bind("UpdatePanel/GrpAction/_BtnGo", &ZqUILoadingView2::OnUpdateVersion);
    Bind("ServerMaintenancePanel/GrpAction/_BtnFB", &ZqUILoadingView2::FBBtnClick);
    Bind("ServerMaintenancePanel/GrpAction/_BtnDC", &ZqUILoadingView2::DCBtnClick);
    Bind("ServerMaintenancePanel/GrpAction/_BtnJump", &ZqUILoadingView2::JumpBtnClick);
    Bind("ServerMaintenancePanel/GrpAction/_BtnQuit", &ZqUILoadingView2::CheckAnnouncementBtnClick);
    Bind("NewVersionPanel/GrpAction/_BtnQuit", &ZqUILoadingView2::CloseNewVersionPanel);
    // Shares its handler with the update panel's button. LBPreUpdateSuccess_Handler() later
    // replaces this listener with one that quits.
    Bind("NewVersionPanel/GrpAction/_BtnUpdate", &ZqUILoadingView2::OnUpdateVersion);
    Bind("DomesticContent/AgeNotifyBtn", &ZqUILoadingView2::OpenAgeNotifyPanel);
    Bind("AgeNotifyPanel/Title/CloseBtn", &ZqUILoadingView2::CloseAgeNotifyPanel);
    Bind("DownloadSizePanel/GrpAction/_BtnConfirm", &ZqUILoadingView2::ConfirmDownload);
    Bind("WhitePanel/_BtnConfirm", &ZqUILoadingView2::WhitePanelConfirmBtnClick);
    // The template format has no reader for input fields: the switch's field is added here.
    if (GameObject* g = at("WhitePanel/InputField"); g && !g->getComponent<InputField>())
        g->addComponent<InputField>();

    Show("DomesticContent", true);
    // Hidden until update() has seen the whole tap sequence.
    Show(kWhite, false);

    if (hint_) hint_->text = "正在加载游戏...";
    SetProgress(0);
    if (percent_) percent_->text = "0%";

    _privacyPanel = MakeConsentPanel("Domestic/Prefab/PrivacyPanel", true);
    _secondConfirmPrivacyPanel = MakeConsentPanel("Domestic/Prefab/SecondConfirmPrivacyPanel", false);
}

// Creates one consent panel under this screen and returns it hidden, ready for the privacy
// handlers. The flag first picks both the component type and the name of the fallback object.
Ref<GameObject> ZqUILoadingView2::MakeConsentPanel(const char* resource, bool first) {
    // A resource that is absent or of another kind ends as a null pointer here, so both cases take
    // the fallback below.
    auto tpl = std::dynamic_pointer_cast<ObjectTemplate>(
        content::Resources::Load(resource, AssetKind::ObjectTemplate));
    GameObject* panel = nullptr;
    if (tpl && tpl->root) {
        panel = &instantiate(*tpl->root, &transform());
    } else {
        // Without the panel the player could never answer; an empty stand-in
        // keeps the events' show and hide honest and says what is missing.
        EngineLog::instance().error(std::string("ZqUILoadingView2: no built-in resource ") + resource);
        panel = &GameObject::create(first ? "PrivacyPanel" : "SecondConfirmPrivacyPanel", &transform());
    }
    panel->setActive(false);
    // The casts to the common base give both branches of the conditional one type. A component
    // that came with the template is kept, and one is added only when there is none.
    PrivacyPanelBase* p =
        first ? static_cast<PrivacyPanelBase*>(panel->getComponent<PrivacyPanel>())
              : static_cast<PrivacyPanelBase*>(panel->getComponent<SecondConfirmPrivacyPanel>());
    if (!p) {
        if (first) p = &panel->addComponent<PrivacyPanel>();
        else p = &panel->addComponent<SecondConfirmPrivacyPanel>();
    }
    auto button = [&](const char* name) -> Button* {
        Transform* t = panel->transform().find(name);
        return t ? t->gameObject().getComponent<Button>() : nullptr;
    };
    // Only empty fields are filled, so references the panel already holds win over the lookup by
    // name. In the empty fallback panel the lookups find nothing and the fields stay null.
    if (!p->AgreeBtn) p->AgreeBtn = button("AgreeBtn");
    if (!p->RefuseBtn) p->RefuseBtn = button("RefuseBtn");
    if (!p->CloseBtn) p->CloseBtn = button("CloseBtn");
    if (!p->PolicyText)
        if (Transform* t = panel->transform().find("PolicyText"))
            p->PolicyText = t->gameObject().getComponent<Text>();
    return panel;
}

// ---- events ----

void ZqUILoadingView2::RegisterEvent() {
    using V = ZqUILoadingView2;
    // The On... calls come first and RegisterHandlers() last, because it walks the collected list
    // once; an entry added after it would not reach the bus.
    OnSharedProgressEvents();
    OnInt(Ev::RG_CORE_SHOW_DOWNLOAD_SIZE, &V::ShowDownloadSize_Handler);
    OnObject(Ev::RG_CORE_APP_VERSION_NOT_SAME, &V::AppVersionNotSame_Handler);
    OnObject(Ev::RG_CORE_NEW_VERSION_CAN_UPDATE, &V::AppCanUpdate_Handler);
    OnFloat(Ev::RG_CORE_RESOURCE_NOT_REACH, &V::ResourceNotReach_Handler);
    OnNone(Ev::RG_CORE_SERVER_MAINTENANCE, &V::ServerMaintenance_Handler);
    OnNone(Ev::RG_CORE_SHOW_DOMESTIC_PRIVACY, &V::ShowPrivacy_Handler);
    OnNone(Ev::RG_CORE_DOMESTIC_PRIVACY_AGREE, &V::PrivacyAgree_Handler);
    OnNone(Ev::RG_CORE_DOMESTIC_PRIVACY_REFUSE_FIRST_TIME, &V::RefusePrivacyFirstTime_Handler);
    OnNone(Ev::RG_CORE_DOMESTIC_PRIVACY_REFUSE_SECOND_TIME, &V::RefusePrivacySecondTime_Handler);
    OnNone(Ev::RG_CORE_SHOW_ANNOUNCEMENT, &V::ShowAnnouncement_Handler);
    OnNone(Ev::RG_CORE_SHOW_ANNOUNCEMENT_BTN, &V::ShowAnnouncementBtn_Handler);
    OnNone(Ev::RG_CORE_HIDE_ANNOUNCEMENT, &V::HideAnnouncement_Handler);
    OnNone(Ev::RG_CORE_LB_PREDOWNLOAD_SUCCESS, &V::LBPreUpdateSuccess_Handler);
    OnNone(Ev::GET_CLIENT_ID_SUCCESS, &V::GetClientSuccess_Handler);
    RegisterHandlers();
}

void ZqUILoadingView2::UnregisterEvent() { UnregisterHandlers(); }

// Supplies the hint template that the base's ResourceDownLoadFile_Handler() fills with the byte
// counts.
const HintInfo& ZqUILoadingView2::DownloadHints() const { return ZqUpdateMgrNew::LoadingTextInfo.DownloadResource; }

// Only asks the question. The answer is given by ConfirmDownload(), which sets the flag in
// ZqUpdateMgrNew and closes the panel.
void ZqUILoadingView2::ShowDownloadSize_Handler(std::int32_t bytes) {
    Show(kDownloadSize, true);
    SetText("DownloadSizePanel/BgInfo/_TextContent",
            "检测版本更新内容，您需要下载" + SizeText(bytes) + "大小的资源进入游戏，点击按钮进行更新");
    SetText("DownloadSizePanel/GrpAction/_BtnConfirm/_TextConfirm", "更新");
}

void ZqUILoadingView2::AppVersionNotSame_Handler(const Value&) {
    // Decides what the panel's button does: with APP_UPDATE, StartUpdateOfType() sends the
    // application update event instead of starting a resource download.
    updateType = UpdateType::APP_UPDATE;
    Show(kUpdate, true);
    SetText("UpdatePanel/Title/_TextTitle", L(LanguageConfig::TitleHint));
    SetText("UpdatePanel/BgInfo/_TextContent", L(LanguageConfig::ForceUpdateContentDomestic));
    SetText("UpdatePanel/GrpAction/_BtnGo/_TextGo", L(LanguageConfig::BtnUpdate));
}

// The optional counterpart of AppVersionNotSame_Handler(): this panel also has a cancel button,
// which leads to CloseNewVersionPanel() and lets loading go on.
void ZqUILoadingView2::AppCanUpdate_Handler(const Value&) {
    updateType = UpdateType::APP_UPDATE;
    Show(kNewVersion, true);
    SetText("NewVersionPanel/Title/_TextTitle", L(LanguageConfig::TitleHint));
    SetText("NewVersionPanel/BgInfo/_TextContent", L(LanguageConfig::NewVersionCanUpdateContentDomestic));
    SetText("NewVersionPanel/GrpAction/_BtnQuit/_TextQuit", L(LanguageConfig::BtnCancel));
    SetText("NewVersionPanel/GrpAction/_BtnUpdate/_TextUpdate", L(LanguageConfig::BtnUpdate));
    // Shown explicitly because LBPreUpdateSuccess_Handler() uses the same panel and hides this
    // button.
    Show("NewVersionPanel/GrpAction/_BtnQuit", true);
    Show("NewVersionPanel/GrpAction/_BtnUpdate", true);
}

void ZqUILoadingView2::ResourceNotReach_Handler(float seconds) {
    Show(kNetwork, true);
    SetText("NetworkPanel/BgInfo/_TextContent", L(LanguageConfig::NetWorkFail));
    SetText("NetworkPanel/GrpAction/_BtnConfirm/_TextConfirm", L(LanguageConfig::BtnReconnect));
    SetText("NetworkPanel/GrpAction/_BtnService/_TextConfirm", L(LanguageConfig::BtnContactService));
    // The contact button is left out for one client id. It is set on each event, since the id is a
    // class-wide field that can change after the screen was created.
    Show("NetworkPanel/GrpAction/_BtnService", ZqUpdateMgrNew::ClientIdInt != ClientIdIntList::Xiaomi);
    // The failure is reported to analytics only when a positive duration came with the event; zero
    // or less just shows the panel.
    if (seconds > 0) {
        PXSDK::GASDK::ParamsBuilder params;
        params.Append(ZqFw::GAEventPropType::DOWNLOAD_CATALOD_STATUS, "0")
            .Append(ZqFw::GAEventPropType::DOWNLOAD_CATALOD_DURATION, defaultFloat(seconds))
            .Append(ZqFw::GAEventPropType::APP_VERSION, Engine::current().application().version);
        PXSDK::SDKAgent::GATrack(PXSDK::GASDK::EventType::GAME, ZqFw::GAEventType::GA_DOWNLOAD_CATALOG,
                                 &params);
    }
}

void ZqUILoadingView2::ServerMaintenance_Handler() {
    Show(kMaintenance, true);
    // Text held by ZqUpdateMgrNew takes precedence, and the built-in wording is used only when
    // that is empty.
    SetText("ServerMaintenancePanel/BgInfo/_TextContent", ZqUpdateMgrNew::MaintenanceContent.empty()
                                                              ? L(LanguageConfig::MaintenanceContentDomestic)
                                                              : ZqUpdateMgrNew::MaintenanceContent);
    SetText("ServerMaintenancePanel/Title/_TextTitle", L(LanguageConfig::MaintenanceTitle));
    SetText("ServerMaintenancePanel/GrpAction/_BtnQuit/_TextQuit", L(LanguageConfig::BtnCheckAnnouncement));
    SetText("ServerMaintenancePanel/GrpAction/_BtnJump/_TextJump", L(LanguageConfig::BtnGo));
    Show("ServerMaintenancePanel/GrpAction/_BtnFB", ZqUpdateMgrNew::ShowFBBtn);
    Show("ServerMaintenancePanel/GrpAction/_BtnDC", ZqUpdateMgrNew::ShowDCBtn);
    Show("ServerMaintenancePanel/GrpAction/_BtnJump", ZqUpdateMgrNew::ShowJumpBtn);
}

void ZqUILoadingView2::ShowPrivacy_Handler() {
    // The four privacy handlers keep at most one consent panel visible: showing one hides the
    // other, agreeing hides both, and a first refusal moves from the first panel to the second. A
    // second refusal asks to quit.
    if (auto* p = _privacyPanel.get()) p->setActive(true);
    if (auto* p = _secondConfirmPrivacyPanel.get()) p->setActive(false);
}
void ZqUILoadingView2::PrivacyAgree_Handler() {
    if (auto* p = _privacyPanel.get()) p->setActive(false);
    if (auto* p = _secondConfirmPrivacyPanel.get()) p->setActive(false);
}
void ZqUILoadingView2::RefusePrivacyFirstTime_Handler() {
    if (auto* p = _privacyPanel.get()) p->setActive(false);
    if (auto* p = _secondConfirmPrivacyPanel.get()) p->setActive(true);
}
void ZqUILoadingView2::RefusePrivacySecondTime_Handler() { QuitGameBtnClick(); }

void ZqUILoadingView2::ShowAnnouncement_Handler() {
    if (!VersionGate("ShowAnnouncement_Handler")) return;
    // The announcement is given this screen's parent, not the screen itself, so it is placed
    // beside the loading screen and not inside it.
    if (Board().CreateAnnouncementImmediate) Board().CreateAnnouncementImmediate(parentOfRoot());
}
void ZqUILoadingView2::ShowAnnouncementBtn_Handler() {
    if (!VersionGate("ShowAnnouncementBtn_Handler")) return;
    // Asks the board again, because its data may have arrived after awake() decided whether to
    // show the button.
    Show(kAnnounceBtn, Board().CheckHaveJsonData && Board().CheckHaveJsonData());
}
void ZqUILoadingView2::HideAnnouncement_Handler() {
    if (!VersionGate("HideAnnouncement_Handler")) return;
    if (Board().DestroyAnnouncement) Board().DestroyAnnouncement();
}

void ZqUILoadingView2::LBPreUpdateSuccess_Handler() {
    Show(kNewVersion, true);
    SetText("NewVersionPanel/Title/_TextTitle", L(LanguageConfig::TitleHint));
    SetText("NewVersionPanel/BgInfo/_TextContent",
            "检测到您已完成新版本的下载，请您退出游戏后重新打开游戏以更新");
    SetText("NewVersionPanel/GrpAction/_BtnUpdate/_TextUpdate", L(LanguageConfig::BtnQuit));
    // Leaves quitting as the panel's one choice, since the downloaded version is applied when the
    // game is opened again.
    Show("NewVersionPanel/GrpAction/_BtnQuit", false);
    if (Button* b = buttonAt("NewVersionPanel/GrpAction/_BtnUpdate")) {
        // The listener bound in awake() has to go first; otherwise one click would both start an
        // update and ask to quit.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([this] { QuitGameBtnClick(); });
    }
}

void ZqUILoadingView2::GetClientSuccess_Handler() {
    // Runs once the client id is known. Ids without a variant keep the default background and the
    // logo set up by awake(); 32312, for example, selects variant 2 and so "Atlas/loading_bg_2".
    const int variant = variantOf(ZqUpdateMgrNew::ClientIdInt);
    if (variant == 0) return;
    const std::string name = "Atlas/loading_bg_" + std::to_string(variant);
    GameObject* bg = at("Bg");
    RawImage* raw = bg ? bg->getComponent<RawImage>() : nullptr;
    if (!raw) return;
    // Decoded with the built-in resources' caps; a picture that does not load
    // leaves the background and the logos as they are.
    auto tex = std::dynamic_pointer_cast<Texture2D>(content::Resources::Load(name, AssetKind::Texture2D));
    if (!tex) {
        EngineLog::instance().error("ZqUILoadingView2: no background " + name);
        return;
    }
    // The image refers to the picture by name; the texture loaded here proves that it exists and
    // gives its size. Both logos are hidden only after that has worked.
    raw->textureName = name;
    raw->textureSize = {static_cast<float>(tex->width), static_cast<float>(tex->height)};
    Show("MainPanel/Logo1", false);
    Show("MainPanel/Logo2", false);
}

// ---- buttons ----

bool ZqUILoadingView2::VersionGate(const char* name) const {
    // No version known (a start-up file that did not parse) or one that does
    // not compare: the handler does nothing rather than fail whoever sent the event.
    try {
        // Too old a version is turned away without a log line, whereas a version that cannot be
        // compared leaves a warning. Callers must return at once on false.
        if (ZqUpdateMgrNew::CompareVersion(ZqUpdateMgrNew::CurrentAppVersion, kGateVersion) < 0) return false;
    } catch (const VersionFormatError&) {
        EngineLog::instance().warning(std::string(name) + ": no application version to compare (\"" +
                                      ZqUpdateMgrNew::CurrentAppVersion + "\"); nothing done");
        return false;
    }
    EngineLog::instance().info(name);
    return true;
}

void ZqUILoadingView2::OnClickBtnAnnouncementHandler() {
    if (!VersionGate("OnClickBtnAnnouncementHandler")) return;
    if (Board().CreateAnnouncement) Board().CreateAnnouncement(parentOfRoot());
}

void ZqUILoadingView2::OnBreakLineReconnectionHandle() { ReconnectAndHideNetworkPanel(); }

void ZqUILoadingView2::OnClickServiceBtnHandler() { PXSDK::SDKAgent::AIHelpConversation(false, true); }

void ZqUILoadingView2::OnUpdateVersion() { StartUpdateOfType(); }

void ZqUILoadingView2::FBBtnClick() { OpenUrl(ZqUpdateMgrNew::FBUrl); }
void ZqUILoadingView2::DCBtnClick() { OpenUrl(ZqUpdateMgrNew::DCUrl); }
void ZqUILoadingView2::JumpBtnClick() { OpenUrl(ZqUpdateMgrNew::JumpUrl); }

void ZqUILoadingView2::CheckAnnouncementBtnClick() {
    // Unlike OnClickBtnAnnouncementHandler(), this does not pass VersionGate(), so the maintenance
    // panel's button opens the board for any application version.
    if (Board().CreateAnnouncement) Board().CreateAnnouncement(parentOfRoot());
}

void ZqUILoadingView2::CloseNewVersionPanel() {
    Show(kNewVersion, false);
    // Clears the class-wide flag as well as closing the panel; hiding the panel alone would leave
    // InterruptLoading as it was.
    ZqUpdateMgrNew::InterruptLoading = false;
}

void ZqUILoadingView2::OpenAgeNotifyPanel() { Show(kAgeNotify, true); }
void ZqUILoadingView2::CloseAgeNotifyPanel() { Show(kAgeNotify, false); }

void ZqUILoadingView2::ConfirmDownload() {
    ZqUpdateMgrNew::ConfirmDownload = true;
    Show(kDownloadSize, false);
}

// Reads the typed text as the code, one selector character, one more character and a server name.
// With the code "abc", "abc0" deletes the setting file, and "abc1xfoo" writes
// "server_address_config_foo.json", a line break and "x", then asks to quit.
void ZqUILoadingView2::WhitePanelConfirmBtnClick() {
    GameObject* field = at("WhitePanel/InputField");
    InputField* input = field ? field->getComponent<InputField>() : nullptr;
    if (!input) return;
    const std::string t = input->text();
    const std::string& code = ZqUpdateMgrNew::Settings().testerAccessCode;
    // Off unless the build sets a code.
    if (!AccessCodeMatches(t, code)) return;
    const std::size_t c = code.size();
    // The code alone does nothing. This test also keeps t[c] within the text.
    if (t.size() <= c) return;
    if (t[c] == '0') {
        ZqUtil::DeletePersistentFile(ZqUpdateMgrNew::kServerSettingFileName);
        return;
    }
    // Guarantees that t[c + 1] exists and that substr(c + 2) starts no later than the end of the
    // text, where it gives an empty view instead of throwing.
    if (t.size() < c + 2) return;
    const char f = t[c + 1];
    auto first = ServerConfigName(std::string_view(t).substr(c + 2));
    if (!first) {
        EngineLog::instance().error(
            "ZqUILoadingView2: server names hold only letters, digits, \"_\" and \"-\"");
        return;
    }
    // Written before the quit request, so the file is in place when the game is next started.
    ZqUtil::WriteAllTextToPersistentFile(ZqUpdateMgrNew::kServerSettingFileName, *first + "\n" + f);
    QuitGameBtnClick();
}

void ZqUILoadingView2::QuitGameBtnClick() { QuitGame(); }

// ---- the hidden switch's taps ----

void ZqUILoadingView2::update() {
    Engine& engine = Engine::current();
    const auto& input = engine.input();
    const float now = static_cast<float>(engine.realtimeSinceStartup());
    if (!input.touches.empty()) {
        // Only the first touch in the list is looked at, and only in the frame it began, so
        // holding a finger down counts once.
        const TouchInfo& t = input.touches.front();
        if (t.began && t.position.x < _touchX && t.position.y < _touchY) {
            ++_singleRoundClickTimes;
            _lastClickTime = now;
        }
    }
    // A desktop press: a touch the platform also reports as a press counts
    // once, by its touch.
    if (input.mouseButton0Down && input.touches.empty()) {
        const auto& s = engine.screen();
        if (input.mousePosition.x < 0.4f * static_cast<float>(s.width) &&
            input.mousePosition.y < 0.4f * static_cast<float>(s.height)) {
            ++_singleRoundClickTimes;
            _lastClickTime = now;
        }
    }
    // Six taps make a round, as the count must exceed 5, and five rounds open the panel: 30 taps
    // in all.
    if (_singleRoundClickTimes > 5) {
        _singleRoundClickTimes = 0;
        ++_totalSuccessTimes;
    }
    if (_totalSuccessTimes >= 5) Show(kWhite, true);
    // A pause of more than three seconds drops the unfinished round and the finished ones alike. A
    // tap in this frame has just set _lastClickTime to now, so it cannot be dropped here. A panel
    // already opened stays open.
    if (now - _lastClickTime > 3.0f) {
        _singleRoundClickTimes = 0;
        _totalSuccessTimes = 0;
    }
}

// ---- controls ----

Transform* ZqUILoadingView2::parentOfRoot() const { return transform().parent(); }

} // namespace zq
