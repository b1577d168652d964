#pragma once
#include <cstdint>
#include <string>

namespace zq {

// One entry of a per-file MD5 list.
struct DownloadFilInfo {
    std::string fileName;
    std::string md5;
    std::int32_t size = 0;
};

} // namespace zq
