#pragma once
#include "core/common/component_instance.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/component.h"
#include "platform/engine/routine.h"
#include "platform/render/sprite.h"
#include "platform/render/texture_2d.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace zq {

class HttpClient;

// Downloads a picture or a sound named by a web address for the scripts and
// keeps a copy of every file it fetched under "<persistent data>/Cache/<ext>/",
// so that the next request for the address is served from the device.
//
// Each DownLoad carries its own callback and kind to its routine, so
// overlapping downloads (of one kind or of several) each report to the
// callback they were given, and a download serves only its own kind.
//
// The copy's name never comes raw from the URL: "/", "\\", "..", NUL and
// control characters are dropped from the file name and the extension, both
// are capped in length, and the name is prefixed with a short hash of the
// whole URL. So no URL can name a file outside the cache folder, and two URLs
// with the same file name on different hosts (or with different paths) keep
// copies of their own instead of the second being served the first's file.
//
// A network error, an error status or a body of another length than the
// server announced gives the callback an empty reference and caches nothing.
class ZqCacheMgr : public Component, public ComponentInstance<ZqCacheMgr> {
public:
    using TextureCallback = std::function<void(const std::shared_ptr<Texture2D>&)>;
    using SpriteCallback = std::function<void(const std::shared_ptr<Sprite>&)>;
    using ClipCallback = std::function<void(const std::shared_ptr<AudioClip>&)>;
    using BytesCallback = std::function<void(const std::vector<std::uint8_t>&)>;

    enum class Kind { Texture, Sprite, AudioClip };
    // One download's kind and callback.
    struct Request {
        Kind kind = Kind::Texture;
        TextureCallback texture;
        SpriteCallback sprite;
        ClipCallback clip;
    };

    static constexpr std::size_t kMaxNameBytes = 96;
    static constexpr std::size_t kMaxExtensionBytes = 16;

    ZqCacheMgr();
    ~ZqCacheMgr() override;
    const char* typeName() const override { return "ZqCacheMgr"; }
    void awake() override;
    void onDestroy() override;

    // The cache folder: empty until creation, then "<persistent data>/Cache".
    std::string cachePath;

    // Each starts the download as a routine of this component and returns at
    // once; an empty URL does nothing and calls nothing.
    void DownLoad(const std::string& url, TextureCallback callback);
    void DownLoad(const std::string& url, SpriteCallback callback);
    void DownLoad(const std::string& url, ClipCallback callback);

    // Serves the URL from its copy, else from the network (writing the copy).
    Routine Load(std::string url, Request request);
    // One GET for the URL decoded as the request's kind; bytes, when given, receives the
    // body of a successful answer.
    Routine DownLoadByEngWebRequest(std::string url, Request request, BytesCallback bytes);

    // The URL's extension (after its last "."), and its copy's file name,
    // both made safe as described above.
    static std::string CacheExtension(const std::string& url);
    static std::string CacheFileName(const std::string& url);
    // Where the copy of the URL lives (it may not exist).
    std::string CachedPath(const std::string& url) const;

    // The transport, made at creation; its settings hold the time-out and caps.
    HttpClient& client();

private:
    void startRequest(const std::string& url, Request request);
    std::unique_ptr<HttpClient> client_;
};

} // namespace zq
