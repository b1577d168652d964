#include "app/brief_console.h"

#include <string_view>

namespace zq::app {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

} // namespace

bool shownOnBriefConsole(const LogEntry& e) {
    if (e.level != LogLevel::Info || e.source == LogSource::Script) return true;
    const std::string_view text = e.text;
    if (startsWith(text, "start-up: ")) {
        // Progress, its text and the sub-hint: once per step each, and what
        // they say shows in the loading screen's line.
        for (std::string_view quiet : {"start-up: 1168 ", "start-up: 1169 ", "start-up: 1170 "})
            if (startsWith(text, quiet)) return false;
        return true;
    }
    for (std::string_view story : {"zq_client: ", "loading screen: ", "announcement: ", "chat window: ", "media: ",
                                   "world: ", "battle: ", "instancing: ", "render: ", "fog: "})
        if (startsWith(text, story)) return true;
    return false;
}

} // namespace zq::app
