// zq_preview: the preview client, which takes content and Lua code from the
// desktop tool (tools/preview_tool) on the local network.
#include "app/battle_core_hooks.h"
#include "app/client_content.h"
#include "app/client_run_loop.h"
#include "app/folding_console.h"
#include "app/lua_modules.h"
#include "app/persistent_folder_lock.h"
#include "app/preview_lua_modules.h"
#include "app/preview_options.h"
#include "app/preview_scene.h"
#include "app/stop_request.h"
#include "core/lua/lua_manager.h"
#include "devtools/preview/prefab_sys_udp_client.h"
#include "devtools/preview/preview_settings.h"
#include "devtools/tools/dev_input_script.h"
#include "devtools/tools/dev_scenes.h"
#include "platform/android/java_stand_in.h"
#include "platform/base/file_text.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/gui/on_screen_gui.h"
#include "platform/net/http_client.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/hotupdate/atomic_file.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Runs the preview from command line to exit status. It returns 2 for a bad command line or an
// unusable input script, 1 when the folder, the test scenes, the scene or the start script fails,
// and 0 after --help or a normal end.
int main(int argc, char** argv) {
    using namespace zq;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto popts = app::parsePreviewOptions(args, error);
    if (!popts) {
        std::fprintf(stderr, "zq_preview: %s\n(zq_preview --help lists the options)\n", error.c_str());
        return 2;
    }
    app::ClientOptions& opts = popts->client;
    if (opts.help) {
        std::fputs(app::previewUsage().c_str(), stdout);
        return 0;
    }
    // Done before the folders are first used, so that the checks below, the engine and the
    // messages all work with the same paths.
    app::makeStoragePathsAbsolute(opts);
    std::error_code ec;
    std::filesystem::create_directories(opts.persistentDir, ec);
    if (ec) {
        std::fprintf(stderr, "zq_preview: cannot create %s: %s\n", opts.persistentDir.c_str(),
                     ec.message().c_str());
        return 1;
    }
    // The folder must exist by now. The lock object is declared outside the engine's block, so it
    // lives until the engine is gone. Only HeldByOther stops the start; any other state lets it go
    // on.
    app::PersistentFolderLock folderLock(opts.persistentDir);
    if (folderLock.state() == app::PersistentFolderLock::State::HeldByOther) {
        std::fprintf(stderr,
                     "zq_preview: another client is running on the persistent folder %s; one at a time\n",
                     opts.persistentDir.c_str());
        return 1;
    }

    app::installStopSignals();
    app::FoldingConsole console;
    // Lives outside the block because the exit status is read after the engine has been destroyed.
    bool startFailed = false;
    {
        Engine engine;
        auto& appSettings = engine.application();
        appSettings.persistentDataPath = opts.persistentDir;
        appSettings.streamingAssetsPath = opts.packageDir;
        appSettings.targetFrameRate = opts.targetFrameRate;
        appSettings.platform = opts.platform;
        auto& log = EngineLog::instance();
        log.info("zq_preview: package " + opts.packageDir + ", persistent storage " + opts.persistentDir +
                 ", scene " + popts->scene);

        // The package's values come first and the command line's go over them; the result is made
        // current before any content module or scene is set up.
        PreviewSettings settings = PreviewSettings::LoadFromPackage();
        app::applyPreviewOptions(*popts, settings);
        PreviewSettings::SetCurrent(settings);

        // A start script failure counts only while no stop signal has arrived, so stopping the
        // program during the start is not reported as a failed script.
        engine.playerLoop().addSystem(Phase::Starts, "zq_preview: start script check", [&] {
            if (auto* host = LuaManager::Instance(); host && host->StartFailed() && app::stopSignal() == 0)
                startFailed = true;
        });
        // The run command and the tests learn the commands' port from the file.
        bool portWritten = popts->listenPortFile.empty();
        // Checked at the end of each frame, because the channel may not exist or may not be open
        // yet in the first ones. With no file asked for, portWritten starts out true and nothing
        // is done.
        engine.playerLoop().addSystem(Phase::EndOfFrame, "zq_preview: listen port file", [&] {
            if (portWritten) return;
            auto* channel = PrefabSysUdpClient::TryInstance();
            if (!channel || !channel->transportOpen()) return;
            // Set before the write, so a failing write is logged once and not again every frame.
            portWritten = true;
            if (!AtomicFile::Write(popts->listenPortFile, std::to_string(channel->transportPort())))
                log.error("zq_preview: cannot write " + popts->listenPortFile);
        });

        content::applyContentModules(app::previewContentModules());
        // The content start-up receives this client's address, so it is declared first and
        // destroyed after the content.
        HttpClient contentHttp(engine, app::contentHttpSettings());
        auto content = app::startPackagedContent(opts.packageDir, opts.persistentDir, &contentHttp);
        JavaStandIn javaSide(engine);
        // The preview host hands its state to the battle core as the client's does.
        app::connectBattleCore(opts.modulesDir);
        app::registerPreviewScenes(engine);
        // A test scene's GUI passes show on the console; the presses asked for
        // on the command line come once the first pass is drawn.
        std::optional<DevInputScript> input;
        // The two scenes registered above need none of this; test scenes are registered from the
        // packaged content, and only they take scripted input.
        if (DevScenes::IsDevScene(popts->scene)) {
            if (std::string why; !DevScenes::RegisterPackaged(engine, *content, why)) {
                log.error("zq_preview: the packaged test scenes: " + why);
                return 1;
            }
            OnScreenGui::of(engine).logChangedPasses = true;
            if (!popts->inputFile.empty()) {
                std::string why;
                auto text = readFileText(popts->inputFile);
                if (!text) {
                    log.error("zq_preview: cannot read the input file " + popts->inputFile);
                    return 2;
                }
                auto script = DevInputScript::Parse(*text, why);
                if (!script) {
                    log.error("zq_preview: " + popts->inputFile + ": " + why);
                    return 2;
                }
                input.emplace(*script);
            }
            // With no input file an empty script is still needed to hold the presses.
            if (!input) input.emplace();
            // Each press gets a frame of its own, in command line order: "--press A --press B"
            // presses A on frame 2 and B on frame 3. Presses are added to those of an input file,
            // not put in their place.
            std::int64_t frame = 2;
            for (const auto& label : popts->presses) input->add({frame++, "press", label, {}});
            input->attach(engine);
        } else if (!popts->presses.empty() || !popts->inputFile.empty()) {
            log.warning("zq_preview: --press and --input act in the test scenes only");
        }
        // The scene must be registered by this point; a failed load ends the program before any
        // frame is run.
        if (!engine.scenes().loadScene(popts->scene)) return 1;

        app::runFrames(engine, opts, "zq_preview");
        // Shutdown begins while the engine, the content and the scene's objects still exist; they
        // are destroyed only at the end of this block.
        app::beginShutDown();
        if (app::stopSignal()) log.info("zq_preview: stopping on a signal");
        else if (engine.application().quitRequests > 0) log.info("zq_preview: the application asked to quit");
        engine.sendApplicationFocus(false);
        char line[160];
        std::snprintf(line, sizeof line, "zq_preview: stopped after %lld frames, game time %.2f s%s",
                      static_cast<long long>(engine.time().frameCount()), engine.time().time(),
                      startFailed ? " (the start script failed: exit status 1)" : "");
        log.info(line);
        // Reset here, inside the block, so that the asset manager lets go while the engine and the
        // content are still there.
        AddressableAssetManager::Reset();
    }
    return startFailed ? 1 : 0;
}
