/*
 * Simulates the Java side of an Android app: it registers classes in JavaWorld whose methods
 * answer from settings. A call that carries a proxy reads its answer at once, then schedules the
 * callback through later, which runs it on the Java thread of the SDK concerned. By default delays
 * run on those threads; after followEngineClock, delayed work waits in held_ until a frame
 * releases it. Settings are guarded by mu_ and held work by heldMu_. The constructor installs
 * everything and the destructor takes it down again, so the engine must outlive this object.
 */
#include "platform/android/java_stand_in.h"

#include "platform/android/android_java_proxy.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace zq {

namespace {

// The entry class's methods, as the publisher's SDK offers them.
constexpr const char* kPublisherMethods[] = {
    "SetSDKInfo",
    "InitWithEng",
    "AgreePrivacy",
    "GetClientIdInt",
    "GetClientIdString",
    "GetAppId",
    "GetGameId",
    "GetCloudId",
    "GetLoginData",
    "GetLoginLastType",
    "GetLoginByToken",
    "LoginByType",
    "LoginOut",
    "UpdateServer",
    "CheckIdentity",
    "BindAccount",
    "CheckPhoneReg",
    "GetPhoneLoginVerify",
    "GetPhoneBindVerify",
    "LoginWithPhone",
    "BindPhone",
    "BindAndLoginWithPhone",
    "SurveyUserInfo",
    "RefreshSurveyInfo",
    "Survey",
    "SurveyUpdate",
    "EasySurvey",
    "GetSurveyInfo",
    "SetUserId",
    "GATrack",
    "GAProfileTrack",
    "PushUserIdOnLoginSuccess",
    "ReceiveRemoteNoteInfo",
    "RegistLocalNotice",
    "RemoveOneLocalNotification",
    "RemoveAllLocalNotification",
    "ReceiveLocalNoteInfo",
    "CheckNotifyAuthorization",
    "JumpToSystemSetting",
    "SetYidunUIPrivacyURLString",
    "IsWxAppInstalled",
    "ExitGame",
    "thirdExtend",
    "CopyFromClipboard",
    "CopyToClipboard",
    "IsSDKExist",
    "EngRequestFunction",
    "EngRequestFunctionInt",
    "EngRequestFunctionBool",
    "EngRequestFunctionString",
    "EngRegCallBack",
};

// Each of these becomes a stub that returns an empty value.
constexpr const char* kPerfMethods[] = {
    "init",   "markLoadLevel", "markLoadLevelCompleted", "markLevelFin",   "updateNetLatency", "beginTag",
    "endTag", "setQuality",    "setTargetFrameRate",     "setVersionIden", "setLocale"};

// A JSON string comes without its quotes, anything else as its JSON text: "ok" gives ok, and the
// number 5 gives 5.
std::string textOf(const nlohmann::ordered_json& j) {
    return j.is_string() ? j.get<std::string>() : j.dump();
}

// Reads one scripted answer. An object with "error" is a failure, one with "success" a success,
// and any other value is a success whose text is the value itself. "error" is tested first, so an
// object with both keys is a failure.
JavaAnswer answerOf(const nlohmann::ordered_json& j) {
    if (j.is_object() && j.contains("error")) return {false, textOf(j["error"])};
    if (j.is_object() && j.contains("success")) return {true, textOf(j["success"])};
    return {true, textOf(j)};
}

// Null for a missing argument as well as for one that is not a proxy, so callers can treat both as
// "no callback given".
std::shared_ptr<AndroidJavaProxy> proxyArg(const std::vector<Value>& args, std::size_t i) {
    return i < args.size() ? proxyOf(args[i]) : nullptr;
}

} // namespace

JavaStandIn::JavaStandIn(Engine& engine) : JavaStandIn(engine, Options{}) {}

JavaStandIn::JavaStandIn(Engine& engine, Options options)
    : engine_(engine), options_(std::move(options)), activity_(std::make_shared<JavaObject>(kActivityClass)),
      application_(std::make_shared<JavaObject>("android.app.Application")),
      publisherThread_(std::make_unique<JavaThread>("publisher-sdk")),
      deviceThread_(std::make_unique<JavaThread>("device-helpers")),
      updateThread_(std::make_unique<JavaThread>("update-sdk")),
      supportThread_(std::make_unique<JavaThread>("support-sdk")),
      attributionThread_(std::make_unique<JavaThread>("attribution-sdk")),
      uiThread_(std::make_unique<JavaThread>("android-ui")) {
    std::string path = options_.settingsPath;
    if (path.empty())
        path =
            (std::filesystem::path(engine_.application().streamingAssetsPath) / "StandIn" / "java_world.json")
                .string();
    // A file that does not open is no error: the built-in defaults stay. One that opens but does
    // not hold a JSON object is logged, and construction goes on.
    if (std::ifstream in(path); in) {
        std::stringstream ss;
        ss << in.rdbuf();
        try {
            loadSettings(ss.str());
        } catch (const std::exception& e) {
            EngineLog::instance().error("JavaStandIn: " + path + ": " + e.what());
        }
    }
    // Attached before the methods are installed, so the main-thread queue is in place when the
    // first of them can be called.
    JavaWorld::instance().attachMainThread(&engine_.mainThreadQueue());
    installAndroidHelperStandIn();
    installDevice();
    if (options_.withPublisherSdk) installPublisher();
}

// The classes go first, because their handlers capture this and must not be reachable during the
// rest. Held work is dropped without running; its entries point at the threads destroyed below.
JavaStandIn::~JavaStandIn() {
    auto& w = JavaWorld::instance();
    for (const char* c :
         {kPublisherClass, kEnginePlayerClass, kActivityClass, kHelperClass, kClipboardClass, kShareClass,
          kSubContractClass, kUpdateSdkClass, kCrashReportClass, kSupportClass, kPerfClass, kRectClass})
        w.removeClass(c);
    // Set only when followEngineClock was called.
    if (releaseSystem_) engine_.playerLoop().removeSystem(*releaseSystem_);
    {
        std::lock_guard lk(heldMu_);
        held_.clear();
    }
    // Threads first: none of them may post into the queue once it is detached.
    uiThread_.reset();
    attributionThread_.reset();
    supportThread_.reset();
    updateThread_.reset();
    deviceThread_.reset();
    publisherThread_.reset();
    w.attachMainThread(nullptr);
}

// Merges the settings into what is already there: a method or key named in the text replaces its
// earlier entry, the others stay, and sdkExists only grows. Members of an unexpected type are
// mostly skipped; text that is not a JSON object throws before anything changes.
void JavaStandIn::loadSettings(std::string_view jsonText) {
    auto j = nlohmann::ordered_json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw std::invalid_argument("the settings are not a JSON object");
    std::lock_guard lk(mu_);
    if (j.contains("answerDelay") && j["answerDelay"].is_number()) delay_ = j["answerDelay"].get<double>();
    if (auto p = j.find("publisher"); p != j.end() && p->is_object()) {
        if (auto a = p->find("answers"); a != p->end() && a->is_object())
            for (auto& [method, v] : a->items()) {
                std::vector<JavaAnswer> list;
                // An array means several answers to one call, in order. An answer that is itself
                // an array therefore needs a second level: [[1,2]] is one answer with the text
                // [1,2].
                if (v.is_array())
                    for (auto& e : v) list.push_back(answerOf(e));
                else list.push_back(answerOf(v));
                answers_[method] = std::move(list);
            }
        if (auto m = p->find("messages"); m != p->end() && m->is_object())
            for (auto& [method, v] : m->items()) {
                std::vector<JavaStandInMessage> list;
                for (auto& e : v)
                    if (e.is_object() && e.contains("method"))
                        list.push_back(
                            {textOf(e["method"]), e.contains("text") && !e["text"].is_null()
                                                      ? std::optional<std::string>(textOf(e["text"]))
                                                      : std::nullopt});
                messages_[method] = std::move(list);
            }
        if (auto s = p->find("sdkExists"); s != p->end() && s->is_array())
            for (auto& e : *s)
                if (e.is_string()) sdkExists_.insert(e.get<std::string>());
    }
    if (auto d = j.find("device"); d != j.end() && d->is_object())
        for (auto& [key, v] : d->items()) {
            // The JSON type picks the map, and the accessors look in one map each: true goes to
            // flags_, 30 to numbers_, and 1.5 to texts_ as "1.5". A number written in quotes is
            // stored as text, so number() would give 0 for it.
            if (v.is_boolean()) flags_[key] = v.get<bool>();
            else if (v.is_number_integer()) numbers_[key] = v.get<std::int64_t>();
            else texts_[key] = textOf(v);
        }
}

// Applies to answers scheduled from now on; those already scheduled keep their time.
void JavaStandIn::setAnswerDelay(double seconds) {
    std::lock_guard lk(mu_);
    delay_ = seconds;
}
double JavaStandIn::answerDelay() const {
    std::lock_guard lk(mu_);
    return delay_;
}
// Replaces the whole list for the method. An empty list means that its callback is never invoked.
void JavaStandIn::setAnswers(const std::string& method, std::vector<JavaAnswer> answers) {
    std::lock_guard lk(mu_);
    answers_[method] = std::move(answers);
}
// These are sent whether or not the call carries a proxy, unlike the answers.
void JavaStandIn::setMessages(const std::string& method, std::vector<JavaStandInMessage> messages) {
    std::lock_guard lk(mu_);
    messages_[method] = std::move(messages);
}
// While set, a call to the method throws before any answer or message is scheduled.
void JavaStandIn::setThrows(const std::string& method, bool throws) {
    std::lock_guard lk(mu_);
    if (throws) throws_.insert(method);
    else throws_.erase(method);
}
void JavaStandIn::setDeviceText(const std::string& key, std::string value) {
    std::lock_guard lk(mu_);
    texts_[key] = std::move(value);
}
void JavaStandIn::setDeviceNumber(const std::string& key, std::int64_t value) {
    std::lock_guard lk(mu_);
    numbers_[key] = value;
}
void JavaStandIn::setDeviceFlag(const std::string& key, bool value) {
    std::lock_guard lk(mu_);
    flags_[key] = value;
}
// The three accessors below treat an unknown key as a default, not an error: empty text, 0 or
// false. Each takes mu_, so none may be called with it held.
std::string JavaStandIn::text(const std::string& key) const {
    std::lock_guard lk(mu_);
    auto it = texts_.find(key);
    return it == texts_.end() ? std::string() : it->second;
}
std::int64_t JavaStandIn::number(const std::string& key) const {
    std::lock_guard lk(mu_);
    auto it = numbers_.find(key);
    return it == numbers_.end() ? 0 : it->second;
}
bool JavaStandIn::flag(const std::string& key) const {
    std::lock_guard lk(mu_);
    auto it = flags_.find(key);
    return it != flags_.end() && it->second;
}

void JavaStandIn::waitIdle() {
    // Twice: an answer on one thread may start work on another.
    for (int round = 0; round < 2; ++round)
        for (auto* t : {publisherThread_.get(), deviceThread_.get(), updateThread_.get(),
                        supportThread_.get(), attributionThread_.get(), uiThread_.get()})
            t->waitIdle();
}

// Spaces the answers one delay apart: with a delay of 0.1 s, three answers come after 0.1, 0.2 and
// 0.3 s. The closure owns the proxy, which keeps it alive until its callback has run.
void JavaStandIn::answerLater(JavaThread& thread, std::shared_ptr<AndroidJavaProxy> proxy,
                              std::vector<JavaAnswer> answers) {
    double delay = answerDelay();
    for (std::size_t i = 0; i < answers.size(); ++i)
        later(thread, delay * static_cast<double>(i + 1), [proxy, a = answers[i]] {
            proxy->invoke(a.success ? "onSuccess" : "onError", {Value(a.text)});
        });
}

// Switches delays from the threads' own timing to the engine's unscaled time, so they advance with
// frames. The exchange makes repeated calls harmless, as a second system would otherwise be added.
// Work already posted to a thread is not moved over.
void JavaStandIn::followEngineClock() {
    if (engineClock_.exchange(true)) return;
    // Gives work scheduled before the first release a proper starting time.
    engineNow_.store(engine_.time().unscaledTime());
    releaseSystem_ = engine_.playerLoop().addSystem(
        Phase::FrameBegin, "JavaStandIn: answers on the engine's clock", [this] { releaseHeld(); });
}

// The one way delayed work gets scheduled. Without the engine's clock, or with no delay, it goes
// straight to the thread; otherwise it is held until its due time, so a delay of 0.5 s at engine
// time 10 is due at 10.5. waitIdle does not see held work, because no thread has it yet.
void JavaStandIn::later(JavaThread& thread, double delaySeconds, std::function<void()> work) {
    if (!engineClock_.load() || delaySeconds <= 0) return thread.post(delaySeconds, std::move(work));
    // Java threads post too (an answer starting more work): the time is the
    // engine's as the main thread last saw it.
    std::lock_guard lk(heldMu_);
    // The running number keeps entries with equal due times in the order they were scheduled.
    held_.push_back({engineNow_.load() + delaySeconds, heldOrder_++, &thread, std::move(work)});
}

// Runs at the start of each frame. It refreshes the time that later uses, takes the due entries
// out under the lock and posts them after releasing it.
void JavaStandIn::releaseHeld() {
    const double now = engine_.time().unscaledTime();
    engineNow_.store(now);
    std::vector<Held> due;
    {
        std::lock_guard lk(heldMu_);
        auto split =
            std::stable_partition(held_.begin(), held_.end(), [now](const Held& h) { return h.due > now; });
        due.assign(std::make_move_iterator(split), std::make_move_iterator(held_.end()));
        held_.erase(split, held_.end());
    }
    // Due time first, then scheduling order, so a long frame that releases several answers at once
    // still posts them in sequence.
    std::sort(due.begin(), due.end(), [](const Held& a, const Held& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (auto& h : due) h.thread->post(0, std::move(h.work));
}

// Handles all the publisher methods. The script for the method is copied under the lock, then a
// throw, the proxy's answers and the messages to the scene object follow from the copies. The
// return value is separate from the answers and does not wait for them.
Value JavaStandIn::publisherCall(const std::string& method, const std::vector<Value>& args) {
    std::vector<JavaAnswer> answers;
    std::vector<JavaStandInMessage> messages;
    bool throws = false;
    bool exists = false;
    double delay = 0;
    {
        // This block must end before answerLater, which takes mu_ again through answerDelay.
        std::lock_guard lk(mu_);
        throws = throws_.count(method) > 0;
        if (auto it = answers_.find(method); it != answers_.end()) answers = it->second;
        if (auto it = messages_.find(method); it != messages_.end()) messages = it->second;
        if (method == "IsSDKExist" && !args.empty() && args[0].asText())
            exists = sdkExists_.count(*args[0].asText()) > 0;
        delay = delay_;
    }
    if (throws) throw JavaException("java.lang.IllegalStateException: " + method + " failed");
    // The callback is expected as the second argument; without one the scripted answers are
    // dropped.
    if (auto proxy = proxyArg(args, 1)) answerLater(*publisherThread_, proxy, std::move(answers));
    // The messages share one delay, so they come due together instead of spaced out like the
    // answers.
    for (auto& m : messages)
        later(*publisherThread_, delay,
              [m] { JavaWorld::instance().sendMessage(kCallBackObject, m.method, m.text); });
    // Callers of these methods read a typed result; for the rest an empty value will do.
    if (method == "IsSDKExist") return Value(exists);
    if (method == "EngRequestFunctionInt") return Value(0);
    if (method == "EngRequestFunctionBool") return Value(false);
    if (method == "EngRequestFunctionString") return Value("");
    return {};
}

void JavaStandIn::installPublisher() {
    auto& w = JavaWorld::instance();
    for (const char* m : kPublisherMethods)
        w.defineStatic(kPublisherClass, m, [this, method = std::string(m)](const std::vector<Value>& args) {
            return publisherCall(method, args);
        });
}

// Installs the methods that answer from the device settings, and the activity with the objects
// reached through it. Handlers read settings when called, so a setter used later still counts for
// the next call. Methods that return an empty value and do nothing else are there to be callable.
void JavaStandIn::installDevice() {
    auto& w = JavaWorld::instance();
    w.defineStaticField(kEnginePlayerClass, "currentActivity", toJava(activity_));

    // The developer's helper: the packaged-file and device-fact methods come
    // from installAndroidHelperStandIn; these read the settings.
    w.defineStatic(kHelperClass, "getNotificationStatus",
                   [this](const std::vector<Value>&) { return Value(flag("notificationStatus")); });
    w.defineStatic(kHelperClass, "openNotificationSettings",
                   [](const std::vector<Value>&) { return Value(); });
    w.defineStatic(kHelperClass, "getVersionCode", [this](const std::vector<Value>&) {
        return Value(static_cast<int>(number("versionCode")));
    });
    w.defineStatic(kHelperClass, "getObbFile",
                   [this](const std::vector<Value>&) { return Value(text("obbFile")); });
    w.defineStatic(kHelperClass, "getExternalFileDir",
                   [this](const std::vector<Value>&) { return Value(text("externalFileDir")); });
    // A map of at most one pair, kept as a field of the object. With fewer than two arguments or a
    // key that is not text, the map is empty.
    w.defineStatic(kHelperClass, "buildHashMap", [](const std::vector<Value>& args) {
        auto map = std::make_shared<JavaObject>("java.util.HashMap");
        if (args.size() >= 2 && args[0].asText()) map->setField(*args[0].asText(), args[1]);
        return toJava(map);
    });

    // The activity: its photo helper, splash view, application and device id.
    auto photo = std::make_shared<JavaObject>("com.ombrel.yolt.PhotoHelper");
    for (const char* m : {"getPic", "takePhoto"})
        photo->defineMethod(m, [this](const std::vector<Value>& args) {
            if (auto proxy = proxyArg(args, 0)) {
                // Read at the time of the call, so a change of "photoPath" during the delay does
                // not affect this answer.
                std::string path = text("photoPath");
                later(*deviceThread_, answerDelay(),
                      [proxy, path] { proxy->invoke("onSuccess", {Value(path)}); });
            }
            return Value();
        });
    auto splash = std::make_shared<JavaObject>("com.ombrel.yolt.SplashView");
    splash->defineMethod("remove", [](const std::vector<Value>&) { return Value(); });
    activity_->setField("photoHelper", toJava(photo));
    activity_->setField("splashView", toJava(splash));
    activity_->defineMethod("getApplication",
                            [this](const std::vector<Value>&) { return toJava(application_); });
    activity_->defineMethod("getDeviceId",
                            [this](const std::vector<Value>&) { return Value(text("deviceId")); });
    activity_->defineMethod("runOnUiThread", [this](const std::vector<Value>& args) {
        // Posted directly with no delay, so it never waits for the engine's clock or the answer
        // delay.
        if (auto proxy = proxyArg(args, 0)) uiThread_->post(0, [proxy] { proxy->invoke("run", {}); });
        return Value();
    });
    // The engine's player and its view: the visible frame is the screen less
    // the soft keyboard ("keyboardHeight" in native pixels; 0, hidden, by
    // default). No text-input dialog is open.
    w.defineConstructor(kRectClass, [](const std::vector<Value>&) {
        auto rect = std::make_shared<JavaObject>(kRectClass);
        rect->setField("top", Value(0));
        rect->setField("bottom", Value(0));
        // The method is stored inside the rectangle, so capturing the rectangle strongly would
        // form a cycle that never frees it.
        std::weak_ptr<JavaObject> self = rect;
        rect->defineMethod("height", [self](const std::vector<Value>&) {
            auto r = self.lock();
            return Value(r ? static_cast<int>(r->field("bottom").asInteger() - r->field("top").asInteger())
                           : 0);
        });
        return rect;
    });
    auto view = std::make_shared<JavaObject>("android.view.View");
    // Fills the caller's rectangle instead of returning one, as the Android method does. On a
    // screen 1920 high with a keyboard of 800, bottom becomes 1120 and height() then gives 1120.
    view->defineMethod("getWindowVisibleDisplayFrame", [this](const std::vector<Value>& args) {
        auto rect = args.empty() ? nullptr : args[0].unbox<JavaObject>();
        if (!rect) throw JavaException("java.lang.NullPointerException: getWindowVisibleDisplayFrame(null)");
        rect->setField("top", Value(0));
        rect->setField("bottom", Value(static_cast<int>(engine_.screen().height - number("keyboardHeight"))));
        return Value();
    });
    auto player = std::make_shared<JavaObject>(kEnginePlayerClass);
    player->defineMethod("getView", [view](const std::vector<Value>&) { return toJava(view); });
    // Defined with an empty value on purpose: reading an undefined field throws, while this one
    // reads as null.
    player->setField(kPlayerInputDialogField, Value());
    activity_->setField(kActivityPlayerField, toJava(player));
    w.defineStatic(kActivityClass, "InitBugly", [](const std::vector<Value>&) { return Value(); });
    w.defineStatic(kCrashReportClass, "setUserId", [](const std::vector<Value>&) { return Value(); });
    w.defineStatic(kCrashReportClass, "setHandleUncaughtErrors",
                   [](const std::vector<Value>&) { return Value(); });

    w.defineStatic(kClipboardClass, "copyText", [](const std::vector<Value>&) { return Value(); });
    w.defineStatic(kSubContractClass, "gaProfileTrackId", [](const std::vector<Value>&) { return Value(); });
    w.defineStatic(kShareClass, "ShareLink", [this](const std::vector<Value>& args) {
        // The channel is argument 1 and the callback argument 4. The outcome is read now, not on
        // delivery; onFailure gets channel, message and code, onSuccess just the channel.
        auto proxy = proxyArg(args, 4);
        std::string channel = args.size() > 1 && args[1].asText() ? *args[1].asText() : std::string();
        if (proxy) {
            bool fail = flag("shareFails");
            std::string msg = text("shareErrorMessage");
            int code = static_cast<int>(number("shareErrorCode"));
            later(*deviceThread_, answerDelay(), [=] {
                if (fail) proxy->invoke("onFailure", {Value(channel), Value(msg), Value(code)});
                else proxy->invoke("onSuccess", {Value(channel)});
            });
        }
        return Value();
    });

    w.defineStatic(kUpdateSdkClass, "queryUpdate", [this](const std::vector<Value>& args) {
        if (auto proxy = proxyArg(args, 1)) {
            // An unset "updateResult" reports 0.
            int code = static_cast<int>(number("updateResult"));
            later(*updateThread_, answerDelay(),
                  [proxy, code] { proxy->invoke("onUpdateResult", {Value(code)}); });
        }
        return Value();
    });
    w.defineStatic(kUpdateSdkClass, "setPrivacyChecked", [](const std::vector<Value>&) { return Value(); });

    for (const char* m : {"init", "showConversation", "updateLanguage", "updateUserInfo", "resetUserInfo"})
        w.defineStatic(kSupportClass, m, [](const std::vector<Value>&) { return Value(); });
    // Reports the count once per call; nothing repeats it.
    w.defineStatic(kSupportClass, "startUnreadMessageCountPolling", [this](const std::vector<Value>& args) {
        if (auto proxy = proxyArg(args, 0)) {
            int count = static_cast<int>(number("unreadCount"));
            later(*supportThread_, answerDelay(),
                  [proxy, count] { proxy->invoke("onMessageCountArrived", {Value(count)}); });
        }
        return Value();
    });

    for (const char* m : kPerfMethods)
        w.defineStatic(kPerfClass, m, [](const std::vector<Value>&) { return Value(); });
}

// The delay is counted from this call. The message is addressed to a scene object by name, so no
// proxy is involved.
void JavaStandIn::sendAttribution(const std::string& objectName, const std::string& method,
                                  const std::string& text) {
    later(*attributionThread_, answerDelay(),
          [=] { JavaWorld::instance().sendMessage(objectName, method, std::optional<std::string>(text)); });
}

// Both messages get the same delay on the same thread. On the engine's clock, their scheduling
// order puts the conversion data first.
void JavaStandIn::deliverAttribution(const std::string& objectName) {
    sendAttribution(objectName, "onConversionDataSuccess", text("conversionData"));
    sendAttribution(objectName, "onAppOpenAttribution", text("attributionData"));
}

} // namespace zq
