/*
 * Sorts hash texts into kinds and picks the archive's source from three of them. Blanks are
 * trimmed only to find the kind; versions are compared untrimmed.
 */
#include "resources/hotupdate/zip_hash_decision.h"

#include <algorithm>
#include <cctype>

namespace zq {

namespace {
// Takes an unsigned char because isspace is undefined for negative values, which a plain char can
// hold.
bool blank(unsigned char c) { return std::isspace(c) != 0; }
} // namespace

HashTextKind hashTextKind(std::string_view text) {
    while (!text.empty() && blank(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && blank(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.empty()) return HashTextKind::Blank;
    const bool hex = std::all_of(text.begin(), text.end(),
                                 [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
    return hex && text.size() == 64 ? HashTextKind::Digest : HashTextKind::Tag;
}

ZipSource chooseZipSource(const std::string& packagedHash, const std::optional<std::string>& storedHash,
                          const std::string& remoteHash) {
    // The blank test comes first, so a blank stored text is never Current, even beside an equally
    // blank remote one.
    if (storedHash && hashTextKind(*storedHash) != HashTextKind::Blank && *storedHash == remoteHash)
        return ZipSource::Current;
    if (remoteHash == packagedHash) return ZipSource::Packaged;
    return ZipSource::Remote;
}

} // namespace zq
