/*
 * Turns a WAV file held in memory into an AudioClip of interleaved float samples. decode() walks
 * the chunks in file order, keeps the format fields in locals and returns at the first data chunk,
 * so whatever follows is not read. Other chunks are skipped by their size. On success error is
 * left as it was.
 */
#include "platform/engine/wav_decoder.h"

#include <cstring>

namespace zq {

namespace {
// The top byte is widened to unsigned first: 0x80 or more shifted by 24 as an int would reach the
// sign bit.
std::uint32_t u32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
} // namespace

std::shared_ptr<AudioClip> WavDecoder::decode(const std::uint8_t* data, std::size_t n, std::string& error) {
    auto fail = [&](const char* why) -> std::shared_ptr<AudioClip> {
        error = why;
        return nullptr;
    };
    if (n < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return fail("not a WAV file");
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFmt = false;
    std::size_t pos = 12;
    while (pos + 8 <= n) {
        const std::uint8_t* c = data + pos;
        std::uint32_t size = u32(c + 4);
        std::size_t body = pos + 8;
        // Compared with the bytes left, which the loop condition keeps from going below zero, so a
        // huge size cannot wrap a sum.
        if (size > n - body) return fail("WAV chunk runs past the end");
        if (std::memcmp(c, "fmt ", 4) == 0) {
            if (size < 16) return fail("WAV format chunk too short");
            format = u16(data + body);
            channels = u16(data + body + 2);
            rate = u32(data + body + 4);
            bits = u16(data + body + 14);
            if (format == 0xFFFE && size >= 26) format = u16(data + body + 24); // extensible: sub-format
            haveFmt = true;
        } else if (std::memcmp(c, "data", 4) == 0) {
            if (!haveFmt) return fail("WAV data before its format");
            if (channels < 1 || channels > 8 || rate == 0) return fail("WAV format not supported");
            bool pcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
            bool flt = format == 3 && bits == 32;
            if (!pcm && !flt) return fail("WAV sample format not supported");
            std::size_t bytes = bits / 8;
            std::size_t count = size / bytes;
            // Drops an incomplete last frame: 7 samples in stereo become 6.
            count -= count % channels;
            auto clip = std::make_shared<AudioClip>();
            clip->channels = channels;
            clip->frequency = static_cast<int>(rate);
            clip->samples.resize(count);
            const std::uint8_t* s = data + body;
            for (std::size_t i = 0; i < count; ++i, s += bytes) {
                float v = 0;
                if (flt) {
                    std::uint32_t b = u32(s);
                    std::memcpy(&v, &b, 4);
                } else if (bits == 8) {
                    // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0.
                    v = (static_cast<int>(s[0]) - 128) / 128.0f;
                } else if (bits == 16) {
                    v = static_cast<std::int16_t>(u16(s)) / 32768.0f;
                } else if (bits == 24) {
                    // The three bytes fill the top of the word so that shifting back by 8 extends
                    // the sign: FF FF FF becomes -256, then -1.
                    std::int32_t x =
                        static_cast<std::int32_t>((s[0] << 8) | (s[1] << 16) | (std::uint32_t{s[2]} << 24)) >>
                        8;
                    v = static_cast<float>(x) / 8388608.0f;
                } else {
                    v = static_cast<float>(static_cast<std::int32_t>(u32(s))) / 2147483648.0f;
                }
                clip->samples[i] = v;
            }
            clip->length = static_cast<float>(count / channels) / static_cast<float>(rate);
            return clip;
        }
        // Chunks start at even offsets, so a body of 5 bytes takes up 6.
        pos = body + size + (size & 1);
    }
    return fail("WAV file without data");
}

} // namespace zq
