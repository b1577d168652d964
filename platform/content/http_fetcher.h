#pragma once
#include "platform/content/content_fetcher.h"

#include <memory>
#include <vector>

namespace zq {
class HttpClient;
class HttpOperation;
} // namespace zq

namespace zq::content {

// Reaches "http://" and "https://" URLs through the HTTP layer, for catalog
// updates and bundle downloads. Byte counts follow the transfer as it runs;
// a body that ends at another length than the server announced fails, so a
// cut-short answer never reaches the bundle check as if whole.
class HttpFetcher : public ContentFetcher {
public:
    // The client must outlive the fetcher; its settings (time-out, caps, CA
    // file) apply to every transfer.
    explicit HttpFetcher(HttpClient& client) : client_(client) {}
    bool handles(const std::string& url) const override;
    std::shared_ptr<FetchJob> fetch(const std::string& url) override;
    // Steps the client too, so a blocking wait on a load that needs a
    // download makes progress without frames.
    void poll() override;

private:
    struct Running {
        std::shared_ptr<FetchJob> job;
        std::shared_ptr<HttpOperation> op;
    };
    HttpClient& client_;
    std::vector<Running> running_;
};

} // namespace zq::content
