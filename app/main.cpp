#include "app/battle_core_hooks.h"
#include "app/brief_console.h"
#include "app/client_content.h"
#include "app/client_options.h"
#include "app/client_run_loop.h"
#include "app/folding_console.h"
#include "app/game_scene.h"
#include "app/lua_modules.h"
#include "app/persistent_folder_lock.h"
#include "app/startup_content_stage.h"
#include "app/stop_request.h"
#include "core/lua/lua_manager.h"
#include "platform/android/java_stand_in.h"
#include "platform/base/file_text.h"
#include "platform/base/log.h"
#include "platform/base/parent_watch.h"
#include "platform/engine/engine.h"
#include "platform/net/http_client.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/files/file_utils.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* signalName(int sig) { return sig == SIGINT ? "SIGINT" : sig == SIGTERM ? "SIGTERM" : "a signal"; }

// What the update folder holds decides which files are used: a stale one
// from another build overrides this build's content, so the start says it.
std::string updateFolderNotice() {
    namespace fs = std::filesystem;
    const std::string folder = zq::FileUtils::UpdateFolder();
    std::error_code ec;
    std::size_t files = 0;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) ++files;
    if (files == 0) return "zq_client: update folder " + folder + " is empty: the package's files are used";
    return "zq_client: update folder " + folder + " holds " + std::to_string(files) + " file" +
           (files == 1 ? "" : "s") +
           ", read instead of the package's (remove them, or pick another --persistent, to use the package)";
}

} // namespace

int main(int argc, char** argv) {
    using namespace zq;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto opts = app::parseClientOptions(args, error);
    if (!opts) {
        std::fprintf(stderr, "zq_client: %s\n(zq_client --help lists the options)\n", error.c_str());
        return 2;
    }
    if (opts->help) {
        std::fputs(app::clientUsage().c_str(), stdout);
        return 0;
    }
    app::makeStoragePathsAbsolute(*opts);
    std::error_code ec;
    std::filesystem::create_directories(opts->persistentDir, ec);
    if (ec) {
        std::fprintf(stderr, "zq_client: cannot create %s: %s\n", opts->persistentDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    app::PersistentFolderLock folderLock(opts->persistentDir);
    if (folderLock.state() == app::PersistentFolderLock::State::HeldByOther) {
        std::fprintf(stderr, "zq_client: another client is running on the persistent folder %s; one at a time\n",
                     opts->persistentDir.c_str());
        return 1;
    }
    if (folderLock.state() == app::PersistentFolderLock::State::NotPossible)
        std::fprintf(stderr, "zq_client: cannot lock the persistent folder %s (%s); running without the lock\n",
                     opts->persistentDir.c_str(), folderLock.reason().c_str());

    // Opened before anything runs, so that the file holds the whole run.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> logFile(nullptr, &std::fclose);
    if (!opts->logFile.empty()) {
        logFile.reset(std::fopen(opts->logFile.c_str(), "w"));
        if (!logFile) {
            std::fprintf(stderr, "zq_client: cannot write the log file %s: %s\n", opts->logFile.c_str(),
                         std::strerror(errno));
            return 1;
        }
    }

    app::installStopSignals();
    stopWithLauncher();
    // The console shows its lines as they come; the file, when named, every line.
    app::FoldingConsole console(stderr, opts->console == "brief"
                                            ? app::FoldingConsole::Filter(app::shownOnBriefConsole)
                                            : app::FoldingConsole::Filter());
    std::optional<app::FoldingConsole> fileLog;
    if (logFile) fileLog.emplace(logFile.get());
    bool startFailed = false;
    {
        Engine engine;
        auto& appSettings = engine.application();
        appSettings.persistentDataPath = opts->persistentDir;
        appSettings.streamingAssetsPath = opts->packageDir;
        appSettings.targetFrameRate = opts->targetFrameRate;
        appSettings.platform = opts->platform;
        // The device this package stands in for (model, memory, graphics,
        // reachability, texture formats); the stand-in's defaults without it.
        const std::string deviceFile = opts->packageDir + "/Settings/device_settings.json";
        if (auto text = readFileText(deviceFile)) {
            try {
                applyDeviceSettingsJson(engine.device(), *text);
            } catch (const std::exception& e) {
                EngineLog::instance().error("zq_client: " + deviceFile + ": " + e.what());
            }
        }
        auto& log = EngineLog::instance();
        log.info("zq_client: package " + opts->packageDir + ", persistent storage " + opts->persistentDir +
                 ", platform " + opts->platform);
        log.info(updateFolderNotice());
        // Before anything reads the scripts and tables: an update a killed
        // run left half in place is completed.
        app::completeInterruptedUpdate();

        // Each new host starts within the frame's start phase; a failed start
        // (not one cut short by a signal) makes the exit status 1.
        engine.playerLoop().addSystem(Phase::Starts, "zq_client: start script check", [&] {
            if (auto* host = LuaManager::Instance(); host && host->StartFailed() && app::stopSignal() == 0)
                startFailed = true;
        });

        // The readers of template components and the asset kinds' forms,
        // before anything loads.
        content::applyContentModules(app::clientContentModules());

        // The addressable content, ready before the scripts start; it goes
        // before the engine, whose frames drive it.
        // Its HTTP client carries the catalog updates and bundle downloads.
        HttpClient contentHttp(engine, app::contentHttpSettings());
        auto content = app::startPackagedContent(opts->packageDir, opts->persistentDir, &contentHttp);

        // The device's Java side as this build carries it; it goes before the
        // engine, its threads with it.
        JavaStandIn javaSide(engine);
        // Frames of a fixed step are not real time; the SDK's answers follow them.
        if (opts->fixedStep > 0) javaSide.followEngineClock();
        // Every Lua host hands its state to the battle core.
        app::connectBattleCore(opts->modulesDir);
        app::registerGameScene(engine);
        if (!engine.scenes().loadScene("main")) return 1;

        app::runFrames(engine, *opts, "zq_client");
        auto quitAsked = [&engine] { return engine.application().quitRequests > 0; };
        app::beginShutDown();
        if (int sig = app::stopSignal()) log.info(std::string("zq_client: stopping on ") + signalName(sig));
        else if (quitAsked()) log.info("zq_client: the application asked to quit");
        // Leaving the game takes the focus away first, as on a device.
        engine.sendApplicationFocus(false);
        char line[160];
        std::snprintf(line, sizeof line, "zq_client: stopped after %lld frames, game time %.2f s%s",
                      static_cast<long long>(engine.time().frameCount()), engine.time().time(),
                      startFailed ? " (the start script failed: exit status 1)" : "");
        log.info(line);
        // The held load handles go back while their system and the scripts
        // whose callbacks they carry are still there.
        AddressableAssetManager::Reset();
    }
    return startFailed ? 1 : 0;
}
