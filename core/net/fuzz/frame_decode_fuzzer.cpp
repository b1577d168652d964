// The server side of a connection from arbitrary bytes: first byte picks the
// header form, then the seed and frames. Decoding must give valid UTF-8 texts
// or a FrameError, never anything else, and never hold more than the limits.
#include "core/net/byte_stream.h"
#include "core/net/frame_error.h"
#include "core/net/zq_frame_format.h"
#include "resources/codec/utf8_text.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1)
        return 0;
    zq::FrameForm form;
    form.TcpMsgLen = (data[0] & 1) ? 8 : 4;
    // Small limits keep runs fast; the limit logic is the same at any size.
    form.maxPayloadBytes = 1 << 20;
    form.maxTextBytes = 1 << 20;
    zq::SpanReader reader({data + 1, size - 1}, (data[0] & 2) ? 3 : SIZE_MAX);
    try {
        form.Seed = zq::ReadSeed(reader).Seed;
        while (reader.remaining() > 0) {
            const std::string text = zq::Decode(reader, form);
            if (text.size() > form.maxTextBytes || zq::toValidUtf8(text) != text)
                __builtin_trap();
        }
    } catch (const zq::FrameError&) {
    }
    return 0;
}
