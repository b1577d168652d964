#pragma once
#include <optional>
#include <string>

namespace zq {

// Where the Lua or configuration archive comes from, if anything needs replacing.
enum class ZipSource {
    Current,  // the remote hash is the stored one: nothing to do
    Packaged, // the application carries the remote version
    Remote,   // fetch it from the content address
};

// The three hash texts are opaque version tags compared whole: exact,
// case-sensitive, nothing trimmed. A stored hash that does not exist (first
// run, or removed after a failed unzip) equals nothing; a packaged hash that
// could not be read is the empty text.
ZipSource chooseZipSource(const std::string& packagedHash, const std::optional<std::string>& storedHash,
                          const std::string& remoteHash);

} // namespace zq
