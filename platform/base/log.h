#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

enum class LogLevel { Info, Warning, Error };

// Who wrote a line: the host's own code, or a script (print and the zq.log
// family), whose lines a console keeps however it filters the host's.
enum class LogSource { Host, Script };

struct LogEntry {
    LogLevel level;
    std::string text;
    // The name of the object the line is about, when the writer gave one.
    std::string context = {};
    LogSource source = LogSource::Host;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void write(const LogEntry& e) = 0;
};

// The engine log: the one place diagnostic lines go. Callable from any thread;
// sinks are called under the log's lock, in the order lines were written.
class EngineLog {
public:
    static EngineLog& instance();

    void info(std::string_view text) { write(LogLevel::Info, text); }
    void warning(std::string_view text) { write(LogLevel::Warning, text); }
    void error(std::string_view text) { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text);
    // A line about one object (its name); the console shows it after the text.
    void write(LogLevel level, std::string_view text, std::string_view context);
    // A line a script wrote.
    void script(LogLevel level, std::string_view text);

    void addSink(LogSink* sink);
    void removeSink(LogSink* sink);
    // Lines also go to stderr (the device's console) unless switched off.
    void setConsole(bool on);
    bool console() const;

private:
    EngineLog() = default;
    void publish(LogEntry e);
    mutable std::mutex mu_;
    std::vector<LogSink*> sinks_;
    bool console_ = true;
};

// Collects lines while it lives; tests assert on the exact texts.
class LogCapture : public LogSink {
public:
    explicit LogCapture(bool silenceConsole = true);
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void write(const LogEntry& e) override;
    std::vector<LogEntry> entries() const;
    std::vector<std::string> texts(LogLevel level) const;
    bool contains(std::string_view fragment) const;
    std::size_t count(LogLevel level) const;
    void clear();

private:
    mutable std::mutex mu_;
    std::vector<LogEntry> entries_;
    bool restoreConsole_;
};

const char* levelName(LogLevel l);

} // namespace zq
