#include "devtools/preview/zq_ui_loading_view_prefab_sys.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/language/language_config.h"
#include "core/util/zq_util.h"
#include "devtools/preview/preview_settings.h"
#include "devtools/preview/zq_prefab_sys_data.h"
#include "devtools/preview/zq_prefab_sys_update_mgr.h"
#include "platform/base/file_text.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/input_field.h"
#include "platform/ui/text.h"
#include "resources/update/json_text.h"
#include "resources/update/url_policy.h"
#include "resources/update/zq_ui_loading_view2.h"
#include "resources/update/zq_update_mgr_new.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace zq {

namespace {

using Ev = ZqEventType;
using V = ZqUILoadingView_PrefabSys;

constexpr const char* kBar = "MainPanel/ImgProgressBg/ImgProgress";
constexpr const char* kHint = "MainPanel/TextLoadingHint";
constexpr const char* kSubHint = "MainPanel/TextLoadingSubHint";
constexpr const char* kPercent = "MainPanel/TextLoadingProgress";
constexpr const char* kUserName = "MainPanel/UserName";
constexpr const char* kIpAddress = "MainPanel/IpAddress";
constexpr const char* kConnect = "MainPanel/Connect";
constexpr const char* kCreatePanel = "MainPanel/CreateUIPanel";
constexpr const char* kNetwork = "NetworkPanel";
constexpr const char* kUpdate = "UpdatePanel";
constexpr const char* kNotes = "UpdateDetailPanel";
constexpr const char* kMaintenance = "ServerMaintenancePanel";

std::string L(const LanguageConfig::Six& t) { return LanguageConfig::Text(t); }

std::string textOf(const Value& v) {
    if (const std::string* t = v.asText()) return *t;
    return {};
}

// done / total, with 0 for a total of 0 or less (nothing to fetch is no progress).
float fractionOf(std::int64_t done, std::int64_t total) {
    if (total <= 0) return 0;
    const float p = static_cast<float>(done) / static_cast<float>(total);
    return std::isfinite(p) ? p : 0;
}

} // namespace

// ---- creation ----

void ZqUILoadingView_PrefabSys::awake() {
    ZqUIBase::awake(); // registers the handlers first
    if (GameObject* g = at(kBar)) progress_ = g->getComponent<Image>();
    if (GameObject* g = at(kHint)) hint_ = g->getComponent<Text>();
    if (GameObject* g = at(kSubHint)) subHint_ = g->getComponent<Text>();
    if (GameObject* g = at(kPercent)) percent_ = g->getComponent<Text>();
    // The template format has no reader for input fields: the screen's are added here.
    for (const char* path : {kUserName, kIpAddress, "MainPanel/CreateUIPanel/TargetUI"})
        if (GameObject* g = at(path); g && !g->getComponent<InputField>()) g->addComponent<InputField>();
    if (GameObject* g = at(kCreatePanel)) createPanel_ = Ref<GameObject>(*g);

    SetText("NetworkPanel/Title/_TextTitle", L(LanguageConfig::TitleHint));
    Bind("NetworkPanel/GrpAction/_BtnConfirm", &V::OnNetworkConfirm);
    Bind("UpdatePanel/GrpAction/_BtnGo", &V::OnUpdateGo);
    Bind("UpdateDetailPanel/BtnClose", &V::OnCloseNotes);
    Bind("ServerMaintenancePanel/GrpAction/_BtnFB", &V::OnFirstSupportPage);
    Bind("ServerMaintenancePanel/GrpAction/_BtnDC", &V::OnSecondSupportPage);
    Bind("ServerMaintenancePanel/GrpAction/_BtnQuit", &V::OnQuit);
    Bind("MainPanel/CreateUIPanel/CreateUI", &V::OnCreateUI);
    if (GameObject* p = createPanel_.get()) p->setActive(false);

    auto& prefs = Engine::current().prefs();
    if (InputField* f = fieldAt(kUserName)) f->setText(prefs.GetString(kUserNameKey, kDefaultUserName));
    if (InputField* f = fieldAt(kIpAddress)) f->setText(prefs.GetString(kTargetIpKey, kDefaultTargetIp));
    if (hint_) hint_->text = "正在等待控制端...";
    SetProgress(0);
    if (percent_) percent_->text = "0%";
}

void ZqUILoadingView_PrefabSys::PostInit() {
    auto& log = EngineLog::instance();
    InputField* name = fieldAt(kUserName);
    InputField* ip = fieldAt(kIpAddress);
    const std::string userName = name ? name->text() : std::string(kDefaultUserName);
    const std::string typedHost = ip ? ip->text() : std::string(kDefaultTargetIp);
    auto& prefs = Engine::current().prefs();
    prefs.SetString(kUserNameKey, userName);
    prefs.SetString(kTargetIpKey, typedHost);
    prefs.Save();
    searchReply = nlohmann::json{{"cmd", 2}, {"name", userName}}.dump();

    // The tool's host for the content address: what was typed when it is a
    // host, else the setting.
    const std::string host =
        ZqPrefabSysUpdateMgr::IsToolHost(typedHost) ? typedHost : PreviewSettings::Current().toolHost;
    ZqPrefabSysData::Instance().Set(ZqPrefabSysData::CODE_targetIp, host);

    const std::string iniPath = Engine::current().application().streamingAssetsPath + "/Ini.txt";
    auto text = readFileText(iniPath);
    std::optional<std::string> version;
    if (text) {
        auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_object()) version = jsonTextAt(j, "appVersion");
    }
    if (!version) {
        log.error("ZqUILoadingView_PrefabSys: " + iniPath +
                  (text ? " has no \"appVersion\"" : " cannot be read") + "; no content update is asked for");
        return;
    }
    ZqEventMgr::Instance().SendEvent(Ev::ConfirmUpdateAssetBundle,
                                     Value::box(std::make_shared<nlohmann::json>(nlohmann::json{{"catalog", *version}})));
}

// ---- events ----

void ZqUILoadingView_PrefabSys::RegisterEvent() {
    auto none = [this](std::int32_t id, void (V::*f)()) {
        handlers_.push_back({id, EventNoneHandler::of(this, f), {}, {}, {}});
    };
    auto integer = [this](std::int32_t id, void (V::*f)(std::int32_t)) {
        handlers_.push_back({id, {}, EventIntHandler::of(this, f), {}, {}});
    };
    auto number = [this](std::int32_t id, void (V::*f)(float)) {
        handlers_.push_back({id, {}, {}, EventFloatHandler::of(this, f), {}});
    };
    auto object = [this](std::int32_t id, void (V::*f)(const Value&)) {
        handlers_.push_back({id, {}, {}, {}, EventObjectHandler::of(this, f)});
    };
    none(Ev::RG_CORE_LOADING_START, &V::LoadingStart_Handler);
    integer(Ev::RG_CORE_RESOURCE_DECOMPRESS_START, &V::ResourceDecompressStart_Handler);
    none(Ev::RG_CORE_RESOURCE_DECOMPRESS_ZIP, &V::ResourceDecompressZip_Handler);
    none(Ev::RG_CORE_RESOURCE_DECOMPRESS_DONE, &V::ResourceDecompressDone_Handler);
    integer(Ev::RG_CORE_RESOURCE_DOWNLOAD_START, &V::ResourceStartDownLoad_Handler);
    object(Ev::RG_CORE_RESOURCE_DOWNLOAD_FILE, &V::ResourceDownLoadFile_Handler);
    object(Ev::RG_CORE_RESOURCE_CURRENT_DOWNLOAD_FILE, &V::ResourceCurrentDownLoadFile_Handler);
    none(Ev::RG_CORE_RESOURCE_DOWNLOAD_DONE, &V::ResourceDownloadDone_Handler);
    none(Ev::RG_CORE_RESOURCE_INIT_DONE, &V::ResourceInitDone_Handler);
    integer(Ev::RG_CORE_GAME_VERSION_NOT_SAME, &V::GameVersionNotSame_Handler);
    object(Ev::RG_CORE_APP_VERSION_NOT_SAME, &V::AppVersionNotSame_Handler);
    // The preview chain sends 1161 without a value; the asset layer's
    // configuration step sends it with one. Either shows the dialog once.
    none(Ev::RG_CORE_RESOURCE_NOT_REACH, &V::ResourceNotReach_Handler);
    number(Ev::RG_CORE_RESOURCE_NOT_REACH, &V::ResourceNotReachValue_Handler);
    none(Ev::RG_CORE_SERVER_MAINTENANCE, &V::ServerMaintenance_Handler);
    integer(Ev::RG_CORE_SPACE_NOT_ENOUGH, &V::SpaceNotEnough_Handler);
    object(Ev::RG_CORE_UPDATE_LOADING_HINT, &V::UpdateLoadingHint_Handler);
    object(Ev::RG_CORE_UPDATE_LOADING_PROGRESS_TEXT, &V::UpdateLoadingProgressText_Handler);
    number(Ev::RG_CORE_UPDATE_LOADING_PROGRESS_BAR, &V::UpdateLoadingProgress_Handler);
    object(Ev::RG_CORE_UPDATE_LOADING_SUB_HINT, &V::UpdateLoadingSubHint_Handler);
    none(Ev::PREFAB_UPDATEADDRESSABLE_START, &V::UpdateStart_Handler);
    none(Ev::PREFAB_UPDATEADDRESSABLE_END, &V::UpdateEnd_Handler);
    none(Ev::PREFAB_CLIENTREADY, &V::ClientReady_Handler);
    auto& bus = ZqEventMgr::Instance();
    for (const Registered& r : handlers_) {
        if (r.none) bus.Register(r.id, r.none);
        if (r.integer) bus.Register(r.id, r.integer);
        if (r.number) bus.Register(r.id, r.number);
        if (r.object) bus.Register(r.id, r.object);
    }
}

void ZqUILoadingView_PrefabSys::UnregisterEvent() {
    auto* bus = ZqEventMgr::TryInstance();
    for (const Registered& r : handlers_) {
        if (!bus) break;
        if (r.none) bus->Unregister(r.id, r.none);
        if (r.integer) bus->Unregister(r.id, r.integer);
        if (r.number) bus->Unregister(r.id, r.number);
        if (r.object) bus->Unregister(r.id, r.object);
    }
    handlers_.clear();
}

void ZqUILoadingView_PrefabSys::LoadingStart_Handler() {
    Show(kNetwork, false);
    Show(kMaintenance, false);
}

void ZqUILoadingView_PrefabSys::ResourceDecompressStart_Handler(std::int32_t) {
    if (hint_) hint_->text = "初始化游戏中...";
}

void ZqUILoadingView_PrefabSys::ResourceStartDownLoad_Handler(std::int32_t total) {
    SetProgress(0);
    if (hint_) hint_->text = "更新资源中... 0/" + ZqUtil::SizeText(total);
    if (percent_) percent_->text = "0%";
}

void ZqUILoadingView_PrefabSys::ShowProgress(float fraction) {
    SetProgress(fraction);
    if (percent_) percent_->text = ZqUILoadingView2::PercentText(fraction);
}

void ZqUILoadingView_PrefabSys::ResourceDownLoadFile_Handler(const Value& v) {
    std::int64_t d = 0, t = 0;
    if (!ZqUILoadingView2::CountsOf(v, d, t)) throw std::invalid_argument("1156 needs the list (bytes done, bytes total)");
    Show(kNetwork, false);
    if (hint_) {
        std::string text = ZqPrefabSysUpdateMgr::LoadingTextInfo.DownloadResource.MainHintOrEmpty();
        ZqUILoadingView2::ReplaceAll(text, "{0}", ZqUtil::SizeText(d));
        ZqUILoadingView2::ReplaceAll(text, "{1}", ZqUtil::SizeText(t));
        hint_->text = text;
    }
    ShowProgress(fractionOf(d, t));
}

void ZqUILoadingView_PrefabSys::ResourceCurrentDownLoadFile_Handler(const Value& v) {
    std::int64_t d = 0, t = 0;
    if (!ZqUILoadingView2::CountsOf(v, d, t)) throw std::invalid_argument("1155 needs the list (bytes done, bytes total)");
    Show(kNetwork, false);
    const float p = fractionOf(d, t);
    ShowProgress(p);
    if (percent_) percent_->gameObject().setActive(p > 0);
    if (hint_)
        hint_->text = (p == 0 && t == 0) ? std::string("正在校验资源文件...")
                                         : "更新资源中2... " + ZqUtil::SizeText(d) + "/" + ZqUtil::SizeText(t);
}

void ZqUILoadingView_PrefabSys::ResourceDownloadDone_Handler() {
    if (hint_) hint_->text = "资源更新完毕,祝您游戏愉快!";
    SetProgress(1);
    if (percent_) percent_->text = "100%";
}

void ZqUILoadingView_PrefabSys::ResourceInitDone_Handler() {
    SetProgress(0);
    if (hint_) hint_->text = "加载游戏中...";
}

void ZqUILoadingView_PrefabSys::GameVersionNotSame_Handler(std::int32_t bytes) {
    if (hint_) hint_->text = "资源文件校验完成!";
    updateType = UpdateType::RESOURCE_UPDATE;
    Show(kUpdate, true);
    SetText("UpdatePanel/BgInfo/_TextContent", "您需更新" + ZqUtil::SizeText(bytes) + "大小的资源，点击按钮进行更新");
    SetText("UpdatePanel/GrpAction/_BtnGo/_TextGo", "更新");
    SetText("UpdateDetailPanel/ContentScrollView/Viewport/Content/DescText", ZqUpdateMgrNew::UpdateDetail);
}

void ZqUILoadingView_PrefabSys::AppVersionNotSame_Handler(const Value&) {
    updateType = UpdateType::APP_UPDATE;
    Show(kUpdate, true);
    SetText("UpdatePanel/Title/_TextTitle", L(LanguageConfig::TitleHint));
    SetText("UpdatePanel/BgInfo/_TextContent", L(LanguageConfig::ForceUpdateContent));
    SetText("UpdatePanel/GrpAction/_BtnGo/_TextGo", L(LanguageConfig::BtnGo));
    SetText("UpdateDetailPanel/ContentScrollView/Viewport/Content/DescText", ZqUpdateMgrNew::UpdateDetail);
}

void ZqUILoadingView_PrefabSys::ResourceNotReach_Handler() {
    Show(kNetwork, true);
    SetText("NetworkPanel/BgInfo/_TextContent", L(LanguageConfig::NetWorkFail));
    SetText("NetworkPanel/GrpAction/_BtnConfirm/_TextConfirm", L(LanguageConfig::BtnAffirm));
}

void ZqUILoadingView_PrefabSys::ServerMaintenance_Handler() {
    Show(kMaintenance, true);
    SetText("ServerMaintenancePanel/BgInfo/_TextContent", L(LanguageConfig::MaintenanceContent));
    SetText("ServerMaintenancePanel/GrpAction/_BtnQuit/_TextQuit", L(LanguageConfig::BtnQuit));
    SetText("ServerMaintenancePanel/Title/_TextTitle", L(LanguageConfig::MaintenanceTitle));
    Show("ServerMaintenancePanel/GrpAction/_BtnFB", ZqUpdateMgrNew::ShowFBBtn);
    Show("ServerMaintenancePanel/GrpAction/_BtnDC", ZqUpdateMgrNew::ShowDCBtn && !ZqUpdateMgrNew::ShowFBBtn);
}

void ZqUILoadingView_PrefabSys::SpaceNotEnough_Handler(std::int32_t megabytes) {
    if (megabytes <= 0) {
        Show(kNetwork, false);
        return;
    }
    Show(kNetwork, true);
    std::string text = "存储空间不足，请清理出至少 {0}M 空间！";
    ZqUILoadingView2::ReplaceAll(text, "{0}", std::to_string(megabytes));
    SetText("NetworkPanel/BgInfo/_TextContent", text);
}

void ZqUILoadingView_PrefabSys::UpdateLoadingHint_Handler(const Value& v) {
    if (hint_) hint_->text = textOf(v);
}
void ZqUILoadingView_PrefabSys::UpdateLoadingProgressText_Handler(const Value& v) {
    if (percent_) percent_->text = textOf(v);
}
void ZqUILoadingView_PrefabSys::UpdateLoadingProgress_Handler(float value) { SetProgress(value); }
void ZqUILoadingView_PrefabSys::UpdateLoadingSubHint_Handler(const Value& v) {
    if (subHint_) subHint_->text = textOf(v);
}

void ZqUILoadingView_PrefabSys::UpdateStart_Handler() {
    if (Button* b = buttonAt(kConnect)) b->interactable = false;
    if (GameObject* p = createPanel_.get()) p->setActive(false);
}

void ZqUILoadingView_PrefabSys::UpdateEnd_Handler() {
    if (Button* b = buttonAt(kConnect)) b->interactable = true;
    // The panel outlives the screen: it moves onto the UI root, which stays
    // shown, before the screen's own object is hidden.
    if (GameObject* p = createPanel_.get()) {
        Transform* root = transform().parent();
        for (Transform* t = root; t; t = t->parent())
            if (t->gameObject().name() == "ui_root") {
                root = t;
                break;
            }
        if (root) p->transform().setParent(root);
        p->setActive(true);
    }
    gameObject().setActive(false);
}

// ---- buttons ----

void ZqUILoadingView_PrefabSys::OnNetworkConfirm() {
    ZqEventMgr::Instance().SendEvent(Ev::RG_CORE_RESTART_LOADING);
    Show(kNetwork, false);
}

void ZqUILoadingView_PrefabSys::OnUpdateGo() {
    if (updateType == UpdateType::APP_UPDATE) {
        ZqEventMgr::Instance().SendEvent(Ev::RG_CORE_APP_UPDATE_START);
        return;
    }
    Show(kUpdate, false);
    // The game's controller's total, which the preview chain never sets.
    ZqEventMgr::Instance().SendEvent(Ev::RG_CORE_RESOURCE_DOWNLOAD_START,
                                     static_cast<std::int32_t>(ZqUpdateMgrNew::TotalSize));
}

void ZqUILoadingView_PrefabSys::OnCloseNotes() { Show(kNotes, false); }
void ZqUILoadingView_PrefabSys::OnShowNoticeDetail() { Show(kNotes, true); }

void ZqUILoadingView_PrefabSys::CheckNetwork() {
    if (Engine::current().device().internetReachability == NetworkReachability::NotReachable) {
        Show(kNetwork, true);
        SetText("NetworkPanel/BgInfo/_TextContent", "连接失败, 请检查网络连接!");
        return;
    }
    Show(kNetwork, false);
}

void ZqUILoadingView_PrefabSys::OpenUrl(const std::string& url) {
    const auto& s = ZqUpdateMgrNew::Settings();
    if (url.empty() || !UrlPolicy(s.openableSchemes, s.allowHttpContent).IsOpenable(url)) {
        EngineLog::instance().error("ZqUILoadingView_PrefabSys: refused to open \"" + url + "\"");
        return;
    }
    Engine::current().application().openedUrls.push_back(url);
}

void ZqUILoadingView_PrefabSys::OnFirstSupportPage() { OpenUrl(ZqUpdateMgrNew::FBUrl); }
void ZqUILoadingView_PrefabSys::OnSecondSupportPage() { OpenUrl(ZqUpdateMgrNew::DCUrl); }
void ZqUILoadingView_PrefabSys::OnQuit() { ++Engine::current().application().quitRequests; }

void ZqUILoadingView_PrefabSys::OnCreateUI() {
    InputField* f = fieldAt("MainPanel/CreateUIPanel/TargetUI");
    if (!f && createPanel_) {
        // The panel may have moved onto the UI root.
        if (Transform* t = createPanel_->transform().find("TargetUI")) f = t->gameObject().getComponent<InputField>();
    }
    ZqEventMgr::Instance().SendEvent(Ev::PREFAB_CREATESYSTEM, Value(f ? f->text() : std::string()));
}

// ---- controls ----

GameObject* ZqUILoadingView_PrefabSys::at(std::string_view path) const {
    Transform* t = transform().find(path);
    return t ? &t->gameObject() : nullptr;
}

void ZqUILoadingView_PrefabSys::SetText(std::string_view path, const std::string& text) {
    if (GameObject* g = at(path))
        if (auto* t = g->getComponent<Text>()) t->text = text;
}

void ZqUILoadingView_PrefabSys::Show(std::string_view path, bool on) {
    if (GameObject* g = at(path)) g->setActive(on);
}

void ZqUILoadingView_PrefabSys::Bind(std::string_view path, void (V::*fn)()) {
    if (Button* b = buttonAt(path)) b->onClick.AddListener([this, fn] { (this->*fn)(); });
}

void ZqUILoadingView_PrefabSys::SetProgress(float p) {
    if (progress_) progress_->fillAmount = p;
}

std::string ZqUILoadingView_PrefabSys::hintText() const { return hint_ ? hint_->text : std::string(); }
std::string ZqUILoadingView_PrefabSys::percentText() const { return percent_ ? percent_->text : std::string(); }
bool ZqUILoadingView_PrefabSys::percentShown() const { return percent_ && percent_->gameObject().activeSelf(); }
float ZqUILoadingView_PrefabSys::barValue() const { return progress_ ? progress_->fillAmount : 0.0f; }

bool ZqUILoadingView_PrefabSys::panelShown(std::string_view path) const {
    GameObject* g = at(path);
    return g && g->activeSelf();
}

std::string ZqUILoadingView_PrefabSys::textAt(std::string_view path) const {
    GameObject* g = at(path);
    Text* t = g ? g->getComponent<Text>() : nullptr;
    return t ? t->text : std::string();
}

Button* ZqUILoadingView_PrefabSys::buttonAt(std::string_view path) const {
    GameObject* g = at(path);
    return g ? g->getComponent<Button>() : nullptr;
}

InputField* ZqUILoadingView_PrefabSys::fieldAt(std::string_view path) const {
    GameObject* g = at(path);
    return g ? g->getComponent<InputField>() : nullptr;
}

} // namespace zq
