#pragma once
#include "platform/base/log.h"

#include <cstdio>
#include <functional>
#include <string>

namespace zq::app {

// The client's console: writes the engine log's lines to a stream as the
// log itself would ("[error] text"), but folds a line repeated straight
// after itself into one "... repeated N times" line, written when another
// line comes or the console closes. With a filter, only the lines it passes
// are written (and folded). While it lives, the log's own console output is
// off. Each line is flushed as it is written, so that the stream is current
// whenever the process ends.
class FoldingConsole : public LogSink {
public:
    using Filter = std::function<bool(const LogEntry&)>;
    explicit FoldingConsole(std::FILE* out = stderr, Filter filter = {});
    ~FoldingConsole() override;
    FoldingConsole(const FoldingConsole&) = delete;
    FoldingConsole& operator=(const FoldingConsole&) = delete;

    void write(const LogEntry& e) override;

private:
    // Called under the log's lock (or after the sink is removed).
    void flushRepeats();

    std::FILE* out_;
    Filter filter_;
    bool restoreConsole_;
    bool hasLast_ = false;
    LogLevel lastLevel_ = LogLevel::Info;
    std::string lastText_;
    long repeats_ = 0;
};

} // namespace zq::app
