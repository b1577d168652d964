#pragma once
#include "platform/android/android_java_proxy.h"
#include "platform/engine/ref.h"
#include "sdk/callback_helper.h"

#include <memory>

namespace zq::SDKFramework {

// The proxy of "com.SDKAdapter.IEngCallBack" the call layer hands the SDK
// for one operation: its onSuccess / onError, called on a Java thread, store
// the answer (code 0 or -1 and the text) for its CallbackHelper. It holds the
// helper's shared block, never the helper itself, so a late answer is dropped
// safely once the helper is gone.
class AndroidCallBack : public AndroidJavaProxy {
public:
    static constexpr const char* kInterface = "com.SDKAdapter.IEngCallBack";

    // Main thread: creates the helper at once.
    AndroidCallBack(PXSDK::CallbackHelper::Callback callback, bool dontDestroyOnReceived);

    Value invoke(std::string_view method, const std::vector<Value>& args) override;
    void onSuccess(std::string data) { state_->store(0, std::move(data)); }
    void onError(std::string errorInfo) { state_->store(-1, std::move(errorInfo)); }

    // Main thread: the helper, while it lives.
    PXSDK::CallbackHelper* engCallBack() const { return engCallBack_.get(); }
    // Main thread: removes the helper without a callback (the Java call that
    // was to answer it failed).
    void destroyHelper();

private:
    Ref<PXSDK::CallbackHelper> engCallBack_;
    std::shared_ptr<PXSDK::CallbackSharedState> state_;
};

} // namespace zq::SDKFramework
