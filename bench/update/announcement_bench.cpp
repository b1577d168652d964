// A frame of the client while the announcement board loads, beside a frame
// without a load. The board's load is a chain of routines resumed once per
// frame, its requests stepped by the frame's HTTP poll; it must never block
// a frame. The local content server serves a configuration file of 3 tabs of
// 20 dated files each, every file held back 50 ms.
//
// The measured side runs one whole load, frames back to back, and counts its
// frames; the baseline runs as many frames with nothing loading. The figure
// is the ratio of the time per frame (a load's / an idle frame's).
#include "bench/common/paired.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "resources/announcement/zq_announcement_mgr.h"
#include "resources/update/zq_update_mgr_new.h"
#include "tools/content_server/content_server.h"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kTabs = 3;
constexpr int kFilesPerTab = 20;

// The board's files under root/cdn/announcement/27/; the server holds each content file back.
void writeBoard(const fs::path& root, zq::tools::ContentServer& server) {
    using J = nlohmann::json;
    const fs::path dir = root / "cdn" / "announcement" / "27";
    fs::create_directories(dir);
    J tabs = J::array();
    for (int t = 0; t < kTabs; ++t) {
        J list = J::array();
        for (int f = 0; f < kFilesPerTab; ++f) {
            const std::string name = "tab" + std::to_string(t) + "file" + std::to_string(f) + "_2020-01-01";
            list.push_back(name);
            J body = J::array({J{{"title", "Part"}, {"content", J::array({"One paragraph.", "Another."})}}});
            std::ofstream(dir / (name + ".json"))
                << J{{"date", "2020-01-01"}, {"dateTitle", name}, {"body", body}}.dump();
            server.setRule("/cdn/announcement/27/" + name + ".json",
                           zq::tools::parsePathRule("delay=50").value());
        }
        tabs.push_back(
            {{"open", 1},
             {"type", "t" + std::to_string(t)},
             {"announcement", {{"zh_cn", {{"title", "Tab"}, {"description", "d"}, {"list", list}}}}}});
    }
    J block{{"server_address", "bench"}, {"active", 1}, {"default_open", 1}, {"content", tabs}};
    std::ofstream(dir / "config.json") << J{{"online", block}, {"audit", block}, {"fangzhen", block}}.dump();
}

void BM_AnnouncementLoadFrame(benchmark::State& state) {
    const fs::path root = fs::temp_directory_path() / ("zq_announcement_bench." + std::to_string(::getpid()));
    fs::create_directories(root);
    zq::tools::ContentServer server(root.string());
    server.start("127.0.0.1", 0, 8);
    writeBoard(root, server);
    {
        // The files are due: the wall clock stands in 2026.
        zq::Engine engine(
            zq::EngineOptions{nullptr, std::make_shared<zq::FixedWallClock>(1778400000000LL, 0), 1});
        engine.application().persistentDataPath = (root / "persistent").string();
        zq::ZqUpdateMgrNew::ClientIdInt = 27;
        zq::ZqUpdateMgrNew::ServerAddress = "bench";
        zq::GameObject& object = zq::GameObject::create("ZqAnnouncementMgr");
        auto& board = object.addComponent<zq::ZqAnnouncementMgr>();
        board.SetCdnRootAddress(server.url("/cdn/"));
        engine.step(1.0 / 60);
        std::int64_t lastLoadFrames = 0, loadFrames = 0, idleFrames = 0;
        bool failed = false;
        auto load = [&] {
            zq::ZqEventMgr::Instance().SendEvent(zq::ZqEventType::RG_CORE_UPDATE_ANNOUNCEMENT_DATA,
                                                 std::int32_t{0});
            std::int64_t frames = 0;
            while (board.loading()) {
                engine.step(1.0 / 60);
                ++frames;
            }
            if (board.report().entries != kTabs * kFilesPerTab) failed = true;
            lastLoadFrames = frames;
            loadFrames += frames;
        };
        auto idle = [&] {
            for (std::int64_t i = 0; i < lastLoadFrames; ++i) engine.step(1.0 / 60);
            idleFrames += lastLoadFrames;
        };
        load(); // the first count, and a warm connection
        loadFrames = 0;
        zq::bench::runPaired(state, 1, load, idle);
        if (failed) state.SkipWithError("a load did not read every file");
        // Per frame, whatever the load's frame count was in each round.
        if (loadFrames > 0 && idleFrames > 0 && state.counters.count("ratio")) {
            const double calls = static_cast<double>(state.iterations());
            const double loadNs = state.counters["ns"] * calls / static_cast<double>(loadFrames);
            const double idleNs = state.counters["base_ns"] * calls / static_cast<double>(idleFrames);
            state.counters["ratio"] = loadNs / idleNs;
            state.counters["ns"] = loadNs;
            state.counters["base_ns"] = idleNs;
            state.counters["frames_per_load"] = static_cast<double>(loadFrames) / calls;
        }
        zq::destroyImmediate(object);
    }
    server.stop();
    std::error_code ec;
    fs::remove_all(root, ec);
}

BENCHMARK(BM_AnnouncementLoadFrame)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace
