/*
 * Routes one SDK answer from Java to its helper: the constructor creates the helper and keeps its
 * shared state, and invoke picks the handler by name, which stores code and text there.
 */
#include "sdk/android_call_back.h"

#include "platform/android/java_world.h"
#include "platform/engine/game_object.h"

namespace zq::SDKFramework {

namespace {
// A missing or non-text first argument becomes an empty string.
std::string textArg(const std::vector<Value>& args) {
    if (args.empty()) return {};
    const std::string* s = args[0].asText();
    return s ? *s : std::string();
}
} // namespace

AndroidCallBack::AndroidCallBack(PXSDK::CallbackHelper::Callback callback, bool dontDestroyOnReceived)
    : AndroidJavaProxy(kInterface) {
    auto& helper = PXSDK::CallbackHelper::Create(std::move(callback), dontDestroyOnReceived);
    engCallBack_ = Ref<PXSDK::CallbackHelper>(&helper);
    state_ = helper.sharedState();
}

Value AndroidCallBack::invoke(std::string_view method, const std::vector<Value>& args) {
    if (method == "onSuccess") onSuccess(textArg(args));
    else if (method == "onError") onError(textArg(args));
    else
        throw JavaException("java.lang.AbstractMethodError: " + std::string(kInterface) + "." +
                            std::string(method));
    return {};
}

void AndroidCallBack::destroyHelper() {
    // Marked first so that an answer arriving during the removal is dropped; the helper may
    // already be gone.
    state_->markGone();
    if (auto* h = engCallBack_.get()) destroyImmediate(h->gameObject());
}

} // namespace zq::SDKFramework
