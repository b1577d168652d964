#pragma once
#include "platform/media/audio.h"
#include "platform/net/download_handler.h"

#include <memory>
#include <string>

namespace zq {

// Keeps the body and decodes it as a WAV file (PCM of 8, 16, 24 or 32 bits,
// or 32-bit float; 1 to 8 channels) into an AudioClip once the transfer
// succeeded.
class DownloadHandlerAudioClip : public DownloadHandler {
public:
    explicit DownloadHandlerAudioClip(std::size_t maxBytes) : DownloadHandler(maxBytes) {}

    bool complete() override;
    // Null until a clip was decoded.
    const std::shared_ptr<AudioClip>& audioClip() const { return clip_; }

    // Decodes WAV bytes; on failure returns null and sets error.
    static std::shared_ptr<AudioClip> decodeWav(const std::uint8_t* data, std::size_t n, std::string& error);

private:
    std::shared_ptr<AudioClip> clip_;
};

} // namespace zq
