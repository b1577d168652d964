/*
 * Checks the script side of the update controller against its C++ side. The tests set class-wide
 * fields in C++ and read them through Lua chunks, or the other way round, and call the bound
 * operations in both directions of success and failure. Those fields are shared by the whole
 * process, so the fixture resets them around each test. Tests that need a controller create one on
 * a game object and destroy it before they end.
 */
#include "core/controller/lua/controller_lua.h"
#include "platform/content/download_operation.h"
#include "platform/content/lua/content_lua.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/lua/lua_class.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_state.h"
#include "resources/update/lua/update_lua.h"
#include "resources/update/zq_update_mgr_new.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "sdk/tests/sdk_fixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace zq {
namespace {

// Owns one Lua state per test, with the engine, controller, content and update classes registered
// in it.
class UpdateLuaTest : public testing_sdk::SdkTest {
protected:
    // The controller classes are registered before the update classes, since ZqUpdateMgrNew is
    // bound with ZqBaseController as its base.
    void SetUp() override {
        SdkTest::SetUp();
        ZqUpdateMgrNew::ResetForTests();
        UpdateSettings settings;
        ZqUpdateMgrNew::SetSettings(settings);
        registerEngineLua(s);
        registerControllerLua(s);
        registerContentLua(s);
        registerUpdateLua(s);
    }
    // The class-wide fields outlive the fixture, so they are reset again here, before the base
    // fixture is taken down.
    void TearDown() override {
        ZqUpdateMgrNew::ResetForTests();
        SdkTest::TearDown();
    }
    // Gives the chunk's first result as text. A missing or non-text result becomes "<not text>",
    // so the expectation fails with a readable value; chunks returning nil or a boolean therefore
    // wrap it in tostring.
    std::string text(const std::string& chunk) {
        auto r = s.doString(chunk);
        return r.empty() || !r[0].asText() ? std::string("<not text>") : *r[0].asText();
    }
    lua::LuaState s;
};

TEST_F(UpdateLuaTest, ClassWideFieldsReadAndWriteBothWays) {
    ZqUpdateMgrNew::CurrentAppVersion = "1.2.0";
    ZqUpdateMgrNew::ClientIdInt = 27;
    ZqUpdateMgrNew::ShowFBBtn = true;
    // The list must arrive as a Lua sequence, in order, for table.concat to join it into "c1,c2".
    ZqUpdateMgrNew::CBundleList = {"c1", "c2"};
    EXPECT_EQ(
        text("return ZqUpdateMgrNew.CurrentAppVersion .. '/' .. ZqUpdateMgrNew.ClientIdInt .. '/' .."
             " tostring(ZqUpdateMgrNew.ShowFBBtn) .. '/' .. table.concat(ZqUpdateMgrNew.CBundleList, ',')"),
        "1.2.0/27/true/c1,c2");
    s.doString(R"(
        ZqUpdateMgrNew.InterruptLoading = true
        ZqUpdateMgrNew.DownloadList = {"a", "b", "c"}
        ZqUpdateMgrNew.UpdateMode = 2
        ZqUpdateMgrNew.ConfirmDownload = true
        ZqUpdateMgrNew.AddressableUpdateAddress = "https://cdn.example/a"
    )");
    EXPECT_TRUE(ZqUpdateMgrNew::InterruptLoading);
    EXPECT_EQ(ZqUpdateMgrNew::DownloadList, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ZqUpdateMgrNew::UpdateMode, 2);
    EXPECT_TRUE(ZqUpdateMgrNew::ConfirmDownload);
    EXPECT_EQ(ZqUpdateMgrNew::AddressableUpdateAddress, "https://cdn.example/a");
    EXPECT_EQ(text("return ZqUpdateMgrNew.RootDir"), "AB_Android");
    // pcall turns the error raised by the assignment into false, so the chunk itself still
    // succeeds.
    EXPECT_EQ(text("return tostring(pcall(function() ZqUpdateMgrNew.RootDir = 'x' end))"), "false")
        << "RootDir is read-only";
    // No controller was created in this test, and the empty pointer reaches the scripts as nil.
    EXPECT_EQ(text("return tostring(ZqUpdateMgrNew.Instance)"), "nil");
}

TEST_F(UpdateLuaTest, JsonFieldsCrossAsJsonText) {
    ZqUpdateMgrNew::ServerConfigJsonData =
        nlohmann::json::parse(R"({"server_address":"s","android":{"x":1}})");
    // The field crosses as text, so the script must decode it before it can reach android.x.
    EXPECT_EQ(text("return require('cjson').decode(ZqUpdateMgrNew.ServerConfigJsonData).android.x .. ''"),
              "1");
    // A null JSON value crosses as nil and not as the text "null".
    EXPECT_EQ(text("return tostring(ZqUpdateMgrNew.StreamingIniJsonData)"), "nil");
    s.doString(R"(ZqUpdateMgrNew.StreamingIniJsonData = require("cjson").encode({appVersion = "2.0.0"}))");
    EXPECT_EQ(ZqUpdateMgrNew::StreamingIniJsonData.value("appVersion", ""), "2.0.0");
    // The broken text is rejected before the assignment happens, so the earlier value must
    // survive, as the next check shows.
    EXPECT_EQ(text("return tostring(pcall(function() ZqUpdateMgrNew.ServerConfigJsonData = '{broken' end))"),
              "false");
    EXPECT_EQ(ZqUpdateMgrNew::ServerConfigJsonData.value("server_address", ""), "s") << "unchanged";
}

TEST_F(UpdateLuaTest, ClassWideOperations) {
    struct Row {
        const char* a;
        const char* b;
        const char* result;
    };
    // The rows expect a fourth part to be ignored, 1.2.1000 and 1.3.0 to compare as equal, and a
    // version of two parts to raise an error, which pcall turns into "error".
    for (const Row& r :
         {Row{"1.2.3", "1.2.3.9", "0"}, Row{"1.2.1000", "1.3.0", "0"}, Row{"1.2.0", "1.3.0", "-1"},
          Row{"2.0.0", "1.9.9", "1"}, Row{"1.2", "1.2.0", "error"}}) {
        SCOPED_TRACE(std::string(r.a) + " " + r.b);
        EXPECT_EQ(text(std::string("local ok, v = pcall(ZqUpdateMgrNew.CompareVersion, '") + r.a + "', '" +
                       r.b + "') return ok and tostring(v) or 'error'"),
                  r.result);
    }
    // The maintenance entry is passed as JSON text; fb and dc carry opposite open values, so
    // mixing up the two buttons would show.
    s.doString(R"(ZqUpdateMgrNew.UpdateServerMaintenanceInfo(require("cjson").encode({
        fb = {url = "https://feedback.example/fb", open = true},
        dc = {url = "https://feedback.example/dc", open = false},
        maintenance_content = "Back soon"})))");
    EXPECT_EQ(ZqUpdateMgrNew::FBUrl, "https://feedback.example/fb");
    EXPECT_TRUE(ZqUpdateMgrNew::ShowFBBtn);
    EXPECT_FALSE(ZqUpdateMgrNew::ShowDCBtn);
    EXPECT_EQ(ZqUpdateMgrNew::MaintenanceContent, "Back soon");

    wake();
    settle();
    // Earlier recorded calls are dropped, so the count of one below covers this GATrack call
    // alone.
    JavaWorld::instance().clearCalls();
    s.doString(R"(ZqUpdateMgrNew.GATrack("loading_update_success_event", "loading_update_success", 9))");
    auto calls = argsOf("GATrack");
    ASSERT_EQ(calls.size(), 1u);
    auto j = nlohmann::json::parse(calls[0]);
    EXPECT_EQ(j.value("logEventKey", ""), "loading_update_success_event");
    // The number 9 arrives as the text "9", inside an object that is itself carried as text under
    // jsonInfo.
    EXPECT_EQ(j.value("jsonInfo", ""), R"({"loading_update_success":"9"})");
}

TEST_F(UpdateLuaTest, TheInstanceAndItsLoadingHints) {
    auto& o = GameObject::create("update");
    // The controller's own start would begin the chain; only its creation runs here.
    auto& m = o.addComponent<ZqUpdateMgrNew>();
    ASSERT_EQ(ZqUpdateMgrNew::Instance.get(), &m);
    // The two reads of Instance must compare equal in Lua; only then does the "and" go on to
    // return IniFileName.
    EXPECT_EQ(
        text("return ZqUpdateMgrNew.Instance == ZqUpdateMgrNew.Instance and ZqUpdateMgrNew.IniFileName"),
        "IniDomestic.txt");
    // With a single hint in the list the random pick is certain, and language index 1 selects its
    // second text.
    ZqUpdateMgrNew::LoadingTextInfo.ConnectServer.MainHint = {{"Connecting", "正在连接"}};
    EXPECT_EQ(text("return ZqUpdateMgrNew.LoadingTextInfo.ConnectServer:GetRandomMainHint(1)"), "正在连接");
    EXPECT_EQ(text("return ZqUpdateMgrNew.LoadingTextInfo.ConnectServer:GetMainHint(1, 0)"), "正在连接");
    EXPECT_EQ(text("return HintInfo.GetRandomHint({{'only'}}, 0)"), "only");
    // A coroutine runs on a Lua thread of its own, so this checks that the bindings also work when
    // called from one that is not the main thread.
    s.doString(R"(
        co = coroutine.create(function()
            local h = ZqUpdateMgrNew.LoadingTextInfo.ConnectServer
            coroutine.yield(h:GetMainHint(0, 0) .. '/' .. HintInfo.GetRandomHint(h.MainHint, 1))
        end)
    )");
    EXPECT_EQ(text("local ok, v = coroutine.resume(co) return v"), "Connecting/正在连接");
    // Replaces one phase with a record built in Lua and assigns the whole set back; the checks
    // below expect the new phase to arrive and ConnectServer to keep its hint.
    s.doString(R"(
        local t = ZqUpdateMgrNew.LoadingTextInfo
        local h = HintInfo()
        h.SubHint = {{"Almost there"}}
        t.LoadingEnd = h
        ZqUpdateMgrNew.LoadingTextInfo = t
    )");
    EXPECT_EQ(ZqUpdateMgrNew::LoadingTextInfo.LoadingEnd.SubHint,
              (std::vector<std::vector<std::string>>{{"Almost there"}}));
    EXPECT_EQ(ZqUpdateMgrNew::LoadingTextInfo.ConnectServer.MainHint.size(), 1u);
    // Destroying the controller's object must also clear Instance, or the scripts would still see
    // it.
    destroyImmediate(o);
    EXPECT_EQ(text("return tostring(ZqUpdateMgrNew.Instance)"), "nil");
}

TEST_F(UpdateLuaTest, GroupDownloadOperationsAndSixtyFourBitSizes) {
    // Sizes beyond 32 bits reach the scripts whole.
    ZqUpdateMgrNew::TotalSize = 5'000'000'123;
    // Cut to 32 bits, 5000000123 would read as 705032827.
    EXPECT_EQ(text("return string.format('%d', ZqUpdateMgrNew.TotalSize)"), "5000000123");
    // This is 2^32 + 7, so a cut to 32 bits would leave just 7.
    s.doString("ZqUpdateMgrNew.DownloadedSize = 4294967296 + 7");
    EXPECT_EQ(ZqUpdateMgrNew::DownloadedSize, 4'294'967'303);

    // Without a content system nothing is left to download, and the indexes start over.
    ZqUpdateMgrNew::DownloadIndex = 4;
    s.doString(R"(
        ZqUpdateMgrNew.DownloadList = {"Scenery"}
        ZqUpdateMgrNew.UpdateTotalDownloadSize()
    )");
    EXPECT_EQ(ZqUpdateMgrNew::TotalSize, 0);
    EXPECT_EQ(ZqUpdateMgrNew::DownloadedSize, 0);
    EXPECT_EQ(ZqUpdateMgrNew::DownloadIndex, 0);

    // The download starts on the controller: with no content system it ends the stage with 1161(-1).
    auto& o = GameObject::create("update");
    o.addComponent<ZqUpdateMgrNew>();
    std::vector<float> notReached;
    // The same handler object is kept for Unregister further down.
    auto handler = EventFloatHandler::from([&](float v) { notReached.push_back(v); });
    ZqEventMgr::Instance().Register(ZqEventType::RG_CORE_RESOURCE_NOT_REACH, handler);
    s.doString("ZqUpdateMgrNew.Instance:DownloadDependenciesNew(false, true)");
    EXPECT_EQ(notReached, std::vector<float>{-1.0f});
    // The handler refers to the local notReached, so it must be gone from the shared event manager
    // before the test returns.
    ZqEventMgr::Instance().Unregister(ZqEventType::RG_CORE_RESOURCE_NOT_REACH, handler);
    destroyImmediate(o);
}

// The observer of one download, started from a routine of the scripts: it
// counts the handle's new bytes into DownloadedSize every 0.2 s of real time.
TEST_F(UpdateLuaTest, ObserveDownloadStatusCorCountsTheHandlesBytes) {
    // Real time is moved by hand, so the observer's 0.2 s wait passes exactly when the test says
    // so.
    auto clock = std::make_shared<ManualRealClock>();
    engine.setRealClock(clock);
    auto& o = GameObject::create("update");
    o.addComponent<ZqUpdateMgrNew>();
    auto download = std::make_shared<content::DownloadOperation>();
    download->totalBytes = 900;
    download->downloadedBytes = 40; // counted before the observer began: not ours
    // Lua receives the shared pointer itself, so the byte counts changed below are seen by the
    // observer that the script starts.
    lua::Stack<std::shared_ptr<content::DownloadOperation>>::push(s.L(), download);
    lua_setglobal(s.L(), "download");
    ZqUpdateMgrNew::TotalSize = 900;
    ZqUpdateMgrNew::DownloadedSize = 100;
    // coroutine.wrap runs its function at once, so the observer takes its starting count of 40
    // before the test raises it.
    s.doString(R"(
        coroutine.wrap(function()
            ZqUpdateMgrNew.Instance:ObserveDownloadStatusCor(download)
        end)()
    )");
    download->downloadedBytes = 340;
    // The clock and the engine advance together by 0.25 s, just past one sampling wait.
    clock->advance(0.25);
    engine.step(0.25);
    // The handle grew from 40 to 340, so 300 new bytes are added to the 100 already counted.
    EXPECT_EQ(ZqUpdateMgrNew::DownloadedSize, 400);
    download->downloadedBytes = 940;
    // Finishing before the next step means the last 600 bytes, from 340 to 940, are not added;
    // counting them would give 1000.
    download->finish(content::OperationStatus::Succeeded);
    clock->advance(0.25);
    engine.step(0.25);
    EXPECT_EQ(ZqUpdateMgrNew::DownloadedSize, 400) << "a finished handle is no longer sampled";
    destroyImmediate(o);
}

} // namespace
} // namespace zq
