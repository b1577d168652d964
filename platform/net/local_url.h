#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

// Addresses that name files on the device rather than a server:
//   "file:///abs/path"                      a file of the device
//   "jar:file://<apk>!/assets/<path>"       a file of the application package,
//                                           read from the package's content folder
// Percent escapes are decoded.
bool isLocalUrl(std::string_view url);

struct LocalPath {
    std::string path;  // the file to read, when the address is allowed
    std::string error; // else why not
};

// Where a local address leads. A package path must stay inside the package
// folder; a device path must lie inside one of the allowed folders (symbolic
// links resolved), so an address taken from downloaded data cannot reach the
// rest of the device.
LocalPath resolveLocalUrl(std::string_view url, const std::string& packageFolder,
                          const std::vector<std::string>& allowedRoots);

// "%41" -> "A"; a malformed escape leaves nothing (returns nullopt).
std::optional<std::string> percentDecode(std::string_view s);

} // namespace zq
