/*
 * Turns a finished WAV body into interleaved float samples. complete hands the collected bytes to
 * decodeWav, which walks the RIFF chunks up to the sample data, checks the format fields against
 * each other and then converts each sample with sampleAt. The checks come before the clip is
 * allocated, so a refused file yields null and a reason.
 */
#include "platform/net/download_handler_audio_clip.h"

#include <cstring>

namespace zq {

namespace {

// Read byte by byte, so neither alignment nor the host's byte order matters: 44 AC 00 00 gives
// 0xAC44, that is 44100.
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
           (std::uint32_t{p[3]} << 24);
}
std::uint16_t le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

constexpr std::uint16_t kPcm = 1;
constexpr std::uint16_t kFloat = 3;
constexpr std::uint16_t kExtensible = 0xFFFE;

float sampleAt(const std::uint8_t* p, std::uint16_t format, int bits) {
    // decodeWav accepts float only at 32 bits, so bits is not looked at here.
    if (format == kFloat) {
        float f;
        std::uint32_t u = le32(p);
        std::memcpy(&f, &u, 4);
        return f;
    }
    switch (bits) {
    case 8:
        // Eight-bit WAV samples are unsigned with silence at 128: 0 gives -1.0, 255 about 0.992.
        return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16:
        return static_cast<std::int16_t>(le16(p)) / 32768.0f;
    case 24: {
        // The three bytes go to the top of the word so that the shift back copies the sign: 00 00
        // 80 becomes -8388608, then -1.0.
        std::int32_t v = static_cast<std::int32_t>((std::uint32_t{p[0]} << 8) | (std::uint32_t{p[1]} << 16) |
                                                   (std::uint32_t{p[2]} << 24)) >>
                         8;
        return static_cast<float>(v) / 8388608.0f;
    }
    default:
        return static_cast<float>(static_cast<std::int32_t>(le32(p)) / 2147483648.0);
    }
}

} // namespace

std::shared_ptr<AudioClip> DownloadHandlerAudioClip::decodeWav(const std::uint8_t* data, std::size_t n,
                                                               std::string& error) {
    auto fail = [&](const char* why) -> std::shared_ptr<AudioClip> {
        error = std::string("WAV decode failed: ") + why;
        return nullptr;
    };
    if (n < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");
    std::uint16_t format = 0, channels = 0, bits = 0, blockAlign = 0;
    std::uint32_t rate = 0;
    bool haveFmt = false;
    const std::uint8_t* samples = nullptr;
    std::size_t sampleBytes = 0;
    std::size_t pos = 12;
    // Needs room for a whole chunk header, which also keeps n - body from wrapping; fewer than 8
    // trailing bytes are ignored.
    while (pos + 8 <= n) {
        const std::uint8_t* chunk = data + pos;
        std::size_t size = le32(chunk + 4);
        std::size_t body = pos + 8;
        std::size_t avail = n - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > avail) return fail("bad format chunk");
            format = le16(data + body);
            channels = le16(data + body + 2);
            rate = le32(data + body + 4);
            blockAlign = le16(data + body + 12);
            bits = le16(data + body + 14);
            if (format == kExtensible) {
                if (size < 26) return fail("bad extensible format chunk");
                format = le16(data + body + 24); // the sub-format GUID starts with the plain code
            }
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // A writer that streamed may leave the length open; take what is there.
            samples = data + body;
            sampleBytes = size > avail ? avail : size;
            // Parsing stops here, so the format chunk has to come before the data.
            break;
        }
        if (size > avail) return fail("truncated chunk");
        // Chunks are padded to even length: a 5-byte body at 20 puts the next header at 26.
        pos = body + size + (size & 1);
    }
    if (!haveFmt) return fail("no format chunk");
    if (!samples) return fail("no data chunk");
    if (format != kPcm && format != kFloat) return fail("unsupported encoding");
    if (channels < 1 || channels > 8) return fail("unsupported channel count");
    if (rate < 1 || rate > 384000) return fail("unsupported sample rate");
    const bool bitsOk = format == kFloat ? bits == 32 : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    if (!bitsOk) return fail("unsupported sample size");
    const std::size_t bytesPerSample = bits / 8u;
    // Past this check blockAlign is at least 1, so the division below cannot be by zero.
    if (blockAlign != bytesPerSample * channels) return fail("inconsistent block size");

    auto clip = std::make_shared<AudioClip>();
    clip->channels = channels;
    clip->frequency = static_cast<int>(rate);
    // A trailing partial frame is dropped: 10 bytes of 16-bit stereo make 2 frames, 4 samples.
    const std::size_t frames = sampleBytes / blockAlign;
    clip->samples.resize(frames * channels);
    for (std::size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = sampleAt(samples + i * bytesPerSample, format, bits);
    clip->length = static_cast<float>(static_cast<double>(frames) / rate);
    return clip;
}

bool DownloadHandlerAudioClip::complete() {
    std::string why;
    clip_ = decodeWav(data_.data(), data_.size(), why);
    if (!clip_) return fail(why);
    return true;
}

} // namespace zq
