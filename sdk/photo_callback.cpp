/*
 * Passes a Java call on to onSuccess. Any other method name throws the error Java itself raises
 * for a method without a body.
 */
#include "sdk/photo_callback.h"

#include "platform/android/java_world.h"

namespace zq::PXSDK::TrickSDK {

Value PhotoCallback::invoke(std::string_view method, const std::vector<Value>& args) {
    if (method != "onSuccess")
        throw JavaException("java.lang.AbstractMethodError: " + std::string(kInterface) + "." +
                            std::string(method));
    // A missing or non-text argument becomes an empty path, so the callback still runs.
    const std::string* path = args.empty() ? nullptr : args[0].asText();
    onSuccess(path ? *path : std::string());
    return {};
}

} // namespace zq::PXSDK::TrickSDK
