/*
 * Exercises the token codec through explicit settings, a key plus a prefix and a suffix marker,
 * and then through the static functions that share one configured set. Outside references, a
 * fixture file and a published DES block, pin the cipher itself, while the other tests pin
 * padding, refusals and settings checks. Malformed tokens raise BadToken, whereas well-formed
 * tokens without the expected markers decode to the empty text.
 */
#include "resources/codec/codec_error.h"
#include "resources/codec/zq_ft_des.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace zq {
namespace {

// The tests' own key and markers (same lengths as the build's).
FtDesSettings testSettings() { return {"k3yT3st!", "[test[", "]end-of-test-text]"}; }

// Decodes independently of the codec under test, so sizes and cipher bytes are not checked with
// its own Base64. Each character adds six bits and a byte leaves once eight are held: 'Q' (16) and
// 'U' (20) make 1044, and 1044 >> 4 is 65, 'A'. Older bits left in acc are cut off by the cast.
// The input must be valid Base64, since a character outside the alphabet is not detected.
std::vector<std::uint8_t> base64Bytes(const std::string& b64) {
    static const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<std::uint8_t> out;
    unsigned bits = 0, acc = 0;
    for (char c : b64) {
        if (c == '=') break;
        acc = (acc << 6) | static_cast<unsigned>(alphabet.find(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<std::uint8_t>(acc >> bits));
        }
    }
    return out;
}

// Two texts contain the suffix marker themselves, so decoding must cut at its last occurrence. The
// one ending in zeros shows that '0' padding, which follows the marker, is not confused with text.
TEST(FtDes, RoundTrip) {
    const FtDesCodec codec(testSettings());
    for (const std::string& t : std::vector<std::string>{
             "a", "hello", "0123456789", "{\"uid\":1,\"name\":\"x\"}", "h\xC3\xA9llo \xE2\x9C\x93",
             "text with ]end-of-test-text] inside", "ends with the marker]end-of-test-text]",
             "trailing zeros 0000", std::string(1000, 'z')}) {
        EXPECT_EQ(codec.decode(codec.encode(t)), t);
    }
}

TEST(FtDes, ReadsTokensOfAnIndependentDes) {
    // Made by tests/make_ft_tokens.py with python3-cryptography, same key and markers.
    std::ifstream in(std::string(ZQ_CODEC_SOURCE_DIR) + "/tests/fixtures/ft_tokens.txt");
    ASSERT_TRUE(in);
    const FtDesCodec codec(testSettings());
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank lines and '#' lines carry no vector; the others are the text, one tab and the
        // token.
        if (line.empty() || line[0] == '#') continue;
        const auto tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos);
        const std::string text = line.substr(0, tab), token = line.substr(tab + 1);
        EXPECT_EQ(codec.encode(text), token) << text;
        EXPECT_EQ(codec.decode(token), text) << token;
        ++n;
    }
    // Guards against a fixture file that opens but holds fewer vectors than expected, which would
    // otherwise pass unnoticed.
    EXPECT_EQ(n, 8);
}

TEST(FtDes, KnownDesVector) {
    // The classic DES example (key 133457799BBCDFF1, block 0123456789ABCDEF ->
    // 85E813540F0AB405), reached through markers that spell its first block.
    const FtDesCodec codec({"\x13\x34\x57\x79\x9B\xBC\xDF\xF1", "\x01\x23\x45\x67\x89\xAB", "S"});
    // The six prefix bytes and these two fill the first block exactly. The suffix "S" and seven
    // '0' bytes make the second, hence 16 cipher bytes, of which only the first eight are the
    // known answer.
    const auto cipher = base64Bytes(codec.encode("\xCD\xEF"));
    ASSERT_EQ(cipher.size(), 16u);
    const std::vector<std::uint8_t> first(cipher.begin(), cipher.begin() + 8);
    EXPECT_EQ(first, (std::vector<std::uint8_t>{0x85, 0xE8, 0x13, 0x54, 0x0F, 0x0A, 0xB4, 0x05}));
}

TEST(FtDes, PlaintextSizes) {
    const FtDesCodec codec(testSettings());
    // Empty text: 24 marker bytes + a whole block of '0'.
    const std::string empty = codec.encode("");
    // 6 + 18 marker bytes and 8 of padding give 32, and Base64 turns 32 bytes into 11 groups of
    // four, 44 characters.
    EXPECT_EQ(base64Bytes(empty).size(), 32u);
    EXPECT_EQ(empty.size(), 44u);
    EXPECT_EQ(codec.decode(empty), "") << "nothing lies between the markers";
    // A marked plain text of exactly 16 bytes still gets a full block of padding.
    const FtDesCodec shortMarkers({"k3yT3st!", "<<<<<<", "]]]]]]]]"});
    EXPECT_EQ(base64Bytes(shortMarkers.encode("ab")).size(), 24u);
    // 15 marked bytes: one '0' fills the second block.
    EXPECT_EQ(base64Bytes(shortMarkers.encode("a")).size(), 16u);
    // The build's settings have the same marker lengths.
    const FtDesSettings built = FtDesSettings::builtIn();
    EXPECT_EQ(built.key.size(), 8u);
    EXPECT_EQ(built.prefixMarker.size(), 6u);
    EXPECT_EQ(built.suffixMarker.size(), 18u);
}

TEST(FtDes, DecodeRefusals) {
    const FtDesCodec codec(testSettings());
    struct Case {
        const char* token;
        const char* why;
    };
    // The first two and the last two break the Base64 form; "QUJD" and "QUJDREVGR0hJ" are proper
    // Base64 but give 3 and 9 bytes, which are not multiples of 8.
    const Case errors[] = {
        {"@@@@", "not the Base64 alphabet"},
        {"QUJ", "not whole groups of four"},
        {"QUJD", "3 bytes, not whole DES blocks"},
        {"QUJDREVGR0hJ", "9 bytes"},
        {"QQ==QQ==", "padding inside"},
        {"QUJDREVGRw=", "bad padding"},
    };
    for (const auto& c : errors) {
        try {
            codec.decode(c.token);
            ADD_FAILURE() << c.why;
        } catch (const CodecError& e) {
            EXPECT_EQ(e.kind(), CodecErrorKind::BadToken) << c.why;
        }
    }
    // Well-formed tokens that do not carry the markers decode to the empty text.
    const FtDesCodec otherKey({"0therK3y", "[test[", "]end-of-test-text]"});
    const FtDesCodec otherMarkers({"k3yT3st!", "(test(", ")end-of-test-text)"});
    const std::string token = codec.encode("secret");
    // A different key or different markers is no error to the caller: both give the same empty
    // text as an encoded empty string does.
    EXPECT_EQ(otherKey.decode(token), "");
    EXPECT_EQ(otherMarkers.decode(token), "");
    EXPECT_EQ(codec.decode(""), "");
    EXPECT_EQ(codec.decode("QUJDREVGR0g="), "") << "one block of garbage";
}

TEST(FtDes, SettingsAreChecked) {
    // The key must be exactly eight bytes, so five and nine are both refused, and the prefix
    // marker may not be empty.
    EXPECT_THROW(FtDesCodec({"short", "[test[", "]end]"}), CodecError);
    EXPECT_THROW(FtDesCodec({"ninechars", "[test[", "]end]"}), CodecError);
    EXPECT_THROW(FtDesCodec({"\x01\x01\x01\x01\x01\x01\x01\x01", "[test[", "]end]"}), CodecError)
        << "weak key";
    EXPECT_THROW(FtDesCodec({"k3yT3st!", "", "]end]"}), CodecError);
    try {
        FtDesCodec({"k3yT3st", "[test[", "]end]"});
    } catch (const CodecError& e) {
        EXPECT_EQ(std::string(e.what()).find("k3yT3st"), std::string::npos)
            << "the key never shows in messages";
    }
}

TEST(FtDes, StaticFaceUsesTheConfiguredSettings) {
    const std::string builtToken = ZqFtDes::FtEncode("from the build");
    EXPECT_EQ(ZqFtDes::FtDecode(builtToken), "from the build");
    // This replaces settings that the static functions share across the whole process, so the
    // built-in ones have to be put back below or later tests would run under the test key.
    ZqFtDes::configure(testSettings());
    EXPECT_EQ(ZqFtDes::FtDecode(FtDesCodec(testSettings()).encode("x1")), "x1");
    EXPECT_EQ(ZqFtDes::FtDecode(builtToken), "") << "the build's token is unreadable under the test key";
    ZqFtDes::configure(FtDesSettings::builtIn());
    EXPECT_EQ(ZqFtDes::FtDecode(builtToken), "from the build");
}

} // namespace
} // namespace zq
