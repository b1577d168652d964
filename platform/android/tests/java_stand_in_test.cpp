#include "platform/android/android_java_proxy.h"
#include "platform/android/java_message_receiver.h"
#include "platform/android/java_object.h"
#include "platform/android/java_stand_in.h"
#include "platform/android/web_view_object.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

namespace zq {
namespace {

// Collects what the Java side hands it, from whichever thread.
class Recorder : public AndroidJavaProxy {
public:
    Recorder() : AndroidJavaProxy(JavaStandIn::kCallbackInterface) {}
    Value invoke(std::string_view method, const std::vector<Value>& args) override {
        // The publisher's thread writes here while the test thread reads, so both lists are
        // touched under the lock.
        std::lock_guard lk(mu);
        // Keeps the first argument only: onSuccess with "first" becomes "onSuccess:first", and a
        // call without arguments ends at the colon.
        got.push_back(std::string(method) + ":" + (args.empty() ? std::string() : args[0].toString()));
        threads.push_back(std::this_thread::get_id());
        return {};
    }
    std::mutex mu;
    std::vector<std::string> got;
    std::vector<std::thread::id> threads;
};

class Listener : public Component, public JavaMessageReceiver {
public:
    bool onJavaMessage(std::string_view method, const std::optional<std::string>& text) override {
        if (method != "Hello") return false;
        // A null text gets its own marker, so it can't be mistaken for an empty one.
        got.push_back(text.value_or("<null>"));
        onMain = MainThread::isCurrent();
        return true;
    }
    std::vector<std::string> got;
    bool onMain = false;
};

class JavaStandInTest : public ::testing::Test {
protected:
    void SetUp() override {
        JavaWorld::instance().clearCalls();
        world.setAnswerDelay(0);
    }
    Engine engine;
    JavaStandIn world{engine, JavaStandIn::Options{true, "/nonexistent/settings.json"}};
};

TEST_F(JavaStandInTest, AProxyIsAnsweredFromTheSdkThreadInOrderAndEveryCallIsRecorded) {
    // One call yields both answers in this order; the flag picks onSuccess or onError.
    world.setAnswers("GetLoginData", {{true, "first"}, {false, "second"}});
    auto rec = std::make_shared<Recorder>();
    AndroidJavaClass sdk(JavaStandIn::kPublisherClass);
    sdk.CallStatic("GetLoginData", " ", std::shared_ptr<AndroidJavaProxy>(rec));
    world.waitIdle();
    std::lock_guard lk(rec->mu);
    EXPECT_EQ(rec->got, (std::vector<std::string>{"onSuccess:first", "onError:second"}));
    ASSERT_EQ(rec->threads.size(), 2u);
    EXPECT_EQ(rec->threads[0], world.publisherThreadId());
    auto calls = JavaWorld::instance().callsTo("GetLoginData");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].className, JavaStandIn::kPublisherClass);
    EXPECT_EQ(*calls[0].args[0].asText(), " ");
    // The proxy is recorded in boxed form, and proxyOf gets it back out of the value.
    EXPECT_TRUE(proxyOf(calls[0].args[1]));
}

// On the engine's clock the answers count frames of game time, however fast
// the frames go by: none before its delay has passed, each once it has.
TEST_F(JavaStandInTest, OnTheEnginesClockAnswersComeAfterTheirDelayOfGameTime) {
    world.followEngineClock();
    world.setAnswerDelay(0.5);
    world.setAnswers("GetLoginData", {{true, "first"}, {true, "second"}});
    auto rec = std::make_shared<Recorder>();
    AndroidJavaClass(JavaStandIn::kPublisherClass)
        .CallStatic("GetLoginData", " ", std::shared_ptr<AndroidJavaProxy>(rec));
    auto got = [&] {
        // Waits before counting, so an answer already due isn't missed because the other thread
        // has yet to deliver it.
        world.waitIdle();
        std::lock_guard lk(rec->mu);
        return rec->got.size();
    };
    // Real time passes, game time does not.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // The 700 ms slept exceed the 0.5 s delay, so an answer timed by the real clock would show up
    // here.
    EXPECT_EQ(got(), 0u);
    for (int i = 0; i < 4; ++i) engine.step(0.1);
    EXPECT_EQ(got(), 0u) << "0.4 s of game time";
    // Six steps make about 0.6 s of game time, past the first answer and well short of the second.
    engine.step(0.1);
    engine.step(0.1);
    EXPECT_EQ(got(), 1u) << "0.5 s: the first answer";
    for (int i = 0; i < 5; ++i) engine.step(0.1);
    EXPECT_EQ(got(), 2u) << "1.0 s: the second";
    std::lock_guard lk(rec->mu);
    EXPECT_EQ(rec->threads[0], world.publisherThreadId());
}

TEST_F(JavaStandInTest, ThrowingMethodsMissingClassesAndFields) {
    world.setThrows("SetUserId", true);
    AndroidJavaClass sdk(JavaStandIn::kPublisherClass);
    EXPECT_THROW(sdk.CallStatic("SetUserId", "1"), JavaException);
    // The constructor only stores the name, so the missing class shows at the call; Find would
    // throw earlier.
    EXPECT_THROW(AndroidJavaClass("no.such.Class").CallStatic("x"), JavaException);
    auto activity = AndroidJavaObject::from(
        AndroidJavaClass(JavaStandIn::kEnginePlayerClass).GetStatic("currentActivity"));
    ASSERT_TRUE(activity);
    EXPECT_TRUE(activity.GetObject("photoHelper"));
    EXPECT_THROW(activity.Get("noSuchField"), JavaException);
    // An object handle that holds nothing must raise the Java exception too.
    EXPECT_THROW(AndroidJavaObject().Call("remove", false), JavaException);
}

TEST_F(JavaStandInTest, NamedMessagesArriveOnTheMainThreadAtTheNextFrame) {
    auto& obj = GameObject::create("CallBackObject");
    auto& l = obj.addComponent<Listener>();
    LogCapture log;
    std::thread t([] {
        JavaWorld::instance().sendMessage("CallBackObject", "Hello", std::string("hi"));
        JavaWorld::instance().sendMessage("CallBackObject", "Hello", std::nullopt);
        JavaWorld::instance().sendMessage("CallBackObject", "Unknown", std::string("x"));
        JavaWorld::instance().sendMessage("Nobody", "Hello", std::string("x"));
    });
    // Joining first means all four messages have been sent, so the empty list below shows that
    // delivery waits for the frame.
    t.join();
    EXPECT_TRUE(l.got.empty());
    engine.step(0.02);
    EXPECT_EQ(l.got, (std::vector<std::string>{"hi", "<null>"}));
    EXPECT_TRUE(l.onMain);
    // One warning for the method the listener refuses, one for the object that doesn't exist.
    EXPECT_EQ(log.count(LogLevel::Warning), 2u);
}

TEST_F(JavaStandInTest, SettingsTextFeedsTheAnswers) {
    world.loadSettings(R"({"answerDelay":0,"publisher":{"answers":{"GetAppId":{"success":"1001"},
        "GetLoginData":{"success":[{"token":"t"}]}},"sdkExists":["Bugly"]},"device":{"notificationStatus":true}})");
    auto rec = std::make_shared<Recorder>();
    AndroidJavaClass sdk(JavaStandIn::kPublisherClass);
    sdk.CallStatic("GetAppId", " ", std::shared_ptr<AndroidJavaProxy>(rec));
    sdk.CallStatic("GetLoginData", " ", std::shared_ptr<AndroidJavaProxy>(rec));
    world.waitIdle();
    {
        std::lock_guard lk(rec->mu);
        // A success given as a string arrives as it is, while one given as an array arrives as its
        // JSON text.
        EXPECT_EQ(rec->got, (std::vector<std::string>{"onSuccess:1001", R"(onSuccess:[{"token":"t"}])"}));
    }
    EXPECT_TRUE(sdk.CallStatic("IsSDKExist", "Bugly").asFlag());
    EXPECT_FALSE(sdk.CallStatic("IsSDKExist", "Other").asFlag());
    EXPECT_TRUE(AndroidJavaClass(JavaStandIn::kHelperClass).CallStatic("getNotificationStatus").asFlag());
    // Well-formed JSON is not enough: an array at the top level is rejected.
    EXPECT_THROW(world.loadSettings("[1]"), std::invalid_argument);
}

TEST_F(JavaStandInTest, AWebViewClosedNativelyAsksItsHandler) {
    auto& obj = GameObject::create("WebView");
    auto& view = obj.addComponent<WebViewObject>();
    int asked = 0;
    // Refuses the first request and allows the second, so one handler covers both outcomes.
    view.SetShouldClose([&] { return ++asked == 2; });
    view.NativeClose();
    engine.step(0.02);
    EXPECT_FALSE(obj.destroyed());
    view.NativeClose();
    engine.step(0.02);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(GameObject::find("WebView"), nullptr);
}

TEST_F(JavaStandInTest, AClosingWebViewIsNotClosedTwice) {
    // Twice in one frame (a double back press), and once after the game
    // closed it: the handler is asked only for the first.
    for (bool byGame : {false, true}) {
        auto& view = GameObject::create("WebView").addComponent<WebViewObject>();
        view.Show(false, WebViewObject::Edge::None, 0.4f);
        int asked = 0;
        // Agrees to every request while counting them, so a second question would show as 2.
        view.SetShouldClose([&] { return ++asked > 0; });
        if (byGame) view.Close();
        else view.NativeClose();
        view.NativeClose();
        // Checked before the step: the view is hidden at once, though its object lasts until the
        // frame ends.
        EXPECT_FALSE(view.visible()) << byGame;
        engine.step(0.02);
        EXPECT_EQ(asked, byGame ? 0 : 1);
        EXPECT_EQ(GameObject::find("WebView"), nullptr);
    }
}

} // namespace
} // namespace zq
