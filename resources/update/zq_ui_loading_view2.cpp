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

constexpr const char* kBar = "MainPanel/ImgProgressBg/ImgProgress";
constexpr const char* kHint = "MainPanel/TextLoadingHint";
constexpr const char* kSubHint = "MainPanel/TextLoadingSubHint";
constexpr const char* kPercent = "MainPanel/TextLoadingProgress";
constexpr const char* kAnnounceBtn = "MainPanel/_BtnAnnouncement";
constexpr const char* kNetwork = "NetworkPanel";
constexpr const char* kUpdate = "UpdatePanel";
constexpr const char* kMaintenance = "ServerMaintenancePanel";
constexpr const char* kNewVersion = "NewVersionPanel";
constexpr const char* kDownloadSize = "DownloadSizePanel";
constexpr const char* kAgeNotify = "AgeNotifyPanel";
constexpr const char* kWhite = "WhitePanel";

constexpr const char* kGateVersion = "0.23.10.1";

std::string L(const LanguageConfig::Six& t) { return LanguageConfig::Text(t); }
std::string L(const LanguageConfig::Two& t) { return LanguageConfig::Text(t); }

std::string textOf(const Value& v) {
    if (const std::string* t = v.asText()) return *t;
    return {};
}

// The chain sends (done, total) as a boxed list of 64-bit counts; scripts may
// send a list of boxed values.
bool countsOf(const Value& v, std::int64_t& done, std::int64_t& total) {
    if (auto l = v.unbox<std::vector<std::int64_t>>(); l && l->size() >= 2) {
        done = (*l)[0];
        total = (*l)[1];
        return true;
    }
    if (auto l = v.unbox<std::vector<Value>>(); l && l->size() >= 2) {
        done = (*l)[0].asInteger();
        total = (*l)[1].asInteger();
        return true;
    }
    return false;
}

void replaceAll(std::string& s, std::string_view what, const std::string& with) {
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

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

ZqUILoadingView2::AnnouncementBoard& ZqUILoadingView2::Board() {
    static AnnouncementBoard board;
    return board;
}

std::string ZqUILoadingView2::SizeText(std::int64_t bytes) { return ZqUtil::SizeText(bytes); }

std::string ZqUILoadingView2::PercentText(float fraction) {
    const float scaled = fraction * 100.0f;
    if (!std::isfinite(scaled)) return "0%";
    return std::to_string(static_cast<std::int64_t>(std::floor(scaled))) + "%";
}

std::optional<std::string> ZqUILoadingView2::ServerConfigName(std::string_view serverName) {
    for (char c : serverName) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return std::nullopt;
    }
    return "server_address_config_" + std::string(serverName) + ".json";
}

bool ZqUILoadingView2::AccessCodeMatches(std::string_view typed, std::string_view code) {
    if (code.empty() || typed.size() < code.size()) return false;
    unsigned char diff = 0;
    for (std::size_t i = 0; i < code.size(); ++i) diff |= static_cast<unsigned char>(typed[i] ^ code[i]);
    return diff == 0;
}

// ---- creation ----

void ZqUILoadingView2::awake() {
    ZqUIBase::awake(); // registers the handlers first
    const auto& screen = Engine::current().screen();
    _touchX = 0.4f * static_cast<float>(screen.width);
    _touchY = 0.4f * static_cast<float>(screen.height);

    if (GameObject* g = at(kBar)) progress_ = g->getComponent<Image>();
    if (GameObject* g = at(kHint)) hint_ = g->getComponent<Text>();
    if (GameObject* g = at(kSubHint)) subHint_ = g->getComponent<Text>();
    if (GameObject* g = at(kPercent)) percent_ = g->getComponent<Text>();
    Show("MainPanel/Logo1", false);
    Show("MainPanel/Logo2", true);

    const auto& board = Board();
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
    Bind("NewVersionPanel/GrpAction/_BtnUpdate", &ZqUILoadingView2::OnUpdateVersion);
    Bind("DomesticContent/AgeNotifyBtn", &ZqUILoadingView2::OpenAgeNotifyPanel);
    Bind("AgeNotifyPanel/Title/CloseBtn", &ZqUILoadingView2::CloseAgeNotifyPanel);
    Bind("DownloadSizePanel/GrpAction/_BtnConfirm", &ZqUILoadingView2::ConfirmDownload);
    Bind("WhitePanel/_BtnConfirm", &ZqUILoadingView2::WhitePanelConfirmBtnClick);
    // The template format has no reader for input fields: the switch's field is added here.
    if (GameObject* g = at("WhitePanel/InputField"); g && !g->getComponent<InputField>())
        g->addComponent<InputField>();

    Show("DomesticContent", true);
    Show(kWhite, false);

    if (hint_) hint_->text = "正在加载游戏...";
    SetProgress(0);
    if (percent_) percent_->text = "0%";

    _privacyPanel = MakeConsentPanel("Domestic/Prefab/PrivacyPanel", true);
    _secondConfirmPrivacyPanel = MakeConsentPanel("Domestic/Prefab/SecondConfirmPrivacyPanel", false);
}

Ref<GameObject> ZqUILoadingView2::MakeConsentPanel(const char* resource, bool first) {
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
    auto none = [this](std::int32_t id, void (ZqUILoadingView2::*f)()) {
        handlers_.push_back({id, EventNoneHandler::of(this, f), {}, {}, {}});
    };
    auto integer = [this](std::int32_t id, void (ZqUILoadingView2::*f)(std::int32_t)) {
        handlers_.push_back({id, {}, EventIntHandler::of(this, f), {}, {}});
    };
    auto number = [this](std::int32_t id, void (ZqUILoadingView2::*f)(float)) {
        handlers_.push_back({id, {}, {}, EventFloatHandler::of(this, f), {}});
    };
    auto object = [this](std::int32_t id, void (ZqUILoadingView2::*f)(const Value&)) {
        handlers_.push_back({id, {}, {}, {}, EventObjectHandler::of(this, f)});
    };
    using V = ZqUILoadingView2;
    none(Ev::RG_CORE_LOADING_START, &V::LoadingStart_Handler);
    integer(Ev::RG_CORE_RESOURCE_DECOMPRESS_START, &V::ResourceDecompressStart_Handler);
    none(Ev::RG_CORE_RESOURCE_DECOMPRESS_ZIP, &V::ResourceDecompressZip_Handler);
    none(Ev::RG_CORE_RESOURCE_DECOMPRESS_DONE, &V::ResourceDecompressDone_Handler);
    integer(Ev::RG_CORE_RESOURCE_DOWNLOAD_START, &V::ResourceStartDownLoad_Handler);
    object(Ev::RG_CORE_RESOURCE_DOWNLOAD_FILE, &V::ResourceDownLoadFile_Handler);
    object(Ev::RG_CORE_RESOURCE_CURRENT_DOWNLOAD_FILE, &V::ResourceCurrentDownLoadFile_Handler);
    none(Ev::RG_CORE_RESOURCE_DOWNLOAD_DONE, &V::ResourceDownloadDone_Handler);
    none(Ev::RG_CORE_RESOURCE_INIT_DONE, &V::ResourceInitDone_Handler);
    integer(Ev::RG_CORE_SHOW_DOWNLOAD_SIZE, &V::ShowDownloadSize_Handler);
    object(Ev::RG_CORE_APP_VERSION_NOT_SAME, &V::AppVersionNotSame_Handler);
    object(Ev::RG_CORE_NEW_VERSION_CAN_UPDATE, &V::AppCanUpdate_Handler);
    number(Ev::RG_CORE_RESOURCE_NOT_REACH, &V::ResourceNotReach_Handler);
    none(Ev::RG_CORE_SERVER_MAINTENANCE, &V::ServerMaintenance_Handler);
    integer(Ev::RG_CORE_SPACE_NOT_ENOUGH, &V::SpaceNotEnough_Handler);
    object(Ev::RG_CORE_UPDATE_LOADING_HINT, &V::UpdateLoadingHint_Handler);
    object(Ev::RG_CORE_UPDATE_LOADING_PROGRESS_TEXT, &V::UpdateLoadingProgressText_Handler);
    number(Ev::RG_CORE_UPDATE_LOADING_PROGRESS_BAR, &V::UpdateLoadingProgress_Handler);
    object(Ev::RG_CORE_UPDATE_LOADING_SUB_HINT, &V::UpdateLoadingSubHint_Handler);
    none(Ev::RG_CORE_SHOW_DOMESTIC_PRIVACY, &V::ShowPrivacy_Handler);
    none(Ev::RG_CORE_DOMESTIC_PRIVACY_AGREE, &V::PrivacyAgree_Handler);
    none(Ev::RG_CORE_DOMESTIC_PRIVACY_REFUSE_FIRST_TIME, &V::RefusePrivacyFirstTime_Handler);
    none(Ev::RG_CORE_DOMESTIC_PRIVACY_REFUSE_SECOND_TIME, &V::RefusePrivacySecondTime_Handler);
    none(Ev::RG_CORE_SHOW_ANNOUNCEMENT, &V::ShowAnnouncement_Handler);
    none(Ev::RG_CORE_SHOW_ANNOUNCEMENT_BTN, &V::ShowAnnouncementBtn_Handler);
    none(Ev::RG_CORE_HIDE_ANNOUNCEMENT, &V::HideAnnouncement_Handler);
    none(Ev::RG_CORE_LB_PREDOWNLOAD_SUCCESS, &V::LBPreUpdateSuccess_Handler);
    none(Ev::GET_CLIENT_ID_SUCCESS, &V::GetClientSuccess_Handler);
    auto& bus = ZqEventMgr::Instance();
    for (const Registered& r : handlers_) {
        if (r.none) bus.Register(r.id, r.none);
        if (r.integer) bus.Register(r.id, r.integer);
        if (r.number) bus.Register(r.id, r.number);
        if (r.object) bus.Register(r.id, r.object);
    }
}

void ZqUILoadingView2::UnregisterEvent() {
    auto& bus = ZqEventMgr::Instance();
    for (const Registered& r : handlers_) {
        if (r.none) bus.Unregister(r.id, r.none);
        if (r.integer) bus.Unregister(r.id, r.integer);
        if (r.number) bus.Unregister(r.id, r.number);
        if (r.object) bus.Unregister(r.id, r.object);
    }
    handlers_.clear();
}

void ZqUILoadingView2::LoadingStart_Handler() {
    Show(kNetwork, false);
    Show(kMaintenance, false);
}

void ZqUILoadingView2::ResourceDecompressStart_Handler(std::int32_t) {
    if (hint_) hint_->text = "初始化游戏中...";
}

void ZqUILoadingView2::ResourceStartDownLoad_Handler(std::int32_t total) {
    SetProgress(0);
    if (hint_) hint_->text = "更新资源中... 0/" + SizeText(total);
    if (percent_) percent_->text = "0%";
}

void ZqUILoadingView2::ResourceDownLoadFile_Handler(const Value& v) {
    std::int64_t d = 0, t = 0;
    if (!countsOf(v, d, t)) throw std::invalid_argument("1156 needs the list (bytes done, bytes total)");
    Show(kNetwork, false);
    float p = static_cast<float>(d) / static_cast<float>(t);
    // A total of 0 (nothing to fetch) reads as no progress rather than a bar full of NaN.
    if (!std::isfinite(p)) p = 0;
    if (hint_) {
        auto h = ZqUpdateMgrNew::LoadingTextInfo.DownloadResource.GetRandomMainHint(
            LanguageConfig::langIndex(), Engine::current().random());
        std::string text = h ? *h : std::string("更新资源中... {0}/{1}");
        replaceAll(text, "{0}", SizeText(d));
        replaceAll(text, "{1}", SizeText(t));
        hint_->text = text;
    }
    SetProgress(p);
    if (percent_) percent_->text = PercentText(p);
}

void ZqUILoadingView2::ResourceCurrentDownLoadFile_Handler(const Value& v) {
    std::int64_t d = 0, t = 0;
    if (!countsOf(v, d, t)) throw std::invalid_argument("1155 needs the list (bytes done, bytes total)");
    Show(kNetwork, false);
    float p = static_cast<float>(d) / static_cast<float>(t);
    if (std::isnan(p)) p = 0;
    SetProgress(p);
    if (percent_) {
        percent_->text = PercentText(p);
        percent_->gameObject().setActive(p > 0);
    }
    if (hint_)
        hint_->text = (p == 0 && t == 0) ? std::string("正在校验资源文件...")
                                         : "更新资源中2... " + SizeText(d) + "/" + SizeText(t);
}

void ZqUILoadingView2::ResourceDownloadDone_Handler() {
    if (hint_) hint_->text = "资源更新完毕,祝您游戏愉快!";
    SetProgress(1);
    if (percent_) percent_->text = "100%";
}

void ZqUILoadingView2::ResourceInitDone_Handler() {
    SetProgress(0);
    if (hint_) hint_->text = "加载游戏中...";
}

void ZqUILoadingView2::ShowDownloadSize_Handler(std::int32_t bytes) {
    Show(kDownloadSize, true);
    SetText("DownloadSizePanel/BgInfo/_TextContent",
            "检测版本更新内容，您需要下载" + SizeText(bytes) + "大小的资源进入游戏，点击按钮进行更新");
    SetText("DownloadSizePanel/GrpAction/_BtnConfirm/_TextConfirm", "更新");
}

void ZqUILoadingView2::AppVersionNotSame_Handler(const Value&) {
    updateType = UpdateType::APP_UPDATE;
    Show(kUpdate, true);
    SetText("UpdatePanel/Title/_TextTitle", L(LanguageConfig::TitleHint));
    SetText("UpdatePanel/BgInfo/_TextContent", L(LanguageConfig::ForceUpdateContentDomestic));
    SetText("UpdatePanel/GrpAction/_BtnGo/_TextGo", L(LanguageConfig::BtnUpdate));
}

void ZqUILoadingView2::AppCanUpdate_Handler(const Value&) {
    updateType = UpdateType::APP_UPDATE;
    Show(kNewVersion, true);
    SetText("NewVersionPanel/Title/_TextTitle", L(LanguageConfig::TitleHint));
    SetText("NewVersionPanel/BgInfo/_TextContent", L(LanguageConfig::NewVersionCanUpdateContentDomestic));
    SetText("NewVersionPanel/GrpAction/_BtnQuit/_TextQuit", L(LanguageConfig::BtnCancel));
    SetText("NewVersionPanel/GrpAction/_BtnUpdate/_TextUpdate", L(LanguageConfig::BtnUpdate));
    Show("NewVersionPanel/GrpAction/_BtnQuit", true);
    Show("NewVersionPanel/GrpAction/_BtnUpdate", true);
}

void ZqUILoadingView2::ResourceNotReach_Handler(float seconds) {
    Show(kNetwork, true);
    SetText("NetworkPanel/BgInfo/_TextContent", L(LanguageConfig::NetWorkFail));
    SetText("NetworkPanel/GrpAction/_BtnConfirm/_TextConfirm", L(LanguageConfig::BtnReconnect));
    SetText("NetworkPanel/GrpAction/_BtnService/_TextConfirm", L(LanguageConfig::BtnContactService));
    Show("NetworkPanel/GrpAction/_BtnService", ZqUpdateMgrNew::ClientIdInt != ClientIdIntList::Xiaomi);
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

void ZqUILoadingView2::SpaceNotEnough_Handler(std::int32_t megabytes) {
    if (megabytes <= 0) {
        Show(kNetwork, false);
        return;
    }
    Show(kNetwork, true);
    std::string text = "存储空间不足，请清理出至少 {0}M 空间！";
    replaceAll(text, "{0}", std::to_string(megabytes));
    SetText("NetworkPanel/BgInfo/_TextContent", text);
}

void ZqUILoadingView2::UpdateLoadingHint_Handler(const Value& v) {
    if (hint_) hint_->text = textOf(v);
}
void ZqUILoadingView2::UpdateLoadingProgressText_Handler(const Value& v) {
    if (percent_) percent_->text = textOf(v);
}
void ZqUILoadingView2::UpdateLoadingProgress_Handler(float value) { SetProgress(value); }
void ZqUILoadingView2::UpdateLoadingSubHint_Handler(const Value& v) {
    if (subHint_) subHint_->text = textOf(v);
}

void ZqUILoadingView2::ShowPrivacy_Handler() {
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
    if (Board().CreateAnnouncementImmediate) Board().CreateAnnouncementImmediate(parentOfRoot());
}
void ZqUILoadingView2::ShowAnnouncementBtn_Handler() {
    if (!VersionGate("ShowAnnouncementBtn_Handler")) return;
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
    Show("NewVersionPanel/GrpAction/_BtnQuit", false);
    if (Button* b = buttonAt("NewVersionPanel/GrpAction/_BtnUpdate")) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener([this] { QuitGameBtnClick(); });
    }
}

void ZqUILoadingView2::GetClientSuccess_Handler() {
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

void ZqUILoadingView2::OnBreakLineReconnectionHandle() {
    ZqEventMgr::Instance().SendEvent(Ev::RG_CORE_RESTART_LOADING);
    Show(kNetwork, false);
}

void ZqUILoadingView2::OnClickServiceBtnHandler() { PXSDK::SDKAgent::AIHelpConversation(false, true); }

void ZqUILoadingView2::OnUpdateVersion() {
    if (updateType == UpdateType::APP_UPDATE) {
        ZqEventMgr::Instance().SendEvent(Ev::RG_CORE_APP_UPDATE_START);
        return;
    }
    Show(kUpdate, false);
    ZqEventMgr::Instance().SendEvent(Ev::RG_CORE_RESOURCE_DOWNLOAD_START,
                                     static_cast<std::int32_t>(ZqUpdateMgrNew::TotalSize));
}

void ZqUILoadingView2::OpenUrl(const std::string& url) {
    // The addresses come from the server configuration; its reader already
    // refuses other schemes, and a script may have written them since.
    const auto& s = ZqUpdateMgrNew::Settings();
    if (url.empty() || !UrlPolicy(s.openableSchemes, s.allowHttpContent).IsOpenable(url)) {
        EngineLog::instance().error("ZqUILoadingView2: refused to open \"" + url + "\"");
        return;
    }
    Engine::current().application().openedUrls.push_back(url);
}

void ZqUILoadingView2::FBBtnClick() { OpenUrl(ZqUpdateMgrNew::FBUrl); }
void ZqUILoadingView2::DCBtnClick() { OpenUrl(ZqUpdateMgrNew::DCUrl); }
void ZqUILoadingView2::JumpBtnClick() { OpenUrl(ZqUpdateMgrNew::JumpUrl); }

void ZqUILoadingView2::CheckAnnouncementBtnClick() {
    if (Board().CreateAnnouncement) Board().CreateAnnouncement(parentOfRoot());
}

void ZqUILoadingView2::CloseNewVersionPanel() {
    Show(kNewVersion, false);
    ZqUpdateMgrNew::InterruptLoading = false;
}

void ZqUILoadingView2::OpenAgeNotifyPanel() { Show(kAgeNotify, true); }
void ZqUILoadingView2::CloseAgeNotifyPanel() { Show(kAgeNotify, false); }

void ZqUILoadingView2::ConfirmDownload() {
    ZqUpdateMgrNew::ConfirmDownload = true;
    Show(kDownloadSize, false);
}

void ZqUILoadingView2::WhitePanelConfirmBtnClick() {
    GameObject* field = at("WhitePanel/InputField");
    InputField* input = field ? field->getComponent<InputField>() : nullptr;
    if (!input) return;
    const std::string t = input->text();
    const std::string& code = ZqUpdateMgrNew::Settings().testerAccessCode;
    // Off unless the build sets a code.
    if (!AccessCodeMatches(t, code)) return;
    const std::size_t c = code.size();
    if (t.size() <= c) return;
    if (t[c] == '0') {
        ZqUtil::DeletePersistentFile(ZqUpdateMgrNew::kServerSettingFileName);
        return;
    }
    if (t.size() < c + 2) return;
    const char f = t[c + 1];
    auto first = ServerConfigName(std::string_view(t).substr(c + 2));
    if (!first) {
        EngineLog::instance().error(
            "ZqUILoadingView2: server names hold only letters, digits, \"_\" and \"-\"");
        return;
    }
    ZqUtil::WriteAllTextToPersistentFile(ZqUpdateMgrNew::kServerSettingFileName, *first + "\n" + f);
    QuitGameBtnClick();
}

void ZqUILoadingView2::QuitGameBtnClick() { ++Engine::current().application().quitRequests; }

// ---- the hidden switch's taps ----

void ZqUILoadingView2::update() {
    Engine& engine = Engine::current();
    const auto& input = engine.input();
    const float now = static_cast<float>(engine.realtimeSinceStartup());
    if (!input.touches.empty()) {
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
    if (_singleRoundClickTimes > 5) {
        _singleRoundClickTimes = 0;
        ++_totalSuccessTimes;
    }
    if (_totalSuccessTimes >= 5) Show(kWhite, true);
    if (now - _lastClickTime > 3.0f) {
        _singleRoundClickTimes = 0;
        _totalSuccessTimes = 0;
    }
}

// ---- controls ----

GameObject* ZqUILoadingView2::at(std::string_view path) const {
    Transform* t = transform().find(path);
    return t ? &t->gameObject() : nullptr;
}

Transform* ZqUILoadingView2::parentOfRoot() const { return transform().parent(); }

void ZqUILoadingView2::SetText(std::string_view path, const std::string& text) {
    if (GameObject* g = at(path))
        if (auto* t = g->getComponent<Text>()) t->text = text;
}

void ZqUILoadingView2::Show(std::string_view path, bool on) {
    if (GameObject* g = at(path)) g->setActive(on);
}

void ZqUILoadingView2::Bind(std::string_view path, void (ZqUILoadingView2::*fn)()) {
    if (Button* b = buttonAt(path)) b->onClick.AddListener([this, fn] { (this->*fn)(); });
}

void ZqUILoadingView2::SetProgress(float p) {
    if (progress_) progress_->fillAmount = p;
}

std::string ZqUILoadingView2::hintText() const { return hint_ ? hint_->text : std::string(); }
std::string ZqUILoadingView2::subHintText() const { return subHint_ ? subHint_->text : std::string(); }
std::string ZqUILoadingView2::percentText() const { return percent_ ? percent_->text : std::string(); }
bool ZqUILoadingView2::percentShown() const { return percent_ && percent_->gameObject().activeSelf(); }
float ZqUILoadingView2::barValue() const { return progress_ ? progress_->fillAmount : 0.0f; }

bool ZqUILoadingView2::panelShown(std::string_view path) const {
    GameObject* g = at(path);
    return g && g->activeSelf();
}

std::string ZqUILoadingView2::textAt(std::string_view path) const {
    GameObject* g = at(path);
    Text* t = g ? g->getComponent<Text>() : nullptr;
    return t ? t->text : std::string();
}

Button* ZqUILoadingView2::buttonAt(std::string_view path) const {
    GameObject* g = at(path);
    return g ? g->getComponent<Button>() : nullptr;
}

} // namespace zq
