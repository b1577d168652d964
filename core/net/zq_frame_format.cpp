#include "core/net/zq_frame_format.h"

#include "core/net/frame_error.h"
#include "resources/codec/codec_error.h"
#include "resources/codec/utf8_text.h"
#include "resources/codec/zlib_stream.h"

#include <algorithm>
#include <stdexcept>

namespace zq {
namespace {

constexpr std::size_t kReadPiece = 16 * 1024;

void checkForm(const FrameForm& form) {
    if (form.TcpMsgLen != 4 && form.TcpMsgLen != 8)
        throw std::invalid_argument("TcpMsgLen must be 4 or 8");
}

int hexDigit(std::uint8_t c) noexcept {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Digits only: no sign, prefix or blanks.
bool parseHex(std::span<const std::uint8_t> digits, std::uint32_t& value) noexcept {
    value = 0;
    for (const std::uint8_t c : digits) {
        const int d = hexDigit(c);
        if (d < 0)
            return false;
        value = (value << 4) | static_cast<std::uint32_t>(d);
    }
    return true;
}

} // namespace

const char* frameErrorName(FrameErrorKind kind) noexcept {
    switch (kind) {
    case FrameErrorKind::BadSeed: return "BadSeed";
    case FrameErrorKind::BadHeader: return "BadHeader";
    case FrameErrorKind::Truncated: return "Truncated";
    case FrameErrorKind::BadPayload: return "BadPayload";
    case FrameErrorKind::TooLarge: return "TooLarge";
    case FrameErrorKind::TooLong: return "TooLong";
    }
    return "?";
}

void XorScrambler::apply(std::span<std::uint8_t> data) noexcept {
    std::uint32_t s = s_;
    for (std::uint8_t& b : data) {
        // The 15-bit result is the whole next state, not the 32-bit product.
        s = PxRand(s);
        b ^= static_cast<std::uint8_t>(s % 255u);
    }
    s_ = s;
}

void XOrCodeing(std::int32_t seed, std::span<std::uint8_t> data, std::int32_t length) {
    if (length < 1)
        return;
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
        throw FrameError(FrameErrorKind::BadSeed, "connection seed: stream ended after " + std::to_string(got) + " bytes");
    if (!parseHex(buf, value))
        throw FrameError(FrameErrorKind::BadSeed, "connection seed is not hexadecimal");
    seed.Seed = static_cast<std::int32_t>(value);
    return seed;
}

void WriteOpening(ByteWriter& output, const FrameForm& form) {
    checkForm(form);
    if (form.TcpMsgLen == 8)
        output.write(LONG_FORM_OPENING);
}

std::vector<std::uint8_t> BuildFrame(std::string_view msgContent, const FrameForm& form) {
    checkForm(form);
    const std::size_t n = msgContent.size();
    const std::size_t maxLen = form.TcpMsgLen == 4 ? 0xFFFFu : 0x7FFFFFFFu;
    if (n > maxLen)
        throw FrameError(FrameErrorKind::TooLong, "outgoing message of " + std::to_string(n) +
                                                      " bytes does not fit a " + std::to_string(form.TcpMsgLen) +
                                                      "-digit header");
    const auto digits = static_cast<std::size_t>(form.TcpMsgLen);
    std::vector<std::uint8_t> frame(digits + n);
    static constexpr char kUpper[] = "0123456789ABCDEF";
    auto len = static_cast<std::uint32_t>(n);
    for (std::size_t i = digits; i-- > 0; len >>= 4)
        frame[i] = static_cast<std::uint8_t>(kUpper[len & 0xF]);
    std::copy(msgContent.begin(), msgContent.end(), frame.begin() + static_cast<std::ptrdiff_t>(digits));
    XorScrambler(frameSeed(static_cast<std::uint32_t>(n), form.Seed)).apply(std::span(frame).subspan(digits));
    return frame;
}

void Encode(ByteWriter& output, std::string_view msgContent, const FrameForm& form) {
    const std::vector<std::uint8_t> frame = BuildFrame(msgContent, form);
    output.write(frame);
}

std::string Decode(ByteReader& reader, const FrameForm& form) {
    checkForm(form);
    const auto digits = static_cast<std::size_t>(form.TcpMsgLen);
    std::array<std::uint8_t, 8> header{};
    std::size_t got = 0;
    if (!readExactly(reader, std::span(header).first(digits), got))
        throw FrameError(FrameErrorKind::Truncated, "stream ended inside a frame header");
    std::uint32_t length = 0;
    if (!parseHex(std::span(header).first(digits), length))
        throw FrameError(FrameErrorKind::BadHeader, "frame length is not hexadecimal");
    // Eight digits of 80000000 or more are a negative 32-bit length: below 1.
    if (length == 0 || length > 0x7FFFFFFFu)
        return std::string(HEART_BEAT_JSON);
    if (length > form.maxPayloadBytes)
        throw FrameError(FrameErrorKind::TooLarge, "frame length " + std::to_string(length) + " is above the limit of " +
                                                       std::to_string(form.maxPayloadBytes) + " bytes");

    XorScrambler scramble(frameSeed(length, form.Seed));
    ZlibInflater inflater(form.maxTextBytes);
    std::array<std::uint8_t, kReadPiece> piece; // on the stack: most frames fit one read
    std::size_t remaining = length;
    try {
        while (remaining > 0) {
            const std::size_t n = reader.read(std::span(piece).first(std::min(remaining, piece.size())));
            if (n == 0)
                throw FrameError(FrameErrorKind::Truncated, "stream ended inside a frame: " + std::to_string(remaining) +
                                                                " of " + std::to_string(length) + " payload bytes missing");
            const auto got = std::span(piece).first(n);
            scramble.apply(got);
            inflater.feed(got);
            remaining -= n;
        }
        inflater.finish();
    } catch (const CodecError& e) {
        if (e.kind() == CodecErrorKind::OutputLimit)
            throw FrameError(FrameErrorKind::TooLarge, "frame text inflates beyond the limit of " +
                                                           std::to_string(form.maxTextBytes) + " bytes");
        throw FrameError(FrameErrorKind::BadPayload, std::string("frame payload: ") + e.what());
    }

    std::string text = toValidUtf8(inflater.takeOutput());
    if (text.size() <= 4 && utf8CodePoints(text) == 1)
        return std::string(HEART_BEAT_JSON);
    return text;
}

} // namespace zq
