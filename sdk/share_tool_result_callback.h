#pragma once
#include "platform/android/android_java_proxy.h"
#include "platform/engine/ref.h"
#include "sdk/callback_helper.h"

#include <functional>
#include <memory>
#include <string>

namespace zq::PXSDK::TrickSDK {

// The share tool's answer ("com.ombrel.yolt.ShareToolResultCallback"), handed
// to the main thread by its own CallbackHelper: a success gives the channel
// name, a failure the channel name, error message and error code joined by "|".
class ShareToolResultCallback : public AndroidJavaProxy {
public:
    static constexpr const char* kInterface = "com.ombrel.yolt.ShareToolResultCallback";
    using TextCallback = std::function<void(const std::string&)>;

    ShareToolResultCallback(TextCallback success, TextCallback failure);

    Value invoke(std::string_view method, const std::vector<Value>& args) override;
    void onSuccess(std::string channelName) { state_->store(0, std::move(channelName)); }
    void onFailure(const std::string& channelName, const std::string& errorMsg, std::int64_t errorCode) {
        state_->store(-1, channelName + "|" + errorMsg + "|" + std::to_string(errorCode));
    }
    CallbackHelper* callbackHelper() const { return callbackHelper_.get(); }

private:
    Ref<CallbackHelper> callbackHelper_;
    std::shared_ptr<CallbackSharedState> state_;
};

} // namespace zq::PXSDK::TrickSDK
