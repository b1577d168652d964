#pragma once
#include <string_view>

namespace zq {

// The fixed facts of one archive step of the content update: the Lua scripts
// or the configuration tables. The two steps differ only in these.
struct ZipUpdateStep {
    std::string_view hashFileName; // beside the zip, packaged, stored and remote
    std::string_view zipFileName;
    std::string_view folderName; // the unpacked folder in persistent storage
    std::string_view logLine;    // engine-log line when the step replaces the folder
    float downloadFinishedRate;  // download band: finished + own x progress
    float downloadOwnRate;
    float unzipedRate;      // unzip band starts here ...
    float currentUnzipRate; // ... and is 1 / this wide
    float endBar;
    std::string_view endText;

    static const ZipUpdateStep& Lua();
    static const ZipUpdateStep& Config();
};

} // namespace zq
