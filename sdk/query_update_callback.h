#pragma once
#include "platform/android/android_java_proxy.h"

#include <functional>

namespace zq::PXSDK::TrickSDK {

// The incremental-update SDK's answer ("com.excelliance.lbsdk.IQueryUpdateCallback"):
// the result code given to the callback at once on the SDK's thread; nothing
// when there is no callback.
class QueryUpdateCallback : public AndroidJavaProxy {
public:
    static constexpr const char* kInterface = "com.excelliance.lbsdk.IQueryUpdateCallback";
    using Callback = std::function<void(int code)>;

    explicit QueryUpdateCallback(Callback callback)
        : AndroidJavaProxy(kInterface), callback_(std::move(callback)) {}
    Value invoke(std::string_view method, const std::vector<Value>& args) override;
    void onUpdateResult(int code) {
        if (callback_) callback_(code);
    }

private:
    const Callback callback_;
};

} // namespace zq::PXSDK::TrickSDK
