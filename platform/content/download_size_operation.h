#pragma once
#include "platform/content/content_operation.h"

#include <cstdint>

namespace zq::content {

// The bytes still to fetch before a key's content can load.
class DownloadSizeOperation : public ContentOperation {
public:
    std::int64_t bytes = 0;
};

} // namespace zq::content
