#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace zq::ZqFw {

// A development recorder: the paths of the built-in resources the legacy
// loader loads, as a JSON list in "<data path>/FirstPackageResInfoFile.json"
// ("[", a line feed, the quoted paths separated by "," and a line feed, "]",
// two line ends), rewritten whole at each new path. Atlas paths are left
// out. It never fails its caller: a file that cannot be written is one
// warning line. Static state for the run, main thread only.
class ZqFristPakegeResFindTool {
public:
    ZqFristPakegeResFindTool() = delete;

    static void SaveABResForLoad(std::string_view path);
    // Rewrites the record file with the text and two line ends.
    static void WriteTargetFile(const std::string& text);

    static const std::vector<std::string>& abName();
    static const std::string& fileContent();
    static std::string filePath();
};

} // namespace zq::ZqFw
