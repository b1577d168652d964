#pragma once
#include "platform/engine/audio_clip.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zq {

// RIFF WAVE: PCM of 8, 16, 24 or 32 bits or 32-bit float, 1 to 8 channels.
class WavDecoder {
public:
    // Null, with the reason in error, for anything else or a damaged file.
    static std::shared_ptr<AudioClip> decode(const std::uint8_t* data, std::size_t n, std::string& error);
};

} // namespace zq
