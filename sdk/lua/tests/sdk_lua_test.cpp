/*
 * Runs Lua snippets against the registered SDK tables, while the fixture's world plays the Java
 * side, to check the way from a script call to Java and back. A test first sets the answers, then
 * runs the script, then lets frames pass before it looks at the results. That order matters,
 * because answers and object removal take effect in later frames and not inside the script's call.
 */
#include "core/events/lua/events_lua.h"
#include "platform/android/lua/android_lua.h"
#include "platform/android/web_view_object.h"
#include "platform/lua/lua_state.h"
#include "sdk/lua/sdk_lua.h"
#include "sdk/tests/sdk_fixture.h"

#include <fstream>
#include <sstream>

namespace zq {
namespace {

using testing_sdk::SdkTest;

class SdkLuaTest : public SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        wake();
        registerEventsLua(s);
        registerSdkLua(s);
        registerAndroidLua(s);
    }
    lua::LuaState s;
};

// A file that cannot be opened gives an empty text and no error, so the caller has to check for
// that.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST_F(SdkLuaTest, TheDemoScriptLogsInAndReceivesItsIdsThroughTheStandIn) {
    world->setAnswers("GetClientIdString", {{true, "android-1-demo"}});
    world->setAnswers("GetAppId", {{true, "1001"}});
    // Two answers that form a chain: the token "tok-demo" comes from the first, and the login made
    // with a token yields user 4242, the number expected in the log.
    world->setAnswers("GetLoginData", {{true, R"([{"token":"tok-demo"}])"}});
    world->setAnswers("GetLoginByToken",
                      {{true, R"({"code":0,"result":{"userId":4242,"jwttoken":"jwt-demo"}})"}});
    LogCapture log;
    std::string source = readFile(std::string(ZQ_CONTENT_DIR) + "/Lua/game/sdk_demo.lua");
    ASSERT_FALSE(source.empty());
    // The source is wrapped in a function that is called at once, so the table the script returns
    // becomes the global SdkDemo used in the next line.
    s.doString("SdkDemo = (function() " + source + " end)()");
    s.doString("SdkDemo:Init()");
    // Several rounds, because the login depends on an answer that must arrive before the next
    // request is made.
    settle(3);
    auto infos = log.texts(LogLevel::Info);
    auto has = [&](const std::string& line) {
        return std::find(infos.begin(), infos.end(), line) != infos.end();
    };
    EXPECT_TRUE(has("SdkDemo: client id android-1-demo"));
    EXPECT_TRUE(has("SdkDemo: app id 1001"));
    EXPECT_TRUE(has("SdkDemo: logged in as user 4242"));
    // jsonInfo is itself JSON text inside a JSON string, hence the escaped quotes. The comparison
    // of the whole list also proves that exactly one event was sent.
    EXPECT_EQ(
        argsOf("GATrack"),
        std::vector<std::string>{
            R"({"eventType":"GAME","logEventKey":"sdk_demo_login","jsonInfo":"{\"step\":\"login\"}"})"});
}

TEST_F(SdkLuaTest, TheUpdateResultReachesTheScriptOnTheMainThreadAtTheNextFrame) {
    world->setDeviceNumber("updateResult", 11);
    s.doString(R"(
        got = {}
        SDKAgent.CheckUpdateWithCallback(function(c) got[#got + 1] = "update " .. c end)
        local b = ParamsBuilder():Append("a", "1"):Append("b", "2"):Append("a", "3")
        built = b:ToJson()
    )");
    // Waits for the Java side to finish first. Without this, a count of 0 could merely mean that
    // the result had not arrived yet, not that it was held back for the main thread.
    world->waitIdle();
    EXPECT_EQ(s.doString("return #got")[0].asInteger(), 0);
    // Starting a frame runs the posted call, so the script now has its one entry.
    engine.step(0.02);
    EXPECT_EQ(*s.doString("return table.concat(got, ',')")[0].asText(), "update 11");
    // The photo helpers are ZqUtil's: the scripts never get a bare path.
    EXPECT_TRUE(
        s.doString("return SDKAgent.GetPictureFromGallery == nil and SDKAgent.TakePhoto == nil")[0].asFlag());
    // The second Append of "a" replaced the value 1 by 3 but left the key in first place.
    EXPECT_EQ(*s.doString("return built")[0].asText(), R"({"a":"3","b":"2"})");
    EXPECT_TRUE(s.doString("return SDKAgent.GetLoginServer() == nil")[0].asFlag());
}

TEST_F(SdkLuaTest, AWebViewsNativeCloseCallsTheScriptsCallbackOnce) {
    s.doString(R"(
        closed = 0
        view = SDKAgent.CreateWebView("https://example.org/notice", nil, function() closed = closed + 1 end)
        shownAtOnce = view.visible
        later = SDKAgent.CreateWebView("https://example.org/later", nil, nil, false)
        hiddenFirst = not later.visible and later.loading
        later:Show()
    )");
    // The first page was created with three arguments and is visible through the default; the
    // second passed false and stayed hidden until Show.
    EXPECT_TRUE(s.doString("return shownAtOnce and hiddenFirst and later.visible")[0].asFlag());
    EXPECT_EQ(*s.doString("return view.url")[0].asText(), "https://example.org/notice");
    GameObject* obj = GameObject::find("WebView");
    ASSERT_NE(obj, nullptr);
    auto* view = obj->getComponent<WebViewObject>();
    ASSERT_NE(view, nullptr);
    // Two pages are open, so the address makes sure that the object found is the one with the
    // close callback.
    ASSERT_EQ(view->url(), "https://example.org/notice");
    // The back key, pressed twice before the page is gone.
    view->NativeClose();
    // Comes before the next frame, while the view still exists; the count of 1 below shows that
    // the second press is ignored.
    view->NativeClose();
    engine.step(0.02);
    EXPECT_EQ(s.doString("return closed")[0].asInteger(), 1);
    // The other page is the script's to close; no callback was given.
    s.doString("later:Close()");
    engine.step(0.02);
    // Both pages are closed by now, so no object of that name may be left after the frame.
    EXPECT_EQ(GameObject::find("WebView"), nullptr);
    EXPECT_EQ(s.doString("return closed")[0].asInteger(), 1);
}

} // namespace
} // namespace zq
