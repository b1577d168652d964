#pragma once
#include "platform/net/download_handler.h"

namespace zq {

// Keeps the body as bytes (and text), up to a cap.
class DownloadHandlerBuffer : public DownloadHandler {
public:
    explicit DownloadHandlerBuffer(std::size_t maxBytes = std::size_t{256} << 20)
        : DownloadHandler(maxBytes) {}
};

} // namespace zq
