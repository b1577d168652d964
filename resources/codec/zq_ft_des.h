#pragma once
#include <string>
#include <string_view>

namespace zq {

// What a text token is made with. The key is secret: it is never logged, and
// no error message carries it.
struct FtDesSettings {
    std::string key;          // DES key: exactly 8 bytes (ASCII characters)
    std::string prefixMarker; // written before the text (6 ASCII characters in the build's settings)
    std::string suffixMarker; // written after it (18 ASCII characters in the build's settings)

    // The build's settings (CMake cache variables ZQ_FTDES_KEY, ZQ_FTDES_PREFIX, ZQ_FTDES_SUFFIX).
    static FtDesSettings builtIn();
};

// Text <-> token: prefix + text + suffix, padded with '0' to whole 8-byte
// blocks (always at least one '0'), DES-ECB encrypted, Base64 (standard
// alphabet, '=' padding).
class FtDesCodec {
public:
    // Raises CodecError{BadSettings} for a key that is not 8 bytes or is a DES
    // weak key, or for an empty marker.
    explicit FtDesCodec(FtDesSettings settings);

    std::string encode(std::string_view text) const;
    // The text of a token; the empty text when the decrypted content does not
    // carry the markers or nothing lies between them. Raises
    // CodecError{BadToken} for a token that is not Base64 or not whole blocks.
    std::string decode(std::string_view token) const;

private:
    FtDesSettings s_;
};

// The static face the scripts use: one codec made from the build's settings on
// first use, or from the settings given to configure() at start-up.
class ZqFtDes {
public:
    static std::string FtEncode(std::string_view strContent);
    static std::string FtDecode(std::string_view strContent);

    // Replaces the settings (e.g. read at start-up from a settings file).
    static void configure(FtDesSettings settings);
};

} // namespace zq
