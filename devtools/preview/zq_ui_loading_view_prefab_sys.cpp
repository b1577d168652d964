/*
 * Takes the user from the start screen to the panel that asks for windows by name. awake fills the
 * two input fields from the stored preferences; PostInit reads them back, saves them and sends the
 * version from Ini.txt, which asks for the content update. From then on bus events drive the
 * screen: the version handlers set updateType and open the update panel, others open the network
 * or maintenance dialog, and the end event moves the create panel out and hides the screen. awake
 * has to run before PostInit, which may otherwise find no fields and save the defaults.
 */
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

// Control paths, not preference keys; the stored values go by kUserNameKey and kTargetIpKey.
constexpr const char* kUserName = "MainPanel/UserName";
constexpr const char* kIpAddress = "MainPanel/IpAddress";
constexpr const char* kConnect = "MainPanel/Connect";
constexpr const char* kCreatePanel = "MainPanel/CreateUIPanel";
constexpr const char* kNetwork = "NetworkPanel";
constexpr const char* kUpdate = "UpdatePanel";
constexpr const char* kNotes = "UpdateDetailPanel";
constexpr const char* kMaintenance = "ServerMaintenancePanel";

std::string L(const LanguageConfig::Six& t) { return LanguageConfig::Text(t); }

} // namespace

// ---- creation ----

void ZqUILoadingView_PrefabSys::awake() {
    ZqUIBase::awake(); // registers the handlers first
    FindProgressControls();
    // The template format has no reader for input fields: the screen's are added here.
    for (const char* path : {kUserName, kIpAddress, "MainPanel/CreateUIPanel/TargetUI"})
        if (GameObject* g = at(path); g && !g->getComponent<InputField>()) g->addComponent<InputField>();
    // Kept as a reference because the panel leaves the screen when the update ends, and its path
    // from here then no longer leads to it.
    if (GameObject* g = at(kCreatePanel)) createPanel_ = Ref<GameObject>(*g);

    SetText("NetworkPanel/Title/_TextTitle", L(LanguageConfig::TitleHint));
    Bind("NetworkPanel/GrpAction/_BtnConfirm", &V::ReconnectAndHideNetworkPanel);
    Bind("UpdatePanel/GrpAction/_BtnGo", &V::StartUpdateOfType);
    Bind("UpdateDetailPanel/BtnClose", &V::OnCloseNotes);
    Bind("ServerMaintenancePanel/GrpAction/_BtnFB", &V::OnFirstSupportPage);
    Bind("ServerMaintenancePanel/GrpAction/_BtnDC", &V::OnSecondSupportPage);
    Bind("ServerMaintenancePanel/GrpAction/_BtnQuit", &V::QuitGame);
    Bind("MainPanel/CreateUIPanel/CreateUI", &V::OnCreateUI);
    // Stays hidden until UpdateEnd_Handler shows it.
    if (GameObject* p = createPanel_.get()) p->setActive(false);

    auto& prefs = Engine::current().prefs();
    // The fields must exist by now, so this follows the loop that adds them. PostInit takes the
    // values from the fields, not from the preferences.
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
    // A missing field yields the default. The address is saved as typed even if IsToolHost turns
    // it down, so the next start shows the same text.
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
    // Set before the update is asked for below, so that the address is in place when the handlers
    // of that event run.
    ZqPrefabSysData::Instance().Set(ZqPrefabSysData::CODE_targetIp, host);

    const std::string iniPath = Engine::current().application().streamingAssetsPath + "/Ini.txt";
    auto text = readFileText(iniPath);
    std::optional<std::string> version;
    if (text) {
        // Parses without exceptions: broken text gives a discarded value, which is not an object,
        // so the version stays empty and the log reports the key as missing.
        auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_object()) version = jsonTextAt(j, "appVersion");
    }
    if (!version) {
        log.error("ZqUILoadingView_PrefabSys: " + iniPath +
                  (text ? " has no \"appVersion\"" : " cannot be read") + "; no content update is asked for");
        return;
    }
    // The app's version goes out as the catalog: {"appVersion": "1.2"} in the file sends
    // {"catalog": "1.2"}. Without a version the method has already returned, and the waiting hint
    // stays.
    ZqEventMgr::Instance().SendEvent(
        Ev::ConfirmUpdateAssetBundle,
        Value::box(std::make_shared<nlohmann::json>(nlohmann::json{{"catalog", *version}})));
}

// ---- events ----

void ZqUILoadingView_PrefabSys::RegisterEvent() {
    OnSharedProgressEvents();
    OnInt(Ev::RG_CORE_GAME_VERSION_NOT_SAME, &V::GameVersionNotSame_Handler);
    OnObject(Ev::RG_CORE_APP_VERSION_NOT_SAME, &V::AppVersionNotSame_Handler);
    // The preview chain sends 1161 without a value; the asset layer's
    // configuration step sends it with one. Either shows the dialog once.
    OnNone(Ev::RG_CORE_RESOURCE_NOT_REACH, &V::ResourceNotReach_Handler);
    OnFloat(Ev::RG_CORE_RESOURCE_NOT_REACH, &V::ResourceNotReachValue_Handler);
    OnNone(Ev::RG_CORE_SERVER_MAINTENANCE, &V::ServerMaintenance_Handler);
    OnNone(Ev::PREFAB_UPDATEADDRESSABLE_START, &V::UpdateStart_Handler);
    OnNone(Ev::PREFAB_UPDATEADDRESSABLE_END, &V::UpdateEnd_Handler);
    OnNone(Ev::PREFAB_CLIENTREADY, &V::ClientReady_Handler);
    RegisterHandlers();
}

void ZqUILoadingView_PrefabSys::UnregisterEvent() { UnregisterHandlers(); }

const HintInfo& ZqUILoadingView_PrefabSys::DownloadHints() const {
    return ZqPrefabSysUpdateMgr::LoadingTextInfo.DownloadResource;
}

void ZqUILoadingView_PrefabSys::GameVersionNotSame_Handler(std::int32_t bytes) {
    if (hint_) hint_->text = "资源文件校验完成!";
    // The button of this panel is bound to StartUpdateOfType and both version handlers share the
    // panel, so the type has to be set along with the texts.
    updateType = UpdateType::RESOURCE_UPDATE;
    Show(kUpdate, true);
    SetText("UpdatePanel/BgInfo/_TextContent",
            "您需更新" + ZqUtil::SizeText(bytes) + "大小的资源，点击按钮进行更新");
    SetText("UpdatePanel/GrpAction/_BtnGo/_TextGo", "更新");
    SetText("UpdateDetailPanel/ContentScrollView/Viewport/Content/DescText", ZqUpdateMgrNew::UpdateDetail);
}

// Uses the same panel as the resource case and overwrites its texts, so whichever event comes last
// decides both the wording and updateType. The event's value is ignored.
void ZqUILoadingView_PrefabSys::AppVersionNotSame_Handler(const Value&) {
    updateType = UpdateType::APP_UPDATE;
    Show(kUpdate, true);
    SetText("UpdatePanel/Title/_TextTitle", L(LanguageConfig::TitleHint));
    SetText("UpdatePanel/BgInfo/_TextContent", L(LanguageConfig::ForceUpdateContent));
    SetText("UpdatePanel/GrpAction/_BtnGo/_TextGo", L(LanguageConfig::BtnGo));
    SetText("UpdateDetailPanel/ContentScrollView/Viewport/Content/DescText", ZqUpdateMgrNew::UpdateDetail);
}

// Opens the dialog that CheckNetwork also uses with another text; a repeated event only writes the
// same texts again.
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
    // At most one support button shows, and the first wins: with both flags set only _BtnFB
    // appears, with ShowDCBtn alone _BtnDC does.
    Show("ServerMaintenancePanel/GrpAction/_BtnDC", ZqUpdateMgrNew::ShowDCBtn && !ZqUpdateMgrNew::ShowFBBtn);
}

void ZqUILoadingView_PrefabSys::UpdateStart_Handler() {
    if (Button* b = buttonAt(kConnect)) b->interactable = false;
    // Reached through the reference, so this works even after the panel has moved to the UI root.
    if (GameObject* p = createPanel_.get()) p->setActive(false);
}

void ZqUILoadingView_PrefabSys::UpdateEnd_Handler() {
    if (Button* b = buttonAt(kConnect)) b->interactable = true;
    // The panel outlives the screen: it moves onto the UI root, which stays
    // shown, before the screen's own object is hidden.
    if (GameObject* p = createPanel_.get()) {
        // Starts from the direct parent, which remains the choice when no ancestor is named
        // "ui_root". A screen without a parent gives null, and the panel is then not moved.
        Transform* root = transform().parent();
        for (Transform* t = root; t; t = t->parent())
            if (t->gameObject().name() == "ui_root") {
                root = t;
                break;
            }
        if (root) p->transform().setParent(root);
        p->setActive(true);
    }
    // Hidden, not destroyed: the button on the moved panel is still bound to this object's
    // OnCreateUI.
    gameObject().setActive(false);
}

// ---- buttons ----

void ZqUILoadingView_PrefabSys::OnCloseNotes() { Show(kNotes, false); }
void ZqUILoadingView_PrefabSys::OnShowNoticeDetail() { Show(kNotes, true); }

void ZqUILoadingView_PrefabSys::CheckNetwork() {
    // Tells only whether the device has a network, not whether a server answers. With a network
    // the dialog is closed again.
    if (Engine::current().device().internetReachability == NetworkReachability::NotReachable) {
        Show(kNetwork, true);
        SetText("NetworkPanel/BgInfo/_TextContent", "连接失败, 请检查网络连接!");
        return;
    }
    Show(kNetwork, false);
}

void ZqUILoadingView_PrefabSys::OnFirstSupportPage() { OpenUrl(ZqUpdateMgrNew::FBUrl); }
void ZqUILoadingView_PrefabSys::OnSecondSupportPage() { OpenUrl(ZqUpdateMgrNew::DCUrl); }

void ZqUILoadingView_PrefabSys::OnCreateUI() {
    InputField* f = fieldAt("MainPanel/CreateUIPanel/TargetUI");
    if (!f && createPanel_) {
        // The panel may have moved onto the UI root.
        if (Transform* t = createPanel_->transform().find("TargetUI"))
            f = t->gameObject().getComponent<InputField>();
    }
    // Without a field the event still goes out, carrying an empty name.
    ZqEventMgr::Instance().SendEvent(Ev::PREFAB_CREATESYSTEM, Value(f ? f->text() : std::string()));
}

// ---- controls ----

InputField* ZqUILoadingView_PrefabSys::fieldAt(std::string_view path) const {
    // Null when either the object or its InputField is missing, so callers test the result before
    // use.
    GameObject* g = at(path);
    return g ? g->getComponent<InputField>() : nullptr;
}

} // namespace zq
