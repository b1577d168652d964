#pragma once
#include "platform/android/java_object.h"
#include "platform/android/java_thread.h"
#include "platform/android/java_world.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

class Engine;

// One answer of a Java method through its callback proxy.
struct JavaAnswer {
    bool success = true;
    std::string text;
};

// One named message the Java side sends after a call.
struct JavaStandInMessage {
    std::string method;
    std::optional<std::string> text;
};

// The Java side of the application package as a desktop build carries it:
// the publisher SDK's entry class, the developer's helper classes, the current
// activity with its photo helper and splash view, and the vendor SDKs (crash
// reporting, customer service, incremental update, attribution, performance
// marks). Each SDK answers from its own thread after the answer delay; the
// answers come from a settings file in the package (StandIn/java_world.json),
// and tests may change them. Every call lands in JavaWorld's record.
//
// Made on the main thread once the engine exists; destroying it removes the
// classes, stops the threads (dropping answers not yet given) and detaches
// the message delivery.
class JavaStandIn {
public:
    static constexpr const char* kPublisherClass = "com.SDKAdapter.Interface";
    static constexpr const char* kCallbackInterface = "com.SDKAdapter.IEngCallBack";
    static constexpr const char* kEnginePlayerClass = "com.zq.engine.EnginePlayer";
    static constexpr const char* kActivityClass = "com.ombrel.yolt.MainActivity";
    static constexpr const char* kHelperClass = "com.ombrel.yolt.AndroidHelper";
    static constexpr const char* kClipboardClass = "com.ombrel.yolt.ClipboardTool";
    static constexpr const char* kShareClass = "com.ombrel.yolt.ShareTool";
    static constexpr const char* kSubContractClass = "com.ombrel.yolt.HWSubContractHelper";
    static constexpr const char* kUpdateSdkClass = "com.excelliance.lbsdk.LebianSdk";
    static constexpr const char* kCrashReportClass = "com.zq.vendor.crash.CrashReport";
    static constexpr const char* kSupportClass = "com.zq.vendor.support.CustomerService";
    static constexpr const char* kSupportCountInterface = "com.zq.vendor.support.UnreadCountListener";
    static constexpr const char* kPerfClass = "com.zq.vendor.perf.PerfMarks";
    static constexpr const char* kCallBackObject = "CallBackObject";
    // The engine's player object on the activity, and its text-input dialog.
    static constexpr const char* kActivityPlayerField = "enginePlayer";
    static constexpr const char* kPlayerInputDialogField = "softInputDialog";
    static constexpr const char* kRectClass = "android.graphics.Rect";

    struct Options {
        // Leave the publisher SDK out, as a build without it would be.
        bool withPublisherSdk = true;
        // Empty: StandIn/java_world.json in the engine's packaged-content folder.
        std::string settingsPath;
    };

    explicit JavaStandIn(Engine& engine);
    JavaStandIn(Engine& engine, Options options);
    ~JavaStandIn();
    JavaStandIn(const JavaStandIn&) = delete;
    JavaStandIn& operator=(const JavaStandIn&) = delete;

    // Reads settings text (the file's form); unknown keys are ignored. Throws
    // std::invalid_argument for text that is not a JSON object.
    void loadSettings(std::string_view jsonText);

    void setAnswerDelay(double seconds);
    double answerDelay() const;
    // The answers a publisher method gives through its callback, in order
    // (several for methods that answer more than once).
    void setAnswers(const std::string& method, std::vector<JavaAnswer> answers);
    void setMessages(const std::string& method, std::vector<JavaStandInMessage> messages);
    // The method throws a Java exception when called.
    void setThrows(const std::string& method, bool throws);
    void setDeviceText(const std::string& key, std::string value);
    void setDeviceNumber(const std::string& key, std::int64_t value);
    void setDeviceFlag(const std::string& key, bool value);

    // The attribution SDK's callbacks to the object that receives them, sent
    // from its own thread.
    void sendAttribution(const std::string& objectName, const std::string& method, const std::string& text);
    // Sends the configured conversion and open-attribution data.
    void deliverAttribution(const std::string& objectName);

    // The answer delays count in the engine's unscaled game time instead of
    // real time: frames of a fixed step go by faster (or slower) than real
    // time, and their run gets its answers after as many frames as a
    // real-time run would. An answer held for its time goes to its thread at
    // the start of the frame that reaches it. Made on the main thread.
    void followEngineClock();

    // Blocks until every SDK thread has nothing left to do (answers held for
    // the engine's clock are not waited for).
    void waitIdle();
    const std::shared_ptr<JavaObject>& activity() const { return activity_; }
    std::thread::id publisherThreadId() const { return publisherThread_->id(); }

private:
    Value publisherCall(const std::string& method, const std::vector<Value>& args);
    void installPublisher();
    void installDevice();
    void answerLater(JavaThread& thread, std::shared_ptr<AndroidJavaProxy> proxy,
                     std::vector<JavaAnswer> answers);
    // Runs work on the thread after the delay, of real time or of the engine's clock.
    void later(JavaThread& thread, double delaySeconds, std::function<void()> work);
    void releaseHeld();
    std::string text(const std::string& key) const;
    std::int64_t number(const std::string& key) const;
    bool flag(const std::string& key) const;

    Engine& engine_;
    Options options_;
    mutable std::mutex mu_;
    double delay_ = 0.05;
    std::map<std::string, std::vector<JavaAnswer>> answers_;
    std::map<std::string, std::vector<JavaStandInMessage>> messages_;
    std::set<std::string> throws_;
    std::set<std::string> sdkExists_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, std::int64_t> numbers_;
    std::map<std::string, bool> flags_;

    // Answers held for the engine's clock: their time, their order, their thread.
    struct Held {
        double due;
        std::uint64_t order;
        JavaThread* thread;
        std::function<void()> work;
    };
    std::atomic<bool> engineClock_{false};
    std::atomic<double> engineNow_{0};
    std::mutex heldMu_;
    std::vector<Held> held_;
    std::uint64_t heldOrder_ = 0;
    std::optional<std::uint64_t> releaseSystem_;

    std::shared_ptr<JavaObject> activity_;
    std::shared_ptr<JavaObject> application_;
    std::unique_ptr<JavaThread> publisherThread_;
    std::unique_ptr<JavaThread> deviceThread_;
    std::unique_ptr<JavaThread> updateThread_;
    std::unique_ptr<JavaThread> supportThread_;
    std::unique_ptr<JavaThread> attributionThread_;
    std::unique_ptr<JavaThread> uiThread_;
};

} // namespace zq
