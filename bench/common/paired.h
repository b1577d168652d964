#pragma once
// Side-by-side measurement for the benchmarks whose figure is a ratio: the
// measured path and its baseline run in the same loop, batch after batch and
// in alternating order, so that both see the same machine state; each
// repetition reports the ratio of the two sums, and the printout at the end
// gives the median over the repetitions (or of the runs when there is one).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace zq::bench {

// Runs `measured` and `baseline` `batch` times each per iteration, each
// batch after its untimed `prepare` (what a round must not count: removing
// what the last one left, say). Counters: "ratio" (measured / baseline),
// "ns" and "base_ns" (per call).
template <class Measured, class Baseline, class PrepareMeasured, class PrepareBaseline>
void runPairedPrepared(benchmark::State& state, int batch, Measured&& measured, Baseline&& baseline,
                       PrepareMeasured&& prepareMeasured, PrepareBaseline&& prepareBaseline) {
    using Clock = std::chrono::steady_clock;
    Clock::duration a{}, b{};
    bool measuredFirst = true;
    auto timeBatch = [batch](auto& prepare, auto& fn) {
        prepare();
        const auto t0 = Clock::now();
        for (int i = 0; i < batch; ++i) fn();
        return Clock::now() - t0;
    };
    for (auto _ : state) {
        if (measuredFirst) {
            a += timeBatch(prepareMeasured, measured);
            b += timeBatch(prepareBaseline, baseline);
        } else {
            b += timeBatch(prepareBaseline, baseline);
            a += timeBatch(prepareMeasured, measured);
        }
        measuredFirst = !measuredFirst;
    }
    const double calls = static_cast<double>(state.iterations()) * batch;
    if (calls <= 0 || b.count() <= 0) return;
    const double an = std::chrono::duration<double, std::nano>(a).count();
    const double bn = std::chrono::duration<double, std::nano>(b).count();
    state.counters["ratio"] = an / bn;
    state.counters["ns"] = an / calls;
    state.counters["base_ns"] = bn / calls;
}

template <class Measured, class Baseline>
void runPaired(benchmark::State& state, int batch, Measured&& measured, Baseline&& baseline) {
    auto nothing = [] {};
    runPairedPrepared(state, batch, measured, baseline, nothing, nothing);
}

// The goal a paired benchmark's ratio is held to, printed beside its median:
// at most `ratio` (the measured side may take that much of the baseline's
// time), or at least (the measured side is that much faster).
inline void goalAtMost(benchmark::State& state, double ratio) { state.counters["goal_max"] = ratio; }
inline void goalAtLeast(benchmark::State& state, double ratio) { state.counters["goal_min"] = ratio; }
// A goal on the measured side's own time per call, in nanoseconds.
inline void goalTimeAtMost(benchmark::State& state, double ns) { state.counters["goal_ns_max"] = ns; }

// The console table, then one line per paired benchmark: median ratio, its
// goal when it has one, and the per-call times of the two sides. Works with
// and without repetitions, and with aggregates only.
class PairedReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const auto ratio = r.counters.find("ratio");
            if (ratio == r.counters.end()) continue;
            Row& row = rows_[r.run_name.str()];
            if (order_.empty() || order_.back() != r.run_name.str())
                if (std::find(order_.begin(), order_.end(), r.run_name.str()) == order_.end())
                    order_.push_back(r.run_name.str());
            const auto value = [&](const char* name) {
                const auto it = r.counters.find(name);
                return it == r.counters.end() ? 0.0 : static_cast<double>(it->second);
            };
            // The spread aggregates of a constant are (near) 0: the goal comes from the others.
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median") {
                row.goalMax = value("goal_max");
                row.goalMin = value("goal_min");
                row.goalNs = value("goal_ns_max");
            }
            if (r.run_type == Run::RT_Iteration) {
                row.runs.push_back({value("ratio"), value("ns"), value("base_ns")});
            } else if (r.aggregate_name == "median") {
                row.median = {value("ratio"), value("ns"), value("base_ns")};
                row.hasMedian = true;
            }
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nMeasured / baseline, paired (median of %s):\n", "the repetitions");
        for (const auto& name : order_) {
            const Row& row = rows_[name];
            Figures f = row.median;
            if (!row.hasMedian) {
                if (row.runs.empty()) continue;
                f = {median(row.runs, &Figures::ratio), median(row.runs, &Figures::ns),
                     median(row.runs, &Figures::baseNs)};
            }
            char goal[48] = "";
            if (row.goalMax > 0)
                std::snprintf(goal, sizeof goal, "goal <= %.2f %-6s", row.goalMax,
                              f.ratio <= row.goalMax ? "met" : "missed");
            else if (row.goalMin > 0)
                std::snprintf(goal, sizeof goal, "goal >= %.2f %-6s", row.goalMin,
                              f.ratio >= row.goalMin ? "met" : "missed");
            else if (row.goalNs > 0)
                std::snprintf(goal, sizeof goal, "goal <= %.0f ns %-6s", row.goalNs,
                              f.ns <= row.goalNs ? "met" : "missed");
            std::printf("  %-56s ratio %6.3f  %-22s %12.1f ns vs %12.1f ns\n", name.c_str(), f.ratio, goal,
                        f.ns, f.baseNs);
        }
    }

private:
    struct Figures {
        double ratio = 0, ns = 0, baseNs = 0;
    };
    struct Row {
        std::vector<Figures> runs;
        Figures median;
        bool hasMedian = false;
        double goalMax = 0, goalMin = 0, goalNs = 0;
    };
    static double median(const std::vector<Figures>& v, double Figures::*field) {
        std::vector<double> x;
        for (const auto& f : v) x.push_back(f.*field);
        std::sort(x.begin(), x.end());
        const std::size_t n = x.size();
        return n % 2 ? x[n / 2] : (x[n / 2 - 1] + x[n / 2]) / 2;
    }
    std::map<std::string, Row> rows_;
    std::vector<std::string> order_;
};

// Runs the registered benchmarks into `reporter`: five interleaved
// repetitions reported as aggregates, and `moreDefaults`, unless the command
// line says otherwise (its flags come later and win).
inline int runWithDefaults(int argc, char** argv, benchmark::BenchmarkReporter& reporter,
                           std::vector<std::string> moreDefaults = {}) {
    std::vector<std::string> defaults{"--benchmark_repetitions=5",
                                      "--benchmark_enable_random_interleaving=true",
                                      "--benchmark_report_aggregates_only=true"};
    defaults.insert(defaults.end(), moreDefaults.begin(), moreDefaults.end());
    std::vector<char*> args{argv[0]};
    for (std::string& d : defaults) args.push_back(d.data());
    args.insert(args.end(), argv + 1, argv + argc);
    int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

// main() for these programs: the defaults above, then the ratios.
inline int pairedMain(int argc, char** argv) {
    PairedReporter reporter;
    return runWithDefaults(argc, argv, reporter);
}

} // namespace zq::bench
