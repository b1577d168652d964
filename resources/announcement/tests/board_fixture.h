/*
 * Each test gets its own engine, content server and manager, built in SetUp and taken down in
 * TearDown. The manager's requests are answered in real time while the engine moves in fixed
 * steps, so the helpers step frames until a condition holds. Singletons and static settings
 * outlive a test and are therefore reset at both ends.
 */
#pragma once
// What the board's and the window's tests share: an engine on a set clock
// (wall clock and real time), the local CDN's announcement files served on
// loopback from a copy the test may change, the manager on its object, the
// window template's readers, and the board's events recorded.
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/content/resources.h"
#include "platform/content/template_component_readers.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/media/tween_manager.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "platform/ui/event_system.h"
#include "platform/ui/templates/ui_component_readers.h"
#include "resources/announcement/announcement_panel_reader.h"
#include "resources/announcement/zq_announcement_mgr.h"
#include "resources/storage/zq_storage_tool.h"
#include "resources/update/zq_update_mgr_new.h"
#include "tools/content_server/content_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

namespace zq::announcement_test {

namespace fs = std::filesystem;

// Only read from; SetUp copies what the tests may change.
const fs::path kChainCdn = fs::path(ZQ_CHAIN_CONTENT) / "cdn";

// Unix milliseconds of a UTC date-time (the tests' clock has no offset).
inline std::int64_t unixMillis(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    using namespace std::chrono;
    // The LL factors keep the sum in 64 bits, as milliseconds of present dates do not fit in 32.
    // Noon on 10 May 2026 gives 1778414400 s, then 1778414400000 ms.
    const sys_days day{year{y} / month{static_cast<unsigned>(mo)} / static_cast<unsigned>(d)};
    return (std::chrono::duration_cast<std::chrono::seconds>(day.time_since_epoch()).count() + h * 3600LL +
            mi * 60LL + s) *
           1000LL;
}
// The same moment as decimal text; the division loses nothing because unixMillis yields whole
// seconds.
inline std::string unixSeconds(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return std::to_string(unixMillis(y, mo, d, h, mi, s) / 1000);
}

class BoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetSingletons();
        // Checked before the copy, so that absent content gives this message and not a filesystem
        // error.
        ASSERT_TRUE(fs::is_regular_file(kChainCdn / "announcement" / "27" / "config.json"))
            << "the local CDN's announcement files are missing";
        fs::create_directories(dir / "root" / "cdn");
        fs::copy(kChainCdn / "announcement", dir / "root" / "cdn" / "announcement",
                 fs::copy_options::recursive);
        // Noon with no offset: moving on by 24 hours lands on the next date, which the stored
        // toggle depends on.
        wall = std::make_shared<FixedWallClock>(unixMillis(2026, 5, 10, 12, 0, 0), 0);
        real = std::make_shared<ManualRealClock>();
        engine = std::make_unique<Engine>(EngineOptions{real, wall, 7});
        engine->application().persistentDataPath = (dir / "persistent").string();
        engine->application().streamingAssetsPath = (dir / "pkg").string();
        fs::create_directories(dir / "persistent");
        content::Resources::setPackagedFolder(ZQ_SOURCE_CONTENT);
        // Readers are registered before a test can open a window, since its template's components
        // are built through them.
        registerUikitContent(content::TemplateComponentReaders::Instance());
        registerAnnouncementContent(content::TemplateComponentReaders::Instance());
        server = std::make_unique<tools::ContentServer>((dir / "root").string());
        server->start();
        ZqUpdateMgrNew::ResetForTests();
        // Matches the "27" folder checked above.
        ZqUpdateMgrNew::ClientIdInt = 27;
        ZqUpdateMgrNew::ServerAddress = "@CDN@/login";
        tweens = std::make_unique<TweenManager>(*engine);
        GameObject::create("EventSystem").addComponent<EventSystem>();
        uiRoot = &GameObject::create("ui_root").transform();
        mgrObject = &GameObject::create("ZqAnnouncementMgr");
        mgr = &mgrObject->addComponent<ZqAnnouncementMgr>();
        mgr->SetCdnRootAddress(server->url("/cdn/"));
        for (int id : {1180, 1184, 1185}) {
            // The handler is kept beside its id because Unregister needs both. It captures this,
            // so it must not stay registered after the fixture is gone.
            handlers.push_back({id, EventNoneHandler::from([this, id] { events.push_back(id); })});
            ZqEventMgr::Instance().Register(id, handlers.back().second);
        }
        frame();
    }
    void TearDown() override {
        // Taken down in reverse: handlers first, then the tween manager, which was built on the
        // engine, then the engine, and the server last, so it outlives whatever sends it requests.
        for (auto& [id, h] : handlers) ZqEventMgr::Instance().Unregister(id, h);
        tweens.reset();
        engine.reset();
        server->stop();
        content::Resources::setPackagedFolder("");
        ZqUpdateMgrNew::ResetForTests();
        resetSingletons();
    }
    // The sleep gives the server's threads real time to answer; the engine is told 1/60 s whatever
    // the sleep took.
    void frame() {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        engine->step(1.0 / 60);
    }
    // Frames until the predicate holds; the server answers in real time.
    bool runUntil(const std::function<bool()>& done, double seconds = 30) {
        // Uses the steady clock because the fixture's wall clock stands still unless a test moves
        // it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end) frame();
        // Asked once more, so a condition met by the last frame before the limit still counts.
        return done();
    }
    // Starts a load as the start-up chain does (event 1182) and waits for its end.
    bool load(std::int32_t value = 1) {
        // Read before the event is sent, so a load that ends during the call is noticed too.
        const int before = mgr->report().loads;
        ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_UPDATE_ANNOUNCEMENT_DATA, value);
        return runUntil([&] { return mgr->report().loads > before; });
    }
    // Counts exact path matches, each comparison adding 0 or 1.
    std::size_t requestsFor(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& r : server->requests()) n += r.path == path;
        return n;
    }
    // Takes a path below the cdn folder, such as "announcement/27/config.json", and creates
    // folders as needed. Only the temporary copy is written.
    void writeCdn(const std::string& rel, const std::string& text) {
        fs::create_directories((dir / "root" / "cdn" / rel).parent_path());
        test_support::writeText(dir / "root" / "cdn" / rel, text);
    }
    static tools::PathRule stall() { return tools::parsePathRule("stall").value(); }
    // Can be above zero only for 1180, 1184 and 1185, the ids registered in SetUp.
    std::size_t count(int id) const {
        return static_cast<std::size_t>(std::count(events.begin(), events.end(), id));
    }

    // Declared first and so destroyed last, after the engine and the server that use its folders.
    test_support::TempDir dir{"announcement"};
    std::shared_ptr<FixedWallClock> wall;
    std::shared_ptr<ManualRealClock> real;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<tools::ContentServer> server;
    std::unique_ptr<TweenManager> tweens;
    // These three point at objects living in the engine and are not owned here; they are invalid
    // once TearDown resets it.
    Transform* uiRoot = nullptr;
    GameObject* mgrObject = nullptr;
    ZqAnnouncementMgr* mgr = nullptr;
    std::vector<int> events;
    std::vector<std::pair<int, EventNoneHandler>> handlers;
};

} // namespace zq::announcement_test
