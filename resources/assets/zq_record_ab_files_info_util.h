#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// A development recorder: the names of the bundles a run loads, one a line
// in "<data path>/FirstABResInfoFile.txt", and the sum of their file sizes
// under "<data folder>/SDCardTemp/AssetBundle/", to size a first download
// package. Nothing in the client calls it; it never fails its caller (a
// missing bundle counts 0 bytes, a file that cannot be written is one
// warning line). Static state for the run, main thread only.
class ZqRecordABFilesInfoUtil {
public:
    ZqRecordABFilesInfoUtil() = delete;

    // Records "<type folder>/<name>" once (types 1 "ui/" .. 9 "prefab/",
    // no folder for others) while recording is on.
    static void SaveABResForLoad(std::int32_t type, std::string_view name);
    // Up to 1024 the number; up to 1024 x 1024 the kilobytes with two
    // decimals and "K"; above that the megabytes and "M".
    static std::string GetFirstPackageSize(std::int64_t bytes);
    // Rewrites the record file with the text and two line ends.
    static void WriteTargetFile(const std::string& text);
    // Once something was written: the record file, the names, the sum and
    // the recorded text start afresh.
    static void ClearConllectABRes();
    // Asks the size of the bundle file of every recorded line.
    static void TestCalculateABSize();

    static bool& isOpenCollectABResInfo();
    static const std::vector<std::string>& abName();
    static const std::string& fileContent();
    static std::int64_t firstPackageSize();
    static const std::string& abSize();
    static std::string filePath();
    static std::string abFilePath();
};

} // namespace zq
