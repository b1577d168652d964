// The agent's device side: notices, clipboard, sharing, photos, web view,
// customer service, incremental update, the other SDKs' start and exit.
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/android/android_java_proxy.h"
#include "platform/android/web_view_object.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "sdk/android_plugin.h"
#include "sdk/photo_callback.h"
#include "sdk/query_update_callback.h"
#include "sdk/sdk_agent.h"
#include "sdk/sdk_interface.h"
#include "sdk/sdk_java_names.h"
#include "sdk/share_tool_result_callback.h"

namespace zq::PXSDK {

using SDKFramework::SDKInterface;

namespace {

// The customer-service SDK's unread count, called on the SDK's thread: the
// count goes to the main thread as a timer event of the bus.
class UnreadCountListener : public AndroidJavaProxy {
public:
    // The proxy stands for the Java interface named by kSupportCountInterface; its calls from Java
    // arrive in invoke() by method name.
    UnreadCountListener() : AndroidJavaProxy(JavaNames::kSupportCountInterface) {}
    Value invoke(std::string_view method, const std::vector<Value>& args) override {
        // A call of another name fails as an abstract method does in Java, so it is not mistaken
        // for a count.
        if (method != "onMessageCountArrived")
            throw JavaException("java.lang.AbstractMethodError: " + javaInterface() + "." +
                                std::string(method));
        // A call without arguments counts as 0 unread; otherwise the first argument is narrowed to
        // 32 bits before it goes into the event.
        auto count = static_cast<std::int32_t>(args.empty() ? 0 : args[0].asInteger());
        ZqEventMgr::Instance().SendTimerEvent(ZqEventType::AIHELP_MESSAGE_COUNT_POLL, count, 0.1f, 1);
        return {};
    }
};

// A Java Runnable whose run() calls the action on the Android UI thread.
class Runnable : public AndroidJavaProxy {
public:
    explicit Runnable(std::function<void()> action)
        : AndroidJavaProxy("java.lang.Runnable"), action_(std::move(action)) {}
    Value invoke(std::string_view method, const std::vector<Value>&) override {
        // Another method name or an empty action does nothing and gives an empty value, where
        // UnreadCountListener would throw.
        if (method == "run" && action_) action_();
        return {};
    }

private:
    // The action lives as long as this proxy. What it captures by reference must last until the UI
    // thread has run it.
    const std::function<void()> action_;
};

// Builds a new class handle for each call, so the customer-service methods keep no Java state
// between them.
AndroidJavaClass supportSdk() { return AndroidJavaClass(JavaNames::kSupportClass); }

} // namespace

// As long as no activity is held, each call asks the player class again; once one is held, later
// calls return it without a new lookup.
AndroidJavaObject SDKAgent::EngActivity() {
    if (!engActivity_)
        engActivity_ = AndroidJavaObject::from(
            AndroidJavaClass(JavaNames::kEnginePlayerClass).GetStatic("currentActivity"));
    return engActivity_;
}

// Register the receive and click callbacks before this call: SDKCallBackListener drops a message
// whose slot is still empty.
void SDKAgent::PushEnableCallback() { SDKInterface::ReceiveRemoteNoteInfo(); }

// Replaces the callback registered before. The slot holds a wrapper, so it counts as filled even
// for an empty callback; the test inside then drops the text.
void SDKAgent::PushRegisterMessageReceiveCallback(TextCallback callback) {
    SDKInterface::s_ReceiveRemoteNoteInfoCallBack = [callback](const std::string& text) {
        if (callback) callback(text);
    };
}

// Fills a slot of its own, so clicks and arrivals can be registered or replaced independently.
void SDKAgent::PushRegisterMessageClickCallback(TextCallback callback) {
    SDKInterface::s_ReceiveRemoteNoteInfoClickCallBack = [callback](const std::string& text) {
        if (callback) callback(text);
    };
}

bool SDKAgent::GetApplicationNotificationStatus() {
    EngineLog::instance().info("GetApplicationNotificationStatus");
    return AndroidPlugin::GetNotificationStatus();
}

void SDKAgent::OpenApplicationNotificationSettings() {
    EngineLog::instance().info("OpenApplicationNotificationSettings");
    AndroidPlugin::OpenNotificationSettings();
}

void SDKAgent::CopyTextToClipboard(const std::string& input) {
    AndroidJavaClass(JavaNames::kClipboardClass).CallStatic("copyText", EngActivity(), input);
}

void SDKAgent::ShareLink(const std::string& channelName, const std::string& title, const std::string& uri,
                         TextCallback successCallback, TextCallback failureCallback) {
    // The title and address are the player's to share, not the log's.
    EngineLog::instance().info("ShareLink: channelName: " + channelName);
    // The proxy takes over both callbacks. This local pointer stays valid after the call below,
    // because the catch block needs it to reach the helper.
    auto proxy = std::make_shared<TrickSDK::ShareToolResultCallback>(std::move(successCallback),
                                                                     std::move(failureCallback));
    try {
        AndroidJavaClass(JavaNames::kShareClass)
            .CallStatic("ShareLink", EngActivity(), channelName, title, uri,
                        std::shared_ptr<AndroidJavaProxy>(proxy));
    } catch (...) {
        // No answer comes for a call that threw.
        if (auto* h = proxy->callbackHelper()) destroyImmediate(h->gameObject());
        // Passed on after the clean-up, so the caller still learns of the Java exception; without
        // the clean-up the helper's object would stay behind.
        throw;
    }
}

// The Java helper is read from the activity's photoHelper field on every call. The local proxy
// pointer ends with this method, so the answer relies on the reference handed to Java.
void SDKAgent::GetPictureFromGallery(TextCallback callback) {
    auto proxy = std::make_shared<TrickSDK::PhotoCallback>(std::move(callback));
    EngActivity().GetObject("photoHelper").Call("getPic", std::shared_ptr<AndroidJavaProxy>(proxy));
}

void SDKAgent::TakePhoto(TextCallback callback) {
    auto proxy = std::make_shared<TrickSDK::PhotoCallback>(std::move(callback));
    EngActivity().GetObject("photoHelper").Call("takePhoto", std::shared_ptr<AndroidJavaProxy>(proxy));
}

// The view belongs to the new game object, not to the caller. The returned pointer is for use
// while the view is open; webView_ follows the view created last.
WebViewObject* SDKAgent::CreateWebView(const std::string& url, Transform* sizeReferenceRectTransform,
                                       std::function<void()> onCloseByNative, bool autoShow) {
    auto& obj = GameObject::create("WebView");
    auto& view = obj.addComponent<WebViewObject>();
    // Keeps the page open when the game changes scenes.
    Engine::current().scenes().dontDestroyOnLoad(obj);
    // Set before Load and Show, so an early close already finds the handler. The caller's function
    // runs first and webView_ is cleared after it.
    view.SetShouldClose([onCloseByNative = std::move(onCloseByNative)] {
        if (onCloseByNative) onCloseByNative();
        webView_.reset();
        return true;
    });
    view.SetReferenceRectTransform(sizeReferenceRectTransform);
    view.Load(url);
    // With autoShow false the page loads but stays unshown until the caller calls Show on the
    // returned view.
    if (autoShow) view.Show(false, WebViewObject::Edge::None, 0.4f);
    webView_ = Ref<WebViewObject>(&view);
    return &view;
}

void SDKAgent::AIHelpConversation(bool isHumanPage, bool needHumanInBotPage) {
    // The page choice becomes a number: AIHelpConversation(true, false) sends 2 and false, while a
    // false isHumanPage sends 1.
    supportSdk().CallStatic("showConversation", isHumanPage ? 2 : 1, needHumanInBotPage);
}

void SDKAgent::AIHelpUpdateLang(const std::string& langCode) {
    supportSdk().CallStatic("updateLanguage", langCode);
}

void SDKAgent::AIHelpUpdateUserInfo(const std::string& userId, const std::string& userName,
                                    const std::string& userTags, const std::string& serverId,
                                    const std::string& customData) {
    // The user data goes out before polling starts. Each call of this method hands over a new
    // listener, whose counts come back as AIHELP_MESSAGE_COUNT_POLL events.
    supportSdk().CallStatic("updateUserInfo", userId, userName, userTags, serverId, customData);
    supportSdk().CallStatic("startUnreadMessageCountPolling",
                            std::shared_ptr<AndroidJavaProxy>(std::make_shared<UnreadCountListener>()));
}

void SDKAgent::AIHelpResetUserInfo() { supportSdk().CallStatic("resetUserInfo"); }

void SDKAgent::CheckUpdate() {
    // Both optional arguments are null, so the game gets no result code; CheckUpdateWithCallback
    // is the variant that reports one.
    AndroidJavaClass(JavaNames::kUpdateSdkClass).CallStatic("queryUpdate", EngActivity(), nullptr, nullptr);
}

void SDKAgent::CheckUpdateWithCallback(IntCallback callback) {
    EngineLog::instance().info("CheckUpdateWithCallback");
    auto proxy = std::make_shared<TrickSDK::QueryUpdateCallback>(std::move(callback));
    AndroidJavaClass(JavaNames::kUpdateSdkClass)
        .CallStatic("queryUpdate", EngActivity(), std::shared_ptr<AndroidJavaProxy>(proxy), nullptr);
}

void SDKAgent::LBAgreePrivacy() {
    // The update SDK is given the application object, not the activity that the other calls here
    // pass.
    Value application = EngActivity().Call("getApplication");
    AndroidJavaClass(JavaNames::kUpdateSdkClass).CallStatic("setPrivacyChecked", application);
}

void SDKAgent::InitBugly() {
    AndroidJavaObject activity = EngActivity();
    // The next line reads the class name through activity.object(), so an empty handle has to stop
    // here.
    if (!activity) throw JavaException("java.lang.NullPointerException: no current activity");
    // InitBugly is a static method of the activity's own run-time class, so that class must
    // provide it.
    AndroidJavaClass(activity.object()->className()).CallStatic("InitBugly");
    // Set only after the call has returned: if it throws, CrashReportStarted() stays false.
    crashReportStarted_ = true;
}

void SDKAgent::RemoveSplash() { EngActivity().GetObject("splashView").Call("remove", false); }

// The wrapper is never empty, so ExitGame's callback test passes and the request goes out even
// when the caller gave no callback. The answer's number is dropped and only its text is passed on.
void SDKAgent::ExitGameByChannel(const std::optional<std::string>& channelExitMethod, TextCallback callback) {
    SDKInterface::ExitGame(channelExitMethod, [callback](int, const std::string& text) {
        if (callback) callback(text);
    });
}

void SDKAgent::UploadUserInfo2Oppo(int pointValue, int combatValue, TextCallback callback) {
    SDKInterface::UploadUser(pointValue, combatValue, [callback](int, const std::string& text) {
        if (callback) callback(text);
    });
}

// Writes a log line and opens nothing.
void SDKAgent::OpenStoreRating() { EngineLog::instance().info("DomesticVersion Android Store rating"); }

// Android runs the action at once when already on the UI thread and queues it otherwise, so it may
// still be pending when this returns.
void SDKAgent::RunOnUIThread(std::function<void()> action) {
    EngActivity().Call("runOnUiThread",
                       std::shared_ptr<AndroidJavaProxy>(std::make_shared<Runnable>(std::move(action))));
}

} // namespace zq::PXSDK
