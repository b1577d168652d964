/*
 * Loads the announcement board for one language and decides what happens once it is in.
 * InitAnnouncementData replaces any running load with a routine that passes from the configuration
 * file to the block of the current game server and then to the block's dated files, filling a
 * shared model in announcementInfoDictionary. The Create calls and the event handlers set a flag
 * before they start a load, and the end of the content step reads those flags to open the window,
 * send an event or merely report. Each load carries an id, so one replaced from inside its own
 * events cannot disturb the count or the loading state of its successor.
 */
#include "resources/announcement/zq_announcement_mgr.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "core/util/zq_util.h"
#include "platform/base/file_text.h"
#include "platform/base/log.h"
#include "platform/content/resources.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "platform/net/http_client.h"
#include "resources/announcement/announcement_date.h"
#include "resources/announcement/announcement_json.h"
#include "resources/storage/zq_storage_tool.h"
#include "resources/update/zq_update_mgr_new.h"

#include <algorithm>
#include <stdexcept>

namespace zq {

namespace {

using J = nlohmann::json;
using AJ = AnnouncementJson;

// The order decides ties: the first block whose server address matches is taken. All three must be
// present as objects, or the load fails before any is compared.
constexpr const char* kBlocks[] = {"online", "audit", "fangzhen"};
// Used both when the stored preference is empty or "none" and when the chosen block does not list
// the player's language.
constexpr const char* kDefaultLanguage = "zh_cn";

// Erases each match and searches on from the same position, so two in a row both go. `what` must
// not be empty: an empty pattern matches everywhere and the loop would not end.
void replaceAll(std::string& s, std::string_view what) {
    for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at))
        s.erase(at, what.size());
}

// A whole number of seconds: an optional "-" and digits, nothing else.
std::optional<std::int64_t> unixSeconds(std::string_view s) {
    if (s.empty() || s.size() > 19) return std::nullopt;
    bool negative = s.front() == '-';
    if (negative) s.remove_prefix(1);
    // A lone "-" has no digits left at this point and is refused.
    if (s.empty()) return std::nullopt;
    std::int64_t v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    return negative ? -v : v;
}

// The date of a listed file: the part of its name after the last "_".
std::optional<DateTime> dateOfName(const std::string& name) {
    // A name without "_" is parsed whole; with several, as in "a_b_X", just "X" is read.
    std::size_t at = name.rfind('_');
    return AnnouncementDate::Parse(at == std::string::npos ? name : name.substr(at + 1));
}

// Puts dates on one scale of local calendar seconds, so they compare as plain integers. A Unix
// time must have the UTC offset added before it is set against these values.
std::int64_t secondsOf(const DateTime& t) { return AnnouncementDate::CivilSeconds(t); }

} // namespace

ZqAnnouncementMgr::ZqAnnouncementMgr() = default;
ZqAnnouncementMgr::~ZqAnnouncementMgr() = default;

// Makes the client on first use and keeps it. PreInit calls this once so that it exists before any
// load; stopLoad tests http_ itself rather than create a client just to abort.
HttpClient& ZqAnnouncementMgr::http() {
    if (!http_) http_ = std::make_unique<HttpClient>(Engine::current());
    return *http_;
}

void ZqAnnouncementMgr::PreInit() {
    SetInstance(this);
    http();
}

void ZqAnnouncementMgr::PostInit() { Engine::current().scenes().dontDestroyOnLoad(gameObject()); }

// UnregisterEvent builds its handlers anew from the same object and methods, so a change to a pair
// here has to be made there too.
void ZqAnnouncementMgr::RegisterEvent() {
    auto& bus = ZqEventMgr::Instance();
    bus.Register(ZqEventType::RG_CORE_UPDATE_ANNOUNCEMENT_DATA,
                 EventIntHandler::of(this, &ZqAnnouncementMgr::UpdateAnnouncementData_Handler));
    bus.Register(ZqEventType::RG_CORE_UPDATE_ANNOUNCEMENT_LANGUAGE,
                 EventNoneHandler::of(this, &ZqAnnouncementMgr::UpdateAnnouncementLanguage_Handler));
}

void ZqAnnouncementMgr::UnregisterEvent() {
    auto& bus = ZqEventMgr::Instance();
    bus.Unregister(ZqEventType::RG_CORE_UPDATE_ANNOUNCEMENT_DATA,
                   EventIntHandler::of(this, &ZqAnnouncementMgr::UpdateAnnouncementData_Handler));
    bus.Unregister(ZqEventType::RG_CORE_UPDATE_ANNOUNCEMENT_LANGUAGE,
                   EventNoneHandler::of(this, &ZqAnnouncementMgr::UpdateAnnouncementLanguage_Handler));
}

void ZqAnnouncementMgr::info(const std::string& line) { EngineLog::instance().info(line); }

void ZqAnnouncementMgr::send(std::int32_t id) { ZqEventMgr::Instance().SendEvent(id); }

DateTime ZqAnnouncementMgr::now() const { return Engine::current().wallClock().local(); }

// ---- addresses ----

void ZqAnnouncementMgr::SetCdnRootAddress(const std::optional<std::string>& address) {
    // The root is used by plain appending, so it must end in "/". With "config/" cut out, a root
    // "R/config/" and id 31780 give "R/announcement/31780/config.json" for the configuration file.
    // Setting the address also puts back the update manager's client id, undoing an earlier switch
    // to a fallback id.
    cdnAddress = address;
    if (cdnAddress) replaceAll(*cdnAddress, "config/");
    currentClientIdInt = ZqUpdateMgrNew::ClientIdInt;
}

std::optional<std::string>
ZqAnnouncementMgr::GetAnnouncementFullUrlWithFileName(const std::string& fileName,
                                                      std::int32_t clientIdInt) const {
    if (!cdnAddress) return std::nullopt;
    // The file name alone is escaped; the slashes and ".json" around it must stay as they are.
    return *cdnAddress + "announcement/" + std::to_string(clientIdInt) + "/" + urlEncode(fileName) + ".json";
}

void ZqAnnouncementMgr::ChangeToDefaultClientIdInt() {
    // The hardcore test comes first, so a build that passes both tests gets 32296. The new id
    // stays in currentClientIdInt: the content files of this load and later loads use it until
    // SetCdnRootAddress sets the id again.
    DefaultChannelId id = ZqUtil::IsDomesticHardcoreChannelVersion() ? DefaultChannelId::HardCoreChannel
                          : ZqUtil::IsDomesticVersion()              ? DefaultChannelId::DomesticChannel
                                                                     : DefaultChannelId::OverseasChannel;
    currentClientIdInt = static_cast<std::int32_t>(id);
}

std::optional<std::string> ZqAnnouncementMgr::readLocal(const std::string& fileName) const {
    // The package's own copy; the name was checked, so the path stays in the folder.
    return readFileText(Engine::current().application().streamingAssetsPath + "/AnnouncementJson/" +
                        fileName + ".json");
}

// ---- preferences ----

std::string ZqAnnouncementMgr::PopUpKeyFor(const DateTime& day) {
    // Each day has its own key, so a tick made today says nothing about tomorrow and needs no
    // clearing.
    return "AnnouncementDate_" + AnnouncementDate::Day(day);
}

// A missing key reads as 0, which lets the board open; any other stored value keeps it shut for
// the day.
bool ZqAnnouncementMgr::CheckIsPopUp() const { return ZqStorageTool::GetInt(PopUpKeyFor(now()), 0) == 0; }

bool ZqAnnouncementMgr::CheckIsLogin() const { return ZqStorageTool::GetInt(kLoginKey, 0) == 1; }

std::string ZqAnnouncementMgr::GetCurrentLanguageCode() const {
    std::string code = ZqStorageTool::GetString(kLanguageKey, "");
    return code.empty() || code == "none" ? kDefaultLanguage : code;
}

// Answers whether the server's time falls in the promotion window or, failing that, in the day on
// which the current content was first checked. The first call for a content date stores that day,
// so the call changes the preferences as well as reading them.
bool ZqAnnouncementMgr::CheckIsPopUpTiming(const std::string& serverTimestamp) {
    const std::optional<std::int64_t> unix = unixSeconds(serverTimestamp);
    if (!unix) return false;
    const WallClock& clock = Engine::current().wallClock();
    // Shifts the Unix time to local calendar seconds, the scale of secondsOf; an offset of 480
    // minutes adds 28800.
    const std::int64_t s = *unix + std::int64_t{clock.utcOffsetMinutes()} * 60;
    const DateTime content = newTopupTime ? *newTopupTime : WallClock::fromCivil(1, 1, 1);
    // Keyed by the content's date, so content with a new date starts a new one-day window. Content
    // without a readable date shares the key of 1 January of year 1.
    const std::string key = "AnnouncementCheck_" + AnnouncementDate::Day(content);
    std::optional<DateTime> stored;
    // A stored text that does not parse leaves `stored` empty, and the branch below then writes
    // the day afresh.
    if (ZqStorageTool::HasKey(key)) stored = AnnouncementDate::ParseDay(ZqStorageTool::GetString(key, ""));
    // On the first call the window starts at this very moment, so the last test passes. Later
    // calls start from the stored day: first checked at 15:00 on the 3rd, it holds through the 3rd
    // and ends as the 4th begins.
    std::int64_t first = s;
    if (stored) {
        first = secondsOf(*stored);
    } else {
        ZqStorageTool::SetString(key, AnnouncementDate::Day(AnnouncementDate::FromCivilSeconds(s)));
        ZqStorageTool::SaveData();
    }
    if (topupStartTime && topupEndTime && newTopupTime) {
        const std::int64_t a = secondsOf(*topupStartTime), b = secondsOf(*topupEndTime),
                           c = secondsOf(*newTopupTime);
        // Both the server's time and the content's own date must lie within the bounds, ends
        // included. Content dated before the promotion does not qualify, even while the promotion
        // runs.
        if (a <= s && s <= b && a <= c && c <= b) {
            info("InitAnnouncementData in topup range");
            return true;
        }
    }
    // The upper end is excluded, so the last second that passes is first + 86399.
    if (first <= s && s < first + 86400) {
        info("InitAnnouncementData in default range");
        return true;
    }
    info("InitAnnouncementData out range");
    return false;
}

// ---- the model ----

std::shared_ptr<ZqAnnouncementInfo> ZqAnnouncementMgr::GetAnnouncementInfo() const {
    // The returned model is the one in the dictionary, not a copy: a later load for the same
    // language empties and refills its tab list under whoever holds it.
    auto it = announcementInfoDictionary.find(currentLanguageCode);
    if (it == announcementInfoDictionary.end())
        throw std::out_of_range("no announcements for the language \"" + currentLanguageCode + "\"");
    return it->second;
}

std::string ZqAnnouncementMgr::GetAnnouncementInfoJson() const { return GetAnnouncementInfo()->ToJson(); }

// ---- the window ----

void ZqAnnouncementMgr::CreateAnnouncement(Transform* transParent) {
    // The window does not open here but at the end of the load, if the parent still exists by then
    // and some content file has been read. isCallByCreate stays set until DestroyAnnouncement, so
    // loads in between also end in the create branch, where CreateAnnouncementUI leaves an open
    // window alone.
    announcementPanelParent = Ref<Transform>(transParent);
    isCallByCreate = true;
    UpdateAnnouncementData_Handler(0);
}

void ZqAnnouncementMgr::CreateInsideAnnouncement() {
    // Leads to an event at the end of the load instead of a window, and that ending clears the
    // flag.
    isCallByInsideCreate = true;
    UpdateAnnouncementData_Handler(0);
}

// Starts no load: the window shows the model already held for the current language, and without
// one nothing opens.
void ZqAnnouncementMgr::CreateAnnouncementImmediate(Transform* transParent) {
    announcementPanelParent = Ref<Transform>(transParent);
    CreateAnnouncementUI();
}

void ZqAnnouncementMgr::DestroyAnnouncement() {
    isCallByCreate = false;
    isHidePopUp = false;
    // Forgotten first: the window's own destruction calls here again.
    GameObject* panel = announcementPanel.get();
    announcementPanel.reset();
    if (panel) destroy(*panel);
    announcementPanelParent.reset();
}

void ZqAnnouncementMgr::CreateAnnouncementUI() {
    // One window at a time: an opening while one is up leaves that one.
    if (announcementPanel) return;
    // GetAnnouncementInfo throws for a language without a model, so the lack is caught here,
    // before a window exists.
    if (!announcementInfoDictionary.count(currentLanguageCode)) {
        EngineLog::instance().warning("announcement: no board for the language \"" + currentLanguageCode +
                                      "\"; the window stays shut");
        return;
    }
    auto tpl = std::dynamic_pointer_cast<ObjectTemplate>(
        content::Resources::Load(kPanelTemplate, AssetKind::ObjectTemplate));
    // The cast gives null both for a failed load and for an asset of another kind, so one test
    // covers both.
    if (!tpl || !tpl->root) {
        EngineLog::instance().warning(std::string("announcement: the package has no ") + kPanelTemplate);
        return;
    }
    GameObject& panel = instantiate(*tpl->root, announcementPanelParent.get());
    announcementPanel = Ref<GameObject>(panel);
    ++report_.windows;
}

// ---- the load ----

void ZqAnnouncementMgr::UpdateAnnouncementData_Handler(std::int32_t isCall) {
    // Only the event's value 1 may lead to the board opening by itself; the Create calls and the
    // language change pass 0.
    isCallByEvent = isCall == 1;
    // Has to be cleared before the load starts: the block and content steps return at once while
    // it is set.
    isFinish = false;
    currentLanguageCode = GetCurrentLanguageCode();
    InitAnnouncementData(false);
}

void ZqAnnouncementMgr::UpdateAnnouncementLanguage_Handler() {
    // Cleared when a load reaches its normal end. If an event load replaces this one first, it
    // finds the flag still set and does not open the board by itself.
    isUpdateLanguage = true;
    UpdateAnnouncementData_Handler(0);
}

// Stopping the routine alone would leave its request running, so that is aborted too. webRequest
// is set just while a fetch waits, which makes this harmless between loads.
void ZqAnnouncementMgr::stopLoad() {
    if (load_) stopRoutine(load_);
    load_ = RoutineHandle();
    if (webRequest && http_) http_->abort(webRequest);
    webRequest.reset();
    loading_ = false;
}

// Records the failure but does not leave the routine: each caller must co_return after it.
// loading_ is cleared later, by endLoad, when the chain has unwound.
void ZqAnnouncementMgr::fail(const char* why) {
    isFinish = true;
    report_.failure = why;
}

void ZqAnnouncementMgr::countLoad(std::uint64_t id) {
    // A load may come here twice, before its closing event and again from endLoad. Load 7 counted
    // at the first call finds countedId_ at 7 on the second and adds nothing; a replaced load
    // fails the first test.
    if (id != loadId_ || countedId_ == id) return;
    countedId_ = id;
    ++report_.loads;
}

void ZqAnnouncementMgr::endLoad(std::uint64_t id) {
    // A load stopped from inside itself runs on to its end; it no longer counts.
    if (id != loadId_) return;
    loading_ = false;
    countLoad(id);
}

void ZqAnnouncementMgr::InitAnnouncementData(bool isLocal) {
    // 0 stands for an id not set yet; a fallback id chosen by an earlier load is kept.
    if (currentClientIdInt == 0) currentClientIdInt = ZqUpdateMgrNew::ClientIdInt;
    currentLanguageCode = GetCurrentLanguageCode();
    stopLoad();
    loading_ = true;
    report_.block.clear();
    report_.decision.clear();
    report_.failure.clear();
    report_.tabs = report_.entries = 0;
    // The lambda captures nothing on purpose. Its parameters are copied into the coroutine's
    // frame, while captures would live in the lambda object, which is gone when the routine
    // resumes in a later frame.
    auto chain = [](ZqAnnouncementMgr* self, bool local, std::uint64_t id) -> Routine {
        co_await self->GetAnnouncementConfigFile(false, local);
        self->endLoad(id);
    };
    // Raising loadId_ is what makes an earlier load stale for countLoad and endLoad.
    load_ = startRoutine(chain(this, isLocal, ++loadId_));
    // Without a running routine behind the handle, loading_ must not stay set.
    if (!load_) loading_ = false;
}

// The address is taken by value because the routine outlives the call expression. `ok` and `text`
// point into the awaiting routine's frame and must stay valid until this one ends.
Routine ZqAnnouncementMgr::fetch(std::string url, double limit, bool* ok, std::string* text) {
    auto request = HttpRequest::Get(url, http().settings());
    auto op = http().send(request);
    // Published so that stopLoad can abort the request while this routine waits.
    webRequest = op;
    const double sent = Engine::current().realtimeSinceStartup();
    *ok = false;
    while (!op->isDone()) {
        // Tested once per frame against real time, so a slow frame can carry the wait somewhat
        // past the limit.
        if (Engine::current().realtimeSinceStartup() - sent > limit) {
            http().abort(op);
            webRequest.reset();
            co_return;
        }
        co_await nextFrame();
    }
    webRequest.reset();
    *ok = request->isSuccess();
    // On a failure `text` is left untouched, so callers go by `ok`.
    if (*ok) *text = request->text();
}

Routine ZqAnnouncementMgr::GetAnnouncementConfigFile(bool isFinal, bool isLocal) {
    std::string text;
    if (isLocal) {
        auto local = readLocal("config");
        if (!local) {
            fail("the package has no configuration file");
            co_return;
        }
        text = *local;
    } else {
        const auto url = GetAnnouncementFullUrlWithFileName("config", currentClientIdInt);
        if (!url) {
            fail("no CDN address");
            co_return;
        }
        bool ok = false;
        // This clock starts before the one in fetch, so a fetch that hit its limit also reads as
        // over the limit here.
        const double sent = Engine::current().realtimeSinceStartup();
        co_await fetch(*url, kConfigSeconds, &ok, &text);
        if (!ok) {
            // A request that ran out of time is not repeated.
            const bool timedOut = Engine::current().realtimeSinceStartup() - sent > kConfigSeconds;
            // A failure after 3 s is tried once more under the fallback id; one after more than 10
            // s ends the load. The second attempt has isFinal set and cannot repeat again.
            if (!isFinal && !timedOut) {
                ChangeToDefaultClientIdInt();
                // The inner call carries out the whole rest of the load, so this one has nothing
                // left to do after it.
                co_await GetAnnouncementConfigFile(true, isLocal);
                co_return;
            }
            fail(timedOut ? "the configuration file took more than 10 s"
                          : "the configuration file could not be fetched");
            co_return;
        }
    }
    // With exceptions off, bad JSON gives a discarded value instead of a throw.
    configJsonData = J::parse(text, nullptr, false);
    if (configJsonData.is_discarded() || !configJsonData.is_object()) {
        EngineLog::instance().warning("announcement: the configuration file is not a JSON object");
        // Back to null, which the block step takes as nothing to work on.
        configJsonData = J();
        fail("the configuration file is not a JSON object");
        co_return;
    }
    co_await GetAnnouncementConfigContentData(isLocal);
}

Routine ZqAnnouncementMgr::GetAnnouncementConfigContentData(bool isLocal) {
    if (isFinish || configJsonData.is_null()) co_return;
    for (const char* name : kBlocks) {
        const J* block = AJ::Member(configJsonData, name);
        if (!block || !block->is_object()) {
            fail("the configuration file lacks a block");
            co_return;
        }
    }
    const J* chosen = nullptr;
    for (const char* name : kBlocks) {
        const J* block = AJ::Member(configJsonData, name);
        const J* address = AJ::Member(*block, "server_address");
        // The type is tested first because get<std::string>() throws on another type.
        if (address && address->is_string() && address->get<std::string>() == ZqUpdateMgrNew::ServerAddress) {
            info(std::string("InitAnnouncementData jsonData ") + name);
            report_.block = name;
            chosen = block;
            break;
        }
    }
    if (!chosen) {
        fail("no block for this game server");
        co_return;
    }
    // Copied, since `chosen` points into configJsonData, which a later load overwrites.
    announcementJsonData = *chosen;
    co_await GetAnnouncementContentJsonFile(isLocal);
}

// Turns each kind of failure into an empty text, so the caller needs one test for a failed file
// and an empty one.
Routine ZqAnnouncementMgr::WaitForWebRequest(std::string url, std::string* text) {
    bool ok = false;
    std::string body;
    co_await fetch(std::move(url), kContentSeconds, &ok, &body);
    *text = ok ? std::move(body) : std::string();
}

Routine ZqAnnouncementMgr::GetAnnouncementContentJsonFile(bool isLocal) {
    if (isFinish || !announcementJsonData.is_object()) co_return;
    // Kept because a listener of the events sent below may start a new load and raise loadId_
    // while this one is still running.
    const std::uint64_t load = loadId_;
    const J& block = announcementJsonData;
    // When the board is off, the models and promotion bounds of earlier loads stay as they were,
    // and just the button event goes out.
    isAnnouncementActive = AJ::IsOne(block, "active");
    if (!isAnnouncementActive) {
        info("cdn config close announcement");
        report_.decision = "switched off (\"active\" is not 1)";
        // Counted before the event, so that its listeners read the load's report.
        countLoad(load);
        send(ZqEventType::RG_CORE_SHOW_ANNOUNCEMENT_BTN);
        co_return;
    }
    isDefaultOpen = AJ::IsOne(block, "default_open");
    // An unreadable bound leaves no promotion window.
    if (const J* v = AJ::Member(block, "topup_start"))
        topupStartTime = v->is_string() ? AnnouncementDate::Parse(v->get<std::string>()) : std::nullopt;
    // As with the start, a block without the key leaves the earlier bound in place; a key that is
    // present replaces or clears it.
    if (const J* v = AJ::Member(block, "topup_end"))
        topupEndTime = v->is_string() ? AnnouncementDate::Parse(v->get<std::string>()) : std::nullopt;
    if (const J* codes = AJ::Member(block, "language_code"); codes && codes->is_array()) {
        const bool listed = std::any_of(codes->begin(), codes->end(), [&](const J& c) {
            return c.is_string() && c.get<std::string>() == currentLanguageCode;
        });
        // Lasts for this load: the next one reads the preference again. A block without a language
        // list accepts the code as it is.
        if (!listed) currentLanguageCode = kDefaultLanguage;
    }
    std::shared_ptr<ZqAnnouncementInfo>& model = announcementInfoDictionary[currentLanguageCode];
    // Title and tips are read when the language's model is first made; later loads keep them and
    // refill the tabs of the same object.
    if (!model) {
        const J* titles = AJ::Member(block, "mainTitle");
        const J* tips = AJ::Member(block, "tips");
        model = std::make_shared<ZqAnnouncementInfo>(titles ? AJ::Text(*titles, currentLanguageCode) : "",
                                                     tips ? AJ::Text(*tips, currentLanguageCode) : "");
    }
    // Held by the routine: the dictionary may grow while it waits.
    std::shared_ptr<ZqAnnouncementInfo> boardModel = model;
    const J* tabs = AJ::Member(block, "content");
    if (!tabs || !tabs->is_array()) {
        fail("the block has no content");
        co_return;
    }
    // Emptied after the content has been found to be a list, so the failures above leave the
    // previous tabs standing.
    boardModel->announcementDataList.clear();
    report_.tabs = report_.entries = 0;
    const std::string language = currentLanguageCode;
    // Copied: the routine waits between files, and a later load may replace the block.
    const J entries = *tabs;
    for (const J& tab : entries) {
        if (!tab.is_object() || !AJ::IsOne(tab, "open")) continue;
        const std::string type = AJ::TypeText(tab, "type");
        const J* texts = AJ::Member(tab, "announcement");
        const J* own = texts ? AJ::Member(*texts, language) : nullptr;
        // A tab with no text in this language is passed over, but one whose text is incomplete
        // ends the load below. The tabs added before it then remain in the model.
        if (!own) continue;
        const J* title = AJ::Member(*own, "title");
        const J* description = AJ::Member(*own, "description");
        const J* list = AJ::Member(*own, "list");
        if (!title || !title->is_string() || !description || !description->is_string() || !list ||
            !list->is_array()) {
            EngineLog::instance().warning("announcement: a tab of \"" + type +
                                          "\" lacks its title, description or list; the load ends");
            fail("a tab lacks its title, description or list");
            co_return;
        }
        auto data = std::make_shared<ZqAnnouncementData>(type, title->get<std::string>(),
                                                         description->get<std::string>());
        const J names = *list;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (!names[i].is_string()) continue;
            const std::string name = names[i].get<std::string>();
            const std::optional<DateTime> date = dateOfName(name);
            // Each open tab sets this anew, so the last one whose first list item is a string
            // decides the date that CheckIsPopUpTiming uses. It is taken before the name and
            // due-date tests, so a file not yet due counts, and an unreadable date clears it.
            if (i == 0) newTopupTime = date;
            if (!AJ::IsListedName(name)) {
                EngineLog::instance().warning(
                    "announcement: skipped a listed name that is not a plain file name");
                continue;
            }
            // The download below dereferences this address without a test of its own.
            if (!GetAnnouncementFullUrlWithFileName(name, currentClientIdInt)) continue;
            // Compared in local time: a file is due from the exact second of its date, and one
            // without a readable date is left out.
            if (!date || secondsOf(now()) < secondsOf(*date)) continue;
            std::string text;
            if (isLocal) {
                text = readLocal(name).value_or("");
            } else {
                // Files are fetched one after another, which keeps the entries in list order; each
                // may take up to 60 s.
                co_await WaitForWebRequest(*GetAnnouncementFullUrlWithFileName(name, currentClientIdInt),
                                           &text);
            }
            // A file that failed or does not parse costs one entry, not the load.
            if (text.empty()) continue;
            const J file = J::parse(text, nullptr, false);
            if (file.is_discarded() || !file.is_object()) continue;
            // No load clears this, so it tells that some file has been read since the start, from
            // the CDN or the package.
            haveCdnJsonData = true;
            auto entry =
                std::make_shared<ZqAnnouncementContent>(AJ::Text(file, "date"), AJ::Text(file, "dateTitle"));
            if (const J* body = AJ::Member(file, "body"); body && body->is_array()) {
                for (const J& sub : *body) {
                    if (!sub.is_object()) continue;
                    auto part = std::make_shared<ZqAnnouncementSubContent>(AJ::Text(sub, "title"));
                    if (const J* paragraphs = AJ::Member(sub, "content");
                        paragraphs && paragraphs->is_array())
                        for (const J& p : *paragraphs)
                            if (p.is_string()) part->AddContent(p.get<std::string>());
                    entry->AddContent(std::move(part));
                }
            }
            data->AddContent(std::move(entry));
            ++report_.entries;
        }
        // Added once all its files are done, so a reader during the load sees no half-filled tab.
        // A tab with no usable files is still added, without entries.
        boardModel->AddContent(std::move(data));
        ++report_.tabs;
    }
    isFinish = true;
    // The flags are tried in order of precedence: an explicit opening wins over the in-game one,
    // and both win over the event.
    if (isCallByCreate) {
        if (haveCdnJsonData && announcementPanelParent) {
            info("InitAnnouncementData CallByCreate");
            report_.decision = "InitAnnouncementData CallByCreate";
            isHidePopUp = true;
            CreateAnnouncementUI();
        }
    } else if (isCallByInsideCreate) {
        // Cleared before the event is sent, so that a listener asking for the board again does not
        // have its new request wiped.
        isCallByInsideCreate = false;
        if (haveCdnJsonData) {
            info("InitAnnouncementData CallByInsideCreate");
            report_.decision = "InitAnnouncementData CallByInsideCreate";
            send(ZqEventType::RG_CORE_SHOW_INSIDE_ANNOUNCEMENT);
        }
    } else if (isCallByEvent) {
        isCallByEvent = false;
        const bool popUp = CheckIsPopUp(), login = CheckIsLogin();
        if (popUp && login && isDefaultOpen && !isUpdateLanguage) {
            info("InitAnnouncementData CallByEvent");
            report_.decision = "InitAnnouncementData CallByEvent";
            send(ZqEventType::RG_CORE_SHOW_ANNOUNCEMENT);
        } else {
            // Names the first condition that failed, in this order, even if several did.
            report_.decision = !popUp           ? "not opened by itself (ticked today)"
                               : !login         ? "not opened by itself (AnnouncementLogin is not 1)"
                               : !isDefaultOpen ? "not opened by itself (\"default_open\" is not 1)"
                                                : "not opened by itself (the language changed)";
        }
    } else {
        info("InitAnnouncementData Only UpdateData");
        report_.decision = "InitAnnouncementData Only UpdateData";
    }
    isUpdateLanguage = false;
    // Counted before the button event for its listeners' sake, as in the switched-off case. The
    // failure exits above send no button event.
    countLoad(load);
    send(ZqEventType::RG_CORE_SHOW_ANNOUNCEMENT_BTN);
}

} // namespace zq
