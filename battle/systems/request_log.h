#pragma once
#include "platform/base/value.h"

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace zq {

// What a game system was asked, one line a request ("StopFx 5"), kept for
// tests and tools to read until its views do the work. Each line also goes,
// as "<System>.<line>", to one journal shared by all systems, which shows
// the order across them. Both keep the latest kMaxLines. Main thread only.
class RequestLog {
public:
    static constexpr std::size_t kMaxLines = 1000;

    explicit RequestLog(const char* system) : system_(system) {}

    void add(std::string line);
    const std::deque<std::string>& requests() const { return lines_; }
    void clear() { lines_.clear(); }
    // Every line ever added, also those no longer kept: a reader takes the
    // last (added() - its own count) lines as new.
    std::size_t added() const { return added_; }

    static const std::deque<std::string>& journal();
    static void clearJournal();

    // Text forms for the lines: numbers as "%g", boxed lists (of values,
    // floats or texts) as "[a, b]", a missing list as "none".
    static std::string number(double v);
    static std::string describe(const Value& v);
    static std::string describe(const std::vector<Value>& list);
    static std::string describe(const std::vector<float>* list);
    static std::string describe(const std::vector<std::string>* list);

private:
    const char* system_;
    std::deque<std::string> lines_;
    std::size_t added_ = 0;
};

} // namespace zq
