/*
 * Parses a bundle held in memory into a map of entries whose offsets point into the kept bytes.
 * The constructor does the work: a cursor walks the table, BundleError ends it at the first thing
 * wrong, and the rows get their final offsets once the end of the table is known. Lookups
 * afterwards only consult the map.
 */
#include "platform/content/bundle_reader.h"

namespace zq::content {

namespace {
// pos never passes s.size(), so s.size() - pos cannot wrap, whereas pos + n could for a huge n.
struct Cursor {
    std::string_view s;
    std::size_t pos = 0;
    std::uint64_t read(int n) {
        if (s.size() - pos < static_cast<std::size_t>(n)) throw BundleError("bundle truncated");
        std::uint64_t v = 0;
        // Lowest byte first: the bytes 02 01 read with n = 2 give 0x0102, or 258.
        for (int i = 0; i < n; ++i) v |= std::uint64_t{static_cast<unsigned char>(s[pos + i])} << (8 * i);
        pos += n;
        return v;
    }
    std::string_view take(std::size_t n) {
        if (s.size() - pos < n) throw BundleError("bundle truncated");
        auto out = s.substr(pos, n);
        pos += n;
        return out;
    }
};
} // namespace

BundleReader::BundleReader(std::string bytes) : bytes_(std::move(bytes)) {
    Cursor c{bytes_};
    if (c.take(kMagic.size()) != kMagic) throw BundleError("not a bundle");
    std::uint64_t count = c.read(4);
    // Each table row is at least 1 + 2 + 8 + 8 bytes: a count beyond that is damage.
    if (count > (bytes_.size() - c.pos) / 19) throw BundleError("bundle table too long");
    std::vector<std::pair<std::string, Entry>> rows;
    for (std::uint64_t i = 0; i < count; ++i) {
        std::size_t nameLen = c.read(2);
        std::string name(c.take(nameLen));
        std::size_t kindLen = c.read(1);
        std::string kind(c.take(kindLen));
        if (!knownAssetKind(kind)) throw BundleError("bundle entry of unknown kind: " + kind);
        Entry e;
        e.kind = assetKindFromName(kind);
        std::uint64_t off = c.read(8), size = c.read(8);
        // Compared before the casts, so that no 64-bit value is cut where size_t is narrower.
        if (off > bytes_.size() || size > bytes_.size()) throw BundleError("bundle entry out of range");
        e.offset = static_cast<std::size_t>(off);
        e.size = static_cast<std::size_t>(size);
        rows.emplace_back(std::move(name), e);
    }
    std::size_t data = c.pos;
    for (auto& [name, e] : rows) {
        // With 100 bytes and data at 40, offset 50 with size 10 just fits and size 11 throws. The
        // offset is tested first because the second subtraction would wrap if it were too large.
        if (e.offset > bytes_.size() - data || e.size > bytes_.size() - data - e.offset)
            throw BundleError("bundle entry out of range: " + name);
        e.offset += data;
        if (!entries_.emplace(name, e).second) throw BundleError("bundle entry twice: " + name);
    }
}

const BundleReader::Entry* BundleReader::entry(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

std::vector<std::string> BundleReader::names() const {
    std::vector<std::string> out;
    for (auto& [n, e] : entries_) out.push_back(n);
    return out;
}

} // namespace zq::content
