/*
 * Holds what loading screens share: a table of event handlers, the progress display and
 * null-tolerant access to controls by path. A derived screen calls FindProgressControls(), lists
 * its handlers through OnSharedProgressEvents() and its own calls, then puts them on the bus with
 * RegisterHandlers(); UnregisterHandlers() takes them off and empties the list. Progress events
 * carry byte counts, which CountsOf() unpacks, FractionOf() turns into a bar value and
 * PercentText() into a label. Button actions go back out as bus events, an opened page or a quit
 * request.
 */
#include "resources/update/zq_ui_loading_view_base.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/util/zq_util.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "resources/update/hint_info.h"
#include "resources/update/url_policy.h"
#include "resources/update/zq_update_mgr_new.h"

#include <cmath>

namespace zq {

namespace {

using Ev = ZqEventType;
using B = ZqUILoadingViewBase;

// A payload that is not text becomes an empty string, so the hint handlers clear their label
// instead of failing.
std::string textOf(const Value& v) {
    if (const std::string* t = v.asText()) return *t;
    return {};
}

} // namespace

std::string ZqUILoadingViewBase::SizeText(std::int64_t bytes) { return ZqUtil::SizeText(bytes); }

// Rounds down, so 0.999 reads "99%" and "100%" appears only when the fraction reaches 1. Nothing
// is clamped: 1.5 gives "150%". Infinity and NaN are caught first, because converting them to an
// integer is undefined.
std::string ZqUILoadingViewBase::PercentText(float fraction) {
    const float scaled = fraction * 100.0f;
    if (!std::isfinite(scaled)) return "0%";
    return std::to_string(static_cast<std::int64_t>(std::floor(scaled))) + "%";
}

// Accepts the pair either as a list of 64-bit integers or as a list of Value, and ignores elements
// after the second. On false, done and total are left untouched.
bool ZqUILoadingViewBase::CountsOf(const Value& v, std::int64_t& done, std::int64_t& total) {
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

// The casts come before the division, since 50 / 200 in integers would be 0 instead of 0.25. A
// total of zero or less counts as no progress, and a done count above the total gives more than 1.
float ZqUILoadingViewBase::FractionOf(std::int64_t done, std::int64_t total) {
    if (total <= 0) return 0;
    const float p = static_cast<float>(done) / static_cast<float>(total);
    return std::isfinite(p) ? p : 0;
}

// The search resumes behind the inserted text, so a replacement that itself contains the pattern
// does not loop. The pattern must not be empty, because an empty one is found at every position.
void ZqUILoadingViewBase::ReplaceAll(std::string& s, std::string_view what, const std::string& with) {
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
        s.replace(at, what.size(), with);
}

// ---- registration ----

void ZqUILoadingViewBase::FindProgressControls() {
    // A control that is not found leaves its pointer as it was, which is why each use of these
    // four pointers tests for null.
    if (GameObject* g = at("MainPanel/ImgProgressBg/ImgProgress")) progress_ = g->getComponent<Image>();
    if (GameObject* g = at("MainPanel/TextLoadingHint")) hint_ = g->getComponent<Text>();
    if (GameObject* g = at("MainPanel/TextLoadingSubHint")) subHint_ = g->getComponent<Text>();
    if (GameObject* g = at("MainPanel/TextLoadingProgress")) percent_ = g->getComponent<Text>();
}

void ZqUILoadingViewBase::OnSharedProgressEvents() {
    OnNone(Ev::RG_CORE_LOADING_START, &B::LoadingStart_Handler);
    OnInt(Ev::RG_CORE_RESOURCE_DECOMPRESS_START, &B::ResourceDecompressStart_Handler);
    OnNone(Ev::RG_CORE_RESOURCE_DECOMPRESS_ZIP, &B::ResourceDecompressZip_Handler);
    OnNone(Ev::RG_CORE_RESOURCE_DECOMPRESS_DONE, &B::ResourceDecompressDone_Handler);
    OnInt(Ev::RG_CORE_RESOURCE_DOWNLOAD_START, &B::ResourceStartDownLoad_Handler);
    OnObject(Ev::RG_CORE_RESOURCE_DOWNLOAD_FILE, &B::ResourceDownLoadFile_Handler);
    OnObject(Ev::RG_CORE_RESOURCE_CURRENT_DOWNLOAD_FILE, &B::ResourceCurrentDownLoadFile_Handler);
    OnNone(Ev::RG_CORE_RESOURCE_DOWNLOAD_DONE, &B::ResourceDownloadDone_Handler);
    OnNone(Ev::RG_CORE_RESOURCE_INIT_DONE, &B::ResourceInitDone_Handler);
    OnInt(Ev::RG_CORE_SPACE_NOT_ENOUGH, &B::SpaceNotEnough_Handler);
    OnObject(Ev::RG_CORE_UPDATE_LOADING_HINT, &B::UpdateLoadingHint_Handler);
    OnObject(Ev::RG_CORE_UPDATE_LOADING_PROGRESS_TEXT, &B::UpdateLoadingProgressText_Handler);
    OnFloat(Ev::RG_CORE_UPDATE_LOADING_PROGRESS_BAR, &B::UpdateLoadingProgress_Handler);
    OnObject(Ev::RG_CORE_UPDATE_LOADING_SUB_HINT, &B::UpdateLoadingSubHint_Handler);
}

void ZqUILoadingViewBase::RegisterHandlers() {
    auto& bus = ZqEventMgr::Instance();
    // Each entry has one callback slot per payload kind, and only the filled slots are registered.
    // The entries stay in the list so that UnregisterHandlers() can hand the same callbacks back.
    for (const Registered& r : handlers_) {
        if (r.none) bus.Register(r.id, r.none);
        if (r.integer) bus.Register(r.id, r.integer);
        if (r.number) bus.Register(r.id, r.number);
        if (r.object) bus.Register(r.id, r.object);
    }
}

void ZqUILoadingViewBase::UnregisterHandlers() {
    if (auto* bus = ZqEventMgr::TryInstance())
        for (const Registered& r : handlers_) {
            if (r.none) bus->Unregister(r.id, r.none);
            if (r.integer) bus->Unregister(r.id, r.integer);
            if (r.number) bus->Unregister(r.id, r.number);
            if (r.object) bus->Unregister(r.id, r.object);
        }
    // Done even when there is no bus, so that a later registration starts from an empty list and
    // does not add a handler twice.
    handlers_.clear();
}

// ---- the shared handlers ----

void ZqUILoadingViewBase::LoadingStart_Handler() {
    // Clears the dialogs an earlier attempt may have left open.
    Show(kNetworkPanel, false);
    Show("ServerMaintenancePanel", false);
}

void ZqUILoadingViewBase::ResourceDecompressStart_Handler(std::int32_t) {
    if (hint_) hint_->text = "初始化游戏中...";
}

void ZqUILoadingViewBase::ResourceStartDownLoad_Handler(std::int32_t total) {
    SetProgress(0);
    if (hint_) hint_->text = "更新资源中... 0/" + SizeText(total);
    if (percent_) percent_->text = "0%";
}

void ZqUILoadingViewBase::ResourceDownLoadFile_Handler(const Value& v) {
    std::int64_t d = 0, t = 0;
    // A payload of the wrong shape throws before any control has changed.
    if (!CountsOf(v, d, t)) throw std::invalid_argument("1156 needs the list (bytes done, bytes total)");
    Show(kNetworkPanel, false);
    const float p = FractionOf(d, t);
    if (hint_) {
        // The screen's own template wins and the built-in one covers an empty one. With counts d
        // and t, "{0}/{1}" becomes their two size texts; a template without a placeholder simply
        // shows no figure there.
        std::string text = DownloadHints().MainHintOrEmpty();
        if (text.empty()) text = "更新资源中... {0}/{1}";
        ReplaceAll(text, "{0}", SizeText(d));
        ReplaceAll(text, "{1}", SizeText(t));
        hint_->text = text;
    }
    SetProgress(p);
    if (percent_) percent_->text = PercentText(p);
}

void ZqUILoadingViewBase::ResourceCurrentDownLoadFile_Handler(const Value& v) {
    std::int64_t d = 0, t = 0;
    if (!CountsOf(v, d, t)) throw std::invalid_argument("1155 needs the list (bytes done, bytes total)");
    Show(kNetworkPanel, false);
    const float p = FractionOf(d, t);
    SetProgress(p);
    if (percent_) {
        percent_->text = PercentText(p);
        // The percentage is hidden while nothing has been downloaded. Counts of 0 and 0 also
        // switch the hint to the checking message, while 0 of 500 keeps the download hint with its
        // sizes.
        percent_->gameObject().setActive(p > 0);
    }
    if (hint_)
        hint_->text = (p == 0 && t == 0) ? std::string("正在校验资源文件...")
                                         : "更新资源中2... " + SizeText(d) + "/" + SizeText(t);
}

void ZqUILoadingViewBase::ResourceDownloadDone_Handler() {
    if (hint_) hint_->text = "资源更新完毕,祝您游戏愉快!";
    // The full values are set directly, so the display ends at 100% even if the last progress
    // event fell short of it.
    SetProgress(1);
    if (percent_) percent_->text = "100%";
}

void ZqUILoadingViewBase::ResourceInitDone_Handler() {
    SetProgress(0);
    if (hint_) hint_->text = "加载游戏中...";
}

void ZqUILoadingViewBase::SpaceNotEnough_Handler(std::int32_t megabytes) {
    // The same event raises and withdraws the notice: 300 shows the panel asking for 300M, and
    // zero or less closes it.
    if (megabytes <= 0) {
        Show(kNetworkPanel, false);
        return;
    }
    Show(kNetworkPanel, true);
    std::string text = "存储空间不足，请清理出至少 {0}M 空间！";
    ReplaceAll(text, "{0}", std::to_string(megabytes));
    // The network failure message uses this same text control, so the wording has to be set each
    // time the panel is shown.
    SetText("NetworkPanel/BgInfo/_TextContent", text);
}

void ZqUILoadingViewBase::UpdateLoadingHint_Handler(const Value& v) {
    if (hint_) hint_->text = textOf(v);
}
void ZqUILoadingViewBase::UpdateLoadingProgressText_Handler(const Value& v) {
    if (percent_) percent_->text = textOf(v);
}
// The value goes to the bar as it came, so the sender must use the same scale as here, where 0 is
// empty and 1 is full.
void ZqUILoadingViewBase::UpdateLoadingProgress_Handler(float value) { SetProgress(value); }
void ZqUILoadingViewBase::UpdateLoadingSubHint_Handler(const Value& v) {
    if (subHint_) subHint_->text = textOf(v);
}

// ---- the shared buttons ----

void ZqUILoadingViewBase::ReconnectAndHideNetworkPanel() {
    ZqEventMgr::Instance().SendEvent(Ev::RG_CORE_RESTART_LOADING);
    Show(kNetworkPanel, false);
}

void ZqUILoadingViewBase::StartUpdateOfType() {
    // An application update leaves the panel open. Otherwise the panel closes and the download
    // start event is sent, which this class also handles by resetting the bar and the hint.
    if (updateType == UpdateType::APP_UPDATE) {
        ZqEventMgr::Instance().SendEvent(Ev::RG_CORE_APP_UPDATE_START);
        return;
    }
    Show(kUpdatePanel, false);
    ZqEventMgr::Instance().SendEvent(Ev::RG_CORE_RESOURCE_DOWNLOAD_START,
                                     static_cast<std::int32_t>(ZqUpdateMgrNew::TotalSize));
}

void ZqUILoadingViewBase::OpenUrl(const std::string& url) {
    const auto& s = ZqUpdateMgrNew::Settings();
    // The policy is built from the current settings on each call, and ScreenName() tells it which
    // derived screen asked.
    UrlPolicy(s.openableSchemes, s.allowHttpContent).OpenPage(url, ScreenName(), "support page");
}

// Only counts a request; control returns to the caller, so code after this call still runs.
void ZqUILoadingViewBase::QuitGame() { ++Engine::current().application().quitRequests; }

// ---- controls ----

GameObject* ZqUILoadingViewBase::at(std::string_view path) const {
    // The path is looked up afresh from this screen's own transform on each call, so objects added
    // later are found too. Null means there is no such object.
    Transform* t = transform().find(path);
    return t ? &t->gameObject() : nullptr;
}

void ZqUILoadingViewBase::SetText(std::string_view path, const std::string& text) {
    if (GameObject* g = at(path))
        if (auto* t = g->getComponent<Text>()) t->text = text;
}

void ZqUILoadingViewBase::Show(std::string_view path, bool on) {
    if (GameObject* g = at(path)) g->setActive(on);
}

// Adds to the listeners already on the button, so binding a path twice runs both actions on one
// click. A missing button is skipped.
void ZqUILoadingViewBase::BindAction(std::string_view path, std::function<void()> action) {
    if (Button* b = buttonAt(path)) b->onClick.AddListener(std::move(action));
}

void ZqUILoadingViewBase::SetProgress(float p) {
    if (progress_) progress_->fillAmount = p;
}

std::string ZqUILoadingViewBase::hintText() const { return hint_ ? hint_->text : std::string(); }
std::string ZqUILoadingViewBase::subHintText() const { return subHint_ ? subHint_->text : std::string(); }
std::string ZqUILoadingViewBase::percentText() const { return percent_ ? percent_->text : std::string(); }
bool ZqUILoadingViewBase::percentShown() const { return percent_ && percent_->gameObject().activeSelf(); }
float ZqUILoadingViewBase::barValue() const { return progress_ ? progress_->fillAmount : 0.0f; }

// A panel that does not exist counts as not shown.
bool ZqUILoadingViewBase::panelShown(std::string_view path) const {
    GameObject* g = at(path);
    return g && g->activeSelf();
}

// An empty result may mean a missing object, an object without a Text, or a label that is empty.
std::string ZqUILoadingViewBase::textAt(std::string_view path) const {
    GameObject* g = at(path);
    Text* t = g ? g->getComponent<Text>() : nullptr;
    return t ? t->text : std::string();
}

Button* ZqUILoadingViewBase::buttonAt(std::string_view path) const {
    GameObject* g = at(path);
    return g ? g->getComponent<Button>() : nullptr;
}

} // namespace zq
