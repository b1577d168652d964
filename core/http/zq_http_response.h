#pragma once
#include "platform/base/delegate.h"
#include "platform/render/texture_2d.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zq {

// What a finished request hands its caller; which fields are filled depends
// on the kind of request (text, texture or bytes).
struct ZqHttpResponse {
    std::int32_t msgType = 0; // the caller's request type, unchanged
    bool isSuccess = false;
    std::string content; // text requests: the body on success, else the error text
    std::shared_ptr<Texture2D> texture;
    std::vector<std::uint8_t> bytes;
};

using HttpRspDelegate = Delegate<void(const ZqHttpResponse&)>;

} // namespace zq
