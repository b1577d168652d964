#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zq::content {

// Downloaded bundles kept in a folder of persistent storage, one file per
// bundle name and hash, written whole (temporary file, then rename). With
// the "compress downloaded bundles" switch the files are kept deflated.
class BundleCache {
public:
    explicit BundleCache(std::string folder) : folder_(std::move(folder)) {}

    const std::string& folder() const { return folder_; }
    bool compressDownloadedBundles = false;

    bool has(const std::string& name, const std::string& hash) const;
    // The bundle's bytes, or nullopt when missing or damaged (at most maxBytes).
    std::optional<std::string> read(const std::string& name, const std::string& hash,
                                    std::uint64_t maxBytes) const;
    // False when the file could not be written (nothing is left behind then).
    bool write(const std::string& name, const std::string& hash, std::string_view bytes) const {
        return write(name, hash, bytes, compressDownloadedBundles);
    }
    // As above, with the switch's value taken by the caller: safe on any
    // thread, for any number of writers at once (each writes a temporary of
    // its own and renames it over the file).
    bool write(const std::string& name, const std::string& hash, std::string_view bytes, bool compress) const;
    std::string pathOf(const std::string& name, const std::string& hash) const;
    // Deletes the temporaries that writes of an earlier process left when it
    // was killed; this process's own are never touched.
    void removeLeftovers() const;

private:
    std::string folder_;
};

} // namespace zq::content
