#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace zq::content {

// One transfer: filled by the fetcher, read by the content system.
struct FetchJob {
    std::string url;
    bool done = false;
    bool ok = false;
    std::string error;
    std::string bytes;
    std::uint64_t received = 0;
    std::uint64_t total = 0; // 0 while unknown
};

// How the content system reaches URLs; polled once a frame on the main thread.
class ContentFetcher {
public:
    virtual ~ContentFetcher() = default;
    // True when this fetcher can reach the URL.
    virtual bool handles(const std::string& url) const = 0;
    virtual std::shared_ptr<FetchJob> fetch(const std::string& url) = 0;
    virtual void poll() = 0;
};

} // namespace zq::content
