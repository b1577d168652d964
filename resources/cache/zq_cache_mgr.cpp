/*
 * Maps a URL to a file in the cache folder and runs each download as a coroutine. DownLoad packs
 * the callback and its kind into a Request, and startRequest starts Load, which chooses between
 * the copy on disk and the network. Both ways go through DownLoadByEngWebRequest, which decodes
 * the body, reports to the callback and, for a network answer, passes the bytes on to be written.
 * awake() must have run first, as it sets the folder and makes the client.
 */
#include "resources/cache/zq_cache_mgr.h"

#include "platform/base/log.h"
#include "platform/content/content_hash.h"
#include "platform/engine/engine.h"
#include "platform/net/download_handler_audio_clip.h"
#include "platform/net/download_handler_texture.h"
#include "platform/net/http_client.h"
#include "platform/net/http_request.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace zq {

namespace fs = std::filesystem;

namespace {

// A handler that also fails when the body's length is not the one announced.
template <class Handler>
class LengthChecked : public Handler {
public:
    using Handler::Handler;
    bool begin(std::int64_t contentLength) override {
        announced_ = contentLength;
        return Handler::begin(contentLength);
    }
    bool complete() override {
        // A negative length means none was announced and skips the check; it is tested first
        // because the cast would turn -1 into a huge number. With 1000 announced and 900 received,
        // the request fails with "received 900 bytes of 1000 announced".
        if (announced_ >= 0 && static_cast<std::uint64_t>(announced_) != this->data().size())
            return this->fail("received " + std::to_string(this->data().size()) + " bytes of " +
                              std::to_string(announced_) + " announced");
        return Handler::complete();
    }

private:
    std::int64_t announced_ = -1;
};

// Drops separators, NUL and control characters, then every "..", and keeps
// at most `cap` bytes (the end, where a name's own extension is).
std::string safePart(std::string_view raw, std::size_t cap) {
    std::string s;
    for (char ch : raw) {
        auto c = static_cast<unsigned char>(ch);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7f) continue;
        s.push_back(ch);
    }
    // Must follow the filter above, since dropping a separator can join two dots: "./." becomes
    // ".." and then "". The search restarts after each erase, so "a...b" ends as "a.b".
    for (std::size_t p; (p = s.find("..")) != std::string::npos;) s.erase(p, 2);
    // Cutting comes last and cannot bring a ".." back, as it only shortens the text. With a cap of
    // 96, a 300-byte name loses its first 204 bytes.
    if (s.size() > cap) s.erase(0, s.size() - cap);
    return s;
}

bool writeWhole(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    // An error from creating the folders is not examined here; opening the file below fails in
    // that case.
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    fs::path tmp = path;
    tmp += ".part";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            out.close();
            fs::remove(tmp, ec);
            return false;
        }
    }
    // A reader never sees half a copy: the finished file replaces the old one whole.
    fs::rename(tmp, path, ec);
    if (ec) fs::remove(tmp, ec);
    return !ec;
}

} // namespace

// Defined here and not in the header, where HttpClient is only declared: unique_ptr needs the
// complete type to delete it.
ZqCacheMgr::ZqCacheMgr() = default;
ZqCacheMgr::~ZqCacheMgr() = default;

void ZqCacheMgr::awake() {
    SetInstance(this);
    cachePath = Engine::current().application().persistentDataPath + "/Cache";
    client_ = std::make_unique<HttpClient>(Engine::current());
}

void ZqCacheMgr::onDestroy() { client_.reset(); }

HttpClient& ZqCacheMgr::client() {
    if (!client_) throw std::logic_error("ZqCacheMgr: no HTTP client (the component is not awake)");
    return *client_;
}

std::string ZqCacheMgr::CacheExtension(const std::string& url) {
    auto dot = url.rfind('.');
    std::string ext =
        safePart(dot == std::string::npos ? std::string_view(url) : std::string_view(url).substr(dot + 1),
                 kMaxExtensionBytes);
    return ext.empty() ? "_" : ext;
}

// A URL ending in "/" leaves no name, and the hash with its "_" still makes a usable one.
std::string ZqCacheMgr::CacheFileName(const std::string& url) {
    auto slash = url.rfind('/');
    std::string_view name =
        slash == std::string::npos ? std::string_view(url) : std::string_view(url).substr(slash + 1);
    return content::contentHash(url).substr(0, 12) + "_" + safePart(name, kMaxNameBytes);
}

std::string ZqCacheMgr::CachedPath(const std::string& url) const {
    return (fs::path(cachePath) / CacheExtension(url) / CacheFileName(url)).string();
}

void ZqCacheMgr::startRequest(const std::string& url, Request request) {
    if (url.empty()) return;
    startRoutine(Load(url, std::move(request)));
}

void ZqCacheMgr::DownLoad(const std::string& url, TextureCallback callback) {
    Request r;
    r.kind = Kind::Texture;
    r.texture = std::move(callback);
    startRequest(url, std::move(r));
}

void ZqCacheMgr::DownLoad(const std::string& url, SpriteCallback callback) {
    Request r;
    r.kind = Kind::Sprite;
    r.sprite = std::move(callback);
    startRequest(url, std::move(r));
}

void ZqCacheMgr::DownLoad(const std::string& url, ClipCallback callback) {
    Request r;
    r.kind = Kind::AudioClip;
    r.clip = std::move(callback);
    startRequest(url, std::move(r));
}

// The parameters are taken by value because the coroutine outlives the call that started it;
// references could dangle after the first suspension.
Routine ZqCacheMgr::Load(std::string url, Request request) {
    if (url.empty()) co_return;
    std::string path = CachedPath(url);
    std::error_code ec;
    // Existence is the only test: a copy has no age limit, so a file changed on the server goes
    // unnoticed while its copy remains.
    if (fs::is_regular_file(path, ec)) {
        // The copy takes the same decoding path through a file URL; the empty last argument keeps
        // it from being written over itself.
        co_await DownLoadByEngWebRequest("file://" + path, std::move(request), {});
        co_return;
    }
    BytesCallback keep = [path](const std::vector<std::uint8_t>& bytes) {
        if (!writeWhole(path, bytes)) EngineLog::instance().error("ZqCacheMgr: cannot write " + path);
    };
    co_await DownLoadByEngWebRequest(std::move(url), std::move(request), std::move(keep));
}

Routine ZqCacheMgr::DownLoadByEngWebRequest(std::string url, Request request, BytesCallback bytes) {
    const HttpSettings& s = client().settings();
    auto req = std::make_shared<HttpRequest>("GET", url);
    std::shared_ptr<DownloadHandler> handler;
    if (request.kind == Kind::AudioClip)
        handler = std::make_shared<LengthChecked<DownloadHandlerAudioClip>>(s.maxAudioBytes);
    else
        handler = std::make_shared<LengthChecked<DownloadHandlerTexture>>(
            s.maxImageBytes, s.maxImageDimension, s.maxImagePixels);
    // The local handler pointer is kept as well, since the decoded asset and the raw bytes are
    // read from it after the send.
    req->setDownloadHandler(handler);
    co_await client().send(req);
    if (!req->isSuccess()) EngineLog::instance().error("ZqCacheMgr: " + url + ": " + req->error());
    const bool ok = req->isSuccess();
    // The kind also chose the handler's type above, which is what makes the static casts valid. A
    // failed request still reaches its callback, with an empty reference.
    switch (request.kind) {
    case Kind::Texture: {
        auto tex = ok ? std::static_pointer_cast<DownloadHandlerTexture>(handler)->texture() : nullptr;
        if (request.texture) request.texture(tex);
        break;
    }
    case Kind::Sprite: {
        auto tex = ok ? std::static_pointer_cast<DownloadHandlerTexture>(handler)->texture() : nullptr;
        if (request.sprite) request.sprite(tex ? Sprite::whole(tex) : nullptr);
        break;
    }
    case Kind::AudioClip: {
        auto clip = ok ? std::static_pointer_cast<DownloadHandlerAudioClip>(handler)->audioClip() : nullptr;
        if (request.clip) request.clip(clip);
        break;
    }
    }
    // Only a successful body is handed on, so a failed download leaves no copy.
    if (ok && bytes) bytes(handler->data());
}

} // namespace zq
