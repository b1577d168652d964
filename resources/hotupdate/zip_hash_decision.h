#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace zq {

// Where the Lua or configuration archive comes from, if anything needs replacing.
enum class ZipSource {
    Current,  // the remote hash is the stored one: nothing to do
    Packaged, // the application carries the remote version
    Remote,   // fetch it from the content address
};

// What a hash text says about its archive.
enum class HashTextKind {
    Blank,  // empty or only blanks: no version at all, so never a match and never a download
    Digest, // 64 hexadecimal digits (surrounding blanks aside): the archive's SHA-256
    Tag,    // any other text: a version tag, compared as text, that cannot verify the bytes
};
HashTextKind hashTextKind(std::string_view text);

// The three hash texts are compared whole: exact, case-sensitive, nothing
// trimmed. A stored hash that does not exist (first run, or removed after a
// failed unzip) or is blank equals nothing; a packaged hash that could not be
// read is the empty text. The caller refuses a blank remote hash before this.
ZipSource chooseZipSource(const std::string& packagedHash, const std::optional<std::string>& storedHash,
                          const std::string& remoteHash);

} // namespace zq
