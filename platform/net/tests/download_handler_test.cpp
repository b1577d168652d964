/*
 * Checks two download handlers without a network. The WAV decoder gets whole files from the test
 * content folder, then short prefixes of a good one, and the buffering handler is driven by hand
 * through begin and receive. In the decoder's table a non-empty error marks a file that must be
 * refused without a clip.
 */
#include "platform/net/download_handler_audio_clip.h"
#include "platform/net/download_handler_buffer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace zq {
namespace {

// A file that cannot be opened gives an empty vector, so the caller asserts on the size before
// decoding.
std::vector<std::uint8_t> readBytes(const std::string& name) {
    std::ifstream in(std::string(ZQ_HTTP_TEST_CONTENT) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(WavDecode, FilesWrittenByPython) {
    struct Case {
        std::string file;
        int channels, frequency;
        std::size_t samples;
        float first;
        std::string error;
    };
    // The sample count covers all channels together: 882 stereo samples are 441 per channel.
    const std::vector<Case> cases = {
        {"tone16.wav", 1, 8000, 800, -0.5f, ""},
        {"tone8s.wav", 2, 22050, 882, -0.5f, ""},
        {"tone24.wav", 1, 48000, 480, -0.5f, ""},
        {"float.wav", 1, 16000, 4, 0.25f, ""},
        {"broken.wav", 0, 0, 0, 0, "WAV decode failed: bad format chunk"},
        {"hello.txt", 0, 0, 0, 0, "WAV decode failed: not a RIFF/WAVE file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        auto bytes = readBytes(c.file);
        ASSERT_FALSE(bytes.empty());
        std::string error;
        auto clip = DownloadHandlerAudioClip::decodeWav(bytes.data(), bytes.size(), error);
        EXPECT_EQ(error, c.error);
        if (!c.error.empty()) {
            EXPECT_EQ(clip, nullptr);
            continue;
        }
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->frequency, c.frequency);
        EXPECT_EQ(clip->samples.size(), c.samples);
        EXPECT_NEAR(clip->samples[0], c.first, 1e-2);
        // The division by channels is done in whole numbers first: 882 / 2 = 441, then 441 / 22050
        // = 0.02 s.
        EXPECT_FLOAT_EQ(clip->length, static_cast<float>(c.samples / c.channels) / c.frequency);
    }
    // Every truncation of a good file is refused or decoded, never read past its end.
    auto good = readBytes("tone16.wav");
    for (std::size_t n = 0; n < 60; ++n) {
        std::string error;
        DownloadHandlerAudioClip::decodeWav(good.data(), n, error);
    }
}

TEST(BufferHandler, KeepsBytesUpToItsCap) {
    DownloadHandlerBuffer h(10);
    EXPECT_TRUE(h.begin(-1));
    const std::uint8_t data[] = {'a', 'b', 'c', 'd', 'e', 'f'};
    EXPECT_TRUE(h.receive(data, 6));
    // 6 bytes held and 6 more would make 12, over the cap of 10, so the second chunk is refused
    // whole.
    EXPECT_FALSE(h.receive(data, 6));
    EXPECT_EQ(h.error(), "Body exceeds the limit of 10 bytes");
    EXPECT_EQ(h.text(), "abcdef");
    DownloadHandlerBuffer announced(10);
    EXPECT_FALSE(announced.begin(11));
}

} // namespace
} // namespace zq
