/*
 * Collects a body in memory under a byte cap, checked against the announced length in begin and
 * against the bytes that really arrive in receive. A refusal stores its reason through fail and
 * leaves what was collected in place.
 */
#include "platform/net/download_handler.h"

#include <algorithm>

namespace zq {

bool DownloadHandler::begin(std::int64_t contentLength) {
    if (contentLength > 0 && static_cast<std::uint64_t>(contentLength) > maxBytes_)
        return fail("Body of " + std::to_string(contentLength) + " bytes exceeds the limit of " +
                    std::to_string(maxBytes_) + " bytes");
    // The announced length is the peer's word; reserve only a modest part up front.
    if (contentLength > 0)
        data_.reserve(std::min<std::size_t>(static_cast<std::size_t>(contentLength), std::size_t{8} << 20));
    return true;
}

bool DownloadHandler::receive(const std::uint8_t* data, std::size_t n) {
    // Written as a subtraction so that a huge n cannot overflow; it needs data_.size() to be
    // within the cap.
    if (n > maxBytes_ - data_.size())
        return fail("Body exceeds the limit of " + std::to_string(maxBytes_) + " bytes");
    data_.insert(data_.end(), data, data + n);
    return true;
}

std::string DownloadHandler::text() const { return std::string(data_.begin(), data_.end()); }

bool DownloadHandler::fail(std::string why) {
    error_ = std::move(why);
    return false;
}

} // namespace zq
