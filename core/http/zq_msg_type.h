#pragma once
#include <cstdint>

namespace zq {

// Request types callers pass as msgType; the HTTP service only echoes them.
struct ZqMsgType {
    static constexpr std::int32_t HTTP_DOWNLOAD_TEXTURE = 10004;
    static constexpr std::int32_t HTTP_UPLOAD_TEXTURE = 10005;
    static constexpr std::int32_t HTTP_UPLOAD_VOICE = 10006;
};

} // namespace zq
