#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace httplib {
class Server;
}

namespace zq::tools {

// What the server does to the requests of one path, to imitate a slow,
// failing or broken content server.
struct PathRule {
    int delayMs = 0;                // wait this long before answering
    int status = 0;                 // answer with this status (and a short text) instead of the file
    bool stallAfterHeaders = false; // send the headers, then nothing until the peer or the server gives up
    std::size_t bytesPerSecond = 0; // let the body trickle at this rate
    std::optional<std::size_t> dropAfterBytes; // close the connection after this much of the body
    std::string redirectTo;                    // answer 302 with this Location instead
};

// A certificate and its key (PEM files) for serving https.
struct TlsFiles {
    std::string certFile;
    std::string keyFile;
};

struct RecordedRequest {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    // The address's query, decoded, in order.
    std::vector<std::pair<std::string, std::string>> query;
    std::string body;
    std::optional<std::string> header(std::string_view name) const;
};

// A local HTTP server that serves the files of one folder by GET (paths that
// would leave the folder are refused) and answers any POST by echoing its
// body with its content type. Every request is recorded for tests to read.
class ContentServer {
public:
    explicit ContentServer(std::string rootFolder);
    // Serves https with the certificate; throws when the files do not load.
    ContentServer(std::string rootFolder, const TlsFiles& tls);
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // Binds (port 0: any free one) and serves on threads of its own; returns
    // the port, or throws when the address cannot be bound.
    int start(const std::string& host = "127.0.0.1", int port = 0, int threads = 16);
    // Ends stalled and throttled answers and joins the threads.
    void stop();
    int port() const;
    // "http://<host>:<port>" + path ("https://" with a certificate).
    std::string url(std::string_view path) const;

    void setRule(const std::string& path, PathRule rule);
    void clearRules();

    std::vector<RecordedRequest> requests() const;
    std::size_t requestCount() const;

private:
    ContentServer(std::string rootFolder, std::unique_ptr<httplib::Server> server);
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// "delay=500,status=503,stall,bps=1000,drop=100,redirect=URL" -> a rule;
// nullopt when malformed. The redirect, whose URL cannot hold a comma, comes last.
std::optional<PathRule> parsePathRule(std::string_view text);

} // namespace zq::tools
