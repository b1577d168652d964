/*
 * Collects entries in memory and lays them out as one string: the magic, the entry count, the
 * table, then the contents in the order they were added.
 */
#include "platform/content/bundle_writer.h"
#include "platform/content/bundle_reader.h"

#include <stdexcept>

namespace zq::content {

namespace {
// Lowest byte first: 258 written in 2 bytes becomes 02 01.
void put(std::string& out, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}
} // namespace

void BundleWriter::add(std::string name, AssetKind kind, std::string bytes) {
    if (name.size() > 0xffff) throw std::invalid_argument("bundle entry name too long");
    entries_.push_back({std::move(name), kind, std::move(bytes)});
}

std::string BundleWriter::finish() const {
    std::string out(BundleReader::kMagic);
    put(out, entries_.size(), 4);
    // Offsets count from the end of the table: contents of 5 and 3 bytes get 0 and 5. The last
    // loop must append in this same order.
    std::uint64_t off = 0;
    for (auto& e : entries_) {
        put(out, e.name.size(), 2);
        out += e.name;
        std::string kind = assetKindName(e.kind);
        put(out, kind.size(), 1);
        out += kind;
        put(out, off, 8);
        put(out, e.bytes.size(), 8);
        off += e.bytes.size();
    }
    for (auto& e : entries_) out += e.bytes;
    return out;
}

} // namespace zq::content
