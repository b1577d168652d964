#pragma once
#include <stdexcept>
#include <string>

namespace zq {

// Every way a frame (or the seed before the first frame) can fail. The
// connection treats them all as the end of the connection; kind() is for
// tests and for the log line.
enum class FrameErrorKind {
    BadSeed,    // the connection's opening seed is not four hexadecimal digits
    BadHeader,  // a length field that is not hexadecimal digits
    Truncated,  // the stream ended inside a frame (header or payload)
    BadPayload, // the payload is not a valid zlib stream
    TooLarge,   // incoming length or inflated text above the frame limit
    TooLong,    // outgoing text too long for the header form
};

class FrameError : public std::runtime_error {
public:
    FrameError(FrameErrorKind kind, const std::string& what) : std::runtime_error(what), kind_(kind) {}
    FrameErrorKind kind() const noexcept { return kind_; }

private:
    FrameErrorKind kind_;
};

const char* frameErrorName(FrameErrorKind kind) noexcept;

} // namespace zq
