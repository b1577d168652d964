/*
 * Runs the engine's frames until an end condition holds, along one of two paths. With a fixed step
 * the loop here checks the limits and steps the engine itself; otherwise it passes the limits and
 * a stop callback to the engine's own run. Both paths share the status report and the flag that a
 * log sink sets.
 */
#include "app/client_run_loop.h"

#include "app/stop_request.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"

#include <atomic>
#include <cstdio>

namespace zq::app {

void runFrames(Engine& engine, const ClientOptions& opts, const std::string& name) {
    auto& log = EngineLog::instance();
    // A status line every so often shows the loop at work.
    double nextReport = opts.statusEvery;
    // nextReport moves on in whole intervals until it is past the present, so a long frame gives
    // one line, not a backlog: with an interval of 5, a first report at 17 s steps it through 10
    // and 15 to 20.
    auto report = [&] {
        if (opts.statusEvery <= 0 || engine.realtimeSinceStartup() < nextReport) return;
        while (nextReport <= engine.realtimeSinceStartup()) nextReport += opts.statusEvery;
        char line[128];
        std::snprintf(line, sizeof line, "%s: frame %lld, game time %.2f s, real time %.2f s", name.c_str(),
                      static_cast<long long>(engine.time().frameCount()), engine.time().time(),
                      engine.realtimeSinceStartup());
        log.info(line);
    };

    // --until: the line may come from any thread; the loop stops after the frame.
    struct UntilSink : LogSink {
        explicit UntilSink(std::string text) : text(std::move(text)) {}
        void write(const LogEntry& e) override {
            if (e.text.find(text) != std::string::npos) seen.store(true);
        }
        std::string text;
        std::atomic<bool> seen{false};
    } until(opts.until);
    // An empty text is found in every line, so the sink is added only when there is a text to look
    // for.
    if (!opts.until.empty()) log.addSink(&until);
    // Declared after the sink and so destroyed before it: the log lets go of the pointer while the
    // sink still exists, also when a frame throws.
    struct RemoveSink {
        EngineLog& log;
        LogSink* sink;
        ~RemoveSink() { log.removeSink(sink); }
    } removeUntil{log, &until};
    auto reached = [&] { return !opts.until.empty() && until.seen.load(); };
    // The game's own quit (consent refused twice, the tester switch) ends the run.
    auto quitAsked = [&engine] { return engine.application().quitRequests > 0; };

    if (opts.frames < 0 && opts.seconds < 0) log.info(name + ": running; Ctrl-C quits");
    if (opts.fixedStep > 0) {
        for (long long f = 0; stopSignal() == 0 && !quitAsked(); ++f) {
            // Tested before the step, so a limit of 0 runs no frame.
            if (opts.frames >= 0 && f >= opts.frames) break;
            // Summed steps can fall just short of the limit: ten times 0.1 adds up to
            // 0.9999999999999999, and without the margin a limit of 1 s would run an eleventh
            // frame.
            if (opts.seconds >= 0 && engine.time().unscaledTime() + 1e-9 >= opts.seconds) break;
            engine.step(opts.fixedStep);
            report();
            if (reached()) break;
        }
    } else {
        RunLimits limits;
        limits.frames = opts.frames;
        limits.seconds = opts.seconds;
        limits.stopWhen = [&] {
            report();
            return stopSignal() != 0 || quitAsked() || reached();
        };
        engine.run(limits);
    }
}

} // namespace zq::app
