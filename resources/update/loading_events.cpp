/*
 * Sends the loading screen its progress, hint and start events through the shared event manager,
 * and asks the content system how many bytes are still needed. Start announces the loading before
 * it reads the hint texts, and reads those before it sends the connecting hint, which is picked
 * from them. Unreadable texts are logged and the start carries on.
 */
#include "resources/update/loading_events.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/content/content_system.h"
#include "core/util/json_util.h"
#include "platform/base/log.h"
#include "resources/update/hint_info.h"
#include "resources/update/loading_text.h"

#include <limits>

namespace zq {

void LoadingEvents::Progress(std::int32_t whole, const char* text) {
    auto& bus = ZqEventMgr::Instance();
    bus.SendEvent(ZqEventType::RG_CORE_UPDATE_LOADING_PROGRESS_BAR, whole);
    bus.SendEvent(ZqEventType::RG_CORE_UPDATE_LOADING_PROGRESS_TEXT, Value(std::string(text)));
}

void LoadingEvents::Progress(float value, std::string text) {
    auto& bus = ZqEventMgr::Instance();
    bus.SendEvent(ZqEventType::RG_CORE_UPDATE_LOADING_PROGRESS_BAR, value);
    bus.SendEvent(ZqEventType::RG_CORE_UPDATE_LOADING_PROGRESS_TEXT, Value(std::move(text)));
}

void LoadingEvents::Hint(const HintInfo& set) {
    ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_UPDATE_LOADING_HINT, Value(set.MainHintOrEmpty()));
}

void LoadingEvents::Start(LoadingText& texts, const std::string& who) {
    auto& bus = ZqEventMgr::Instance();
    bus.SendEvent(ZqEventType::RG_CORE_LOADING_START);
    try {
        texts = LoadingText::Parse(JsonUtil::LoadTextResource("LoadingText"));
    } catch (const std::exception& e) {
        EngineLog::instance().error(who + " LoadingText: " + e.what());
        // A throwing Parse leaves texts as it was, so it is emptied here; otherwise hints from an
        // earlier start would be shown.
        texts = {};
    }
    Hint(texts.ConnectServer);
    // The int32_t argument selects the whole-number overload, so the bar event carries the integer
    // 1 and not 1.0f.
    Progress(std::int32_t{1}, "");
    bus.SendEvent(ZqEventType::RG_CORE_UPDATE_LOADING_SUB_HINT, Value(std::string()));
}

// The comparison is made in 64 bits before narrowing: 5000000000 becomes 2147483647, while -1
// passes unchanged.
std::int32_t LoadingEvents::Clamp32(std::int64_t v) {
    if (v > std::numeric_limits<std::int32_t>::max()) return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min()) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

std::int64_t LoadingEvents::DownloadSizeNow(content::ContentSystem& cs,
                                            const std::vector<std::string>& keys) {
    auto size = cs.getDownloadSize(keys);
    // A pending or failed operation gives -1, which keeps "unknown" apart from a true 0.
    const std::int64_t bytes =
        size->isDone() && size->status() == content::OperationStatus::Succeeded ? size->bytes : -1;
    // The bytes are copied out first, so the operation is not read after its release.
    cs.release(size);
    return bytes;
}

} // namespace zq
