/*
 * Exposes SDKAgent to the scripts as a table of static functions and properties. The lambdas turn
 * script arguments into what SDKAgent takes, above all script functions into C++ callbacks, which
 * the helpers text, integer and integerOnMain do. The first two call the script on whichever
 * thread runs the callback, so they suit answers that arrive on the main thread; integerOnMain is
 * for an answer from a Java thread. A new binding has to pick its helper by that rule.
 */
#include "platform/engine/engine.h"
#include "platform/lua/lua_bind.h"
#include "sdk/lua/sdk_lua_classes.h"
#include "sdk/sdk_agent.h"

namespace zq {

namespace {

using PXSDK::SDKAgent;
using TextFn = Delegate<void(std::string)>;
using IntFn = Delegate<void(int)>;
using VoidFn = Delegate<void()>;

// An omitted script function becomes an empty callback. Wrapped in the lambda it would test as
// set, and code that asks whether a callback was given would get the wrong answer. The delegate is
// captured by value because the answer may come long after the binding call has returned.
SDKAgent::TextCallback text(TextFn f) {
    if (!f) return nullptr;
    return [f](const std::string& t) { f(t); };
}
// The same conversion for answers that are numbers, with the same treatment of a missing function.
SDKAgent::IntCallback integer(IntFn f) {
    if (!f) return nullptr;
    return [f](int v) { f(v); };
}

// The update result comes on a Java thread and reaches the script on the main
// thread, at the start of the next frame: Lua is the main thread's alone. (The
// photo answers, the other Java-thread ones, reach the scripts through
// ZqUtil's photo helpers, which read the file on the main thread.)
SDKAgent::IntCallback integerOnMain(IntFn f) {
    // Tested before the queue is looked up, so without a script function nothing is ever posted.
    if (!f) return nullptr;
    // Looked up now, while the script's call is running, so the lambda, which runs on a Java
    // thread, need not ask for the current engine.
    MainThreadQueue* queue = &Engine::current().mainThreadQueue();
    // The code is copied into the posted task, since the Java thread's call has returned by the
    // time the task runs. For code 11 the Java side returns at once, and the script sees 11 when
    // the queue is next emptied.
    return [f, queue](int v) { queue->post([f, v] { f(v); }); };
}

} // namespace

// Registers the whole SDKAgent table. The names and the argument order are the scripts' interface:
// a change to either breaks the scripts that use it, although the C++ code still compiles.
void bindSDKAgent(lua::LuaState& state) {
    using PXSDK::GASDK::ParamsBuilder;
    // UserID can be read and written, and takes an optional so that a script can clear it.
    // IsFirebaseAvailable has only a getter and is read-only for scripts. LogoutAccount also
    // accepts a missing name, which it passes on as an empty text, while ExitGameByChannel passes
    // its optional on unchanged.
    lua::ClassBuilder<SDKAgent>(state, "SDKAgent")
        .staticProperty(
            "UserID", [] { return SDKAgent::UserID; },
            [](std::optional<std::string> v) { SDKAgent::UserID = std::move(v); })
        .staticField<&SDKAgent::afConversionData>("afConversionData")
        .staticField<&SDKAgent::afAttributionData>("afAttributionData")
        .staticProperty("IsFirebaseAvailable", [] { return SDKAgent::IsFirebaseAvailable; })
        .staticFunction("SetSDKInfo", [] { SDKAgent::SetSDKInfo(); })
        .staticFunction("AgreePrivacy", [] { SDKAgent::AgreePrivacy(); })
        .staticFunction("InitSDK", [] { SDKAgent::InitSDK(); })
        .staticFunction("GetClientId", [](TextFn f) { SDKAgent::GetClientId(text(f)); })
        .staticFunction("GetClientIdInt", [](IntFn f) { SDKAgent::GetClientIdInt(integer(f)); })
        .staticFunction("GetAppId", [](TextFn f) { SDKAgent::GetAppId(text(f)); })
        .staticFunction("GetGameId", [](TextFn f) { SDKAgent::GetGameId(text(f)); })
        .staticFunction("GetCloudId", [](TextFn f) { SDKAgent::GetCloudId(text(f)); })
        .staticFunction("TryAutoLogin", [](TextFn f) { SDKAgent::TryAutoLogin(text(f)); })
        .staticFunction("LoginByChannel",
                        [](const std::string& id, TextFn f) { SDKAgent::LoginByChannel(id, text(f)); })
        .staticFunction("BindAccountWithChannel",
                        [](const std::string& uid, const std::string& id, TextFn f) {
                            // The user id comes first and the channel id second; both are texts,
                            // so swapping them would compile unnoticed.
                            SDKAgent::BindAccountWithChannel(uid, id, text(f));
                        })
        .staticFunction("LogoutAccount",
                        [](std::optional<std::string> n) { SDKAgent::LogoutAccount(n.value_or("")); })
        .staticFunction("UpdateLoginServer", [](const std::string& url) { SDKAgent::UpdateLoginServer(url); })
        .staticFunction("GetLoginServer", [] { return SDKAgent::GetLoginServer(); })
        .staticFunction("LoginAsGuest", [](TextFn f) { SDKAgent::LoginAsGuest(text(f)); })
        .staticFunction("LoginByToken", [](TextFn f) { SDKAgent::LoginByToken(text(f)); })
        .staticFunction("BindPhone", [](const std::string& p, const std::string& c,
                                        TextFn f) { SDKAgent::BindPhone(p, c, text(f)); })
        .staticFunction("GetPhoneVerify",
                        [](const std::string& p, TextFn f) { SDKAgent::GetPhoneVerify(p, text(f)); })
        .staticFunction("IdentityAuthenticate",
                        [](const std::string& id, const std::string& name, TextFn ok, TextFn fail) {
                            // Success and failure have separate script functions, converted one by
                            // one, so a script may leave out either.
                            SDKAgent::IdentityAuthenticate(id, name, text(ok), text(fail));
                        })
        .staticFunction("RegisterAddictionInfoListener",
                        [](TextFn f) { SDKAgent::RegisterAddictionInfoListener(text(f)); })
        .staticFunction("RefreshAddictionInfo", [] { SDKAgent::RefreshAddictionInfo(); })
        .staticFunction("GATrack",
                        [](const std::string& type, const std::string& name,
                           std::shared_ptr<ParamsBuilder> b) { SDKAgent::GATrack(type, name, b.get()); })
        .staticFunction("GAProfileTrack",
                        [](const std::string& type, std::shared_ptr<ParamsBuilder> b) {
                            // SDKAgent gets a bare pointer, null when the script gave no builder.
                            // The shared_ptr parameter keeps the builder alive until this call
                            // returns, and no longer than that on its own.
                            SDKAgent::GAProfileTrack(type, b.get());
                        })
        .staticFunction("HWSubContractGAProfile", [] { SDKAgent::HWSubContractGAProfile(); })
        .staticFunction("PushEnableCallback", [] { SDKAgent::PushEnableCallback(); })
        .staticFunction("PushRegisterMessageReceiveCallback",
                        [](TextFn f) { SDKAgent::PushRegisterMessageReceiveCallback(text(f)); })
        .staticFunction("PushRegisterMessageClickCallback",
                        [](TextFn f) { SDKAgent::PushRegisterMessageClickCallback(text(f)); })
        .staticFunction("PushSetUserId", [](const std::string& id) { SDKAgent::PushSetUserId(id); })
        .staticFunction("GetApplicationNotificationStatus",
                        [] { return SDKAgent::GetApplicationNotificationStatus(); })
        .staticFunction("OpenApplicationNotificationSettings",
                        [] { SDKAgent::OpenApplicationNotificationSettings(); })
        .staticFunction("CopyTextToClipboard", [](const std::string& t) { SDKAgent::CopyTextToClipboard(t); })
        .staticFunction("ShareLink",
                        [](const std::string& ch, const std::string& title, const std::string& uri, TextFn ok,
                           TextFn fail) { SDKAgent::ShareLink(ch, title, uri, text(ok), text(fail)); })
        .staticFunction(
            "CreateWebView",
            // Three arguments show the page at once.
            [](const std::string& url, const Value& rect, VoidFn onClose, bool autoShow) -> Value {
                // The rectangle is taken as a plain Value so that a script can pass nil for it.
                // The result is kept in a local so that the pointer from get() stays valid
                // throughout the call below.
                auto t = rect.asObjectOf<Transform>();
                std::function<void()> close;
                // Set only for a real script function, for the same reason as in text(): the view
                // must be able to tell that no close callback was given.
                if (onClose) close = [onClose] { onClose(); };
                WebViewObject* view = SDKAgent::CreateWebView(url, t.get(), std::move(close), autoShow);
                // The script receives a shared pointer to the view, or nil when none was created,
                // so it should test the result before calling methods such as Show or Close.
                return view ? Value(view->shared_from_this()) : Value();
            },
            lua::defaults(true))
        .staticFunction("AIHelpConversation",
                        [](bool human, bool needHuman) { SDKAgent::AIHelpConversation(human, needHuman); })
        .staticFunction("AIHelpUpdateLang", [](const std::string& l) { SDKAgent::AIHelpUpdateLang(l); })
        .staticFunction("AIHelpUpdateUserInfo",
                        [](const std::string& id, const std::string& name, const std::string& tags,
                           const std::string& server, const std::string& data) {
                            // Five texts in a row, which the compiler cannot tell apart: id, name,
                            // tags, server, data.
                            SDKAgent::AIHelpUpdateUserInfo(id, name, tags, server, data);
                        })
        .staticFunction("AIHelpResetUserInfo", [] { SDKAgent::AIHelpResetUserInfo(); })
        .staticFunction("CheckUpdate", [] { SDKAgent::CheckUpdate(); })
        .staticFunction("CheckUpdateWithCallback",
                        [](IntFn f) { SDKAgent::CheckUpdateWithCallback(integerOnMain(f)); })
        .staticFunction("LBAgreePrivacy", [] { SDKAgent::LBAgreePrivacy(); })
        .staticFunction("InitBugly", [] { SDKAgent::InitBugly(); })
        .staticFunction("RemoveSplash", [] { SDKAgent::RemoveSplash(); })
        .staticFunction("ExitGameByChannel", [](std::optional<std::string> m,
                                                TextFn f) { SDKAgent::ExitGameByChannel(m, text(f)); })
        .staticFunction("UploadUserInfo2Oppo",
                        [](int p, int c, TextFn f) { SDKAgent::UploadUserInfo2Oppo(p, c, text(f)); })
        .staticFunction("ThirdExtendWithCallback",
                        [](const std::string& n, const std::string& j, TextFn f) {
                            SDKAgent::ThirdExtendWithCallback(n, j, text(f));
                        })
        .staticFunction("AFSendEvent", [](const std::string& e, const std::string& k,
                                          const std::string& v) { SDKAgent::AFSendEvent(e, k, v); })
        .staticFunction("FirebaseSendEvent",
                        [](const std::string& e, const std::string& k, const std::string& v) {
                            SDKAgent::FirebaseSendEvent(e, k, v);
                        })
        .staticFunction("OpenStoreRating", [] { SDKAgent::OpenStoreRating(); });
}

} // namespace zq
