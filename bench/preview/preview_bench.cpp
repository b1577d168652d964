// The preview client's two hot paths against their plain forms:
//  - one frame of the Lua-file writes (ten delivered files stored the way
//    the update stores them: folders, temporary, flush, rename) beside ten
//    plain writes of the same bytes to the same paths;
//  - a command datagram to its snippet run (the transport's reading and
//    token check, the queue, the frame's hand-out, the controller's wrap and
//    run in the preview host's state) beside doString of the same chunk.
#include "bench/common/paired.h"
#include "core/common/singleton_registry.h"
#include "core/events/lua/events_lua.h"
#include "core/lua/lua_manager.h"
#include "core/lua/lua_module_list.h"
#include "devtools/preview/lua_file_list.h"
#include "devtools/preview/prefab_sys_udp_client.h"
#include "devtools/preview/zq_prefab_sys_lua.h"
#include "devtools/preview/zq_prefab_sys_msg_controller.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using zq::PrefabSysUdpClient;

fs::path gRoot;
constexpr int kFiles = 10;
constexpr std::size_t kFileBytes = 8 * 1024;

void BM_LuaWriteFrameVsPlainWrites(benchmark::State& state) {
    const std::string text(kFileBytes, 'x');
    const std::string root = (gRoot / "update").string() + "/";
    std::vector<std::string> keys;
    for (int i = 0; i < kFiles; ++i)
        keys.push_back("Lua/game/part" + std::to_string(i % 3) + "/m" + std::to_string(i));
    zq::bench::runPaired(
        state, 1,
        [&] {
            for (const auto& k : keys) benchmark::DoNotOptimize(zq::LuaFileList::Store(root, k, text));
        },
        [&] {
            for (const auto& k : keys) {
                std::ofstream out(root + zq::LuaFileList::StoredPath(k), std::ios::binary | std::ios::trunc);
                out.write(text.data(), static_cast<std::streamsize>(text.size()));
            }
        });
}

void BM_DatagramToSnippetVsDoString(benchmark::State& state) {
    zq::resetSingletons();
    zq::Engine engine;
    engine.application().persistentDataPath = (gRoot / "persist").string();
    engine.application().streamingAssetsPath = (gRoot / "pkg").string();
    static constexpr zq::LuaModule kModules[] = {{"events", &zq::registerEventsLua}};
    auto& host = zq::GameObject::create("main");
    host.addComponent<zq::LuaModuleList>(kModules);
    auto& lua = host.addComponent<zq::ZqPrefabSysLua>();
    // The preview scripts' own event table and sender, as a start script defines them.
    lua.luaState->start();
    lua.luaState->doString("EVENT = {PREFAB_DATANOTICE = 1} MUtil = {n = 0} "
                           "function MUtil.SendEvent(id, v) MUtil.n = MUtil.n + (v or 0) end");
    zq::ZqPrefabSysMsgController::Instance();
    auto& channel = PrefabSysUdpClient::Instance();
    const std::string token = "bench-pairing-token-0123";
    const std::string code = "local s = 0 for i = 1, 10 do s = s + i end return s";
    const std::string datagram = nlohmann::json{{"cmd", 4}, {"code", code}, {"token", token}}.dump();
    const std::string chunk = zq::ZqPrefabSysMsgController::WrapSnippet(code);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(datagram.data());
    zq::bench::runPaired(
        state, 100,
        [&] {
            auto r = PrefabSysUdpClient::ReadDatagram({bytes, datagram.size()}, datagram.size(), token);
            channel.allmsgq.push_back(std::move(*r.command));
            channel.Update();
        },
        [&] { lua.luaState->doString(chunk); });
    zq::resetSingletons();
}

BENCHMARK(BM_LuaWriteFrameVsPlainWrites)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(BM_DatagramToSnippetVsDoString)->UseRealTime()->Unit(benchmark::kMicrosecond)->MinTime(0.5);

} // namespace

int main(int argc, char** argv) {
    gRoot = fs::temp_directory_path() / ("zq_preview_bench." + std::to_string(::getpid()));
    fs::create_directories(gRoot / "pkg");
    zq::EngineLog::instance().setConsole(false);
    zq::bench::PairedReporter reporter;
    const int rc = zq::bench::runWithDefaults(argc, argv, reporter);
    std::error_code ec;
    fs::remove_all(gRoot, ec);
    return rc;
}
