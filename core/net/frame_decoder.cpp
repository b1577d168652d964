#include "core/net/frame_decoder.h"

#include "core/net/frame_error.h"
#include "core/net/hex_digits.h"
#include "resources/codec/codec_error.h"
#include "resources/codec/utf8_text.h"
#include "resources/codec/zlib_stream.h"

#include <algorithm>
#include <array>
#include <limits>
#include <utility>

namespace zq {
namespace {


// The payload buffer's first size: most frames fit.
constexpr std::size_t kFirstPayloadRoom = 64 * 1024;

// Server JSON inflates to five to ten times its compressed size: room for four
// times is reserved up front, so one doubling covers the usual texts and a
// poorly compressed payload does not reserve much it never uses.
constexpr std::size_t kFirstGuessRatio = 4;

} // namespace

FrameDecoder::FrameDecoder() = default;
FrameDecoder::~FrameDecoder() = default;
FrameDecoder::FrameDecoder(FrameDecoder&&) noexcept = default;
FrameDecoder& FrameDecoder::operator=(FrameDecoder&&) noexcept = default;

std::string_view FrameDecoder::decode(ByteReader& reader, const FrameForm& form) {
    text_ = Text::None;
    net_detail::checkForm(form);
    const auto digits = static_cast<std::size_t>(form.TcpMsgLen);
    std::array<std::uint8_t, 8> header{};
    std::size_t got = 0;
    if (!readExactly(reader, std::span(header).first(digits), got))
        throw FrameError(FrameErrorKind::Truncated, "stream ended inside a frame header");
    std::uint32_t length = 0;
    if (!net_detail::parseHex(std::span(header).first(digits), length))
        throw FrameError(FrameErrorKind::BadHeader, "frame length is not hexadecimal");
    // Eight digits of 80000000 or more are a negative 32-bit length: below 1.
    if (length == 0 || length > 0x7FFFFFFFu) {
        text_ = Text::HeartBeat;
        return HEART_BEAT_JSON;
    }
    if (length > form.maxPayloadBytes)
        throw FrameError(FrameErrorKind::TooLarge, "frame length " + std::to_string(length) +
                                                       " is above the limit of " +
                                                       std::to_string(form.maxPayloadBytes) + " bytes");

    const std::string_view inflated = inflate(reader, length, form);
    std::string_view text = inflated;
    if (isValidUtf8(inflated)) {
        text_ = Text::Inflated;
    } else {
        repaired_ = toValidUtf8(std::string(inflated));
        text = repaired_;
        text_ = Text::Repaired;
    }
    if (text.size() <= 4 && utf8CodePoints(text) == 1) {
        text_ = Text::HeartBeat;
        return HEART_BEAT_JSON;
    }
    return text;
}

std::string_view FrameDecoder::inflate(ByteReader& reader, std::uint32_t length, const FrameForm& form) {
    if (inflater_) inflater_->reset(form.maxTextBytes, kKeptRoom);
    else inflater_ = std::make_unique<ZlibInflater>(form.maxTextBytes);
    // The announced length is already within its limit, and the room is
    // capped by the text limit, so a header alone cannot make us hold more.
    const std::uint64_t guess = std::uint64_t{length} * kFirstGuessRatio; // no wrap: length < 2^31
    inflater_->reserve(
        static_cast<std::size_t>(std::min<std::uint64_t>(guess, std::numeric_limits<std::size_t>::max())));

    // The whole payload is read and unscrambled first, then inflated in one
    // call, as zlib goes fastest given everything at once (fed in pieces it
    // takes its slow path at every piece's end). The buffer grows with what
    // arrives, not with what the header announces.
    std::size_t got = 0;
    while (got < length) {
        if (payload_.size() <= got)
            payload_.resize(std::min<std::size_t>(length, std::max<std::size_t>(2 * got, kFirstPayloadRoom)));
        const std::size_t room = std::min<std::size_t>(length, payload_.size()) - got;
        const std::size_t n = reader.read(std::span(payload_).subspan(got, room));
        if (n == 0)
            throw FrameError(FrameErrorKind::Truncated, "stream ended inside a frame: " +
                                                            std::to_string(length - got) + " of " +
                                                            std::to_string(length) + " payload bytes missing");
        got += n;
    }
    const auto payload = std::span(payload_).first(length);
    XorScrambler(frameSeed(length, form.Seed)).apply(payload);
    try {
        inflater_->feed(payload);
        inflater_->finish();
    } catch (const CodecError& e) {
        if (payload_.size() > kKeptRoom) payload_ = {};
        if (e.kind() == CodecErrorKind::OutputLimit)
            throw FrameError(FrameErrorKind::TooLarge, "frame text inflates beyond the limit of " +
                                                           std::to_string(form.maxTextBytes) + " bytes");
        throw FrameError(FrameErrorKind::BadPayload, std::string("frame payload: ") + e.what());
    }
    if (payload_.size() > kKeptRoom) payload_ = {};
    return inflater_->output();
}

std::string FrameDecoder::takeText() {
    const Text text = std::exchange(text_, Text::None);
    switch (text) {
    case Text::None:
        return {};
    case Text::HeartBeat:
        return std::string(HEART_BEAT_JSON);
    case Text::Inflated:
        return inflater_->takeOutput();
    case Text::Repaired:
        return std::move(repaired_);
    }
    return {};
}

} // namespace zq
