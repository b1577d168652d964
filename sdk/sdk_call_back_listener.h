#pragma once
#include "platform/android/java_message_receiver.h"
#include "platform/engine/component.h"

#include <functional>
#include <string>

namespace zq::SDKFramework {

// Takes the SDK's named messages to "CallBackObject" on the main thread and
// passes each to its slot of SDKInterface or to the log.
class SDKCallBackListener : public Component, public JavaMessageReceiver {
public:
    using CallBack = std::function<void(const std::string&)>;

    const char* typeName() const override { return "SDKCallBackListener"; }
    void start() override;
    bool onJavaMessage(std::string_view method, const std::optional<std::string>& text) override;

    CallBack sdkCallBack;
};

} // namespace zq::SDKFramework
