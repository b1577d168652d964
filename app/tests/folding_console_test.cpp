/*
 * Feeds log entries through the engine's log into a console that writes to memory, then compares
 * the complete text. The console is given only a stream and picks up the lines written while it
 * exists. Entries therefore have to be written within its lifetime.
 */
#include "app/folding_console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace zq::app {
namespace {

std::string consoleOutput(const std::vector<LogEntry>& lines) {
    char* buf = nullptr;
    std::size_t size = 0;
    std::FILE* out = open_memstream(&buf, &size);
    {
        // The inner scope destroys the console before the stream closes, so a count still pending
        // can be written. For two equal lines that is the "repeated 1 time" at the end.
        FoldingConsole console(out);
        for (const auto& l : lines) EngineLog::instance().write(l.level, l.text);
    }
    std::fclose(out);
    std::string text(buf, size);
    std::free(buf);
    return text;
}

TEST(FoldingConsole, FoldsALineRepeatedStraightAfterItself) {
    const LogEntry boom{LogLevel::Error, "event UpdateBeat: Main.lua:3: boom\nstack traceback:\n\t[C]: in ?"};
    const LogEntry status{LogLevel::Info, "zq_client: frame 90"};
    struct Case {
        std::vector<LogEntry> in;
        std::string out;
    };
    for (const Case& c : std::vector<Case>{
             {{status}, "[info] zq_client: frame 90\n"},
             {{boom, boom, boom, status, boom},
              "[error] " + boom.text +
                  "\n[error] ... repeated 2 times\n[info] zq_client: frame 90\n[error] " + boom.text + "\n"},
             {{boom, boom}, "[error] " + boom.text + "\n[error] ... repeated 1 time\n"},
             // Same text at another level is another line.
             {{{LogLevel::Info, "x"}, {LogLevel::Warning, "x"}, {LogLevel::Warning, "x"}},
              "[info] x\n[warning] x\n[warning] ... repeated 1 time\n"},
         }) {
        EXPECT_EQ(consoleOutput(c.in), c.out);
    }
}

} // namespace
} // namespace zq::app
