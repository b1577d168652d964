#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zq {

// Receives the body of a request as it arrives and turns it into the value the
// caller asked for. The client calls begin once before the first byte, receive
// for every piece, and complete once after a successful transfer. A handler
// that refuses (false) ends the request as a processing error with error().
class DownloadHandler {
public:
    explicit DownloadHandler(std::size_t maxBytes) : maxBytes_(maxBytes) {}
    virtual ~DownloadHandler() = default;
    DownloadHandler(const DownloadHandler&) = delete;
    DownloadHandler& operator=(const DownloadHandler&) = delete;

    // contentLength: the announced length, or -1 when the peer did not say.
    virtual bool begin(std::int64_t contentLength);
    virtual bool receive(const std::uint8_t* data, std::size_t n);
    virtual bool complete() { return true; }

    // The body as received (also after a failed transfer).
    const std::vector<std::uint8_t>& data() const { return data_; }
    // The body's bytes as a string, unchanged (callers that need valid
    // UTF-8 repair it with the codec layer's toValidUtf8).
    std::string text() const;
    const std::string& error() const { return error_; }
    std::size_t maxBytes() const { return maxBytes_; }
    void setMaxBytes(std::size_t n) { maxBytes_ = n; }

protected:
    bool fail(std::string why);
    std::vector<std::uint8_t> data_;

private:
    std::size_t maxBytes_;
    std::string error_;
};

} // namespace zq
