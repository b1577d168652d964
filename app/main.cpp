#include "app/client_options.h"
#include "app/game_scene.h"
#include "platform/android/java_stand_in.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {
std::atomic<bool> g_interrupted{false};
void onSignal(int) { g_interrupted = true; }
} // namespace

int main(int argc, char** argv) {
    using namespace zq;
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto opts = app::parseClientOptions(args, error);
    if (!opts) {
        std::fprintf(stderr, "zq_client: %s\n%s", error.c_str(), app::clientUsage().c_str());
        return 2;
    }
    if (opts->help) {
        std::fputs(app::clientUsage().c_str(), stdout);
        return 0;
    }
    std::error_code ec;
    std::filesystem::create_directories(opts->persistentDir, ec);
    if (ec) {
        std::fprintf(stderr, "zq_client: cannot create %s: %s\n", opts->persistentDir.c_str(), ec.message().c_str());
        return 1;
    }

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);

    {
        Engine engine;
        auto& appSettings = engine.application();
        appSettings.persistentDataPath = opts->persistentDir;
        appSettings.streamingAssetsPath = opts->packageDir;
        appSettings.targetFrameRate = opts->targetFrameRate;
        auto& log = EngineLog::instance();
        log.info("zq_client: package " + opts->packageDir + ", persistent storage " + opts->persistentDir);

        // The device's Java side as this build carries it; it goes before the
        // engine, its threads with it.
        JavaStandIn javaSide(engine);
        app::registerGameScene(engine);
        if (!engine.scenes().loadScene("main")) return 1;

        // A line a second shows the loop at work.
        double nextReport = 1.0;
        auto report = [&] {
            if (engine.time().unscaledTime() + 1e-9 < nextReport) return;
            nextReport += 1.0;
            char line[128];
            std::snprintf(line, sizeof line, "zq_client: frame %lld, game time %.2f s, real time %.2f s",
                          static_cast<long long>(engine.time().frameCount()), engine.time().time(),
                          engine.realtimeSinceStartup());
            log.info(line);
        };

        if (opts->fixedStep > 0) {
            const long long maxFrames = opts->frames >= 0 ? opts->frames : -1;
            for (long long f = 0; !g_interrupted; ++f) {
                if (maxFrames >= 0 && f >= maxFrames) break;
                if (opts->seconds >= 0 && engine.time().unscaledTime() + 1e-9 >= opts->seconds) break;
                engine.step(opts->fixedStep);
                report();
            }
        } else {
            if (opts->frames < 0 && opts->seconds < 0) log.info("zq_client: running; Ctrl-C quits");
            RunLimits limits;
            limits.frames = opts->frames;
            limits.seconds = opts->seconds;
            limits.stopWhen = [&] {
                report();
                return g_interrupted.load();
            };
            engine.run(limits);
        }
        // Leaving the game takes the focus away first, as on a device.
        engine.sendApplicationFocus(false);
        char line[128];
        std::snprintf(line, sizeof line, "zq_client: stopped after %lld frames, game time %.2f s",
                      static_cast<long long>(engine.time().frameCount()), engine.time().time());
        log.info(line);
    }
    return 0;
}
