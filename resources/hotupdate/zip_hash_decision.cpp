#include "resources/hotupdate/zip_hash_decision.h"

namespace zq {

ZipSource chooseZipSource(const std::string& packagedHash, const std::optional<std::string>& storedHash,
                          const std::string& remoteHash) {
    if (storedHash && *storedHash == remoteHash) return ZipSource::Current;
    if (remoteHash == packagedHash) return ZipSource::Packaged;
    return ZipSource::Remote;
}

} // namespace zq
