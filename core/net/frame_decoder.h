#pragma once
#include "core/net/byte_stream.h"
#include "core/net/zq_frame_format.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zq {

class ZlibInflater;

// Reads a connection's incoming frames exactly as Decode does, but keeps its
// zlib state and output buffer from one frame to the next, so that a steady
// stream of frames allocates nothing once the buffer has reached the size of
// the largest text. Whoever reads a connection owns one; it is not shared
// between threads.
//
// After a FrameError the decoder is still usable (the next frame starts a new
// zlib stream), though a connection treats the error as its end.
class FrameDecoder {
public:
    // Output room kept between frames; a bigger buffer, needed by an unusually
    // large text, is given back when the next frame starts.
    static constexpr std::size_t kKeptRoom = 4u * 1024u * 1024u;

    FrameDecoder();
    ~FrameDecoder();
    FrameDecoder(FrameDecoder&&) noexcept;
    FrameDecoder& operator=(FrameDecoder&&) noexcept;

    // The next frame's text, as Decode returns it. The view stays valid until
    // the next decode() or takeText().
    std::string_view decode(ByteReader& reader, const FrameForm& form);

    // The last decoded text as a string of its own, without a copy where the
    // buffer can be handed over (the next frame then grows a new one). Empty
    // when there is no text, e.g. after an error or a second take.
    std::string takeText();

private:
    enum class Text { None, HeartBeat, Inflated, Repaired };

    std::string_view inflate(ByteReader& reader, std::uint32_t length, const FrameForm& form);

    std::unique_ptr<ZlibInflater> inflater_; // made at the first compressed frame
    std::vector<std::uint8_t> payload_;      // the frame's payload, unscrambled; room kept as the output's
    std::string repaired_;                   // a text that was not valid UTF-8, repaired
    Text text_ = Text::None;
};

} // namespace zq
