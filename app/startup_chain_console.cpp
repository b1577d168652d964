/*
 * Logs the start-up chain by listening on the event bus. awake() goes through the kShown table and
 * registers three handlers for each row, one per form an event can take: without an argument, with
 * a float, with an object. They put the row's words and the argument together and pass them to
 * line(), which drops repeated progress; download sizes go through downloadLine() first, which
 * thins them out. The request for consent also starts a routine that answers it. onDestroy() takes
 * the same handlers off the bus again.
 */
#include "app/startup_chain_console.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/base/log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zq::app {

namespace {

// Pairs an event id with the words logged for it. awake() registers whatever the table holds, so a
// new row is enough to have another event logged.
struct Shown {
    std::int32_t id;
    const char* what;
};

// The events the chain raises in this build, as a newcomer reads them.
constexpr Shown kShown[] = {
    {ZqEventType::RG_CORE_LOADING_START, "loading starts"},
    {ZqEventType::RG_CORE_UPDATE_LOADING_HINT, "hint"},
    {ZqEventType::RG_CORE_UPDATE_LOADING_PROGRESS_BAR, "progress"},
    {ZqEventType::RG_CORE_UPDATE_LOADING_PROGRESS_TEXT, "progress text"},
    {ZqEventType::RG_CORE_UPDATE_LOADING_SUB_HINT, "sub-hint"},
    {ZqEventType::GET_CLIENT_ID_SUCCESS, "client id arrived"},
    {ZqEventType::RG_CORE_SHOW_DOMESTIC_PRIVACY, "consent asked"},
    {ZqEventType::RG_CORE_DOMESTIC_PRIVACY_AGREE, "consent given"},
    {ZqEventType::RG_CORE_DOMESTIC_PRIVACY_REFUSE_FIRST_TIME, "consent refused"},
    {ZqEventType::RG_CORE_DOMESTIC_PRIVACY_REFUSE_SECOND_TIME, "consent refused again"},
    {ZqEventType::RG_CORE_RESOURCE_NOT_REACH, "the network cannot be reached"},
    {ZqEventType::RG_CORE_SERVER_MAINTENANCE, "maintenance"},
    {ZqEventType::RG_CORE_APP_VERSION_NOT_SAME, "forced update"},
    {ZqEventType::RG_CORE_NEW_VERSION_CAN_UPDATE, "update offered"},
    {ZqEventType::RG_CORE_LB_PREDOWNLOAD_SUCCESS, "new package downloaded in advance"},
    {ZqEventType::RG_CORE_RESTART_LOADING, "restart"},
    {ZqEventType::RG_CORE_RESOURCE_DOWNLOAD_START, "download starts, bytes"},
    {ZqEventType::RG_CORE_RESOURCE_DOWNLOAD_FILE, "download"},
    {ZqEventType::RG_CORE_RESOURCE_DOWNLOAD_DONE, "download done"},
    {ZqEventType::RG_CORE_UPDATE_ANNOUNCEMENT_DATA, "content is current; announcements may show"},
    // The preview client's.
    {ZqEventType::ConfirmUpdateAssetBundle, "preview update asked for"},
    {ZqEventType::PREFAB_UPDATEADDRESSABLE_START, "preview update starts"},
    {ZqEventType::RG_CORE_DOWNLOAD_C_BUNDLE_UPDATE, "group C download"},
    {ZqEventType::PREFAB_UPDATEADDRESSABLE_END, "preview update ends"},
    {ZqEventType::PREFAB_CLIENTREADY, "preview client ready"},
    {ZqEventType::PREFAB_CREATESYSTEM, "window asked for"},
};

// Below 1024 the plain count, below 1 MiB whole KiB, then MiB with one decimal: 1023 gives "1023
// B", 1048576 gives "1.0 MiB". KiB are rounded, so 1048575 reads "1024 KiB".
std::string sizeText(std::int64_t bytes) {
    char buf[32];
    if (bytes < 1024) std::snprintf(buf, sizeof buf, "%lld B", static_cast<long long>(bytes));
    else if (bytes < (1 << 20)) std::snprintf(buf, sizeof buf, "%.0f KiB", static_cast<double>(bytes) / 1024);
    else std::snprintf(buf, sizeof buf, "%.1f MiB", static_cast<double>(bytes) / (1 << 20));
    return buf;
}

// "[#######-------------] 412 KiB of 1.0 MiB"
std::string downloadBar(std::int64_t done, std::int64_t total) {
    constexpr int kWidth = 20;
    // 512 KiB of 1 MiB fill 10 of the 20 places. A total of zero gives an empty bar instead of a
    // division by zero, and the upper limit keeps the count of dashes below from going negative
    // when more arrived than announced.
    const int filled =
        total > 0 ? static_cast<int>(std::min<std::int64_t>(done * kWidth / total, kWidth)) : 0;
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(kWidth - filled), '-') + "] " + sizeText(done) + " of " +
           sizeText(total);
}

// Whole values go without decimals, others with two: 1 gives "1", 0.3 gives "0.30".
std::string number(float v) {
    char buf[32];
    if (std::floor(v) == v) std::snprintf(buf, sizeof buf, "%.0f", v);
    else std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

} // namespace

void StartupChainConsole::awake() {
    auto& bus = ZqEventMgr::Instance();
    for (const Shown& s : kShown) {
        // Copies for the handlers to capture by value, since they run long after this loop has
        // ended.
        const std::int32_t id = s.id;
        const std::string what = s.what;
        // Only the form without an argument starts the answer to the consent request; the float
        // and object handlers just log.
        Registered r{id, EventNoneHandler::from([this, id, what] {
                         line(id, what);
                         if (id == ZqEventType::RG_CORE_SHOW_DOMESTIC_PRIVACY) startRoutine(agreeNextFrame());
                     }),
                     EventFloatHandler::from([this, id, what](float v) { line(id, what + " " + number(v)); }),
                     EventObjectHandler::from([this, id, what](const Value& v) {
                         // The value's type decides, not the event: a list of sizes becomes a
                         // download bar whichever row it came with, JSON is dumped, and the rest
                         // is shown as text in quotes.
                         if (auto sizes = v.unbox<std::vector<std::int64_t>>()) {
                             downloadLine(*sizes);
                             return;
                         }
                         if (auto j = v.unbox<nlohmann::json>()) {
                             line(id, what + " " + j->dump());
                             return;
                         }
                         const std::string* t = v.asText();
                         line(id, what + " \"" + (t ? *t : v.toString()) + "\"");
                     })};
        bus.Register(id, r.none);
        bus.Register(id, r.number);
        bus.Register(id, r.object);
        // Kept because onDestroy() has to hand these same handlers to Unregister.
        registered_.push_back(std::move(r));
    }
}

// The handlers hold a bare pointer to this component, so they must be off the bus before it is
// gone.
void StartupChainConsole::onDestroy() {
    auto& bus = ZqEventMgr::Instance();
    for (const Registered& r : registered_) {
        bus.Unregister(r.id, r.none);
        bus.Unregister(r.id, r.number);
        bus.Unregister(r.id, r.object);
    }
    registered_.clear();
}

void StartupChainConsole::line(std::int32_t id, const std::string& what) {
    // A waiting stage repeats its bar every frame; the console shows a change only.
    if (id == ZqEventType::RG_CORE_UPDATE_LOADING_PROGRESS_BAR ||
        id == ZqEventType::RG_CORE_UPDATE_LOADING_PROGRESS_TEXT) {
        // The bar and its text each have a slot of their own; with a shared one, the two events
        // arriving in turn would always look like a change.
        std::string& last = lastProgress_[id == ZqEventType::RG_CORE_UPDATE_LOADING_PROGRESS_BAR ? 0 : 1];
        if (last == what) return;
        last = what;
    }
    EngineLog::instance().info("start-up: " + std::to_string(id) + " " + what);
}

void StartupChainConsole::downloadLine(const std::vector<std::int64_t>& sizes) {
    if (sizes.size() < 2) return;
    // One line per twentieth of the way (and the last), not one per sample.
    const std::int64_t done = sizes[0], total = sizes[1];
    // Runs from 0 to 20; an unknown total counts as step 0.
    const std::int64_t step = total > 0 ? std::min<std::int64_t>(done * 20 / total, 20) : 0;
    // With a total of 100, a sample of 5 is step 1 and is written, 9 is still step 1 and is not,
    // 10 is step 2. The complete sample passes this test in any case.
    if (step == lastDownloadStep_ && done != total) return;
    if (done == total && lastDownloadStep_ == 21) return;
    // 21 lies outside the normal steps and marks that the complete line was written, so more
    // complete samples stay silent. A later download that begins at step 0 differs from it and is
    // logged again.
    lastDownloadStep_ = done == total ? 21 : step;
    line(ZqEventType::RG_CORE_RESOURCE_DOWNLOAD_FILE, "download " + downloadBar(done, total));
}

Routine StartupChainConsole::agreeNextFrame() {
    // Puts the answer in a later frame instead of sending it from inside the handler that received
    // the question.
    co_await nextFrame();
    EngineLog::instance().info("start-up: nobody at the console to press the consent panel; it agrees for the player");
    ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_DOMESTIC_PRIVACY_AGREE);
}

} // namespace zq::app
