/*
 * Runs the start-up chain of ZqUpdateMgrNew from its first event to the hand-over to a content
 * stage, and checks which events, analytics, SDK calls and static results each start-up file leads
 * to. The fixture serves a copied content tree over a local server, records events into one trace,
 * and drives the engine frame by frame. A test selects a start-up file, starts the controller or
 * sends the restart event, then runs frames until an expected trace entry appears. Settings, rules
 * and clocks have to be in place before the run that should see them. The later fixture first
 * brings a controller through a whole chain, then tests its web request wait alone.
 */
#include "resources/update/zq_update_mgr_new.h"

#include "resources/update/tests/update_stage_fixture.h"
#include "core/controller/game_config.h"
#include "core/events/zq_event_type.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "platform/testing/tmpfs_mount.h"
#include "resources/storage/zq_storage_tool.h"
#include "sdk/tests/sdk_fixture.h"
#include "tools/content_server/content_server.h"
#include "platform/content/content_system.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace zq {
namespace {

namespace fs = std::filesystem;
using test_support::readText;
using test_support::TempDir;
using testing_sdk::SdkTest;
using update_test::put;

// The chain over the local CDN (content made by make_chain_content.py) and the
// stand-in SDK, with every event of the chain and the analytics it sends recorded.
class ChainTest : public SdkTest {
protected:
    // The order matters: copyTree writes the server's address into the files, so the server has to
    // be running first, and the calls are cleared last so that later counts cover only what the
    // chain itself does.
    void SetUp() override {
        SdkTest::SetUp();
        // The chain leaves its results in static members, so they are reset both before and after
        // a test; otherwise one test's addresses and flags would show up in the next.
        ZqUpdateMgrNew::ResetForTests();
        server = std::make_unique<tools::ContentServer>((dir / "root").string());
        server->start();
        copyTree(ZQ_CHAIN_CONTENT, dir / "root");
        auto& app = engine.application();
        app.streamingAssetsPath = (dir / "root" / "package").string();
        app.persistentDataPath = (dir / "persist").string();
        app.dataPath = (dir / "app.apk").string();
        fs::create_directories(app.persistentDataPath);
        UpdateSettings s;
        s.allowHttpContent = true;
        // The manual clock tests step across these two limits: 9.5 s and then 10.5 s against the
        // 10, and 31 s against the 30. Changing a value here means changing those steps too.
        s.configTimeoutSeconds = 10;
        s.idTimeoutSeconds = 30;
        ZqUpdateMgrNew::SetSettings(s);
        wake();
        world->setAnswers("GetClientIdString", {{true, "9001"}});
        world->setAnswers("GetClientIdInt", {{true, "9001"}});
        world->setAnswers("GetAppId", {{true, "app-1"}});
        world->setAnswers("GetGameId", {{true, "game-1"}});
        world->setAnswers("GetCloudId", {{true, "cloud-1"}});
        // A consent is already stored, so a run goes straight on without the privacy panel event
        // 1175. The consent test deletes the preferences to get the panel back.
        ZqStorageTool::SetInt(ZqUpdateMgrNew::kPrivacyKey, 1);
        // Events 1150 to 1205 inclusive are recorded. An event sent outside this range leaves no
        // trace entry, so widen the range before expecting one.
        std::vector<int> ids;
        for (int id = 1150; id <= 1205; ++id) ids.push_back(id);
        update_test::recordEvents(trace, ids);
        JavaWorld::instance().clearCalls();
    }
    // The controller goes first, while its server still runs. The pointer is null when a test
    // started no chain or has already destroyed its controller.
    void TearDown() override {
        if (mgrObject) destroyImmediate(*mgrObject);
        mgrObject = nullptr;
        server->stop();
        ZqUpdateMgrNew::ResetForTests();
        SdkTest::TearDown();
    }

    // Copies the content tree and replaces each @CDN@ mark with the server's own address, which is
    // known only at run time. Every file is read and written as text.
    void copyTree(const fs::path& from, const fs::path& to) {
        const std::string cdn = server->url("");
        for (auto& e : fs::recursive_directory_iterator(from)) {
            fs::path target = to / fs::relative(e.path(), from);
            if (e.is_directory()) {
                fs::create_directories(target);
                continue;
            }
            std::string text = readText(e.path());
            // The search resumes behind the inserted address, at + cdn.size(), so inserted text is
            // never scanned again and the loop ends even if an address contained the mark.
            for (std::size_t at = text.find("@CDN@"); at != std::string::npos;
                 at = text.find("@CDN@", at + cdn.size()))
                text.replace(at, 5, cdn);
            // Files directly under the source root come with no directory entry of their own, so
            // the destination folder is ensured here as well.
            fs::create_directories(target.parent_path());
            put(target, text);
        }
    }
    // Overwrites the start-up file in the served package folder. The running chain is not told;
    // the change counts for the next start or restart.
    void useVariant(const std::string& name) {
        fs::copy_file(dir / "root" / "package" / ("IniDomestic_" + name + ".txt"),
                      dir / "root" / "package" / "IniDomestic.txt", fs::copy_options::overwrite_existing);
    }
    // Points into the folder given in SetUp. It does not follow a test that sets another
    // persistentDataPath.
    fs::path persistent(const std::string& name) { return dir / "persist" / "AB_Android" / name; }

    // Creates the controller and gives it a content stage before any frame has run. A caller can
    // therefore still replace the stage, add a sink or create a content system after this returns.
    // Only the newest object is remembered for TearDown, so destroy an earlier one before calling
    // again.
    ZqUpdateMgrNew& startChain() {
        auto& o = GameObject::create("update");
        mgrObject = &o;
        auto& m = o.addComponent<ZqUpdateMgrNew>();
        // The stage only notes which hand-over was asked for and finishes at once, so no content
        // is extracted or loaded and the handover entry closes a successful trace.
        m.SetContentStage([this](ZqUpdateMgrNew::ContentStage s) -> Routine {
            trace.push_back(s == ZqUpdateMgrNew::ContentStage::ExtractResource ? "handover:extract"
                                                                               : "handover:addressable");
            co_return;
        });
        return m;
    }
    // Frames of 0.1 s until the predicate holds; false when it never does.
    // The local CDN answers in real time, so each frame leaves it a moment, and
    // a wait goes on for up to a minute of real time (a loaded machine is slow);
    // maxFrames > 0 runs at most that many frames instead.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 0) {
        // The deadline uses the steady clock and not the engine's real clock, so it still passes
        // in tests that freeze the engine's clock.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; maxFrames > 0 ? i < maxFrames : std::chrono::steady_clock::now() < end; ++i) {
            // Tested before the frame, so a condition that already holds costs no frame. A
            // predicate that is never true, with maxFrames 30, runs exactly 30 frames or 3 s of
            // engine time; tests use this to show that nothing more happens.
            if (done()) return true;
            world->waitIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            engine.step(0.1);
        }
        // The last frame may have met the condition after the loop's final test.
        return done();
    }
    // Compares whole entries, arguments included: "1161:-1" is found, while a bare "1161" would
    // not match it.
    bool traced(const std::string& what) const {
        return std::find(trace.begin(), trace.end(), what) != trace.end();
    }
    // Unlike traced, this also requires that nothing was recorded afterwards, which is how a
    // stopped chain is recognised.
    bool endsWith(const std::string& what) const { return !trace.empty() && trace.back() == what; }
    // The analytics events as "name=prop:value".
    std::vector<std::string> analytics() {
        // Each GATrack argument is JSON whose jsonInfo member is itself JSON text, hence the two
        // parses. An argument that is not JSON is skipped without an exception. Several properties
        // of one event come out in key order, and their values have to be JSON strings because
        // get<std::string>() throws on a number.
        std::vector<std::string> out;
        for (auto& text : argsOf("GATrack")) {
            auto j = nlohmann::json::parse(text, nullptr, false);
            if (j.is_discarded()) continue;
            auto params = nlohmann::json::parse(j.value("jsonInfo", "{}"), nullptr, false);
            for (auto& [k, v] : params.items())
                out.push_back(j.value("logEventKey", "") + "=" + k + ":" + v.get<std::string>());
        }
        return out;
    }

    // Declared before the server, so it is destroyed after it and the served folder outlives the
    // server object.
    TempDir dir{"update_chain"};
    std::unique_ptr<tools::ContentServer> server;
    std::vector<std::string> trace;
    // Not owned through this pointer. It also tells the table tests whether to start a chain or
    // restart the existing one.
    GameObject* mgrObject = nullptr;
};

// Starts from a default PathRule, so a caller names only the field it changes.
tools::PathRule rule(const std::function<void(tools::PathRule&)>& set) {
    tools::PathRule r;
    set(r);
    return r;
}

// The complete trace of a run with nothing to stop it. Tests cut it by position: the first five
// entries come before any id is asked for, and dropping the last gives a run that ended before the
// hand-over. A new entry here means checking those cuts.
const std::vector<std::string> kRunTrace = {
    "1173", "1164:Connecting", "1169:1", "1168:", "1170:", "1205", "handover:extract"};

TEST_F(ChainTest, HeadlessRunGivesTheEventTraceTwiceAfterARestart) {
    // Delaying candidate a by 300 ms lets b answer first. The address then has to end in
    // /content/b and the analytics have to report index 1, counted from 0.
    server->setRule("/content/a/SpeedTest42.txt", rule([](tools::PathRule& r) { r.delayMs = 300; }));
    LogCapture log;
    useVariant("normal");
    startChain();
    ASSERT_TRUE(runUntil([&] { return traced("handover:extract"); }))
        << ::testing::PrintToString(trace) << ::testing::PrintToString(log.texts(LogLevel::Error))
        << ::testing::PrintToString(log.texts(LogLevel::Info));
    EXPECT_EQ(trace, kRunTrace);
    EXPECT_EQ(analytics(),
              (std::vector<std::string>{"loading_update_success_event=loading_update_success:1",
                                        "loading_update_success_event=loading_update_success:10",
                                        "selected_server_address_event=selected_server_address:1"}));
    EXPECT_EQ(ZqUpdateMgrNew::AddressableUpdateAddress, server->url("/content/b"));
    EXPECT_EQ(ZqUpdateMgrNew::ClientId, "9001");
    EXPECT_EQ(ZqUpdateMgrNew::ClientIdInt, 9001);
    EXPECT_EQ(ZqUpdateMgrNew::CloudId, "cloud-1");
    EXPECT_EQ(ZqUpdateMgrNew::UpdateUrl, "market://details?id=zq");
    // The login address passed to the SDK ends with the client id 9001, so the id has to be known
    // before this call is made.
    EXPECT_EQ(argsOf("UpdateServer"), std::vector<std::string>{server->url("/login9001")});
    EXPECT_TRUE(ZqUpdateMgrNew::NeedReplaceAddressableUpdateAddress);

    trace.clear();
    JavaWorld::instance().clearCalls();
    // No frame runs between the two sends, so the second restart meets the first one's run while
    // it is still under way.
    ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_RESTART_LOADING);
    ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_RESTART_LOADING);
    ASSERT_TRUE(runUntil([&] { return traced("handover:extract"); }));
    // The first restart's run is stopped by the second before it asks for any id.
    std::vector<std::string> twice = {"1171"};
    // Expected are 14 entries: 1171 and the five early ones of the stopped run, then 1171 and all
    // seven of the run that finishes.
    twice.insert(twice.end(), kRunTrace.begin(), kRunTrace.begin() + 5);
    twice.push_back("1171");
    twice.insert(twice.end(), kRunTrace.begin(), kRunTrace.end());
    EXPECT_EQ(trace, twice);
    // The calls were cleared before the restarts, so one request for both shows that the stopped
    // run did not go on in the background.
    EXPECT_EQ(argsOf("GetCloudId").size(), 1u);
    // The lines written while waiting come once per wait, not once per frame.
    const auto lines = log.texts(LogLevel::Info);
    // The log has been open since before the first run, so each line is expected twice: once for
    // that run and once for the two restarts together.
    for (const char* line : {"InitGame GetAddressList failed 1 !", "InitGame GetAddressList failed 2 !"})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 2) << line;
}

TEST_F(ChainTest, AFailingCandidateIsSkippedWithoutTheNetworkEvent) {
    // One candidate answering with an error is no failure of the chain as long as another answers.
    server->setRule("/content/a/SpeedTest42.txt", rule([](tools::PathRule& r) { r.status = 500; }));
    useVariant("normal");
    startChain();
    ASSERT_TRUE(runUntil([&] { return traced("handover:extract"); }));
    EXPECT_FALSE(traced("1161:-1"));
    EXPECT_EQ(ZqUpdateMgrNew::AddressableUpdateAddress, server->url("/content/b"));
}

TEST_F(ChainTest, NoCandidateAnsweringUsesTheFirst) {
    // With both candidates failing, the choice falls back to index 0 and the chain still hands
    // over, so a failed speed test alone does not stop the start-up.
    server->setRule("/content/a/SpeedTest42.txt", rule([](tools::PathRule& r) { r.status = 404; }));
    server->setRule("/content/b/SpeedTest42.txt", rule([](tools::PathRule& r) { r.status = 404; }));
    useVariant("normal");
    startChain();
    ASSERT_TRUE(runUntil([&] { return traced("handover:extract"); }));
    EXPECT_EQ(ZqUpdateMgrNew::AddressableUpdateAddress, server->url("/content/a"));
    EXPECT_EQ(analytics().back(), "selected_server_address_event=selected_server_address:0");
}

TEST_F(ChainTest, StopsAndFailures) {
    struct Row {
        const char* variant;
        // The trace entry after which nothing more may come.
        std::string last;
    };
    const Row rows[] = {
        {"maintenance", "1172"},     {"no_android", "1172"},     {"forced", "1152:1.2.0#1.5.0"},
        {"malformed", "1161:-1"},    {"missing_key", "1161:-1"}, {"bad_version", "1161:-1"},
        {"broken_entry", "1161:-1"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.variant);
        trace.clear();
        // A marker that shows whether the run wrote this static. The maintenance row has to
        // replace it, while no_android ends with the same event 1172 and has to leave it alone.
        ZqUpdateMgrNew::FBUrl = "unchanged";
        LogCapture log;
        useVariant(r.variant);
        // The first row creates the controller and later rows restart it, so a restart also has to
        // work from each kind of stop, the failed ones included.
        if (mgrObject) ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_RESTART_LOADING);
        else startChain();
        ASSERT_TRUE(runUntil([&] { return endsWith(r.last); })) << ::testing::PrintToString(trace);
        // The expected entry might only be passing by, so 30 more frames, 3 s of engine time, give
        // a chain that wrongly goes on the chance to show it.
        runUntil([] { return false; }, 30);
        EXPECT_EQ(trace.back(), r.last) << "the chain stopped";
        EXPECT_FALSE(traced("handover:extract"));
        if (r.last == "1161:-1") {
            EXPECT_GE(log.count(LogLevel::Error), 1u);
        }
        if (std::string(r.variant) == "no_android") {
            EXPECT_EQ(ZqUpdateMgrNew::FBUrl, "unchanged");
        }
        if (std::string(r.variant) == "maintenance") {
            EXPECT_EQ(ZqUpdateMgrNew::FBUrl, "https://feedback.example/fb");
            EXPECT_TRUE(ZqUpdateMgrNew::ShowFBBtn);
            EXPECT_FALSE(ZqUpdateMgrNew::ShowDCBtn);
            EXPECT_EQ(ZqUpdateMgrNew::JumpUrl, "") << "a javascript: link is refused";
            EXPECT_EQ(ZqUpdateMgrNew::MaintenanceContent, "Back soon");
        }
    }
}

// A fresh persistent folder the client cannot write: a read-only tmpfs where
// the test may mount one, else a folder whose update folder's name is taken
// by a file. Either way the start-up file's stage ends with one line and
// 1161(-1), the loading screen's retry panel, instead of an exception.
TEST_F(ChainTest, APersistentFolderThatCannotBeWrittenEndsWithTheNetworkEvent) {
    const fs::path folder = dir / "readonly";
    // Asks for a mount of 1 << 20 bytes, which is 1 MiB. The result is empty where mounting is not
    // possible, and the next line then blocks the folder another way.
    auto readOnly = test_support::TmpfsMount::tryMount(folder, 1 << 20, true);
    // A directory cannot be created where a file has the same name, whatever rights the user
    // running the test has.
    if (!readOnly) put(folder / "AB_Android", "a file where the update folder goes");
    // Replaces the writable folder from SetUp and has to come before startChain, since the chain
    // writes there early.
    engine.application().persistentDataPath = folder.string();
    LogCapture log;
    useVariant("normal");
    startChain();
    ASSERT_TRUE(runUntil([&] { return traced("1161:-1"); }, 50)) << ::testing::PrintToString(trace);
    EXPECT_FALSE(traced("handover:extract"));
    EXPECT_EQ(update_test::errorLinesWith(log, "InitGame: the persistent folder cannot be written"), 1u)
        << ::testing::PrintToString(log.texts(LogLevel::Error));
}

TEST_F(ChainTest, MaintenanceIgnoredThroughServerSetting) {
    // The start-up file is the normal variant, so the maintenance state can only come from this
    // local file. IsStop becomes true, yet 1172 is not sent and the chain hands over.
    put(persistent("ServerSetting.txt"), "server_address_config_maintenance.json\n1\n");
    useVariant("normal");
    startChain();
    ASSERT_TRUE(runUntil([&] { return traced("handover:extract"); }));
    EXPECT_FALSE(traced("1172"));
    EXPECT_TRUE(ZqUpdateMgrNew::IsStop);
    EXPECT_TRUE(ZqUpdateMgrNew::UseLocalServerSetting);
    // The entry file on the server is not requested at all when the local setting is used.
    for (auto& r : server->requests()) EXPECT_EQ(r.path.find("/cdn/enter_"), std::string::npos) << r.path;
}

TEST_F(ChainTest, ForcedUpdateInModeTwoOnlyAsksTheUpdateSdk) {
    useVariant("forced_lb");
    startChain();
    // This variant gives no trace entry to wait for, so the wait is for the SDK call itself. The
    // trace then has to be the normal one without its hand-over, and without the 1152 of the other
    // forced variant.
    ASSERT_TRUE(runUntil([&] { return !JavaWorld::instance().callsTo("queryUpdate").empty(); }));
    runUntil([] { return false; }, 20);
    EXPECT_EQ(trace, (std::vector<std::string>(kRunTrace.begin(), kRunTrace.end() - 1)));
}

TEST_F(ChainTest, OptionalOfferWaitsAndItsMarkBlocksASecondOffer) {
    useVariant("optional");
    startChain();
    ASSERT_TRUE(runUntil([&] { return traced("1174:1.2.0#1.3.0"); }));
    // 50 frames are 5 s of engine time, enough to show that the offer does not time out by itself.
    runUntil([] { return false; }, 50);
    EXPECT_FALSE(traced("handover:extract")) << "the chain waits for the player";
    EXPECT_TRUE(ZqUpdateMgrNew::InterruptLoading);
    // The mark is stored under the offered version, here 1.3.0, as soon as the offer appears and
    // before the player answers. A later version would have another key and so be offered again.
    EXPECT_EQ(ZqStorageTool::GetInt("manual_update_window_popped1.3.0"), 1);
    ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_APP_UPDATE_START);
    EXPECT_EQ(engine.application().openedUrls, std::vector<std::string>{"market://details?id=zq"});
    EXPECT_EQ(analytics().back(), "loading_update_success_event=loading_update_success:4");
    // InterruptLoading is the latch the chain waits on; clearing it lets the same run continue to
    // the hand-over without a restart.
    ZqUpdateMgrNew::InterruptLoading = false;
    ASSERT_TRUE(runUntil([&] { return traced("handover:extract"); }));

    trace.clear();
    ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_RESTART_LOADING);
    ASSERT_TRUE(runUntil([&] { return traced("handover:extract"); }));
    EXPECT_FALSE(traced("1174:1.2.0#1.3.0")) << "offered once per latest version";
}

TEST_F(ChainTest, PreDownloadAnswerFromTheUpdateSdksThread) {
    struct Row {
        int code;
        bool handsOver;
    };
    // Result 11 ends in event 1200 without a hand-over, and result 3 hands over. The second row
    // restarts a chain that the first one left stopped.
    for (const Row& r : {Row{11, false}, Row{3, true}}) {
        SCOPED_TRACE(r.code);
        trace.clear();
        world->setDeviceNumber("updateResult", r.code);
        world->setAnswerDelay(0.05);
        useVariant("predownload");
        if (mgrObject) ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_RESTART_LOADING);
        else startChain();
        ASSERT_TRUE(runUntil([&] { return traced(r.handsOver ? "handover:extract" : "1200"); }));
        // The answer is delayed, so 20 more frames catch a hand-over that would come after 1200.
        runUntil([] { return false; }, 20);
        EXPECT_EQ(traced("handover:extract"), r.handsOver);
    }
}

TEST_F(ChainTest, TheEntryFileGetsTenSecondsOfRealTime) {
    // This clock moves only by advance(), so the limit can be tested to half a second without
    // waiting, and frames do not count toward it.
    auto clock = std::make_shared<ManualRealClock>();
    engine.setRealClock(clock);
    // The headers arrive and the body does not, so the limit has to cover the whole transfer and
    // not just the connection.
    server->setRule("/cdn/enter_normal.json", rule([](tools::PathRule& r) { r.stallAfterHeaders = true; }));
    LogCapture log;
    useVariant("normal");
    startChain();
    // The waiting line shows that the request is under way. Advancing earlier could move the clock
    // before the limit started to count.
    ASSERT_TRUE(runUntil([&] { return log.contains("InitGame GetAddressList failed 1 !"); }));
    clock->advance(9.5);
    runUntil([] { return false; }, 5);
    EXPECT_FALSE(traced("1161:-1")) << "within the limit";
    // Now 10.5 s have passed since the freeze, which is over the 10 s limit; at 9.5 s nothing was
    // allowed to happen.
    clock->advance(1.0);
    ASSERT_TRUE(runUntil([&] { return traced("1161:-1"); }, 5));
    server->clearRules();
}

TEST_F(ChainTest, AnIdTheSdkNeverGivesEndsWithTheNetworkEvent) {
    auto clock = std::make_shared<ManualRealClock>();
    engine.setRealClock(clock);
    // An empty answer list means this id never arrives, while the client and app ids before it do.
    world->setAnswers("GetGameId", {});
    useVariant("normal");
    startChain();
    // Event 1205 marks the stage where ids are asked for, so the 31 s below fall inside that wait.
    ASSERT_TRUE(runUntil([&] { return traced("1205"); }));
    runUntil([] { return false; }, 10);
    EXPECT_FALSE(traced("1161:-1"));
    clock->advance(31);
    ASSERT_TRUE(runUntil([&] { return traced("1161:-1"); }, 5));
    // Ids are asked for one after another: without the game id the cloud id is not requested.
    EXPECT_TRUE(JavaWorld::instance().callsTo("GetCloudId").empty());
}

// Where no SDK bridge answers (another platform), the chain does not wait
// for ids that cannot come: one line says so, and the chain ends there,
// without the unreachable-network event.
TEST_F(ChainTest, APlatformWithoutTheSdkBridgeEndsTheChainAtOnce) {
    for (const char* platform : {"IPhonePlayer", "Linux"}) {
        // Both resets come before the new controller, so nothing found out for the previous
        // platform can carry over to this one.
        SDKFramework::SDKAdapter::ResetForTests();
        engine.application().platform = platform;
        ZqUpdateMgrNew::ResetForTests();
        trace.clear();
        LogCapture log;
        useVariant("normal");
        startChain();
        const std::string line = std::string("InitGame: platform ") + platform +
                                 " has no SDK bridge to answer the client ids; the start-up chain ends here";
        ASSERT_TRUE(runUntil([&] { return log.contains(line); }, 50)) << platform;
        runUntil([] { return false; }, 20);
        // Comparing the whole list shows that the line appears once, not once per frame, and that
        // no other warning goes with it.
        EXPECT_EQ(log.texts(LogLevel::Warning), std::vector<std::string>{line}) << platform;
        EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << platform;
        EXPECT_FALSE(traced("1161:-1")) << platform;
        EXPECT_FALSE(log.contains("InitGame EndGetClientId")) << platform;
        destroyImmediate(*mgrObject);
        // Cleared so that TearDown does not destroy the same object again.
        mgrObject = nullptr;
    }
}

TEST_F(ChainTest, ConsentComesBeforeAnyPlugInStart) {
    // Removes the consent that SetUp stored, as on a first start.
    engine.prefs().DeleteAll();
    useVariant("normal");
    startChain();
    ASSERT_TRUE(runUntil([&] { return traced("1175"); }));
    // During these 40 frames no plug-in may start: the three SDK calls below have to stay absent
    // until the player agrees.
    runUntil([] { return false; }, 40);
    auto& w = JavaWorld::instance();
    EXPECT_TRUE(w.callsTo("setPrivacyChecked").empty());
    EXPECT_TRUE(w.callsTo("InitBugly").empty());
    EXPECT_TRUE(w.callsTo("init").empty());
    EXPECT_FALSE(traced("handover:extract"));
    // The counts after this event are totals since SetUp, so a size of 1 means the call happened
    // after the agreement and not twice.
    ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_DOMESTIC_PRIVACY_AGREE);
    ASSERT_TRUE(runUntil([&] { return traced("handover:extract"); }));
    EXPECT_EQ(w.callsTo("AgreePrivacy").size(), 1u);
    EXPECT_EQ(w.callsTo("setPrivacyChecked").size(), 1u);
    EXPECT_EQ(w.callsTo("InitBugly").size(), 1u);
    EXPECT_EQ(ZqStorageTool::GetInt(ZqUpdateMgrNew::kPrivacyKey), 1);

    trace.clear();
    ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_RESTART_LOADING);
    ASSERT_TRUE(runUntil([&] { return traced("handover:extract"); }));
    EXPECT_FALSE(traced("1175")) << "a stored consent skips the panels";
}

TEST_F(ChainTest, StaleFilesOfAnEarlierInstallationAreDeleted) {
    struct Row {
        const char* persistentHash;
        bool extract;
        const char* persistGuid; // null: no persistent guid file
        bool stale;
    };
    // The package holds hash-1 and guid-1. A different catalog hash makes the files stale in any
    // case. The guid counts only with extractBundle on: the first row has no guid file and is
    // kept, while the last has none either and is stale.
    const Row rows[] = {
        {"hash-1", false, nullptr, false}, {"hash-0", false, nullptr, true},
        {"hash-1", true, "guid-1", false}, {"hash-1", true, "guid-0", true},
        {"hash-1", true, nullptr, true},
    };
    put(dir / "root" / "package" / "StreamingBundleNames.guid", "guid-1");
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.persistentHash) + (r.extract ? " extract" : "") +
                     (r.persistGuid ? r.persistGuid : ""));
        trace.clear();
        // The start-up file is edited from the normal variant, so the rows differ only in
        // extractBundle and everything else stays as in a normal run.
        auto ini = nlohmann::json::parse(readText(dir / "root" / "package" / "IniDomestic_normal.txt"));
        ini["extractBundle"] = r.extract ? 1 : 0;
        put(dir / "root" / "package" / "IniDomestic.txt", ini.dump());
        put(persistent("IniDomestic.txt"), std::string(R"({"catalogHash":")") + r.persistentHash + "\"}");
        fs::create_directories(persistent("Lua"));
        put(persistent("Lua/AllLuaFileNames"), "x");
        // A file that belongs to neither the start-up file nor the Lua list; it has to survive
        // even when the rest is deleted.
        put(persistent("Keep.txt"), "keep");
        // A guid file from the row before would change this row's result. Removing a file that
        // does not exist is no error.
        fs::remove(persistent("StreamingBundleNames.guid"));
        if (r.persistGuid) put(persistent("StreamingBundleNames.guid"), r.persistGuid);
        if (mgrObject) ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_RESTART_LOADING);
        else startChain();
        ASSERT_TRUE(runUntil([&] { return traced("handover:extract") || traced("handover:addressable"); }));
        EXPECT_EQ(!fs::exists(persistent("IniDomestic.txt")), r.stale);
        EXPECT_EQ(!fs::exists(persistent("Lua/AllLuaFileNames")), r.stale);
        EXPECT_TRUE(fs::exists(persistent("Keep.txt")));
        // Deleting stale files also decides the next stage: they have to be extracted again, while
        // current files go straight to the addressable stage.
        EXPECT_TRUE(traced(r.stale ? "handover:extract" : "handover:addressable"));
    }
}

TEST_F(ChainTest, TheStartUpFilesPlatformTypeIsTheGameConfigs) {
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        // Reset in each pass, so the value checked below cannot be left over from the pass before.
        GameConfig::platformType = {};
        auto ini = nlohmann::json::parse(readText(dir / "root" / "package" / "IniDomestic_normal.txt"));
        ini["platformType"] = std::to_string(type); // read through its text, as every value
        put(dir / "root" / "package" / "IniDomestic.txt", ini.dump());
        if (mgrObject) ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_RESTART_LOADING);
        else startChain();
        ASSERT_TRUE(runUntil([&] { return traced("handover:extract"); }));
        EXPECT_EQ(GameConfig::platformType, static_cast<LoginPlatformType>(type));
        // Without this the second pass would find the first one's hand-over in the trace and check
        // the platform type too early.
        trace.clear();
    }
    // The last pass used 2, so this also fixes the number behind the enumerator, which start-up
    // files depend on.
    EXPECT_EQ(GameConfig::platformType, LoginPlatformType::LOGIN_WINDOWS);
}

TEST_F(ChainTest, GreenModeUsesTheBuiltInAddressesAndFetchesNoConfiguration) {
    // A fresh settings object replaces the one from SetUp as a whole, so its time limits are the
    // defaults here and not 10 s and 30 s.
    UpdateSettings s;
    s.allowHttpContent = true;
    s.greenModeServerAddress = server->url("/green-login");
    s.greenModeCdnAddress = server->url("/cdn/");
    ZqUpdateMgrNew::SetSettings(s);
    std::vector<std::string> cdnFolders;
    useVariant("green");
    startChain().SetCdnRootAddressSink([&](const std::string& a) { cdnFolders.push_back(a); });
    ASSERT_TRUE(runUntil([&] { return traced("handover:extract"); })) << ::testing::PrintToString(trace);
    EXPECT_EQ(trace, kRunTrace) << "no 1161, 1172 or offer of this stage";
    EXPECT_EQ(analytics(), std::vector<std::string>{"loading_update_success_event=loading_update_success:1"});
    EXPECT_TRUE(ZqUpdateMgrNew::GreenMode);
    EXPECT_FALSE(ZqUpdateMgrNew::NeedReplaceAddressableUpdateAddress);
    // The address is content/b again, but this time without any speed test, as the request check
    // at the end shows.
    EXPECT_EQ(ZqUpdateMgrNew::AddressableUpdateAddress, server->url("/content/b"));
    EXPECT_EQ(ZqUpdateMgrNew::LatestAppVersion, "1.2.0");
    EXPECT_EQ(ZqUpdateMgrNew::UpdateMinAppVersion, "1.2.0");
    EXPECT_EQ(ZqUpdateMgrNew::UpdateMode, 1);
    EXPECT_EQ(ZqUpdateMgrNew::UpdateUrl, "");
    // The built-in login address is passed on unchanged; unlike in a normal run, no client id
    // follows it.
    EXPECT_EQ(argsOf("UpdateServer"), std::vector<std::string>{server->url("/green-login")});
    EXPECT_EQ(cdnFolders, std::vector<std::string>{server->url("/cdn/")});
    for (auto& r : server->requests()) {
        EXPECT_EQ(r.path.find("/cdn/"), std::string::npos) << r.path;
        EXPECT_EQ(r.path.find("SpeedTest"), std::string::npos) << r.path;
    }
}

TEST_F(ChainTest, TheCatalogTextHookInflatesCompressedCatalogsOnly) {
    // Exists before the controller does, so the hook has to be there right after startChain, with
    // no frame in between.
    content::ContentSystem cs({(dir / "root" / "package").string(), (dir / "cache").string(), {}});
    useVariant("normal");
    startChain();
    ASSERT_TRUE(cs.catalogTextTransform) << "installed at the controller's creation";
    const std::string plain = readText(dir / "root" / "content" / "a" / "catalog_42.plain.json");
    const std::string packed = readText(dir / "root" / "content" / "a" / "catalog_42.json");
    // If both texts were equal, the rows below would pass without anything being inflated.
    ASSERT_NE(packed, plain);
    const std::string url = server->url("/content/a/catalog_42.json");
    struct Row {
        std::string url;
        std::string received;
        std::string expected;
    };
    // The hook has to look at both the address and the text: packed text is inflated only for a
    // catalog's JSON address, and the same bytes under another name come back untouched. Empty
    // text stays empty.
    const Row rows[] = {
        {url, packed, plain},                                        // stored compressed
        {url, plain, plain},                                         // plain text stays as received
        {server->url("/content/a/catalog_42.hash"), packed, packed}, // not a catalog's JSON
        {server->url("/content/a/other.json"), packed, packed},      // not a catalog
        {url, "", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(cs.catalogTextTransform(r.url, r.received), r.expected) << r.url;
    // A content system made after the controller gets the hook before the hand-over.
    ASSERT_TRUE(runUntil([&] { return traced("handover:extract"); }));
}

TEST_F(ChainTest, AContentSystemMadeLaterGetsTheHookAtTheHandOver) {
    useVariant("normal");
    auto& m = startChain();
    std::unique_ptr<content::ContentSystem> cs;
    // Replaces the recording stage to look at the hook at the very moment of the hand-over. The
    // pointer is still empty here but is filled before the first frame, so the stage can use it.
    m.SetContentStage([&](ZqUpdateMgrNew::ContentStage) -> Routine {
        trace.push_back(cs->catalogTextTransform ? "hooked" : "not hooked");
        co_return;
    });
    cs = std::make_unique<content::ContentSystem>(
        content::ContentSettings{(dir / "root" / "package").string(), (dir / "cache").string(), {}});
    // Rules out that a content system brings the hook along itself; it has to come from the
    // controller.
    ASSERT_FALSE(cs->catalogTextTransform);
    ASSERT_TRUE(runUntil([&] { return traced("hooked") || traced("not hooked"); }));
    EXPECT_TRUE(traced("hooked"));
}

// Awaits the controller's request wait and marks when it ends.
Routine awaitRequest(ZqUpdateMgrNew* m, std::shared_ptr<HttpOperation> op, bool loop, float finishedRate,
                     float selfRate, std::shared_ptr<bool> done) {
    // The parameters are taken by value, so the coroutine keeps the request and the flag alive
    // while it is suspended, even after the caller has returned.
    co_await m->WaitForWebRequest(std::move(op), loop, finishedRate, selfRate);
    *done = true;
}

// The controller has finished a normal run before a test begins, so the events recorded afterwards
// come from the wait under test. The clock is frozen from before the start, so the real-time
// limits stay out of that first run.
class WaitForWebRequestTest : public ChainTest {
protected:
    void SetUp() override {
        ChainTest::SetUp();
        clock = std::make_shared<ManualRealClock>();
        engine.setRealClock(clock);
        useVariant("normal");
        mgr = &startChain();
        ASSERT_TRUE(runUntil([&] { return traced("handover:extract"); }));
        trace.clear();
    }
    // Sends a request through the controller's own client and waits for it in a routine of the
    // controller, so stopAllRoutines also ends the wait. The returned flag stays false for as long
    // as the wait has not finished.
    std::shared_ptr<bool> wait(const std::string& path, bool loop, float finishedRate, float selfRate) {
        auto done = std::make_shared<bool>(false);
        auto op = mgr->http().send(HttpRequest::Get(server->url(path), mgr->http().settings()));
        mgr->startRoutine(awaitRequest(mgr, op, loop, finishedRate, selfRate, done));
        return done;
    }
    std::vector<std::string> only(const std::string& prefix) const {
        std::vector<std::string> out;
        // A search from the end limited to position 0 matches only at the start, so "1169" finds
        // "1169:0.4" but not an entry that has 1169 further in.
        for (auto& t : trace)
            if (t.rfind(prefix, 0) == 0) out.push_back(t);
        return out;
    }
    std::shared_ptr<ManualRealClock> clock;
    ZqUpdateMgrNew* mgr = nullptr;
};

TEST_F(WaitForWebRequestTest, TheProgressBandGoesFromTheFinishedRateBySelfRate) {
    // Slows the answer down so that it spans several frames and progress between start and end is
    // seen.
    server->setRule("/content/a/SpeedTest42.txt", rule([](tools::PathRule& r) { r.bytesPerSecond = 120; }));
    auto done = wait("/content/a/SpeedTest42.txt", false, 0.3f, 0.2f);
    ASSERT_TRUE(runUntil([&] { return *done; }));
    const auto bars = only("1169:");
    const auto texts = only("1168:");
    ASSERT_FALSE(bars.empty());
    ASSERT_EQ(bars.size(), texts.size()) << "one text per bar value";
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // Drops the five characters "1169:". With rates 0.3 and 0.2 the value may run from 0.3 to
        // 0.3 + 0.2 = 0.5; the small tolerance allows for float rounding.
        const float v = std::stof(bars[i].substr(5));
        EXPECT_GE(v, 0.3f - 1e-6f) << bars[i];
        EXPECT_LE(v, 0.5f + 1e-6f) << bars[i];
        // The percentage is cut off, not rounded: a bar value of 0.456 has the text 45%.
        EXPECT_EQ(texts[i], "1168:" + std::to_string(static_cast<int>(v * 100)) + "%");
    }
    EXPECT_TRUE(only("1161").empty());

    trace.clear();
    done = wait("/content/a/SpeedTest42.txt", false, 0, 0);
    ASSERT_TRUE(runUntil([&] { return *done; }));
    EXPECT_TRUE(only("1169").empty()) << "no band without both rates";
    EXPECT_TRUE(only("1168").empty());
    server->clearRules();
}

TEST_F(WaitForWebRequestTest, SixtySecondsOfRealTimeSendTheNetworkEventOncePerWait) {
    struct Row {
        bool loop;
        bool endsAfterTheRequest;
    };
    // A plain wait reports the timeout and still ends when its request does. A loop wait that has
    // reported it stays open even after the answer arrives.
    for (const Row r : {Row{false, true}, Row{true, false}}) {
        SCOPED_TRACE(r.loop);
        trace.clear();
        LogCapture log;
        server->setRule("/content/a/SpeedTest42.txt", rule([](tools::PathRule& p) { p.delayMs = 500; }));
        auto done = wait("/content/a/SpeedTest42.txt", r.loop, 0, 0);
        runUntil([] { return false; }, 3);
        // The clock is not set back between the rows: the second wait starts at 60.5 s, so its
        // limit has to count from its own start.
        clock->advance(59.5);
        runUntil([] { return false; }, 3);
        EXPECT_TRUE(only("1161").empty()) << "within the 60 s";
        clock->advance(1);
        runUntil([] { return false; }, 3);
        EXPECT_EQ(only("1161"), std::vector<std::string>{"1161:-1"});
        // The request finishes in real time; the network event is not repeated.
        if (r.endsAfterTheRequest) ASSERT_TRUE(runUntil([&] { return *done; }));
        else std::this_thread::sleep_for(std::chrono::milliseconds(700));
        // In the loop row the 700 ms sleep outlasts the 500 ms delay, so the answer has arrived
        // and these frames would end the wait if an answer could.
        runUntil([] { return false; }, 10);
        EXPECT_EQ(*done, r.endsAfterTheRequest);
        EXPECT_EQ(only("1161"), std::vector<std::string>{"1161:-1"});
        EXPECT_EQ(log.texts(LogLevel::Error).size(), r.loop ? 1u : 0u) << "the waiting line once";
        server->clearRules();
        // A loop wait does not end by itself, and left running it could add entries to the next
        // row's trace.
        mgr->stopAllRoutines();
    }
}

TEST_F(WaitForWebRequestTest, AFailedRequestSendsTheNetworkEvent) {
    for (bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        trace.clear();
        server->setRule("/content/a/SpeedTest42.txt", rule([](tools::PathRule& p) { p.status = 500; }));
        auto done = wait("/content/a/SpeedTest42.txt", loop, 0, 0);
        ASSERT_TRUE(runUntil([&] { return !only("1161").empty(); }));
        // Ten more frames give a plain wait time to finish and would reveal a network event sent
        // again for the same failure.
        runUntil([] { return false; }, 10);
        EXPECT_EQ(*done, !loop) << "a loop wait never ends after a failure";
        EXPECT_EQ(only("1161"), std::vector<std::string>{"1161:-1"});
        server->clearRules();
        mgr->stopAllRoutines();
    }
}

} // namespace
} // namespace zq
