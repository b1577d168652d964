/*
 * Receives the outcome of a share from Java and passes it to one of two text callbacks. invoke
 * picks onSuccess or onFailure by method name; these store a code and a text in the state shared
 * with the CallbackHelper, whose lambda later chooses the callback by that code.
 */
#include "sdk/share_tool_result_callback.h"

#include "platform/android/java_world.h"

namespace zq::PXSDK::TrickSDK {

namespace {
// A missing or null argument becomes empty text, and a value that is not text is given in its
// printed form.
std::string textAt(const std::vector<Value>& args, std::size_t i) {
    if (i >= args.size()) return {};
    if (const std::string* s = args[i].asText()) return *s;
    return args[i].isNull() ? std::string() : args[i].toString();
}
} // namespace

ShareToolResultCallback::ShareToolResultCallback(TextCallback success, TextCallback failure)
    : AndroidJavaProxy(kInterface) {
    auto& helper = CallbackHelper::Create(
        [success = std::move(success), failure = std::move(failure)](int code, const std::string& text) {
            // Either callback may be empty, in which case that outcome is dropped.
            if (code != 0) {
                if (failure) failure(text);
            } else if (success) {
                success(text);
            }
        },
        false);
    callbackHelper_ = Ref<CallbackHelper>(&helper);
    // Shared ownership keeps the state valid for a Java answer that comes after the helper has
    // gone.
    state_ = helper.sharedState();
}

Value ShareToolResultCallback::invoke(std::string_view method, const std::vector<Value>& args) {
    if (method == "onSuccess") onSuccess(textAt(args, 0));
    else if (method == "onFailure")
        onFailure(textAt(args, 0), textAt(args, 1), args.size() > 2 ? args[2].asInteger() : 0);
    else
        throw JavaException("java.lang.AbstractMethodError: " + std::string(kInterface) + "." +
                            std::string(method));
    return {};
}

} // namespace zq::PXSDK::TrickSDK
