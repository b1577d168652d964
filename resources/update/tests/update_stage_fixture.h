#pragma once
// What the start-up controller's stage tests share: a package folder, a
// persistent folder and a content address on the local content server, the
// chain's events recorded as text, and frames run until a stage is through.
#include "resources/update/zq_update_mgr_new.h"

#include "platform/base/log.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "resources/storage/zq_storage_tool.h"
#include "sdk/tests/sdk_fixture.h"
#include "tools/content_server/content_server.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace zq::update_test {

namespace fs = std::filesystem;

// Writes a whole file, making its folders.
inline void put(const fs::path& p, std::string_view text) {
    fs::create_directories(p.parent_path());
    test_support::writeText(p, text);
}

// Awaits the routine, then sets the flag.
inline Routine runAndMark(Routine r, bool* done) {
    co_await std::move(r);
    *done = true;
}

// How many error lines hold the text.
inline std::size_t errorLinesWith(const LogCapture& log, const std::string& text) {
    const auto errors = log.texts(LogLevel::Error);
    return static_cast<std::size_t>(std::count_if(
        errors.begin(), errors.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// Records each event of the ids as "id", "id:<number>" or "id:<text>" (other objects "id:?").
inline void recordEvents(std::vector<std::string>& trace, const std::vector<int>& ids) {
    auto& bus = ZqEventMgr::Instance();
    for (int id : ids) {
        bus.Register(id, EventNoneHandler::from([&trace, id] { trace.push_back(std::to_string(id)); }));
        bus.Register(id, EventFloatHandler::from([&trace, id](float v) {
                         std::ostringstream o;
                         o << id << ":" << v;
                         trace.push_back(o.str());
                     }));
        bus.Register(id, EventObjectHandler::from([&trace, id](const Value& v) {
                         trace.push_back(std::to_string(id) + ":" +
                                         (v.asText() ? *v.asText() : std::string("?")));
                     }));
    }
}

// The stand-in device (package "pkg", persistent storage "persist", the
// content server over "cdn" with its content address "/content") and one
// controller whose own chain is stopped after its first frame, so that a
// test runs a single stage.
class UpdateStageTest : public testing_sdk::SdkTest {
protected:
    explicit UpdateStageTest(const std::string& name) : dir(name) {}

    void SetUp() override {
        SdkTest::SetUp();
        ZqUpdateMgrNew::ResetForTests();
        server = std::make_unique<tools::ContentServer>((dir / "cdn").string());
        fs::create_directories(dir / "cdn" / "content");
        server->start();
        auto& app = engine.application();
        app.streamingAssetsPath = (dir / "pkg").string();
        app.persistentDataPath = (dir / "persist").string();
        app.dataPath = (dir / "app.apk").string();
        fs::create_directories(app.persistentDataPath);
        fs::create_directories(dir / "pkg");
        ZqStorageTool::SetInt(ZqUpdateMgrNew::kPrivacyKey, 1);
        // The local content server speaks plain http.
        UpdateSettings settings;
        settings.allowHttpContent = true;
        ZqUpdateMgrNew::SetSettings(settings);
    }
    void TearDown() override {
        if (mgrObject) destroyImmediate(*mgrObject);
        mgrObject = nullptr;
        server->stop();
        ZqUpdateMgrNew::ResetForTests();
        SdkTest::TearDown();
    }
    // Called on a new controller before its first frame.
    virtual void prepare(ZqUpdateMgrNew&) {}
    ZqUpdateMgrNew& controller() {
        mgrObject = &GameObject::create("update");
        auto& m = mgrObject->addComponent<ZqUpdateMgrNew>();
        prepare(m);
        engine.step(0.1);
        m.stopAllRoutines();
        ZqUpdateMgrNew::StreamAssetsPath = "file://" + (dir / "pkg").string() + "/";
        ZqUpdateMgrNew::PersistentPath = persist("").string();
        ZqUpdateMgrNew::CurrentAppVersion = "1.2.0";
        fs::create_directories(persist(""));
        ZqUpdateMgrNew::AddressableUpdateAddress = server->url("/content");
        trace.clear();
        JavaWorld::instance().clearCalls();
        return m;
    }
    fs::path persist(const std::string& name) { return dir / "persist" / "AB_Android" / name; }
    // Frames of dt until the predicate holds; false when it never does. The
    // content server and the unzip worker run in real time, so each frame
    // leaves them a moment.
    // The local CDN answers in real time, so a wait goes on for up to a minute
    // of real time (a loaded machine is slow); maxFrames > 0 runs at most that
    // many frames instead.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 0, double dt = 0.1) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        for (int i = 0; maxFrames > 0 ? i < maxFrames : std::chrono::steady_clock::now() < end; ++i) {
            if (done()) return true;
            world->waitIdle();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            engine.step(dt);
        }
        return done();
    }
    bool traced(const std::string& what) const {
        return std::find(trace.begin(), trace.end(), what) != trace.end();
    }
    std::size_t analyticsCount(const std::string& event) {
        std::size_t n = 0;
        for (auto& a : argsOf("GATrack")) n += a.find(event) != std::string::npos;
        return n;
    }

    test_support::TempDir dir;
    std::unique_ptr<tools::ContentServer> server;
    std::vector<std::string> trace;
    GameObject* mgrObject = nullptr;
};

} // namespace zq::update_test
