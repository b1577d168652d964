/*
 * Sorts the SDK's messages by name: most go to a static callback slot of SDKInterface,
 * OnSDKCallBack goes to this component's own callback, and two go to the log. The object outlives
 * scene changes so that messages keep finding it.
 */
#include "sdk/sdk_call_back_listener.h"

#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "sdk/sdk_interface.h"

namespace zq::SDKFramework {

namespace {
// An empty slot drops the message, and a null text reaches the callback as an empty string.
template <class Slot>
void pass(const Slot& slot, const std::optional<std::string>& text) {
    if (slot) slot(text.value_or(std::string()));
}
} // namespace

void SDKCallBackListener::start() { Engine::current().scenes().dontDestroyOnLoad(gameObject()); }

bool SDKCallBackListener::onJavaMessage(std::string_view method, const std::optional<std::string>& text) {
    auto& log = EngineLog::instance();
    if (method == "OnSDKCallBack") {
        pass(sdkCallBack, text);
    } else if (method == "Error_CB") {
        log.error(text.value_or(std::string()));
    } else if (method == "Log_CB") {
        log.info(text.value_or(std::string()));
    } else if (method == "RefreshSurvey_CB") {
        pass(SDKInterface::s_RefreshSurveyCallBack, text);
    } else if (method == "ReceiveRemoteNoteInfo_CB") {
        pass(SDKInterface::s_ReceiveRemoteNoteInfoCallBack, text);
    } else if (method == "ReceiveRemoteNoteInfoClickCallBack_CB") {
        pass(SDKInterface::s_ReceiveRemoteNoteInfoClickCallBack, text);
    } else if (method == "ReceiveLocalNoteInfo_CB") {
        pass(SDKInterface::s_ReceiveLocalNoteInfoCallBack, text);
    } else if (method == "CopyFromClipboard_CB") {
        // Null means no clipboard text: the message counts as handled, but the slot is not called.
        if (!text) return true;
        pass(SDKInterface::s_CopyFromClipboard, text);
        // The player's clipboard may hold anything (codes, addresses): only
        // the arrival is logged.
        log.info("CopyFromClipboard_CB");
    } else {
        // Tells the sender that the name is unknown; a known name gives true even when its slot is
        // empty.
        return false;
    }
    return true;
}

} // namespace zq::SDKFramework
