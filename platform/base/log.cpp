/*
 * Builds one entry per line and hands it, under a single lock, first to stderr and then to the
 * registered sinks. The write and script calls differ only in the context and source they fill in;
 * all of them end in publish. LogCapture is a sink that registers itself for its lifetime and
 * keeps copies of the entries under a lock of its own, so a test can read them while other threads
 * log.
 */
#include "platform/base/log.h"

#include <algorithm>
#include <cstdio>

namespace zq {

EngineLog& EngineLog::instance() {
    static EngineLog log;
    return log;
}

void EngineLog::write(LogLevel level, std::string_view text) { write(level, text, {}); }

void EngineLog::write(LogLevel level, std::string_view text, std::string_view context) {
    publish({level, std::string(text), std::string(context)});
}

void EngineLog::script(LogLevel level, std::string_view text) {
    publish({level, std::string(text), {}, LogSource::Script});
}

// The lock is held through the console print and all the sinks, which gives both the same order of
// lines. It is not recursive, so a sink must not log, or add or remove sinks, from inside its
// write.
void EngineLog::publish(LogEntry e) {
    std::lock_guard lk(mu_);
    const LogLevel level = e.level;
    if (console_) {
        if (e.context.empty()) std::fprintf(stderr, "[%s] %s\n", levelName(level), e.text.c_str());
        else std::fprintf(stderr, "[%s] %s (%s)\n", levelName(level), e.text.c_str(), e.context.c_str());
    }
    for (auto* s : sinks_) s->write(e);
}

void EngineLog::addSink(LogSink* sink) {
    std::lock_guard lk(mu_);
    sinks_.push_back(sink);
}

// Waits for a publish in progress, so the sink may be destroyed once this returns. A sink added
// twice is removed altogether.
void EngineLog::removeSink(LogSink* sink) {
    std::lock_guard lk(mu_);
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void EngineLog::setConsole(bool on) {
    std::lock_guard lk(mu_);
    console_ = on;
}

bool EngineLog::console() const {
    std::lock_guard lk(mu_);
    return console_;
}

// The console's state is saved before the body can change it. Captures that overlap must end in
// reverse order for the first state to come back.
LogCapture::LogCapture(bool silenceConsole) : restoreConsole_(EngineLog::instance().console()) {
    if (silenceConsole) EngineLog::instance().setConsole(false);
    EngineLog::instance().addSink(this);
}

LogCapture::~LogCapture() {
    // The entries and their lock are destroyed after this body, so the log has to let go of the
    // pointer first.
    EngineLog::instance().removeSink(this);
    EngineLog::instance().setConsole(restoreConsole_);
}

void LogCapture::write(const LogEntry& e) {
    std::lock_guard lk(mu_);
    entries_.push_back(e);
}

std::vector<LogEntry> LogCapture::entries() const {
    std::lock_guard lk(mu_);
    return entries_;
}

std::vector<std::string> LogCapture::texts(LogLevel level) const {
    std::lock_guard lk(mu_);
    std::vector<std::string> out;
    for (auto& e : entries_)
        if (e.level == level) out.push_back(e.text);
    return out;
}

bool LogCapture::contains(std::string_view fragment) const {
    std::lock_guard lk(mu_);
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.text.find(fragment) != std::string::npos; });
}

std::size_t LogCapture::count(LogLevel level) const {
    std::lock_guard lk(mu_);
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.level == level; }));
}

void LogCapture::clear() {
    std::lock_guard lk(mu_);
    entries_.clear();
}

const char* levelName(LogLevel l) {
    switch (l) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    // Reached only by a number cast to LogLevel that matches none of its names.
    return "?";
}

} // namespace zq
