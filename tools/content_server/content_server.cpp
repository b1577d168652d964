/*
 * Runs an HTTP server on a thread of its own that returns files for GET and echoes bodies for
 * POST, bending each answer by the rule of its path. A handler records the request, copies the
 * rule, lets the prelude settle delay, redirect and forced status, and then builds the body. One
 * mutex guards the rules, the recorded requests and the stopping flag, and a condition variable
 * lets a stop cut sleeping answers short. The parser at the end turns text into the same kind of
 * rule.
 */
#include "tools/content_server/content_server.h"

#include "platform/base/relative_path.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zq::tools {

namespace {

// The sizes are compared first because std::equal reads as many characters of b as a has. The
// casts keep negative char values away from tolower, where they are undefined.
bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The last extension alone decides: "Town.scene.json" is JSON and "A.JPG" a JPEG, while a name
// without an extension falls to the binary type.
std::string contentType(const std::string& path) {
    auto ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".txt") return "text/plain; charset=utf-8";
    if (ext == ".json") return "application/json";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    if (ext == ".wav") return "audio/wav";
    if (ext == ".html") return "text/html";
    return "application/octet-stream";
}

// The server library listens with a backlog of 5, so a burst of connections
// (the benchmark opens 100 at once) loses SYNs and waits out TCP's retries.
// Linux lets a second listen() on the bound socket raise the backlog; the
// socket is found by its port, as the library does not hand it out.
void widenBacklog(int port) {
    // A number that is closed or is no socket makes getsockname fail and is skipped. Descriptors
    // from 4096 up are not looked at.
    for (int fd = 0; fd < 4096; ++fd) {
        sockaddr_storage addr{};
        socklen_t len = sizeof addr;
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) continue;
        int listening = 0;
        socklen_t optLen = sizeof listening;
        // Accepted connections share the listener's local port, so the port alone would not tell
        // them apart; SO_ACCEPTCONN is set just on listening sockets.
        if (getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &listening, &optLen) != 0 || !listening) continue;
        int p = addr.ss_family == AF_INET    ? ntohs(reinterpret_cast<sockaddr_in*>(&addr)->sin_port)
                : addr.ss_family == AF_INET6 ? ntohs(reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port)
                                             : -1;
        if (p == port) ::listen(fd, SOMAXCONN);
    }
}

} // namespace

// Gives the first match in recorded order. A header sent with an empty value yields an empty
// string, not nullopt.
std::optional<std::string> RecordedRequest::header(std::string_view name) const {
    for (const auto& [k, v] : headers)
        if (equalNoCase(k, name)) return v;
    return std::nullopt;
}

// State shared by the caller's thread and the server's workers. The mutex covers stopping, rules
// and requests; root, host, port and tls are set without it, before the listening thread starts.
struct ContentServer::Impl {
    std::string root;
    std::string host;
    int port = 0;
    bool tls = false;
    std::unique_ptr<httplib::Server> owned;
    httplib::Server& server;
    // Members initialise in declaration order, so owned must stay declared before server: the
    // reference binds to the object that owned already holds.
    explicit Impl(std::unique_ptr<httplib::Server> s) : owned(std::move(s)), server(*owned) {}
    std::thread thread;
    mutable std::mutex mu;
    std::condition_variable wake;
    bool stopping = false;
    std::map<std::string, PathRule> rules;
    std::vector<RecordedRequest> requests;

    // Sleeps for ms, or less when the server stops; false once it is stopping.
    bool wait(int ms) {
        std::unique_lock lock(mu);
        // The predicate is tested before sleeping, so a wait begun after a stop returns false at
        // once, and a spurious wakeup does not end the sleep early.
        return !wake.wait_for(lock, std::chrono::milliseconds(ms), [&] { return stopping; });
    }

    // Returns a copy, so changing the rules does not disturb an answer in progress. A path without
    // a rule gets the default one, which alters nothing.
    PathRule ruleFor(const std::string& path) {
        std::lock_guard lock(mu);
        auto it = rules.find(path);
        return it == rules.end() ? PathRule{} : it->second;
    }

    // The copy is built before the lock is taken, so worker threads hold each other up just for
    // the final push.
    void record(const httplib::Request& req) {
        RecordedRequest r;
        r.method = req.method;
        r.path = req.path;
        r.body = req.body;
        for (const auto& [k, v] : req.headers) r.headers.emplace_back(k, v);
        for (const auto& [k, v] : req.params) r.query.emplace_back(k, v);
        std::lock_guard lock(mu);
        requests.push_back(std::move(r));
    }

    // Applies the rule to a body; true when the answer is already made.
    void answer(const PathRule& rule, std::shared_ptr<std::string> body, const std::string& type,
                httplib::Response& res) {
        if (!rule.stallAfterHeaders && rule.bytesPerSecond == 0 && !rule.dropAfterBytes) {
            res.set_content(*body, type);
            return;
        }
        // The full size is announced even if the rule cuts the body short, so the client can
        // notice the loss. The provider runs after the handler has returned; its shared pointer
        // keeps the body alive until then.
        res.set_content_provider(body->size(), type,
                                 [this, rule, body](size_t offset, size_t length, httplib::DataSink& sink) {
                                     if (rule.stallAfterHeaders) {
                                         // Headers are out; keep the connection silent for a minute at most.
                                         wait(60000);
                                         return false;
                                     }
                                     std::size_t n = length;
                                     if (rule.dropAfterBytes) {
                                         if (offset >= *rule.dropAfterBytes)
                                             return false; // closes the connection mid-body
                                         // With drop=100 and a 250-byte body, the first call
                                         // writes 100 bytes and the next, at offset 100, closes
                                         // the connection. A limit at or above the body size
                                         // changes nothing.
                                         n = std::min(n, *rule.dropAfterBytes - offset);
                                     }
                                     // A slice is a twentieth of the rate, followed by a 50 ms
                                     // wait: bps=1000 sends 50 bytes at a time. The minimum of one
                                     // byte keeps rates below 20 from writing nothing and never
                                     // advancing.
                                     if (rule.bytesPerSecond > 0)
                                         n = std::min(n, std::max<std::size_t>(1, rule.bytesPerSecond / 20));
                                     if (!sink.write(body->data() + offset, n)) return false;
                                     if (rule.bytesPerSecond > 0 && !wait(50)) return false;
                                     return true;
                                 });
    }

    // The delay and the failure status; true when the answer is made.
    bool prelude(const PathRule& rule, httplib::Response& res) {
        // A stop during the delay turns the answer into a 503 instead of holding up the shutdown.
        if (rule.delayMs > 0 && !wait(rule.delayMs)) {
            res.status = 503;
            return true;
        }
        // Tested before the status, so a rule with both sends the 302.
        if (!rule.redirectTo.empty()) {
            res.set_redirect(rule.redirectTo, 302);
            return true;
        }
        if (rule.status != 0) {
            res.status = rule.status;
            res.set_content("status " + std::to_string(rule.status), "text/plain");
            return true;
        }
        return false;
    }
};

ContentServer::ContentServer(std::string rootFolder)
    : ContentServer(std::move(rootFolder), std::make_unique<httplib::Server>()) {}

ContentServer::ContentServer(std::string rootFolder, const TlsFiles& tls)
    : ContentServer(std::move(rootFolder),
                    std::make_unique<httplib::SSLServer>(tls.certFile.c_str(), tls.keyFile.c_str())) {
    // The library reports a bad certificate through is_valid, not by throwing. The delegated
    // constructor has finished by now, so this throw runs the destructor, whose stop() finds no
    // thread and returns.
    if (!impl_->server.is_valid())
        throw std::runtime_error("content server: cannot load " + tls.certFile + " and " + tls.keyFile);
    impl_->tls = true;
}

// Both public constructors end here. The handlers capture the Impl pointer, which stays valid
// because the destructor joins the server thread before Impl is freed.
ContentServer::ContentServer(std::string rootFolder, std::unique_ptr<httplib::Server> server)
    : impl_(std::make_unique<Impl>(std::move(server))) {
    impl_->root = std::move(rootFolder);
    Impl* im = impl_.get();
    im->server.Get(R"(/.*)", [im](const httplib::Request& req, httplib::Response& res) {
        im->record(req);
        PathRule rule = im->ruleFor(req.path);
        if (im->prelude(rule, res)) return;
        std::string rel = req.path.size() > 1 ? req.path.substr(1) : std::string();
        // File calls end a name at a zero byte, so a path holding one would open a different name
        // from the one checked here.
        if (!isSafeRelativePath(rel) || rel.find('\0') != std::string::npos) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        std::ifstream in(std::filesystem::path(im->root) / rel, std::ios::binary);
        // On Linux a stream can open a directory without an error, so that case needs its own test
        // to become a 404.
        if (!in || std::filesystem::is_directory(std::filesystem::path(im->root) / rel)) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        std::ostringstream data;
        data << in.rdbuf();
        im->answer(rule, std::make_shared<std::string>(data.str()), contentType(rel), res);
    });
    // Takes the same steps as GET, so rules for delay, status, stall, rate and drop apply to
    // echoed bodies too.
    im->server.Post(R"(/.*)", [im](const httplib::Request& req, httplib::Response& res) {
        im->record(req);
        PathRule rule = im->ruleFor(req.path);
        if (im->prelude(rule, res)) return;
        std::string type = req.get_header_value("Content-Type");
        im->answer(rule, std::make_shared<std::string>(req.body), type.empty() ? "text/plain" : type, res);
    });
}

// Destroying a thread that is still joinable would terminate the process, and the workers still
// use Impl until the join.
ContentServer::~ContentServer() { stop(); }

int ContentServer::start(const std::string& host, int port, int threads) {
    if (impl_->thread.joinable()) throw std::logic_error("content server already started");
    std::size_t n = static_cast<std::size_t>(std::max(1, threads));
    // The server takes ownership of the queue this creates. Zero or negative thread counts become
    // one.
    impl_->server.new_task_queue = [n] { return new httplib::ThreadPool(n); };
    // Both ways of binding are brought to one form: a positive port on success, -1 on failure.
    int bound = port == 0 ? impl_->server.bind_to_any_port(host)
                          : (impl_->server.bind_to_port(host, port) ? port : -1);
    if (bound <= 0)
        throw std::runtime_error("content server: cannot bind " + host + ":" + std::to_string(port));
    impl_->host = host;
    impl_->port = bound;
    // Binding has already put the socket into the listening state, so it can be found before the
    // accept loop starts.
    widenBacklog(bound);
    {
        // If the flag were still set from an earlier stop, waits would return at once and delayed
        // answers would become 503.
        std::lock_guard lock(impl_->mu);
        impl_->stopping = false;
    }
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    // A stop() before the loop runs would be lost; so start returns once it runs.
    while (!impl_->server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return bound;
}

// Workers are woken before the join, as the join lasts until they finish and a stalled one may
// sleep for a minute. A second call finds no joinable thread and returns.
void ContentServer::stop() {
    if (!impl_->thread.joinable()) return;
    {
        std::lock_guard lock(impl_->mu);
        impl_->stopping = true;
    }
    impl_->wake.notify_all();
    impl_->server.stop();
    impl_->thread.join();
}

int ContentServer::port() const { return impl_->port; }

// The path is appended as given, so it should bring its own leading slash. The port is 0 until
// start() has bound one.
std::string ContentServer::url(std::string_view path) const {
    return (impl_->tls ? "https://" : "http://") + impl_->host + ":" + std::to_string(impl_->port) +
           std::string(path);
}

// Replaces the path's whole rule rather than merging into it. Paths are matched exactly, without
// the query.
void ContentServer::setRule(const std::string& path, PathRule rule) {
    std::lock_guard lock(impl_->mu);
    impl_->rules[path] = rule;
}

void ContentServer::clearRules() {
    std::lock_guard lock(impl_->mu);
    impl_->rules.clear();
}

// Hands out a copy, so the caller can read it while workers go on recording.
std::vector<RecordedRequest> ContentServer::requests() const {
    std::lock_guard lock(impl_->mu);
    return impl_->requests;
}

std::size_t ContentServer::requestCount() const {
    std::lock_guard lock(impl_->mu);
    return impl_->requests.size();
}

std::optional<PathRule> parsePathRule(std::string_view text) {
    PathRule rule;
    // The number must fill the whole value: "5x" and an empty value fail, and so does "-1" for the
    // unsigned fields.
    auto number = [](std::string_view v, auto& out) {
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
        return ec == std::errc() && p == v.data() + v.size();
    };
    // Empty text gives the default rule. A comma at the very end is accepted, but an empty item
    // between two commas matches no key and fails.
    while (!text.empty()) {
        auto comma = text.find(',');
        std::string_view item = text.substr(0, comma);
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
        auto eq = item.find('=');
        std::string_view key = item.substr(0, eq);
        std::string_view value = eq == std::string_view::npos ? std::string_view() : item.substr(eq + 1);
        // The conditions below store the numbers themselves, which is why some branches are empty;
        // a value out of range falls through to nullopt. Just the first '=' splits an item, so a
        // redirect URL may hold more of them.
        if (key == "redirect" && !value.empty()) {
            rule.redirectTo = std::string(value);
        } else if (key == "stall" && eq == std::string_view::npos) rule.stallAfterHeaders = true;
        else if (key == "delay" && number(value, rule.delayMs) && rule.delayMs >= 0) {
        } else if (key == "status" && number(value, rule.status) && rule.status >= 100 &&
                   rule.status <= 599) {
        } else if (key == "bps" && number(value, rule.bytesPerSecond)) {
        } else if (key == "drop") {
            // Zero is a real limit, closing the connection before any body byte, so it must stay
            // distinct from an absent one.
            std::size_t n = 0;
            if (!number(value, n)) return std::nullopt;
            rule.dropAfterBytes = n;
        } else return std::nullopt;
    }
    return rule;
}

} // namespace zq::tools
