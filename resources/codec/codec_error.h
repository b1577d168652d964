#pragma once
#include <stdexcept>
#include <string>

namespace zq {

// What went wrong in a compression or text-coding call. Callers that care
// (the frame decoder maps OutputLimit to its own size error) switch on kind();
// everyone else treats it as one runtime_error.
enum class CodecErrorKind {
    BadStream,   // not a complete, valid zlib stream
    OutputLimit, // inflating would exceed the caller's output bound
    BadToken,    // a text token that is not Base64 or not whole DES blocks
    BadSettings, // a key or marker that cannot be used
};

class CodecError : public std::runtime_error {
public:
    CodecError(CodecErrorKind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    CodecErrorKind kind() const noexcept { return kind_; }

private:
    CodecErrorKind kind_;
};

} // namespace zq
