/*
 * Passes the Java side's update result on to onUpdateResult and throws for any other method name.
 */
#include "sdk/query_update_callback.h"

#include "platform/android/java_world.h"

namespace zq::PXSDK::TrickSDK {

Value QueryUpdateCallback::invoke(std::string_view method, const std::vector<Value>& args) {
    if (method != "onUpdateResult")
        throw JavaException("java.lang.AbstractMethodError: " + std::string(kInterface) + "." +
                            std::string(method));
    // A call without arguments is reported as code 0.
    onUpdateResult(args.empty() ? 0 : static_cast<int>(args[0].asInteger()));
    return {};
}

} // namespace zq::PXSDK::TrickSDK
