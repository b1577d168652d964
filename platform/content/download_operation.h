#pragma once
#include "platform/content/content_operation.h"

#include <cstdint>

namespace zq::content {

// Fetching the bundles a key needs, with its byte progress.
class DownloadOperation : public ContentOperation {
public:
    std::int64_t totalBytes = 0;
    std::int64_t downloadedBytes = 0;
    float percent() const {
        return totalBytes <= 0 ? (isDone() ? 1.0f : 0.0f)
                               : static_cast<float>(downloadedBytes) / static_cast<float>(totalBytes);
    }
};

} // namespace zq::content
