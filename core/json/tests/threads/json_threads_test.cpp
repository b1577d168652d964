#include "core/json/fast_json.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Entry {
    std::int32_t id = 0;
    std::string name;
    std::vector<std::int32_t> values;
    ZQ_JSON_RECORD(Entry, id, name, values)
};

// Reading and writing keep their scratch space per call: threads that read
// and write at the same time see only their own results.
TEST(JsonThreads, ConcurrentReadsAndWritesAreIndependent) {
    zq::LogCapture log;
    constexpr int kThreads = 8;
    std::atomic<int> mismatches{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t, &mismatches] {
            for (int i = 0; i < 300; ++i) {
                std::vector<Entry> in;
                for (int k = 0; k < 5; ++k)
                    in.push_back({t * 1000 + i, "thread \"" + std::to_string(t) + "\" \xC3\xA9", {t, i, k}});
                const std::string text = zq::FastJson::Serialize(in);
                // An unknown member makes each read also write to the log.
                const auto out = zq::FastJson::Deserialize<std::vector<Entry>>(
                    text.substr(0, text.size() - 2) + ",\"extra\":1}]");
                if (out.size() != in.size() || out.back().name != in.back().name || out[0].id != in[0].id ||
                    out[4].values != in[4].values)
                    ++mismatches;
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(mismatches.load(), 0);
    EXPECT_EQ(log.count(zq::LogLevel::Warning), static_cast<std::size_t>(kThreads * 300));
}

} // namespace
