/*
 * Tests SDKAgent, the layer above the call interface that turns raw SDK answers into what the
 * scripts receive. Each test scripts the fake SDK's answers, calls the agent, steps frames and
 * compares both the delivered texts and the Java calls made on the way. The login tests follow a
 * chain in which one answer triggers the next call, so they need several frames. Others cover the
 * device helpers, some of which answer on the Java thread without waiting for a frame.
 */
#include "sdk/tests/sdk_fixture.h"

#include "core/events/zq_event_type.h"
#include "platform/android/android_java_proxy.h"
#include "platform/android/web_view_object.h"
#include "sdk/apps_flyer_object.h"
#include "sdk/ga_names.h"

#include <nlohmann/json.hpp>

#include <atomic>

namespace zq {
namespace {

using namespace PXSDK;
using testing_sdk::SdkTest;

// Starts each test with an initialised SDK and an empty call record; wake makes Java calls of its
// own that would otherwise spoil the counts.
class AgentTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        wake();
        JavaWorld::instance().clearCalls();
    }
    std::vector<std::string> delivered;
    SDKAgent::TextCallback collect() {
        // Appends rather than replaces, so a callback that runs twice is visible in the size of
        // the list.
        return [this](const std::string& t) { delivered.push_back(t); };
    }
};

// A complete login answer. The agent delivers just the object under result, so code does not
// appear in the expected texts.
const char* kLogin = R"({"code":0,"result":{"userId":42,"jwttoken":"jwt-secret-777","userName":"Hero"}})";

// The first saved token is used for the token login and the second is ignored. The id 42 is then
// kept as the text "42", sent to analytics as text, and sent to the survey as a number together
// with the jwt.
TEST_F(AgentTest, AutomaticLoginWithATokenSetsTheUserAndTheSurveyUser) {
    world->setAnswers("GetLoginData", {{true, R"([{"token":"tok-secret-555"},{"token":"other"}])"}});
    world->setAnswers("GetLoginByToken", {{true, kLogin}});
    SDKAgent::TryAutoLogin(collect());
    // Two answers follow each other here, and the second call is made only when a frame delivers
    // the first.
    settle(3);
    EXPECT_EQ(argsOf("GetLoginByToken"), std::vector<std::string>{"tok-secret-555"});
    EXPECT_EQ(delivered,
              std::vector<std::string>{R"({"userId":42,"jwttoken":"jwt-secret-777","userName":"Hero"})"});
    EXPECT_EQ(SDKAgent::UserID, std::optional<std::string>("42"));
    EXPECT_EQ(argsOf("SetUserId"), std::vector<std::string>{"42"});
    EXPECT_EQ(argsOf("SurveyUserInfo"),
              std::vector<std::string>{R"({"userId":42,"jwtToken":"jwt-secret-777"})"});
}

// The first six rows fail before a token login is tried: an empty list, empty text, a failure, an
// empty token, broken JSON and a missing token give the same code -1. In the last three the token
// login itself fails: a failure text is carried as msg, an answer with code 7 and no result passes
// unchanged, and the user id "x1" is rejected because it is not a number.
TEST_F(AgentTest, AutomaticLoginFailures) {
    struct Row {
        std::vector<JavaAnswer> loginData;
        std::vector<JavaAnswer> tokenLogin;
        std::string expected;
    };
    const Row rows[] = {
        {{{true, "[]"}}, {}, R"({"code":-1})"},
        {{{true, ""}}, {}, R"({"code":-1})"},
        {{{false, "offline"}}, {}, R"({"code":-1})"},
        {{{true, R"([{"token":""}])"}}, {}, R"({"code":-1})"},
        {{{true, "not json"}}, {}, R"({"code":-1})"},
        {{{true, R"([{"name":"no token"}])"}}, {}, R"({"code":-1})"},
        {{{true, R"([{"token":"t"}])"}}, {{false, R"(bad "token")"}}, R"({"code":-1,"msg":"bad \"token\""})"},
        {{{true, R"([{"token":"t"}])"}}, {{true, R"({"code":7})"}}, R"({"code":7})"},
        {{{true, R"([{"token":"t"}])"}},
         {{true, R"({"result":{"userId":"x1","jwttoken":"j"}})"}},
         R"({"code":-1})"},
    };
    for (const auto& row : rows) {
        // The list belongs to the fixture and would otherwise still hold the previous row's text.
        delivered.clear();
        world->setAnswers("GetLoginData", row.loginData);
        world->setAnswers("GetLoginByToken", row.tokenLogin);
        LogCapture log;
        SDKAgent::TryAutoLogin(collect());
        settle(3);
        EXPECT_EQ(delivered, std::vector<std::string>{row.expected}) << row.loginData[0].text;
        // The row with quotes in its failure text is the reason: pasted in without escaping, it
        // would give scripts text they cannot parse.
        if (!nlohmann::json::accept(delivered.empty() ? "" : delivered[0])) ADD_FAILURE() << "not JSON";
        EXPECT_FALSE(log.contains("no token")) << "an answer's text never reaches the log";
    }
}

// Both failure codes pass through to the script as they came. Code 4 has no further effect, while
// code 5 also logs out with cleanSdk true.
TEST_F(AgentTest, ChannelLoginCodesFourAndFiveAndTwoResults) {
    world->setAnswers("LoginByType", {{false, R"({"code":4,"msg":"cancel"})"}});
    SDKAgent::LoginByChannel("client-a", collect());
    settle(2);
    EXPECT_EQ(delivered, std::vector<std::string>{R"({"code":4,"msg":"cancel"})"});
    EXPECT_EQ(JavaWorld::instance().countCalls("LoginOut"), 0u);

    delivered.clear();
    world->setAnswers("LoginByType", {{false, R"({"code":5})"}});
    SDKAgent::LoginByChannel("client-a", collect());
    settle(2);
    EXPECT_EQ(delivered, std::vector<std::string>{R"({"code":5})"});
    EXPECT_EQ(argsOf("LoginOut"), std::vector<std::string>{R"({"cleanSdk":true})"});

    delivered.clear();
    // The second answer gives its user id as the text "43" where the first has the number 42; both
    // forms are accepted.
    world->setAnswers("LoginByType",
                      {{true, kLogin}, {true, R"({"result":{"userId":"43","jwttoken":"j2"}})"}});
    world->setAnswerDelay(0.01);
    SDKAgent::LoginByChannel("client-b", collect());
    // Both answers are in before the one step that follows, so the second overwrites the first and
    // the script is called once.
    world->waitIdle();
    engine.step(0.02);
    world->setAnswerDelay(0);
    EXPECT_EQ(delivered.size(), 1u) << "answers between two frames collapse to the latest";
    EXPECT_EQ(SDKAgent::UserID, std::optional<std::string>("43"));
}

// The same two answers as separate frames are two deliveries, and the later login replaces the
// user id. A script must therefore expect its login callback more than once.
TEST_F(AgentTest, ChannelLoginAnsweredTwiceAcrossFramesDeliversTwice) {
    world->setAnswers("LoginByType", {{true, kLogin}});
    SDKAgent::LoginByChannel("client-a", collect());
    settle();
    auto proxy = proxyOf(JavaWorld::instance().callsTo("LoginByType")[0].args[1]);
    proxy->invoke("onSuccess", {Value(std::string(R"({"result":{"userId":7,"jwttoken":"j"}})"))});
    settle();
    EXPECT_EQ(delivered.size(), 2u);
    EXPECT_EQ(SDKAgent::UserID, std::optional<std::string>("7"));
}

// The SDK's reason, "already bound to 99", is not passed on; the script gets code -1 and the user
// is logged out. On success the script gets the object under result.
TEST_F(AgentTest, ABindingFailureLogsOutAndReportsOnlyTheFailure) {
    world->setAnswers("BindAccount", {{false, "already bound to 99"}});
    SDKAgent::BindAccountWithChannel("u1", "client-a", collect());
    settle(2);
    EXPECT_EQ(argsOf("BindAccount"),
              std::vector<std::string>{R"({"typeChannelName":"client-a","uId":"u1"})"});
    EXPECT_EQ(delivered, std::vector<std::string>{R"({"code":-1})"});
    EXPECT_EQ(argsOf("LoginOut"), std::vector<std::string>{R"({"cleanSdk":true})"});

    delivered.clear();
    world->setAnswers("BindAccount", {{true, R"({"result":{"bound":true}})"}});
    SDKAgent::BindAccountWithChannel("u1", "client-a", collect());
    settle(2);
    EXPECT_EQ(delivered, std::vector<std::string>{R"({"bound":true})"});
}

// One answer lacks result and the other has a code that is not a number. Both callers still get an
// answer, and the log names the operation without quoting the text.
TEST_F(AgentTest, AMalformedAnswerGivesTheFailureShapeAndOneLine) {
    world->setAnswers("BindAccount", {{true, R"({"noResult":1})"}});
    world->setAnswers("LoginByType", {{false, R"({"code":"five"})"}});
    LogCapture log;
    SDKAgent::BindAccountWithChannel("u1", "client-a", collect());
    SDKAgent::LoginByChannel("client-a", collect());
    settle(2);
    EXPECT_EQ(delivered, (std::vector<std::string>{R"({"code":-1})", R"({"code":-1})"}));
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"SDKAgent.BindAccountWithChannel: an answer of an unexpected shape",
                                        "SDKAgent.LoginByChannel: an answer of an unexpected shape"}));
}

TEST_F(AgentTest, AFullLoginLogsNoTokenCodeOrIdText) {
    LogCapture log;
    world->setAnswers("GetLoginData", {{true, R"([{"token":"tok-secret-555"}])"}});
    world->setAnswers("GetLoginByToken", {{true, kLogin}});
    world->setAnswers("Survey", {{true, R"({"code":0})"}});
    world->setAnswers("LoginWithPhone", {{true, R"({"code":0})"}});
    SDKAgent::SetSDKInfo();
    SDKAgent::TryAutoLogin(collect());
    SDKAgent::IdentityAuthenticate("110101199001011234", "Zhang San", collect(), collect());
    SDKFramework::PhoneLogin phone{"13800000000", "884422"};
    SDKFramework::SDKInterface::LoginWithPhone(&phone, [](int, const std::string&) {});
    settle(3);
    // Proves that the login really ran. If it had stopped early, the search for secrets below
    // would pass without having tested anything.
    ASSERT_EQ(SDKAgent::UserID, std::optional<std::string>("42"));
    // Looks through entries of each level. Since "42" is matched anywhere in a line, a log text
    // that happens to contain these digits fails too.
    for (const auto& e : log.entries())
        for (const char* secret : {"tok-secret-555", "jwt-secret-777", "110101199001011234", "Zhang San",
                                   "13800000000", "884422", "42"})
            EXPECT_EQ(e.text.find(secret), std::string::npos) << e.text;
    // The log keeps the name of the Java method, which is enough to follow a login without its
    // data.
    EXPECT_TRUE(log.contains("SDKAdapter Call Success ->GetLoginByToken"));
}

TEST_F(AgentTest, AnalyticsTextsAndTheBuildersOrder) {
    GASDK::ParamsBuilder ui;
    // The parameters become JSON text inside the event's JSON, hence the escaped quotes in the
    // expected value.
    ui.Append("ui_name", "UIMain");
    SDKAgent::GATrack(GASDK::EventType::GAME, "create_ui", &ui);
    EXPECT_EQ(argsOf("GATrack"),
              std::vector<std::string>{
                  R"({"eventType":"GAME","logEventKey":"create_ui","jsonInfo":"{\"ui_name\":\"UIMain\"}"})"});
    GASDK::ParamsBuilder b;
    // A repeated key keeps its first place and takes the last value: z stays ahead of a but ends
    // as 3.
    b.Append("z", "1").Append("a", "2").Append("z", "3");
    EXPECT_EQ(b.ToJson(), R"({"z":"3","a":"2"})");
    JavaWorld::instance().clearCalls();
    // Without a builder jsonInfo is an empty string and not an empty object.
    SDKAgent::GATrack("GAME", ZqFw::GAEventType::GA_LOADING_UPDATE_SUCCESS, nullptr);
    EXPECT_EQ(argsOf("GATrack"),
              std::vector<std::string>{
                  R"({"eventType":"GAME","logEventKey":"loading_update_success_event","jsonInfo":""})"});
    SDKAgent::GAProfileTrack(GASDK::ProfileType::PROFILE_SET, &b);
    EXPECT_EQ(
        argsOf("GAProfileTrack"),
        std::vector<std::string>{R"({"profileType":"PROFILE_SET","jsonInfo":"{\"z\":\"3\",\"a\":\"2\"}"})"});
    SDKAgent::GASetUserId("");
    EXPECT_EQ(JavaWorld::instance().countCalls("SetUserId"), 0u) << "an empty user id sends nothing";
}

TEST_F(AgentTest, SettingsGoToTheSdkWithDebugAsSet) {
    // enableSurvey is left out on purpose and arrives as true, its default, while enableDebug is
    // given as false and must override its own.
    SDKSettings s =
        SDKSettings::FromJson(R"({"appId":"1001","clientIdInt":27,"clientId":"android-1-x","cloudId":5,
        "surveyHttpUrl":"https://survey.example","surveyTcpUrl":"tcp://survey.example:9000","enableDebug":false})");
    // The settings have to be in place before SetSDKInfo, which builds the record from them. The
    // number 1001 for gameID is taken from the text of appId, and slashes in the addresses are
    // written escaped.
    SDKAgent::SetSettings(s);
    SDKAgent::SetSDKInfo();
    EXPECT_EQ(
        argsOf("SetSDKInfo"),
        std::vector<std::string>{
            R"({"cloudId":5,"spaceName":"5","clientId":"android-1-x","clientIdInt":27,)"
            R"("projectId":"1001","loginAndPayServerUrl":"","surveyHttpUrl":"https:\/\/survey.example",)"
            R"("surveyTcpUrl":"tcp:\/\/survey.example:9000","gameID":1001,"appId":"1001",)"
            R"("enableSurvey":true,"enableDebug":false,"sdk_common_propertiesk1":"","commonPropertiesv1":""})"});
    EXPECT_TRUE(SDKSettings::FromJson("{}").enableDebug);
    EXPECT_THROW(SDKSettings::FromJson(R"({"clientIdInt":"x"})"), std::invalid_argument);
}

TEST_F(AgentTest, AnUnreadCountReachesItsEventAboutATenthOfASecondLater) {
    // The count the fake support SDK will report once the user info has been updated.
    world->setDeviceNumber("unreadCount", 3);
    std::vector<std::pair<int, double>> got;
    bool onMain = false;
    ZqEventMgr::Instance().Register(ZqEventType::AIHELP_MESSAGE_COUNT_POLL,
                                    EventIntHandler::from([&](std::int32_t n) {
                                        got.emplace_back(n, engine.time().time());
                                        onMain = MainThread::isCurrent();
                                    }));
    // The event reaches its handler when the manager is updated, so the test has to add that to
    // the player loop itself.
    engine.playerLoop().addSystem(Phase::Update, "bus", [] { ZqEventMgr::Instance().Update(); });
    SDKAgent::AIHelpUpdateUserInfo("u", "name", "tags", "s1", "{}");
    world->waitIdle();
    // Taken after the Java thread has finished and before the next frame, as the start of the
    // delay.
    double posted = engine.time().time();
    // Ten frames of 0.02 s make 0.2 s, twice the expected delay, so a second event would also show
    // up in the count.
    for (int i = 0; i < 10; ++i) engine.step(0.02);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].first, 3);
    // The event can only fall on a frame, so the tolerance is just over two frames of 0.02 s.
    EXPECT_NEAR(got[0].second - posted, 0.1, 0.041);
    EXPECT_TRUE(onMain);
    EXPECT_EQ(JavaWorld::instance().callsTo("updateUserInfo").at(0).args.size(), 5u);
}

TEST_F(AgentTest, AWebViewsNativeCloseCallsItsCallbackOnce) {
    int closed = 0;
    auto* view = SDKAgent::CreateWebView("https://example.org/notice", nullptr, [&] { ++closed; });
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->visible());
    EXPECT_FLOAT_EQ(view->lastShowDuration(), 0.4f);
    EXPECT_EQ(view->url(), "https://example.org/notice");
    // Plays the close coming from the native side; after one more frame the callback has run once
    // and the WebView object is gone.
    view->NativeClose();
    engine.step(0.02);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(GameObject::find("WebView"), nullptr);
    // With false as the last argument the page loads without being shown, and a missing close
    // callback is allowed.
    auto* hidden = SDKAgent::CreateWebView("https://example.org", nullptr, nullptr, false);
    EXPECT_FALSE(hidden->visible());
    EXPECT_TRUE(hidden->loading());
}

// The first share succeeds and yields the channel name alone. The failure settings are made after
// it, so the second gives channel, message and code as "qq|not installed|3".
TEST_F(AgentTest, ShareResultsReachTheMainThreadTheFailureJoinedByBars) {
    std::vector<std::string> ok, fail;
    auto s = [&](const std::string& t) { ok.push_back(t); };
    auto f = [&](const std::string& t) { fail.push_back(t); };
    SDKAgent::ShareLink("wechat", "title", "https://x", s, f);
    world->setDeviceFlag("shareFails", true);
    world->setDeviceText("shareErrorMessage", "not installed");
    world->setDeviceNumber("shareErrorCode", 3);
    SDKAgent::ShareLink("qq", "title", "https://x", s, f);
    settle();
    EXPECT_EQ(ok, std::vector<std::string>{"wechat"});
    EXPECT_EQ(fail, std::vector<std::string>{"qq|not installed|3"});
    EXPECT_EQ(JavaWorld::instance().callsTo("ShareLink").at(0).args.size(), 5u);
}

TEST_F(AgentTest, DeviceCallsCarryTheirArguments) {
    // Without a callback queryUpdate gets a Java object and two nulls; with one, the second
    // argument becomes the proxy and the third stays null.
    SDKAgent::CheckUpdate();
    auto q = JavaWorld::instance().callsTo("queryUpdate").at(0).args;
    ASSERT_EQ(q.size(), 3u);
    EXPECT_TRUE(AndroidJavaObject::from(q[0]));
    EXPECT_TRUE(q[1].isNull() && q[2].isNull());
    // Atomic because the callback writes it on the update SDK's thread. The start value differs
    // from the 11 expected, so a callback that did not run is noticed.
    std::atomic<int> code{-100};
    world->setDeviceNumber("updateResult", 11);
    SDKAgent::CheckUpdateWithCallback([&](int c) { code.store(c); });
    world->waitIdle();
    EXPECT_EQ(code.load(), 11) << "the code arrives on the update SDK's thread, before any frame";
    auto q2 = JavaWorld::instance().callsTo("queryUpdate").at(1).args;
    EXPECT_TRUE(proxyOf(q2[1]));
    EXPECT_TRUE(q2[2].isNull());

    // The first flag selects the number sent, 2 for true and 1 for false, and the second flag is
    // passed along as the next argument.
    SDKAgent::AIHelpConversation(true, false);
    SDKAgent::AIHelpConversation(false, true);
    auto conv = JavaWorld::instance().callsTo("showConversation");
    EXPECT_EQ(conv.at(0).args[0].asInteger(), 2);
    EXPECT_EQ(conv.at(1).args[0].asInteger(), 1);
    EXPECT_TRUE(conv.at(1).args[1].asFlag());

    SDKAgent::RemoveSplash();
    EXPECT_FALSE(JavaWorld::instance().callsTo("remove").at(0).args[0].asFlag(true));
    SDKAgent::LBAgreePrivacy();
    EXPECT_TRUE(AndroidJavaObject::from(JavaWorld::instance().callsTo("setPrivacyChecked").at(0).args[0]));
    EXPECT_FALSE(SDKAgent::CrashReportStarted());
    SDKAgent::InitBugly();
    EXPECT_TRUE(SDKAgent::CrashReportStarted());
    world->setDeviceText("photoPath", "/tmp/photo.jpg");
    std::atomic<bool> gotPhoto{false};
    // No frame is stepped before the check, so this callback runs on a Java thread too and script
    // code behind it must not assume the main thread.
    SDKAgent::GetPictureFromGallery([&](const std::string& p) { gotPhoto = (p == "/tmp/photo.jpg"); });
    world->waitIdle();
    EXPECT_TRUE(gotPhoto.load());
    EXPECT_FALSE(SDKAgent::GetLoginServer());
}

// The reset undoes the wake from SetUp. The exit request is then dropped with no failure answer,
// so a script waiting for its callback would wait forever.
TEST_F(AgentTest, ExitBeforeTheSdkIsReadyNeverAnswers) {
    SDKFramework::SDKAdapter::ResetForTests();
    int called = 0;
    SDKAgent::ExitGameByChannel("exit", [&](const std::string&) { ++called; });
    settle(2);
    EXPECT_EQ(called, 0);
    EXPECT_EQ(JavaWorld::instance().countCalls("ExitGame"), 0u);
}

TEST_F(AgentTest, AttributionDataBecomesEventsAndIsKept) {
    // The attribution messages find their target by this name, so it must match the one given to
    // sendAttribution.
    auto& obj = GameObject::create("AppsFlyerObject");
    obj.addComponent<TrickSDK::AppsFlyerObject>();
    std::vector<std::string> got;
    ZqEventMgr::Instance().Register(
        ZqEventType::AF_CONVERSION_DATA_SUCCESS,
        EventObjectHandler::from([&](const Value& v) { got.push_back(v.toString()); }));
    world->sendAttribution("AppsFlyerObject", "onConversionDataSuccess", "first");
    world->sendAttribution("AppsFlyerObject", "onConversionDataSuccess", "second");
    world->sendAttribution("AppsFlyerObject", "onAppOpenAttribution", "open");
    settle();
    // Both conversion messages raise an event, in order, while the stored text is overwritten and
    // ends as "second". The open attribution is kept in its own field and raises no conversion
    // event.
    EXPECT_EQ(got, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(SDKAgent::afConversionData, "second");
    EXPECT_EQ(SDKAgent::afAttributionData, "open");
}

} // namespace
} // namespace zq
