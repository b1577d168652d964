/*
 * Formats log lines and sends them to the engine's log, to a file, or both, as two switches
 * decide. Console lines go out at once; file lines wait in one of two caches until FlushLog writes
 * them to the stream that ResetLog opened. Log must be told with isAsync when it runs off the
 * flushing thread, because only the second cache is locked. ResetLog also keeps the file to one
 * calendar date, recorded in a small file beside it. All state is static and shared by the whole
 * process.
 */
#include "core/debug/zq_debug.h"

#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/base/object.h"
#include "platform/engine/engine.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace zq {

namespace fs = std::filesystem;

// Atomic because Log reads both switches on whatever thread calls it.
std::atomic<bool> ZqDebug::IsOutputConsole{true};
std::atomic<bool> ZqDebug::IsOutputFile{false};
std::optional<std::string> ZqDebug::logPath;
// Used without a lock, so plain Log calls, FlushLog and PendingLines must share one thread.
std::vector<std::string> ZqDebug::listCache;
// Lines logged with isAsync, from any thread; each access holds objLock.
std::vector<std::string> ZqDebug::listCacheNeedLock;
std::mutex ZqDebug::objLock;
std::unique_ptr<std::ofstream> ZqDebug::streamWriter;

namespace {

DateTime localNow() {
    // Lines from other threads may arrive while no engine is live.
    if (Engine* e = Engine::tryCurrent()) return e->wallClock().local();
    static const SystemWallClock system;
    return system.local();
}

std::string timeStamp(const DateTime& t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "[%02d:%02d:%02d.%03d]", t.hour, t.minute, t.second, t.millisecond);
    return buf;
}

std::string dateText(const DateTime& t) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", t.year, t.month, t.day);
    return buf;
}

// Returns the first line without its newline, which undoes the one writeSmallFile adds. A file
// that cannot be opened gives empty text.
std::string readSmallFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::string s;
    std::getline(in, s);
    return s;
}

void writeSmallFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    // Flushed before the test, so that a failed write shows here and not unnoticed in the
    // destructor.
    out.flush();
    if (!out) throw std::runtime_error("ZqDebug: cannot write " + path);
}

void createEmpty(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("ZqDebug: cannot create " + path);
}

} // namespace

void ZqDebug::ApplyStartupSwitches(std::optional<std::int64_t> logConsole,
                                   std::optional<std::int64_t> logFile) {
    // An absent value leaves the switch as it was; 0 turns it off and any other number on.
    if (logConsole) IsOutputConsole = *logConsole != 0;
    if (logFile) IsOutputFile = *logFile != 0;
}

bool ZqDebug::IsOutputCategory(Zq_CATEGORY) { return IsOutputConsole || IsOutputFile; }

std::string ZqDebug::CategoryName(Zq_CATEGORY category) {
    switch (category) {
    case Zq_CATEGORY::INFO:
        return "INFO";
    case Zq_CATEGORY::NETWORK:
        return "NETWORK";
    case Zq_CATEGORY::LOADER:
        return "LOADER";
    case Zq_CATEGORY::CONFIG:
        return "CONFIG";
    case Zq_CATEGORY::DATA:
        return "DATA";
    case Zq_CATEGORY::SCENE:
        return "SCENE";
    case Zq_CATEGORY::LANG:
        return "LANG";
    case Zq_CATEGORY::LUA:
        return "LUA";
    case Zq_CATEGORY::UNIT_TEST:
        return "UNIT_TEST";
    case Zq_CATEGORY::BATTLE:
        return "BATTLE";
    case Zq_CATEGORY::ERROR:
        return "ERROR";
    }
    // Combined or unnamed values have no label above: 11 becomes "11".
    return std::to_string(static_cast<std::int32_t>(category));
}

void ZqDebug::Log(Zq_CATEGORY category, std::string_view msg, const Object* context, bool isAsync) {
    if (!(IsOutputConsole || IsOutputFile) || !IsOutputCategory(category)) return;
    const std::string name = CategoryName(category);
    if (IsOutputConsole) {
        std::string line = "[" + name + "]" + timeStamp(localNow()) + std::string(msg);
        // Tests the bit, not equality, so a category combined with ERROR also goes out as an
        // error.
        const bool error =
            (static_cast<std::int32_t>(category) & static_cast<std::int32_t>(Zq_CATEGORY::ERROR)) != 0;
        EngineLog::instance().write(error ? LogLevel::Error : LogLevel::Info, line,
                                    context ? std::string_view(context->name()) : std::string_view());
    }
    if (IsOutputFile) {
        std::string line = timeStamp(localNow()) + "[" + name + "]" + std::string(msg) + "\n";
        if (isAsync) {
            std::lock_guard lk(objLock);
            listCacheNeedLock.push_back(std::move(line));
        } else {
            listCache.push_back(std::move(line));
        }
    }
}

void ZqDebug::Error(std::string_view, bool) {}
void ZqDebug::Log(std::string_view, bool) {}
void ZqDebug::Log(Zq_CATEGORY, std::string_view, bool) {}

void ZqDebug::Log(const std::vector<std::string>& listMsg) {
    if (!(IsOutputConsole || IsOutputFile)) return;
    std::string joined;
    for (const auto& m : listMsg) joined += m;
    (void)joined;
}

void ZqDebug::Log(Zq_CATEGORY, const std::vector<std::string>& listMsg) { Log(listMsg); }

std::string ZqDebug::GetPersistentPath() {
    Engine* e = Engine::tryCurrent();
    std::string dir = e ? e->application().persistentDataPath : std::string();
    // With no engine or no configured folder the log goes to the working directory, as
    // "./log.txt".
    if (dir.empty()) dir = ".";
    fs::create_directories(dir);
    return dir + "/";
}

void ZqDebug::ResetLog() {
    if (!IsOutputFile) return;
    // Chosen once and then kept, even by Destroy; a later change of the persistent folder has no
    // effect until ResetForTests.
    if (!logPath) logPath = GetPersistentPath() + "log.txt";
    const std::string& path = *logPath;
    const std::string datePath = path + ".created";
    const std::string today = dateText(localNow());
    if (fs::exists(path)) {
        // The whole date: a file from the same day of another month is old.
        if (readSmallFile(datePath) != today) {
            fs::remove(path);
            createEmpty(path);
            writeSmallFile(datePath, today);
        }
    } else {
        createEmpty(path);
        writeSmallFile(datePath, today);
    }
    // Closes the old stream before the path is opened again. If the opening fails, streamWriter
    // stays null and FlushLog goes on keeping the lines.
    streamWriter.reset();
    // Append mode, so a log kept from earlier the same day continues at its end.
    auto w = std::make_unique<std::ofstream>(path, std::ios::binary | std::ios::app);
    if (!*w) throw std::runtime_error("ZqDebug: cannot open " + path);
    streamWriter = std::move(w);
}

void ZqDebug::FlushLog() {
    // Without an open file the lines stay cached and are written by a flush after ResetLog.
    if (!streamWriter) return;
    // Each line already ends in a newline, so this one leaves a blank line between entries. Plain
    // lines precede locked ones, so the file order can differ from the time stamps.
    for (const auto& line : listCache) *streamWriter << line << '\n';
    listCache.clear();
    {
        std::lock_guard lk(objLock);
        for (const auto& line : listCacheNeedLock) *streamWriter << line << '\n';
        listCacheNeedLock.clear();
    }
    streamWriter->flush();
    if (!*streamWriter) throw std::runtime_error("ZqDebug: cannot write " + logPath.value_or("log.txt"));
}

// Does not write the caches: pending lines stay in memory, so call FlushLog first if they belong
// in this file. ResetLog can open the same path again afterwards.
void ZqDebug::Destroy() {
    if (streamWriter) {
        streamWriter->close();
        streamWriter.reset();
    }
}

void ZqDebug::Assert(bool condition, std::string_view message) {
    // The stand-in engine has no debugger to break into; the line is what remains.
    if (!condition) EngineLog::instance().error(message);
}

std::optional<std::string> ZqDebug::LogPath() { return logPath; }

std::size_t ZqDebug::PendingLines() {
    std::lock_guard lk(objLock);
    return listCache.size() + listCacheNeedLock.size();
}

void ZqDebug::ResetForTests() {
    Destroy();
    logPath.reset();
    listCache.clear();
    {
        std::lock_guard lk(objLock);
        listCacheNeedLock.clear();
    }
    IsOutputConsole = true;
    IsOutputFile = false;
}

} // namespace zq
