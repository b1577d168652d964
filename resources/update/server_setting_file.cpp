/*
 * Splits the text into lines by hand so that the three line-end styles can be mixed, then reads
 * the first two lines by position and ignores the rest.
 */
#include "resources/update/server_setting_file.h"

#include <vector>

namespace zq {

std::optional<ServerSettingFile> ServerSettingFile::Parse(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t i = 0, start = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(text.substr(start, i - start));
            // Steps over the second half of a pair, so "a\r\n1" gives two lines with no empty one
            // between them.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    if (lines.empty() || lines[0].find_first_not_of(" \t") == std::string_view::npos) return std::nullopt;
    ServerSettingFile f;
    f.configFileName = std::string(lines[0]);
    f.ignoreMaintenance = lines.size() >= 2 && lines[1] == "1";
    return f;
}

} // namespace zq
