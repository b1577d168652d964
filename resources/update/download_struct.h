#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace zq {

class HttpOperation;

enum class DownloadState : std::int32_t { DOWNLOADING = 0, FINISHED = 1, GIVINGUP = 2 };

// One download of the per-file check.
struct DownloadStruct {
    std::shared_ptr<HttpOperation> uwr;
    std::string text;
    std::string data;
    // Game time when the request was sent, seconds.
    double startTime = 0;
    float progress = 0;
    DownloadState state = DownloadState::DOWNLOADING;
    // Requests sent for this file so far.
    std::int32_t tryCount = 0;
};

} // namespace zq
