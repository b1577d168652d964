/*
 * Turns a local address into a file path, or into a reason for refusing it. The query and fragment
 * are cut first, then the scheme picks one of two routes: package addresses are checked as
 * relative paths and joined to the package folder, while device addresses are resolved and
 * compared with the allowed roots. In both, percent escapes are decoded before the path is
 * checked, so the check sees the same text that the file system will.
 */
#include "platform/net/local_url.h"

#include "platform/base/relative_path.h"

#include <filesystem>
#include <system_error>

namespace zq {

namespace {

// Folds only `s`; the prefix must already be in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char a = s[i], b = prefix[i];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

constexpr std::string_view kFile = "file://";
constexpr std::string_view kJar = "jar:file://";
constexpr std::string_view kAssets = "!/assets/";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Whether `p` lies inside `root` once both are resolved.
bool isInside(const std::filesystem::path& p, const std::string& root) {
    // Compares whole path components, not characters. With root /data/app, /data/app/x gives "x"
    // and passes, while /data/apple/x gives "../apple/x" and fails. The root itself gives "." and
    // is refused too. `p` must already be resolved by the caller.
    std::error_code ec;
    auto r = std::filesystem::weakly_canonical(root, ec);
    if (ec || r.empty()) return false;
    auto rel = p.lexically_relative(r);
    if (rel.empty()) return false;
    auto first = *rel.begin();
    return first != ".." && first != ".";
}

} // namespace

bool isLocalUrl(std::string_view url) { return startsWithNoCase(url, kFile) || startsWithNoCase(url, kJar); }

std::optional<std::string> percentDecode(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '%') {
            out.push_back(s[i]);
            continue;
        }
        // Both digits must be present: "%41" has size 3 and decodes to 4 * 16 + 1 = 65, while "%4"
        // has size 2 and fails here.
        if (i + 2 >= s.size()) return std::nullopt;
        int hi = hexValue(s[i + 1]), lo = hexValue(s[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 2;
    }
    return out;
}

LocalPath resolveLocalUrl(std::string_view url, const std::string& packageFolder,
                          const std::vector<std::string>& allowedRoots) {
    // Query and fragment mean nothing to a file.
    url = url.substr(0, url.find_first_of("?#"));
    if (startsWithNoCase(url, kJar)) {
        auto bang = url.find(kAssets);
        if (bang == std::string_view::npos) return {{}, "Unsupported package address"};
        auto rel = percentDecode(url.substr(bang + kAssets.size()));
        // Tested on the decoded text, so "%2e%2e" is judged as "..". A NUL is refused because it
        // would cut the path short once passed on as a C string.
        if (!rel || rel->find('\0') != std::string::npos || !isSafeRelativePath(*rel))
            return {{}, "Refused package path"};
        if (packageFolder.empty()) return {{}, "No package folder"};
        return {(std::filesystem::path(packageFolder) / *rel).string(), {}};
    }
    if (!startsWithNoCase(url, kFile)) return {{}, "Not a local address"};
    std::string_view rest = url.substr(kFile.size());
    // "file://localhost/x" and "file:///x" both name /x; any other host is not this device.
    if (startsWithNoCase(rest, "localhost/")) rest.remove_prefix(9);
    if (rest.empty() || rest.front() != '/') return {{}, "Unsupported file address"};
    auto decoded = percentDecode(rest);
    if (!decoded || decoded->find('\0') != std::string::npos) return {{}, "Refused file path"};
    std::error_code ec;
    // The weak form accepts a path whose last parts do not exist, so a missing file is not refused
    // here.
    auto resolved = std::filesystem::weakly_canonical(*decoded, ec);
    if (ec) return {{}, "Refused file path"};
    // Empty roots are skipped, and an empty list allows no device file at all.
    for (const auto& root : allowedRoots)
        if (!root.empty() && isInside(resolved, root)) return {resolved.string(), {}};
    return {{}, "File outside the allowed folders"};
}

} // namespace zq
