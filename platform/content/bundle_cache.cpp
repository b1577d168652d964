#include "platform/content/bundle_cache.h"

#include "platform/base/file_text.h"

#include <zlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>

namespace zq::content {

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kDeflated = "ZQBZ";

// Bundle names come from catalogs, which come from the network: only a
// plain file-name alphabet reaches the disk.
std::string safeName(const std::string& s) {
    std::string out;
    for (char c : s)
        out += (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.') ? c : '_';
    if (out.size() > 96) out.resize(96);
    if (out.empty() || out[0] == '.') out.insert(out.begin(), '_');
    return out;
}
} // namespace

std::string BundleCache::pathOf(const std::string& name, const std::string& hash) const {
    return folder_ + "/" + safeName(name) + "_" + safeName(hash.substr(0, 16)) + ".bundle";
}

bool BundleCache::has(const std::string& name, const std::string& hash) const {
    std::error_code ec;
    return fs::is_regular_file(pathOf(name, hash), ec);
}

std::optional<std::string> BundleCache::read(const std::string& name, const std::string& hash,
                                             std::uint64_t maxBytes) const {
    auto raw = readFileText(pathOf(name, hash));
    if (!raw) return std::nullopt;
    if (raw->compare(0, kDeflated.size(), kDeflated) != 0) return raw;
    if (raw->size() < kDeflated.size() + 8) return std::nullopt;
    std::uint64_t size = 0;
    for (int i = 0; i < 8; ++i)
        size |= std::uint64_t{static_cast<unsigned char>((*raw)[kDeflated.size() + i])} << (8 * i);
    if (size > maxBytes) return std::nullopt;
    std::string out(size, '\0');
    uLongf outLen = static_cast<uLongf>(size);
    const auto* src = reinterpret_cast<const Bytef*>(raw->data() + kDeflated.size() + 8);
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &outLen, src,
                   static_cast<uLong>(raw->size() - kDeflated.size() - 8)) != Z_OK ||
        outLen != size)
        return std::nullopt;
    return out;
}

bool BundleCache::write(const std::string& name, const std::string& hash, const std::string& bytes) const {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::string data;
    if (compressDownloadedBundles) {
        uLongf len = compressBound(static_cast<uLong>(bytes.size()));
        std::string z(len, '\0');
        if (compress2(reinterpret_cast<Bytef*>(z.data()), &len, reinterpret_cast<const Bytef*>(bytes.data()),
                      static_cast<uLong>(bytes.size()), Z_BEST_SPEED) != Z_OK)
            return false;
        z.resize(len);
        data = std::string(kDeflated);
        for (int i = 0; i < 8; ++i)
            data += static_cast<char>((static_cast<std::uint64_t>(bytes.size()) >> (8 * i)) & 0xff);
        data += z;
    } else {
        data = bytes;
    }
    // A failed write (a full disk) leaves no temporary behind.
    return writeFileWhole(pathOf(name, hash), data);
}

} // namespace zq::content
