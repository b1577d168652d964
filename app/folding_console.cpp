/*
 * Passes log entries on to a stream and holds back direct repeats as a count. The constructor
 * takes the console over from the log, and the destructor writes any pending count before giving
 * it back.
 */
#include "app/folding_console.h"

#include <utility>

namespace zq::app {

FoldingConsole::FoldingConsole(std::FILE* out, Filter filter)
    : out_(out), filter_(std::move(filter)), restoreConsole_(EngineLog::instance().console()) {
    EngineLog::instance().setConsole(false);
    EngineLog::instance().addSink(this);
}

FoldingConsole::~FoldingConsole() {
    EngineLog::instance().removeSink(this);
    flushRepeats();
    std::fflush(out_);
    EngineLog::instance().setConsole(restoreConsole_);
}

void FoldingConsole::write(const LogEntry& e) {
    // The filter comes before the comparison, so a hidden line between two equal ones does not
    // break their run.
    if (filter_ && !filter_(e)) return;
    if (hasLast_ && e.level == lastLevel_ && e.text == lastText_) {
        ++repeats_;
        return;
    }
    flushRepeats();
    std::fprintf(out_, "[%s] %s\n", levelName(e.level), e.text.c_str());
    std::fflush(out_);
    hasLast_ = true;
    lastLevel_ = e.level;
    lastText_ = e.text;
}

void FoldingConsole::flushRepeats() {
    if (repeats_ == 0) return;
    std::fprintf(out_, "[%s] ... repeated %ld time%s\n", levelName(lastLevel_), repeats_,
                 repeats_ == 1 ? "" : "s");
    repeats_ = 0;
}

} // namespace zq::app
