/*
 * Checks which log entries the brief console shows, and how that choice works together with
 * folding. The first test puts single entries to the filter; the second logs through the real
 * engine log into a console that writes to memory, and compares the exact text. Together they fix
 * that level, source and wording all count, and that hidden entries leave no trace in the folding.
 */
#include "app/brief_console.h"
#include "app/folding_console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace zq::app {
namespace {

TEST(BriefConsole, ShowsTheRunsStoryAndEveryScriptLine) {
    struct Case {
        LogEntry line;
        bool shown;
    };
    // Several rows differ in one respect only. The colon separates "battle: unit" from the hidden
    // "battle unit"; the failed address list is hidden as info but shown as an error; event 1169
    // is hidden from the host but shown when a script wrote it.
    for (const Case& c : std::vector<Case>{
             {{LogLevel::Info, "zq_client: stopped after 3 frames"}, true},
             {{LogLevel::Info, "start-up: 1173 loading starts"}, true},
             {{LogLevel::Info, "start-up: 1156 download [####----] 1 KiB of 2 KiB"}, true},
             {{LogLevel::Info, "loading screen: shows PrivacyPanel"}, true},
             {{LogLevel::Info, "announcement: window shows tab 2 of 2 \"Events\""}, true},
             {{LogLevel::Info, "chat window: opened"}, true},
             {{LogLevel::Info, "media: play sfx-[demo_click] demo_click volume 1.00 pitch 1.00 2D"}, true},
             {{LogLevel::Info, "world: hero_knight trigger attack"}, true},
             {{LogLevel::Info, "battle: unit 101 created hero 10001 camp 1 at (0.00, 0.00, -3.50)"}, true},
             {{LogLevel::Info, "instancing: soldier_vp 300 instances, 1 draw of 300 for Main"}, true},
             {{LogLevel::Info, "battle unit 101 step failed"}, false},
             // Progress figures: the loading screen's line says them.
             {{LogLevel::Info, "start-up: 1169 progress 0.30"}, false},
             {{LogLevel::Info, "start-up: 1168 progress text \"30%\""}, false},
             {{LogLevel::Info, "start-up: 1170 sub-hint \"\""}, false},
             // The host's own narration stays in the full log, also what reads as a failure while it waits.
             {{LogLevel::Info, "SDKAdapter Call Success ->GetAppId"}, false},
             {{LogLevel::Info, "InitGame GetAddressList failed 1 !"}, false},
             {{LogLevel::Info, "Parlo SerUrl: ws://127.0.0.1:1/"}, false},
             // A wait that really failed is an error.
             {{LogLevel::Error, "InitGame GetAddressList failed 1 ! (no answer in 30 s)"}, true},
             {{LogLevel::Warning, "anything at all"}, true},
             // A script's own lines, whatever they say.
             {{LogLevel::Info, "my own line", {}, LogSource::Script}, true},
             {{LogLevel::Info, "start-up: 1169 from a script", {}, LogSource::Script}, true},
         }) {
        // The entry's text is added to the failure message, because the loop would otherwise not
        // tell which row failed.
        EXPECT_EQ(shownOnBriefConsole(c.line), c.shown) << c.line.text;
    }
}

TEST(BriefConsole, FoldsOnlyTheLinesItShows) {
    char* buf = nullptr;
    std::size_t size = 0;
    // The stream sets buf and size reliably only once it is flushed or closed, so both are read
    // after fclose; the buffer then belongs to the test, which frees it.
    std::FILE* out = open_memstream(&buf, &size);
    {
        // The inner block ends the console before the stream it writes to is closed.
        FoldingConsole console(out, shownOnBriefConsole);
        auto& log = EngineLog::instance();
        log.script(LogLevel::Info, "tick");
        // This hidden line stands between two equal ones and must not break their run: the second
        // "tick" still counts as a repeat, and the count is expected ahead of the next different
        // line.
        log.info("InitGame WaitForAsyncOperation failed 2 !");
        log.script(LogLevel::Info, "tick");
        log.info("zq_client: frame 30");
    }
    std::fclose(out);
    const std::string text(buf, size);
    std::free(buf);
    EXPECT_EQ(text, "[info] tick\n[info] ... repeated 1 time\n[info] zq_client: frame 30\n");
}

} // namespace
} // namespace zq::app
