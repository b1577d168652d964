#pragma once
#include <optional>
#include <string>

namespace zq::PXSDK::PXChatSDK {

// The device id for the chat service, asked of the activity once and kept.
class PXChatSDK {
public:
    static const std::string& DeviceId();
    static void ResetForTests() { deviceId.reset(); }

private:
    static std::optional<std::string> deviceId;
};

} // namespace zq::PXSDK::PXChatSDK
