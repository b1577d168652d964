/*
 * Fetches the device id from the Java activity on first use and answers from the stored copy
 * afterwards.
 */
#include "sdk/px_chat_sdk.h"

#include "sdk/sdk_agent.h"

namespace zq::PXSDK::PXChatSDK {

std::optional<std::string> PXChatSDK::deviceId;

const std::string& PXChatSDK::DeviceId() {
    if (!deviceId) {
        Value v = SDKAgent::EngActivity().Call("getDeviceId");
        const std::string* s = v.asText();
        // An answer that is no text is stored as empty and not asked for again.
        deviceId = s ? *s : std::string();
    }
    return *deviceId;
}

} // namespace zq::PXSDK::PXChatSDK
