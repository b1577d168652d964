#pragma once
#include <atomic>
#include <cstdint>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

class Object;

// Categories of ZqDebug lines. ERROR is a flag bit: any category with it set
// goes to the engine's error log.
enum class Zq_CATEGORY : std::int32_t {
    INFO = 1,
    NETWORK = 2,
    LOADER = 3,
    CONFIG = 4,
    DATA = 5,
    SCENE = 6,
    LANG = 7,
    LUA = 8,
    UNIT_TEST = 9,
    BATTLE = 10,
    ERROR = 0x100000,
};

constexpr Zq_CATEGORY operator|(Zq_CATEGORY a, Zq_CATEGORY b) {
    return static_cast<Zq_CATEGORY>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

// The client's categorised logger. Only the full Log(category, msg, context,
// isAsync) writes: to the engine log when IsOutputConsole is on, and into
// memory when IsOutputFile is on, from where FlushLog appends the lines to
// "log.txt" in persistent storage. The short entry points take their
// arguments and write nothing. Times are the engine's wall clock, local time.
class ZqDebug {
public:
    ZqDebug() = delete;

    static std::atomic<bool> IsOutputConsole; // true at start
    static std::atomic<bool> IsOutputFile;    // false at start

    // The start-up file's "logConsole" and "logFile": a value other than 0
    // switches on, 0 off; an absent key leaves its switch alone.
    static void ApplyStartupSwitches(std::optional<std::int64_t> logConsole,
                                     std::optional<std::int64_t> logFile);

    // isAsync: the caller is not the main thread; its line is kept under a lock.
    static void Log(Zq_CATEGORY category, std::string_view msg, const Object* context = nullptr,
                    bool isAsync = false);
    static bool IsOutputCategory(Zq_CATEGORY category);

    static void Error(std::string_view msg, bool isSync = false);
    static void Log(std::string_view msg, bool isSync = false);
    static void Log(Zq_CATEGORY category, std::string_view msg, bool isAsync);
    static void Log(const std::vector<std::string>& listMsg);
    static void Log(Zq_CATEGORY category, const std::vector<std::string>& listMsg);

    // Opens the log file (file output only). The file is started afresh when
    // the calendar date it was created on is not today's; that date is kept
    // beside it in "log.txt.created", since Linux file systems do not all
    // report a creation time. File errors are thrown.
    static void ResetLog();
    // Appends the buffered lines, each with a further line end, and empties
    // the buffers. Without an open file the lines stay buffered.
    static void FlushLog();
    static void Destroy();

    // Persistent storage + "/", created when missing.
    static std::string GetPersistentPath();
    static void Assert(bool condition, std::string_view message);

    // The member name of a category; a value that is no member as its number.
    static std::string CategoryName(Zq_CATEGORY category);
    // The full path of the log file once ResetLog fixed it.
    static std::optional<std::string> LogPath();
    // Lines waiting for FlushLog (main-thread list, then the locked one).
    static std::size_t PendingLines();
    // Forgets the buffers, the path and the writer, and sets the switches to
    // their start values (tests).
    static void ResetForTests();

private:
    static std::optional<std::string> logPath;
    static std::vector<std::string> listCache;
    static std::vector<std::string> listCacheNeedLock;
    static std::mutex objLock;
    static std::unique_ptr<std::ofstream> streamWriter;
};

} // namespace zq
