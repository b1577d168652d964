/*
 * Tests the call layer from SDKInterface down to the recorded Java calls and back up through the
 * callbacks. A test sets the answers the fake SDK will give, makes a call, waits for the Java
 * thread where that matters, and steps the engine, because an answer is stored on the Java thread
 * and delivered in a frame. Most checks concern the helper object that carries an answer: when it
 * delivers, when it goes away, and what happens if Java throws or answers late. JavaWorld records
 * calls across a whole test, so counts depend on when the record was last cleared.
 */
#include "sdk/tests/sdk_fixture.h"

#include "sdk/android_call_back.h"
#include "sdk/callback_helper.h"

#include <thread>

namespace zq {
namespace {

using namespace SDKFramework;
using testing_sdk::SdkTest;

// Passes false to the fixture, which then runs without the SDK's Java entry class.
class NoSdkTest : public SdkTest {
protected:
    NoSdkTest() : SdkTest(false) {}
};

// Waking is harmless here, but later calls are dropped before Java: no InitWithEng, no callback
// and no helper object left behind.
TEST_F(NoSdkTest, WithoutTheEntryClassNothingReachesJavaAndNoCallbackRuns) {
    LogCapture log;
    wake();
    int called = 0;
    SDKInterface::GetClientIdString([&](const std::string&) { ++called; });
    SDKInterface::GetClientId([&](int) { ++called; });
    settle(2);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(JavaWorld::instance().countCalls("GetClientIdString"), 0u);
    EXPECT_EQ(JavaWorld::instance().countCalls("InitWithEng"), 0u);
    auto infos = log.texts(LogLevel::Info);
    EXPECT_EQ(std::count(infos.begin(), infos.end(), "isRePackage:False"), 1);
    EXPECT_EQ(GameObject::find(PXSDK::CallbackHelper::kObjectName), nullptr);
}

// Init alone, without wake, leaves the adapter not ready. GetAppId and AgreePrivacy are then
// dropped rather than queued, and the caller gets no failure either, while SetSDKInfo passes
// because it has to be possible before the SDK is initialised.
TEST_F(SdkTest, BeforeInitSdkIdsAreDroppedAndSetSdkInfoGoes) {
    SDKAdapter::Init();
    int called = 0;
    SDKInterface::GetAppId([&](const std::string&) { ++called; });
    SDKInterface::AgreePrivacy();
    SDKInitInfo info;
    SDKInterface::SetSDKInfo(&info);
    settle(2);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(JavaWorld::instance().countCalls("GetAppId"), 0u);
    EXPECT_EQ(JavaWorld::instance().countCalls("AgreePrivacy"), 0u);
    EXPECT_EQ(JavaWorld::instance().countCalls("SetSDKInfo"), 1u);
}

TEST_F(SdkTest, AnAnswerFromTheSdkThreadArrivesOnlyAtTheNextFrame) {
    wake();
    world->setAnswers("GetAppId", {{true, "1001"}});
    world->setAnswers("GetGameId", {{true, "1002"}});
    std::vector<std::string> got;
    bool onMain = false;
    SDKInterface::GetAppId([&](const std::string& t) {
        got.push_back("app " + t);
        onMain = MainThread::isCurrent();
    });
    SDKInterface::GetGameId([&](const std::string& t) { got.push_back("game " + t); });
    // Waits until the Java thread has answered. Without this the emptiness check below could pass
    // simply because no answer had come yet.
    world->waitIdle();
    EXPECT_TRUE(got.empty()) << "stored, not delivered, by the Java thread";
    engine.step(0.02);
    EXPECT_EQ(got, (std::vector<std::string>{"app 1001", "game 1002"}))
        << "two answers in one frame, both in order";
    EXPECT_TRUE(onMain);
    // The frame after delivery is given so that the finished helpers can be removed before the
    // lookup.
    engine.step(0.02);
    EXPECT_EQ(GameObject::find(PXSDK::CallbackHelper::kObjectName), nullptr);
}

// Three cases in one frame: "27" is parsed and delivered as 27, "denied" is no number so its
// integer callback does not run, and of two login answers the second overwrites the first, giving
// code -1 with "second".
TEST_F(SdkTest, IntAnswersFailuresAndSecondAnswers) {
    wake();
    world->setAnswers("GetClientIdInt", {{true, "27"}});
    world->setAnswers("CheckNotifyAuthorization", {{false, "denied"}});
    world->setAnswers("GetLoginData", {{true, "first"}, {false, "second"}});
    std::vector<std::string> got;
    SDKInterface::GetClientId([&](int v) { got.push_back("id " + std::to_string(v)); });
    SDKInterface::CheckNotifyAuthorization([&](int v) { got.push_back("auth " + std::to_string(v)); });
    SDKInterface::GetLoginData(
        [&](int code, const std::string& t) { got.push_back(std::to_string(code) + " " + t); });
    LogCapture log;
    settle();
    EXPECT_EQ(got, (std::vector<std::string>{"id 27", "-1 second"}))
        << "a failure text is no integer; two answers before a frame collapse to the second";
    EXPECT_TRUE(log.contains("not a decimal integer"));
    // The log says what went wrong with the answer without quoting it, since answers may hold
    // private data.
    EXPECT_FALSE(log.contains("denied"));
}

// LoginByType uses a helper that stays after its first delivery, because a login can be answered
// again later.
TEST_F(SdkTest, AKeptHelperDeliversEveryAnswerAndOthersGoAfterTheFirst) {
    wake();
    world->setAnswerDelay(0);
    world->setAnswers("LoginByType", {{true, "a"}});
    std::vector<std::string> got;
    SDKInterface::LoginByType("channel", [&](int, const std::string& t) { got.push_back(t); });
    settle();
    EXPECT_TRUE(GameObject::find(PXSDK::CallbackHelper::kObjectName));
    // Argument 0 is the login type and argument 1 the callback proxy, which lets the test answer a
    // second time as Java would.
    auto proxy = proxyOf(JavaWorld::instance().callsTo("LoginByType")[0].args[1]);
    // Comes after a frame has delivered "a"; sent before that frame it would replace "a" instead
    // of following it.
    proxy->invoke("onSuccess", {Value("b")});
    settle();
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b"}));
}

// The exception is logged and does not escape from the engine step, and the helper is removed even
// so. A helper left behind could deliver again or pile up in the scene.
TEST_F(SdkTest, AThrowingCallbackStillRemovesItsHelper) {
    wake();
    world->setAnswers("GetCloudId", {{true, "7"}});
    LogCapture log;
    SDKInterface::GetCloudId([](const std::string&) { throw std::runtime_error("script failed"); });
    settle(2);
    EXPECT_EQ(GameObject::find(PXSDK::CallbackHelper::kObjectName), nullptr);
    EXPECT_TRUE(log.contains("script failed"));
}

TEST_F(SdkTest, AJavaCallThatThrowsDestroysItsHelperWithoutACallback) {
    wake();
    world->setThrows("CheckIdentity", true);
    LogCapture log;
    int called = 0;
    SDKInterface::CheckIdentity("channel", [&](int, const std::string&) { ++called; });
    // Checked before any frame runs: the failed call removes its helper itself, as no answer will
    // come to trigger the removal.
    EXPECT_EQ(GameObject::find(PXSDK::CallbackHelper::kObjectName), nullptr);
    settle();
    EXPECT_EQ(called, 0);
    // A throwing Java method costs the caller its callback and gives one error line, nothing more.
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.contains("SDKAdapter CallFunction Error "));
}

// Races a Java thread against helper removal. The proxies outlive their helpers, so a store must
// still find valid state when the helper that would deliver it is gone.
TEST_F(SdkTest, AnAnswerAfterTheHelperIsGoneIsDroppedSafely) {
    wake();
    std::vector<std::shared_ptr<AndroidCallBack>> proxies;
    int called = 0;
    for (int i = 0; i < 20; ++i)
        proxies.push_back(
            std::make_shared<AndroidCallBack>([&](int, const std::string&) { ++called; }, false));
    std::thread java([&] {
        // Fifty rounds over twenty proxies give 1000 answers, alternating success and error,
        // spread over the frames stepped below.
        for (int round = 0; round < 50; ++round)
            for (auto& p : proxies) p->invoke(round % 2 ? "onError" : "onSuccess", {Value("x")});
    });
    for (int i = 0; i < 10; ++i) {
        engine.step(0.02);
        // The helpers are destroyed in the fourth step, when the thread may still be storing
        // answers.
        if (i == 3)
            for (auto& p : proxies) p->destroyHelper();
    }
    java.join();
    // Read after the join, so no answer from the thread can change the count between here and the
    // comparison.
    int before = called;
    for (auto& p : proxies) p->invoke("onSuccess", {Value("late")});
    engine.step(0.02);
    EXPECT_EQ(called, before);
    // Twenty helpers with one delivery each set the upper bound; the exact number depends on
    // timing.
    EXPECT_LE(called, 20);
    EXPECT_EQ(GameObject::find(PXSDK::CallbackHelper::kObjectName), nullptr);
}

// A table of interface calls, each with the Java method and the argument text it must produce. The
// two names often differ, for example GetClientId calls GetClientIdInt, GASetUserId calls
// SetUserId and UploadUser calls thirdExtend, so a rename on either side shows up here.
TEST_F(SdkTest, EveryOperationCallsItsJavaMethodWithItsArgument) {
    wake();
    EngCallBack cb2 = [](int, const std::string&) {};
    EngCallBackText cbt = [](const std::string&) {};
    EngCallBackInt cbi = [](int) {};
    // The calls take these records by address and the rows capture them by reference, so they have
    // to live until the loop is done.
    PhoneLogin phone{"1", "2"};
    PhoneBindLogin bind{"1", "2"};
    struct Row {
        const char* java;
        std::function<void()> call;
        // A call with nothing to say still sends a single space, and ExitGame with no text sends a
        // Java null, shown as "<null>". Records appear as their JSON.
        const char* arg;
    };
    const Row rows[] = {
        {"AgreePrivacy", [] { SDKInterface::AgreePrivacy(); }, " "},
        {"GetClientIdInt", [&] { SDKInterface::GetClientId(cbi); }, " "},
        {"GetClientIdString", [&] { SDKInterface::GetClientIdString(cbt); }, " "},
        {"GetAppId", [&] { SDKInterface::GetAppId(cbt); }, " "},
        {"GetGameId", [&] { SDKInterface::GetGameId(cbt); }, " "},
        {"GetCloudId", [&] { SDKInterface::GetCloudId(cbt); }, " "},
        {"GetLoginData", [&] { SDKInterface::GetLoginData(cb2); }, " "},
        {"GetLoginLastType", [&] { SDKInterface::GetLoginLastType(cb2); }, " "},
        {"GetLoginByToken", [&] { SDKInterface::LoginByToken("tok", cb2); }, "tok"},
        {"LoginByType", [&] { SDKInterface::LoginByType("type", cb2); }, "type"},
        {"LoginOut", [] { SDKInterface::LoginOut(false); }, R"({"cleanSdk":false})"},
        {"UpdateServer", [] { SDKInterface::UpdateServer("host:1"); }, "host:1"},
        {"CheckIdentity", [&] { SDKInterface::CheckIdentity("ch", cb2); }, "ch"},
        {"BindAccount", [&] { SDKInterface::BindAccount("acc", cb2); }, "acc"},
        {"CheckPhoneReg", [&] { SDKInterface::CheckPhoneReg("123", cb2); }, "123"},
        {"GetPhoneLoginVerify", [&] { SDKInterface::GetPhoneVerify("123", cb2); }, "123"},
        {"GetPhoneBindVerify", [&] { SDKInterface::GetPhoneBindVerifyCode(&bind, cb2); },
         R"({"phoneId":"1","userId":"2"})"},
        {"LoginWithPhone", [&] { SDKInterface::LoginWithPhone(&phone, cb2); },
         R"({"phoneId":"1","code":"2"})"},
        {"BindPhone", [&] { SDKInterface::BindPhone("p", cb2); }, "p"},
        {"BindAndLoginWithPhone", [&] { SDKInterface::BindAndLoginWithPhone("p", cb2); }, "p"},
        {"SurveyUserInfo", [] { SDKInterface::SurveyUserInfo("su"); }, "su"},
        {"RefreshSurveyInfo", [] { SDKInterface::RefreshSurveyInfo(); }, " "},
        {"Survey", [&] { SDKInterface::Survey("s", cb2); }, "s"},
        {"SurveyUpdate", [&] { SDKInterface::SurveyUpdate("su", cb2); }, "su"},
        {"EasySurvey", [&] { SDKInterface::EasySurvey(cb2); }, " "},
        {"GetSurveyInfo", [&] { SDKInterface::GetSurveyInfo(cb2); }, " "},
        {"SetUserId", [] { SDKInterface::GASetUserId("42"); }, "42"},
        {"GATrack", [] { SDKInterface::GATrack("t"); }, "t"},
        {"GAProfileTrack", [] { SDKInterface::GAProfileTrack("p"); }, "p"},
        {"PushUserIdOnLoginSuccess", [] { SDKInterface::PushUserIdOnLoginSuccess(); }, " "},
        {"ReceiveRemoteNoteInfo", [] { SDKInterface::ReceiveRemoteNoteInfo(); }, " "},
        {"RegistLocalNotice", [&] { SDKInterface::RegistLocalNotice("n", cbt); }, "n"},
        {"RemoveOneLocalNotification", [] { SDKInterface::RemoveOneLocalNotification("9"); }, "9"},
        {"RemoveAllLocalNotification", [] { SDKInterface::RemoveAllLocalNotification(); }, " "},
        {"ReceiveLocalNoteInfo", [] { SDKInterface::ReceiveLocalNoteInfo(); }, " "},
        {"CheckNotifyAuthorization", [&] { SDKInterface::CheckNotifyAuthorization(cbi); }, " "},
        {"JumpToSystemSetting", [&] { SDKInterface::JumpToSystemSetting(cbi); }, " "},
        {"SetYidunUIPrivacyURLString", [] { SDKAdapter::SetYidunUIPrivacyURLString("u"); }, "u"},
        {"IsWxAppInstalled", [&] { SDKAdapter::IsWxAppInstalled(cb2); }, " "},
        {"ExitGame", [&] { SDKInterface::ExitGame(std::nullopt, cb2); }, "<null>"},
        {"thirdExtend", [&] { SDKInterface::UploadUser(3, 4, cb2); },
         R"({"action":"oppoInfo","pointValue":3,"combatValue":4})"},
        {"CopyFromClipboard", [&] { SDKInterface::CopyFromClipboard(cb2); }, " "},
        {"CopyToClipboard", [] { SDKInterface::CopyToClipboard("c"); }, "c"},
        {"IsSDKExist", [] { SDKAdapter::IsSDKExist("x"); }, "x"},
        {"SetSDKInfo", [] { SDKInterface::SetSDKInfo("info"); }, "info"},
    };
    for (const auto& row : rows) {
        // Cleared for each row so that the count below covers that row alone.
        JavaWorld::instance().clearCalls();
        row.call();
        EXPECT_EQ(argsOf(row.java), std::vector<std::string>{row.arg}) << row.java;
        // The total over all methods must be one, which also catches a call that reaches Java a
        // second time under another name.
        EXPECT_EQ(JavaWorld::instance().calls().size(), 1u) << row.java;
    }
    // Refused by the argument checks: nothing at all.
    JavaWorld::instance().clearCalls();
    // An empty login type, a null callback and an empty user id are stopped before Java.
    // GetSnsInfo sends nothing even with a channel given.
    SDKInterface::LoginByType("", cb2);
    SDKInterface::CheckPhoneReg("123", nullptr);
    SDKInterface::GetSnsInfo("ch");
    SDKInterface::GASetUserId("");
    EXPECT_TRUE(JavaWorld::instance().calls().empty());
}

// The flag travels as a JSON object and not as bare text. The InitWithEng count stays at the one
// from wake, so logging out does not initialise the SDK again.
TEST_F(SdkTest, LoginOutTrueSendsExactlyCleanSdkTrue) {
    wake();
    SDKInterface::LoginOut(true);
    EXPECT_EQ(argsOf("LoginOut"), std::vector<std::string>{R"({"cleanSdk":true})"});
    EXPECT_EQ(JavaWorld::instance().countCalls("InitWithEng"), 1u);
}

// InitWithEng goes out on each wake, while the check for the entry class runs once and its result
// is kept, hence a single isRePackage line.
TEST_F(SdkTest, WakingTwiceInitialisesTwiceButTestsOnce) {
    LogCapture log;
    wake();
    wake();
    EXPECT_EQ(JavaWorld::instance().countCalls("InitWithEng"), 2u);
    auto infos = log.texts(LogLevel::Info);
    EXPECT_EQ(std::count(infos.begin(), infos.end(), "isRePackage:True"), 1);
}

// Covers messages that Java sends to a named object instead of answering through a proxy. Each
// message name leads to its own slot.
TEST_F(SdkTest, NamedMessagesReachTheirSlotsOnTheMainThread) {
    wake();
    std::vector<std::string> got;
    PXSDK::SDKAgent::RegisterAddictionInfoListener(
        [&](const std::string& t) { got.push_back("survey " + t); });
    SDKInterface::s_CopyFromClipboard = [&](const std::string& t) { got.push_back("clip " + t); };
    world->setMessages("RefreshSurveyInfo", {{"RefreshSurvey_CB", std::string("{\"verified\":true}")}});
    LogCapture log;
    PXSDK::SDKAgent::RefreshAddictionInfo();
    // Makes sure the survey message has been posted before the clipboard ones, which fixes the
    // order expected below.
    world->waitIdle();
    JavaWorld::instance().sendMessage("CallBackObject", "CopyFromClipboard_CB", std::string("secret-code"));
    // A null message runs no callback, so the list below ends after "clip secret-code".
    JavaWorld::instance().sendMessage("CallBackObject", "CopyFromClipboard_CB", std::nullopt);
    JavaWorld::instance().sendMessage("CallBackObject", "Error_CB", std::string("sdk error line"));
    settle();
    EXPECT_EQ(got, (std::vector<std::string>{"survey {\"verified\":true}", "clip secret-code"}));
    // Clipboard text goes to its slot but not to the log, whereas the text of Error_CB is itself
    // the error line.
    EXPECT_FALSE(log.contains("secret-code"));
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"sdk error line"});
}

} // namespace
} // namespace zq
