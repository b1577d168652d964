/*
 * Builds a throwaway package, tool folder and content server under one temp directory and pumps
 * the engine while the update chain runs against them. SetUp writes the package and hooks
 * recorders into the event manager, so the chain's events end up in trace, which the query helpers
 * read. A test that needs the tool calls toolVersion, then serve, then start: packing reads what
 * toolVersion wrote, and serve puts the port into the settings the chain takes its address from.
 */
#include "devtools/preview/tests/preview_chain_fixture.h"

#include "core/common/singleton_registry.h"
#include "core/events/zq_event_mgr.h"
#include "devtools/preview/preview_settings.h"
#include "devtools/preview/zq_prefab_sys_data.h"
#include "devtools/preview/zq_prefab_sys_update_mgr.h"
#include "platform/content/content_hash.h"
#include "platform/content/http_fetcher.h"
#include "platform/engine/game_object.h"
#include "platform/testing/test_files.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/update/zq_update_mgr_new.h"
#include "tools/contentpack/content_packer.h"
#include "tools/preview_tool/preview_tool_packer.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <thread>

namespace zq::preview_test {

namespace fs = std::filesystem;
using test_support::readText;
using test_support::writeText;

namespace {

// Every id the chain sends; a Lua-kind handler sees each send once, whatever its kind.
constexpr std::int32_t kIds[] = {1150, 1152, 1153, 1154, 1155, 1156, 1157, 1161, 1164, 1165, 1166,
                                 1167, 1168, 1169, 1170, 1171, 1172, 1173, 9001, 9002, 9004};

// A null payload gives an empty text, so its trace entry is the bare id. Floats go through %g,
// which drops trailing zeros: 0.3 becomes "0.3" and 1.0 becomes "1", as in "1169:1".
std::string valueText(const Value& v) {
    if (v.isNull()) return {};
    if (v.kind() == Value::Kind::Float) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%g", v.asNumber());
        return buf;
    }
    if (auto l = v.unbox<std::vector<std::int64_t>>())
        return std::to_string(l->at(0)) + "/" + std::to_string(l->at(1));
    return v.toString();
}

} // namespace

PreviewChainTest::PreviewChainTest() : dir("preview-chain") {}

void PreviewChainTest::SetUp() {
    // Singletons and statics outlive a test in the same process. The resets come before the
    // settings and handlers below, which a later reset could undo.
    resetSingletons();
    ZqPrefabSysUpdateMgr::ResetForTests();
    AddressableAssetManager::Reset();
    auto& app = engine.application();
    app.streamingAssetsPath = pkg().string();
    app.persistentDataPath = (dir.path() / "persist").string();
    app.platform = "Android";

    // The package: the packaged catalog and bundle as the first run extracts them.
    writeText(dir.path() / "base" / "Base" / "readme.txt", "packaged");
    tools::PackOptions o;
    o.id = "preview-base";
    tools::ContentPacker::pack((dir.path() / "base").string(), (pkg() / "Content").string(), o);
    fs::create_directories(pkg() / "aa");
    fs::copy_file(pkg() / "Content" / "catalog.json", pkg() / "aa" / "catalog.json");
    fs::copy_file(pkg() / "Content" / "catalog.hash", pkg() / "catalog_1.hash");
    fs::create_directories(pkg() / "Bundles");
    fs::copy_file(pkg() / "Content" / "base.bundle", pkg() / "Bundles" / "base");
    writeText(pkg() / "StreamingBundleNames.json", "[\"base\"]");
    // Taken from the packed catalog itself, so that catalogHash in Ini.txt agrees with the catalog
    // copied into aa.
    const std::string hash = readText(pkg() / "Content" / "catalog.hash");
    writeText(pkg() / "Ini.txt", "{\"appVersion\": \"1\", \"catalogHash\": \"" + hash +
                                     "\", \"greenMode\": 1, \"logConsole\": 1, \"logFile\": 0, "
                                     "\"platformType\": 2, \"channelId\": \"preview\"}");
    writeText(pkg() / "Config" / "Cid2PackageConfig.json", "{\"default\": \"PreviewPackageConfig\"}");
    groups(R"({"A1": ["A1"], "A2": ["A2"], "B": ["B"], "C": ["C"]})");
    writeText(
        pkg() / "Resources" / "LoadingText.json",
        R"({"ConnectServer": {"MainHint": [["Connecting"]]}, "ExtractResource": {"MainHint": [["Extracting"]]},
                  "AddressableInit": {"MainHint": [["Catalog"]]}, "LoadingEnd": {"MainHint": [["Ready"]]}})");
    UpdateSettings us;
    us.allowHttpContent = true;
    ZqUpdateMgrNew::SetSettings(us);

    HttpSettings hs;
    hs.schemes = UrlPolicy(us.openableSchemes, true).ContentSchemes();
    http = std::make_unique<HttpClient>(engine, hs);
    cs = std::make_unique<content::ContentSystem>(content::ContentSettings{
        (pkg() / "Content").string(), (dir.path() / "persist" / "content").string(), {}});
    cs->setRemoteFetcher(std::make_shared<content::HttpFetcher>(*http));

    // Each handler keeps a pointer to this fixture, so none may be called after the test object is
    // gone.
    for (std::int32_t id : kIds)
        ZqEventMgr::Instance().Register(id, EventLuaHandler::from([this, id](const Value& v) {
                                            const std::string t = valueText(v);
                                            trace.push_back(std::to_string(id) + (t.empty() ? "" : ":" + t));
                                        }));
    ZqPrefabSysData::Instance().Set(ZqPrefabSysData::CODE_targetIp, "127.0.0.1");
    ZqPrefabSysData::Instance().Set(ZqPrefabSysData::CODE_targetCatalogVersion, "1");
    PreviewSettings ps;
    ps.idTimeoutSeconds = 0;
    PreviewSettings::SetCurrent(ps);
}

void PreviewChainTest::TearDown() {
    // A failing test shows what the chain said.
    if (HasFailure())
        for (const auto& e : log.entries())
            std::fprintf(stderr, "[%s] %s\n", levelName(e.level), e.text.c_str());
    if (host) destroyImmediate(*host);
    host = nullptr;
    // The content system's fetcher was built on the client, so it is released before the client.
    cs.reset();
    // The client's kept connections go first, so the server does not wait them out.
    http.reset();
    if (server) server->stop();
    AddressableAssetManager::Reset();
    ZqPrefabSysUpdateMgr::ResetForTests();
    ZqUpdateMgrNew::ResetForTests();
    resetSingletons();
}

void PreviewChainTest::groups(const std::string& fetchInfoJson) {
    writeText(pkg() / "Config" / "AddressableSystemConfigPreview",
              "{\"FetchInfoDictionary\": " + fetchInfoJson +
                  ", \"MeanwhileDownloadCount\": 2, \"ResVersion\": \"7\"}");
}

void PreviewChainTest::toolVersion(const std::string& version, int luaFiles,
                                   std::vector<std::string> groupNames, const std::string& salt) {
    const fs::path root = dir.path() / "tool" / version;
    // Clearing the folder means a repeated call for one version leaves no file of the earlier call
    // to be packed.
    fs::remove_all(root);
    for (int i = 0; i < luaFiles; ++i) {
        const std::string name = i == 0 ? "Hello" : "F" + std::to_string(i);
        writeText(root / "Lua" / "preview" / (name + ".lua"),
                  "return '" + name + " " + version + salt + "'\n");
    }
    for (const auto& g : groupNames) writeText(root / g / "data.txt", "group " + g + " " + version + salt);
    writeText(root / "Others" / "AddressMap27160.txt", "{}");
}

int PreviewChainTest::serve() {
    // A repeated call packs again into the same folder, while the running server and its port
    // stay, so content can change between two runs.
    tools::PreviewToolPacker::packAll((dir.path() / "tool").string(), served().string());
    if (!server) {
        server = std::make_unique<tools::ContentServer>(served().string());
        server->start();
    }
    PreviewSettings ps = PreviewSettings::Current();
    ps.toolPort = server->port();
    PreviewSettings::SetCurrent(ps);
    return server->port();
}

void PreviewChainTest::editCatalog(const std::string& version,
                                   const std::function<void(nlohmann::json&)>& edit) {
    const fs::path file = served() / ("catalog_" + version + ".json");
    auto j = nlohmann::json::parse(readText(file));
    edit(j);
    // The hash is taken over exactly the text that is stored, so the pair stays consistent. The
    // file has to exist already, so serve comes first.
    const std::string text = j.dump();
    writeText(file, text);
    writeText(served() / ("catalog_" + version + ".hash"), content::contentHash(text));
}

ZqPrefabSysUpdateMgr& PreviewChainTest::start() {
    // This overwrites host: destroy the previous object first, or TearDown will not reach it.
    host = &GameObject::create("updater");
    return host->addComponent<ZqPrefabSysUpdateMgr>();
}

void PreviewChainTest::restart() {
    // Stored files, settings and the server stay as they are, so the next start behaves like a
    // second run of the app on the same device.
    if (host) destroyImmediate(*host);
    host = nullptr;
    trace.clear();
    log.clear();
}

ZqPrefabSysUpdateMgr& PreviewChainTest::startIdle() {
    // An empty host is refused with 1161 some frames later; a caller that waits for another 1161
    // lets this one pass and clears the trace.
    ZqPrefabSysData::Instance().Set(ZqPrefabSysData::CODE_targetIp, "");
    return start();
}

bool PreviewChainTest::runUntil(const std::function<bool()>& done, int frames) {
    // done is asked before each step and once more after the last. The default 3000 frames make
    // 150 s of engine time; a predicate that never holds simply runs the given frames.
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        engine.step(0.05);
        // The short sleep gives the content server, which runs beside the engine, real time to
        // answer.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

void PreviewChainTest::deliverFirstVersion() {
    toolVersion("1");
    serve();
    start();
    // A failed ASSERT leaves this helper only; the calling test goes on, already marked as failed.
    ASSERT_TRUE(runToEnd()) << ::testing::PrintToString(trace);
}

bool PreviewChainTest::runToEnd(int frames) {
    // Stopping on 1161 too makes a failed chain end the wait early. An old 9004 or 1161 left in
    // trace ends it at once, so clear the trace before a second run.
    return runUntil([this] { return saw("9004") || saw("1161"); }, frames) && saw("9004");
}

bool PreviewChainTest::saw(const std::string& event) const {
    // The whole entry has to match: saw("1164") does not find "1164:Ready", whereas count("1164")
    // does.
    return std::find(trace.begin(), trace.end(), event) != trace.end();
}

std::size_t PreviewChainTest::count(const std::string& prefix) const { return withPrefix(prefix).size(); }

std::vector<std::string> PreviewChainTest::withPrefix(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& t : trace)
        if (t.rfind(prefix, 0) == 0) out.push_back(t);
    return out;
}

} // namespace zq::preview_test
