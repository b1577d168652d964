#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace zq {

// How an HttpClient runs its requests. The defaults suit the device; tests
// and tools shorten the time-out or narrow the caps.
// Which schemes a client's requests, and every redirect of them, may use.
enum class HttpSchemeRule {
    Any,         // http and https, redirects either way
    NoDowngrade, // http and https, but a redirect never leaves https for http
    HttpsOnly,   // https only, redirects included
};

struct HttpSettings {
    // A request that moves no byte (connect, headers or body) for this long
    // fails as a connection error "Request timeout". Generous: the content
    // server may be far away and slow, but a dead one must not hang a caller.
    double timeoutSeconds = 60;
    // The most a buffering handler keeps; a longer body fails the request.
    std::size_t maxBodyBytes = std::size_t{256} << 20;
    // Images: the encoded file, each side, and the decoded pixel count.
    std::size_t maxImageBytes = std::size_t{32} << 20;
    int maxImageDimension = 8192;
    std::size_t maxImagePixels = std::size_t{4096} * 4096;
    // Sound files (WAV) in bytes.
    std::size_t maxAudioBytes = std::size_t{64} << 20;
    // Local files are read this much per frame, so a large one does not hold a frame up.
    std::size_t localChunkBytes = std::size_t{1} << 20;
    int maxRedirects = 10;
    HttpSchemeRule schemes = HttpSchemeRule::Any;
    std::string userAgent = "zq_client";
    // Certificate authorities for https; empty: the system's store.
    std::string caFile;
    // The package's content folder that "jar:file://...!/assets/<path>" maps
    // to; empty: the engine's streamingAssetsPath.
    std::string packageFolder;
    // The folders a "file://" address may read from; empty: the engine's
    // persistentDataPath and streamingAssetsPath.
    std::vector<std::string> localRoots;
};

} // namespace zq
