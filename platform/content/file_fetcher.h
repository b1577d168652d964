#pragma once
#include "platform/content/content_fetcher.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace zq::content {

// Reads "file://" URLs and plain paths a slice each poll, so that progress
// rises as a download's would.
class FileFetcher : public ContentFetcher {
public:
    explicit FileFetcher(std::size_t sliceBytes = 256 * 1024) : slice_(sliceBytes) {}
    bool handles(const std::string& url) const override;
    std::shared_ptr<FetchJob> fetch(const std::string& url) override;
    void poll() override;

    // The path of a "file://" URL, or the text itself when it is no URL.
    static std::string pathOf(const std::string& url);

private:
    struct Open {
        std::shared_ptr<FetchJob> job;
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file{nullptr, &std::fclose};
    };
    std::size_t slice_;
    std::vector<Open> open_;
};

} // namespace zq::content
