#pragma once
#include <stdexcept>

namespace zq {

// A start-up file, CDN entry file or server configuration that is not the
// JSON the chain reads: not JSON, not an object, a required key missing, or
// a value of the wrong kind. The text names the file and the key, never the
// file's content.
class UpdateFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace zq
