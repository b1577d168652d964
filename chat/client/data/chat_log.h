#pragma once
#include <string_view>

namespace zq::parlo {

// The chat client's log lines. Lines that carry chat content, translation
// bodies or envelope texts go through Debug and are written only while the
// debug switch is on.
class ChatLog {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Debug(std::string_view text);
    static void SetDebug(bool on);
    static bool DebugOn();
};

} // namespace zq::parlo
