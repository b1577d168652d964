#include "platform/content/bundle_cache.h"

#include "platform/base/file_text.h"

#include <zlib.h>

#include <atomic>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <unistd.h>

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
// ".<process id>-": what this process's temporaries carry after the file
// name (asked each time: a forked child is another process).
std::string temporaryTag() {
    // Appended rather than `"." + ...`: GCC 12 at -O3 warns falsely (-Wrestrict) on the operator+ form.
    std::string tag = ".";
    tag += std::to_string(::getpid());
    tag += '-';
    return tag;
}
} // namespace

void BundleCache::removeLeftovers() const {
    std::error_code ec;
    const std::string own = temporaryTag();
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string file = it->path().filename().string();
        if (!file.ends_with(".tmp") || file.find(own) != std::string::npos) continue;
        std::error_code gone;
        fs::remove(it->path(), gone);
    }
}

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

bool BundleCache::write(const std::string& name, const std::string& hash, std::string_view bytes,
                        bool compress) const {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::string deflated;
    if (compress) {
        uLongf len = compressBound(static_cast<uLong>(bytes.size()));
        deflated.assign(kDeflated.size() + 8 + len, '\0');
        std::memcpy(deflated.data(), kDeflated.data(), kDeflated.size());
        for (std::size_t i = 0; i < 8; ++i)
            deflated[kDeflated.size() + i] =
                static_cast<char>((static_cast<std::uint64_t>(bytes.size()) >> (8 * i)) & 0xff);
        if (compress2(reinterpret_cast<Bytef*>(deflated.data() + kDeflated.size() + 8), &len,
                      reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()),
                      Z_BEST_SPEED) != Z_OK)
            return false;
        deflated.resize(kDeflated.size() + 8 + len);
    }
    // Written from the caller's buffer as it stands (only a deflated copy is
    // new), through a temporary of its own: two workers may write one bundle
    // at once. A failed write (a full disk) leaves no temporary behind.
    const std::string_view data = compress ? std::string_view(deflated) : bytes;
    static std::atomic<std::uint64_t> writes{0};
    return writeFileWhole(pathOf(name, hash), data, temporaryTag() + std::to_string(writes.fetch_add(1)) + ".tmp");
}

} // namespace zq::content
