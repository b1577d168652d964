// The server side of a connection from arbitrary bytes: first byte picks the
// header form, then the seed and frames. Decoding must give valid UTF-8 texts
// or a FrameError, never anything else, and never hold more than the limits.
// A connection's long-lived FrameDecoder must agree with a fresh Decode on
// every frame: same text, same error, same bytes consumed.
#include "core/net/byte_stream.h"
#include "core/net/frame_decoder.h"
#include "core/net/frame_error.h"
#include "core/net/zq_frame_format.h"
#include "resources/codec/utf8_text.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace {

template <class F>
std::optional<zq::FrameErrorKind> errorOf(F&& f) {
    try {
        f();
    } catch (const zq::FrameError& e) {
        return e.kind();
    }
    return std::nullopt;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    zq::FrameForm form;
    form.TcpMsgLen = (data[0] & 1) ? 8 : 4;
    // Small limits keep runs fast; the limit logic is the same at any size.
    form.maxPayloadBytes = 1 << 20;
    form.maxTextBytes = 1 << 20;
    const std::size_t perRead = (data[0] & 2) ? 3 : SIZE_MAX;
    zq::SpanReader fresh({data + 1, size - 1}, perRead);
    zq::SpanReader kept({data + 1, size - 1}, perRead);
    try {
        form.Seed = zq::ReadSeed(fresh).Seed;
        zq::ReadSeed(kept);
    } catch (const zq::FrameError&) {
        return 0;
    }
    zq::FrameDecoder decoder;
    while (fresh.remaining() > 0) {
        std::string text, keptText;
        const auto error = errorOf([&] { text = zq::Decode(fresh, form); });
        const auto keptError = errorOf([&] { keptText = std::string(decoder.decode(kept, form)); });
        if (error != keptError || text != keptText || fresh.consumed() != kept.consumed()) __builtin_trap();
        if (error) break;
        if (text.size() > form.maxTextBytes || zq::toValidUtf8(text) != text) __builtin_trap();
    }
    return 0;
}
