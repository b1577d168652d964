/*
 * Scrambles frames with a generator-driven XOR key stream, builds outgoing frames and reads the
 * connection seed. Outgoing text is sized, given a clear hexadecimal header, scrambled with a seed
 * made from its length and the connection's seed, and written in one piece; it is not compressed.
 * The scrambler steps the generator until its state must be on a short cycle, then XORs with a
 * stored copy of that cycle. Its position carries over between calls, so a payload may arrive in
 * pieces as long as they come in order. Incoming frames go through a FrameDecoder.
 */
#include "core/net/zq_frame_format.h"

#include "core/net/frame_decoder.h"
#include "core/net/frame_error.h"
#include "core/net/hex_digits.h"
#include "resources/codec/utf8_text.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zq {

using net_detail::checkForm;
using net_detail::parseHex;

// The strings match the enumerator names; the fixture tests compare them with names in their
// manifest, so a rename must be made in both places.
const char* frameErrorName(FrameErrorKind kind) noexcept {
    switch (kind) {
    case FrameErrorKind::BadSeed:
        return "BadSeed";
    case FrameErrorKind::BadHeader:
        return "BadHeader";
    case FrameErrorKind::Truncated:
        return "Truncated";
    case FrameErrorKind::BadPayload:
        return "BadPayload";
    case FrameErrorKind::TooLarge:
        return "TooLarge";
    case FrameErrorKind::TooLong:
        return "TooLong";
    }
    return "?";
}

namespace {

// After its first step the generator's state has 15 bits, so every state's
// next few key bytes and the state they lead to fit a table: stepping a
// payload below the settle length costs one load per kTableSteps bytes
// instead of a serial multiply per byte.
constexpr std::size_t kTableSteps = 4;
constexpr std::uint32_t kStates = 0x8000;

struct Steps {
    std::uint32_t keys;  // the next kTableSteps key bytes, first in the low byte
    std::uint32_t state; // the state after them
};

constexpr std::array<Steps, kStates> makeStepTable() {
    std::array<Steps, kStates> t{};
    for (std::uint32_t s0 = 0; s0 < kStates; ++s0) {
        std::uint32_t s = s0, keys = 0;
        // From state 1 the first two steps give 16838 and 14666, whose key bytes are 8 and 131, so
        // the low 16 bits of keys are 0x8308.
        for (std::size_t i = 0; i < kTableSteps; ++i) {
            s = PxRand(s);
            keys |= (s % 255u) << (8 * i);
        }
        t[s0] = {keys, s};
    }
    return t;
}

constexpr std::array<Steps, kStates> kStepTable = makeStepTable();

} // namespace

void XorScrambler::step(std::uint8_t* data, std::size_t n) noexcept {
    std::uint32_t s = s_;
    std::size_t i = 0;
    // The seed may have any 32 bits; from the first step on the state has 15.
    if (i < n && s >= kStates) {
        s = PxRand(s);
        data[i++] ^= static_cast<std::uint8_t>(s % 255u);
    }
    if (n - i >= kTableSteps) {
        for (; n - i >= kTableSteps; i += kTableSteps) {
            // s is below kStates here: a larger seed was reduced by the single step above, and
            // table states are 15-bit results.
            const Steps& e = kStepTable[s];
            std::uint32_t word;
            // memcpy because data + i may have any alignment.
            std::memcpy(&word, data + i, sizeof word);
            const std::uint32_t k = e.keys;
            // The key bytes in memory order, whatever the machine's byte order.
            const std::uint8_t kb[4] = {static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k >> 8),
                                        static_cast<std::uint8_t>(k >> 16),
                                        static_cast<std::uint8_t>(k >> 24)};
            std::uint32_t kw;
            std::memcpy(&kw, kb, sizeof kw);
            word ^= kw;
            std::memcpy(data + i, &word, sizeof word);
            s = e.state;
        }
    }
    for (; i < n; ++i) {
        // The 15-bit result is the whole next state, not the 32-bit product.
        s = PxRand(s);
        data[i] ^= static_cast<std::uint8_t>(s % 255u);
    }
    s_ = s;
    stepped_ += n;
}

// Needs s_ to be on its cycle already; from a lead-in state the walk never returns to s_ and
// noCycle_ is set, which keeps apply() on plain stepping from then on. s_ itself is not moved, so
// pattern_[0] is the key of the next data byte.
void XorScrambler::findCycle() noexcept {
    std::uint32_t s = s_;
    std::size_t period = 0;
    do {
        s = PxRand(s);
        pattern_[period++] = static_cast<std::uint8_t>(s % 255u);
    } while (s != s_ && period < kMaxPeriod);
    if (s != s_) {
        noCycle_ = true;
        return;
    }
    std::size_t size = period;
    // Only whole periods are copied, so going from the pattern's end back to its start continues
    // the key stream without a seam.
    while (size + period <= kPatternBytes) {
        std::memcpy(pattern_.data() + size, pattern_.data(), period);
        size += period;
    }
    patternSize_ = size;
    phase_ = 0;
}

void XorScrambler::apply(std::span<std::uint8_t> data) noexcept {
    std::uint8_t* d = data.data();
    std::size_t n = data.size();
    if (patternSize_ == 0) {
        std::size_t stepOnly = n;
        if (!noCycle_) {
            const std::size_t toSettle = stepped_ < kSettleSteps ? kSettleSteps - stepped_ : 0;
            // The pattern is built only if at least kMinPatternRun bytes remain past the settling
            // point; otherwise the whole piece is stepped and a later call may build it.
            if (n >= toSettle + kMinPatternRun) stepOnly = toSettle;
        }
        step(d, stepOnly);
        d += stepOnly;
        n -= stepOnly;
        if (n == 0) return;
        findCycle();
        if (patternSize_ == 0) {
            step(d, n);
            return;
        }
    }
    while (n > 0) {
        // A run stops at the pattern's end. With patternSize_ 418 and phase_ 400, 50 bytes are
        // done as 18 and then 32, leaving phase_ at 32.
        const std::size_t k = std::min(n, patternSize_ - phase_);
        const std::uint8_t* key = pattern_.data() + phase_;
        for (std::size_t i = 0; i < k; ++i) d[i] ^= key[i];
        d += k;
        n -= k;
        phase_ = phase_ + k == patternSize_ ? 0 : phase_ + k;
    }
}

void XOrCodeing(std::int32_t seed, std::span<std::uint8_t> data, std::int32_t length) {
    // This must come before the cast below, which would turn a negative length into a huge size.
    // XOR is its own inverse, so the same call scrambles and unscrambles.
    if (length < 1) return;
    if (static_cast<std::size_t>(length) > data.size())
        throw std::out_of_range("XOrCodeing: length beyond the data");
    XorScrambler(seed).apply(data.first(static_cast<std::size_t>(length)));
}

ConnectionSeed ReadSeed(ByteReader& reader) {
    // Four bytes, however the stream splits them: a short first read is not a
    // broken server.
    std::array<std::uint8_t, 4> buf{};
    std::size_t got = 0;
    const bool whole = readExactly(reader, buf, got);
    ConnectionSeed seed;
    seed.SeedHex = toValidUtf8(std::string(buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(got)));
    std::uint32_t value = 0;
    if (!whole)
        throw FrameError(FrameErrorKind::BadSeed,
                         "connection seed: stream ended after " + std::to_string(got) + " bytes");
    if (!parseHex(buf, value))
        throw FrameError(FrameErrorKind::BadSeed, "connection seed is not hexadecimal");
    // Four digits give at most 65535, so the cast cannot go negative; "001A" gives 26.
    seed.Seed = static_cast<std::int32_t>(value);
    return seed;
}

void WriteOpening(ByteWriter& output, const FrameForm& form) {
    checkForm(form);
    if (form.TcpMsgLen == 8) output.write(LONG_FORM_OPENING);
}

std::vector<std::uint8_t> BuildFrame(std::string_view msgContent, const FrameForm& form) {
    checkForm(form);
    const std::size_t n = msgContent.size();
    // The eight-digit limit keeps the length within a signed 32-bit value.
    const std::size_t maxLen = form.TcpMsgLen == 4 ? 0xFFFFu : 0x7FFFFFFFu;
    if (n > maxLen)
        throw FrameError(FrameErrorKind::TooLong, "outgoing message of " + std::to_string(n) +
                                                      " bytes does not fit a " +
                                                      std::to_string(form.TcpMsgLen) + "-digit header");
    const auto digits = static_cast<std::size_t>(form.TcpMsgLen);
    std::vector<std::uint8_t> frame(digits + n);
    static constexpr char kUpper[] = "0123456789ABCDEF";
    auto len = static_cast<std::uint32_t>(n);
    // Digits are filled from the last to the first, so 0xAB in four digits becomes "00AB" with its
    // leading zeros.
    for (std::size_t i = digits; i-- > 0; len >>= 4) frame[i] = static_cast<std::uint8_t>(kUpper[len & 0xF]);
    std::copy(msgContent.begin(), msgContent.end(), frame.begin() + static_cast<std::ptrdiff_t>(digits));
    // The header stays unscrambled, since the reader needs the length to work out the frame's
    // seed.
    XorScrambler(frameSeed(static_cast<std::uint32_t>(n), form.Seed)).apply(std::span(frame).subspan(digits));
    return frame;
}

void Encode(ByteWriter& output, std::string_view msgContent, const FrameForm& form) {
    // The frame is complete before anything is written, so a TooLong error leaves output
    // untouched. Flushing is left to the caller.
    const std::vector<std::uint8_t> frame = BuildFrame(msgContent, form);
    output.write(frame);
}

std::string Decode(ByteReader& reader, const FrameForm& form) {
    FrameDecoder decoder;
    decoder.decode(reader, form);
    return decoder.takeText();
}

} // namespace zq
