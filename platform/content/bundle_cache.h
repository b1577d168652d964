#pragma once
#include <cstdint>
#include <optional>
#include <string>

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
    // False when the file could not be written.
    bool write(const std::string& name, const std::string& hash, const std::string& bytes) const;
    std::string pathOf(const std::string& name, const std::string& hash) const;

private:
    std::string folder_;
};

} // namespace zq::content
