/*
 * Fetches http and https URLs through the HTTP client, streaming each body directly into the job
 * the caller holds. fetch() gives the request a handler that shares the job, and the handler
 * enforces the size limit and updates the byte counts as pieces arrive. poll() drives the client,
 * then settles and forgets the jobs whose requests have ended.
 */
#include "platform/content/http_fetcher.h"

#include "platform/net/download_handler.h"
#include "platform/net/http_client.h"
#include "platform/net/http_request.h"

#include <algorithm>

namespace zq::content {

namespace {

// Buffers the body straight into the job (the content system checks and
// caches it from there, with no copy on the way) and keeps the job's byte
// counts current as pieces arrive.
class FetchHandler : public DownloadHandler {
public:
    FetchHandler(std::size_t maxBytes, std::shared_ptr<FetchJob> job)
        : DownloadHandler(maxBytes), job_(std::move(job)) {}
    bool begin(std::int64_t contentLength) override {
        announced_ = contentLength;
        // Refuses an oversized body before any of it is stored; receive() still checks, since the
        // length may be absent or wrong.
        if (contentLength > 0 && static_cast<std::uint64_t>(contentLength) > maxBytes())
            return fail("Body of " + std::to_string(contentLength) + " bytes exceeds the limit of " +
                        std::to_string(maxBytes()) + " bytes");
        if (contentLength > 0) {
            job_->total = static_cast<std::uint64_t>(contentLength);
            // The announced length is the peer's word; reserve only a modest part up front.
            job_->bytes.reserve(std::min<std::size_t>(static_cast<std::size_t>(contentLength), std::size_t{8} << 20));
        }
        return true;
    }
    bool receive(const std::uint8_t* data, std::size_t n) override {
        std::string& body = job_->bytes;
        // The body never grows past the limit, so this subtraction cannot wrap, whereas adding n
        // to the size could.
        if (n > maxBytes() - body.size())
            return fail("Body exceeds the limit of " + std::to_string(maxBytes()) + " bytes");
        body.append(reinterpret_cast<const char*>(data), n);
        job_->received = body.size();
        return true;
    }
    bool complete() override {
        const std::size_t got = job_->bytes.size();
        // A negative length means none was announced, so there is nothing to compare. With 100
        // announced and 60 received, the transfer fails instead of passing as a short body.
        if (announced_ >= 0 && static_cast<std::uint64_t>(announced_) != got)
            return fail("received " + std::to_string(got) + " bytes of " + std::to_string(announced_) +
                        " announced");
        return true;
    }

private:
    std::shared_ptr<FetchJob> job_;
    std::int64_t announced_ = -1;
};

} // namespace

bool HttpFetcher::handles(const std::string& url) const {
    return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
}

std::shared_ptr<FetchJob> HttpFetcher::fetch(const std::string& url) {
    auto job = std::make_shared<FetchJob>();
    job->url = url;
    auto req = std::make_shared<HttpRequest>("GET", url);
    req->setDownloadHandler(std::make_shared<FetchHandler>(client_.settings().maxBodyBytes, job));
    running_.push_back({job, client_.send(req)});
    return job;
}

void HttpFetcher::poll() {
    if (running_.empty()) return;
    client_.poll();
    for (auto it = running_.begin(); it != running_.end();) {
        const auto& req = *it->op->request();
        if (!req.isDone()) {
            ++it;
            continue;
        }
        FetchJob& job = *it->job;
        job.ok = req.isSuccess();
        if (job.ok) {
            job.received = job.bytes.size();
        } else {
            // Drops a partial body so that a failed job carries no bytes; its received count stays
            // as it was.
            job.bytes.clear();
            // Falls back to the result's name when the request has no error text.
            job.error = req.error().empty() ? httpResultName(req.result()) : req.error();
        }
        job.done = true;
        it = running_.erase(it);
    }
}

} // namespace zq::content
