#pragma once
#include "platform/android/android_java_proxy.h"

#include <functional>
#include <string>

namespace zq::PXSDK::TrickSDK {

// The photo helper's answer ("com.ombrel.yolt.PhotoCallback"): the path of a
// temporary file with the picture, given to the callback at once on the Java
// thread that delivers it. The caller hands it to the main thread itself.
class PhotoCallback : public AndroidJavaProxy {
public:
    static constexpr const char* kInterface = "com.ombrel.yolt.PhotoCallback";
    using Callback = std::function<void(const std::string& photoTempPath)>;

    explicit PhotoCallback(Callback callback)
        : AndroidJavaProxy(kInterface), callback_(std::move(callback)) {}
    Value invoke(std::string_view method, const std::vector<Value>& args) override;
    void onSuccess(const std::string& photoTempPath) {
        if (callback_) callback_(photoTempPath);
    }

private:
    const Callback callback_;
};

} // namespace zq::PXSDK::TrickSDK
