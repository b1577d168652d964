#pragma once
#include "core/net/byte_stream.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#ifndef ZQ_NET_MAX_FRAME_BYTES
#define ZQ_NET_MAX_FRAME_BYTES (16u * 1024u * 1024u)
#endif

namespace zq {

// The game server's byte format, as plain functions over byte streams: the
// four-digit seed that opens a connection, the long form's opening bytes, and
// frames of "length in hex digits, then payload". Payloads are scrambled with
// a seeded XOR stream; those from the server are also zlib streams.
//
// Every failure raises FrameError (see frame_error.h); nothing here allocates
// more than the frame limit, whatever a header announces.

// What an empty frame or a one-character message reaches the scripts as.
inline constexpr std::string_view HEART_BEAT_JSON = "{\"cmd\":\"heart_beat\"}";

// Sent by the client right after the seed when the header has eight digits.
inline constexpr std::array<std::uint8_t, 4> LONG_FORM_OPENING{0x53, 0x01, 0x00, 0x00};

// Build setting ZQ_NET_MAX_FRAME_BYTES (CMake cache variable, default 16 MiB).
inline constexpr std::size_t kDefaultFrameLimit = ZQ_NET_MAX_FRAME_BYTES;

// One connection's form: header digits and seed, plus the limits on what the
// server may make the client hold.
struct FrameForm {
    std::int32_t TcpMsgLen = 4;                       // 4 or 8
    std::int32_t Seed = 0;                            // 0..65535, read when the connection opens
    std::size_t maxPayloadBytes = kDefaultFrameLimit; // incoming payload length
    std::size_t maxTextBytes = kDefaultFrameLimit;    // inflated incoming text
};

// One step of the ANSI C rand() generator: bits 16..30 of the next LCG state.
constexpr std::uint32_t PxRand(std::uint32_t randSeed) noexcept {
    return ((randSeed * 1103515245u + 12345u) >> 16) & 0x7FFFu;
}

// The scramble as a stream, so that a payload can be unscrambled piece by
// piece as it arrives: each byte is XORed with (s mod 255), s = PxRand(s).
class XorScrambler {
public:
    explicit XorScrambler(std::int32_t seed) noexcept : s_(static_cast<std::uint32_t>(seed)) {}
    void apply(std::span<std::uint8_t> data) noexcept;

    // After the first step the state has 15 bits, so the key stream soon runs
    // round a short cycle (every state is on one after 763 steps, and none is
    // longer than 209). Past kSettleSteps the cycle's key bytes are laid end to
    // end once, and the rest is XORed with them: many bytes at a time instead of
    // one multiply per byte. Should a state not come round within kMaxPeriod
    // steps, stepping simply goes on.
    static constexpr std::size_t kSettleSteps = 1024;
    static constexpr std::size_t kMaxPeriod = 1024;

private:
    static constexpr std::size_t kPatternBytes = 4096;
    static constexpr std::size_t kMinPatternRun = 256; // fewer bytes are stepped
    void step(std::uint8_t* data, std::size_t n) noexcept;
    void findCycle() noexcept;

    std::uint32_t s_;
    std::size_t stepped_ = 0;
    std::size_t patternSize_ = 0; // a whole number of periods; 0 until found
    std::size_t phase_ = 0;       // where in the pattern the next byte's key is
    bool noCycle_ = false;
    std::array<std::uint8_t, kPatternBytes> pattern_; // written before it is read
};

// Scrambles (or unscrambles: the same operation) the first `length` bytes of
// data in place. A length below 1 changes nothing; one beyond data.size()
// raises std::out_of_range.
void XOrCodeing(std::int32_t seed, std::span<std::uint8_t> data, std::int32_t length);

// The seed of a payload of `length` bytes: length + connection seed, with
// 32-bit wrap-around.
constexpr std::int32_t frameSeed(std::uint32_t length, std::int32_t connectionSeed) noexcept {
    return static_cast<std::int32_t>(length + static_cast<std::uint32_t>(connectionSeed));
}

struct ConnectionSeed {
    std::int32_t Seed = 0;
    std::string SeedHex; // the four characters it was parsed from
};

// Reads the four hexadecimal digits that open a connection (either case).
// Raises FrameError{BadSeed} when the stream ends before four bytes or they
// are not hex digits.
ConnectionSeed ReadSeed(ByteReader& reader);

// Writes LONG_FORM_OPENING when the form has eight header digits, else nothing.
void WriteOpening(ByteWriter& output, const FrameForm& form);

// The frame of one outgoing text: upper-case zero-padded hex length, then the
// scrambled UTF-8 bytes (never compressed). Raises FrameError{TooLong} above
// 65,535 bytes in the four-digit form (2,147,483,647 in the eight-digit form).
std::vector<std::uint8_t> BuildFrame(std::string_view msgContent, const FrameForm& form);

// Writes BuildFrame(msgContent) with a single write. The caller flushes.
void Encode(ByteWriter& output, std::string_view msgContent, const FrameForm& form);

// Reads one incoming frame and returns its text as valid UTF-8 (ill-formed
// bytes become U+FFFD), or HEART_BEAT_JSON for a length below 1 (only the
// header is consumed) and for a text of exactly one character (code point).
// The payload is unscrambled and inflated as it arrives, into a buffer bounded
// by form.maxTextBytes. Each call starts from nothing; a connection's reader
// keeps a FrameDecoder (frame_decoder.h) instead, which reuses its buffers.
std::string Decode(ByteReader& reader, const FrameForm& form);

} // namespace zq
