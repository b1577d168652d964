#pragma once
#include "resources/codec/zlib_stream.h"

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <sstream>
#include <vector>

namespace zq {

// zlib-format (RFC 1950) compression and inflation of byte arrays, streams and
// files. Compression is at zlib's default level with a 15-bit window.
//
// Errors: a stream that is not a complete, valid zlib stream raises
// CodecError{BadStream}; inflating past a given `maxOutput` raises
// CodecError{OutputLimit} (the output never grows past the bound); stream
// read/write failures raise std::ios_base::failure; files that cannot be
// opened raise std::filesystem::filesystem_error.
class ZqZLibUtil {
public:
    ZqZLibUtil() = default;

    static std::vector<std::uint8_t> compressBytes(std::span<const std::uint8_t> sourceByte);
    static std::vector<std::uint8_t> deCompressBytes(std::span<const std::uint8_t> sourceByte,
                                                     std::size_t maxOutput = kNoOutputLimit);

    // The source is read from its current position to its end. The result is a
    // new in-memory stream positioned at its end (seekg(0) to read it).
    static std::stringstream compressStream(std::istream& sourceStream);
    static std::stringstream deCompressStream(std::istream& sourceStream,
                                              std::size_t maxOutput = kNoOutputLimit);

    // Create or replace outFile. The input is opened first and the result is
    // written beside outFile and moved over it only when complete, so a missing
    // input or a broken stream leaves an existing outFile as it was (and
    // inFile == outFile works).
    static void compressFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile);
    static void decompressFile(const std::filesystem::path& inFile, const std::filesystem::path& outFile);

    // Copies input to its end into output in pieces of at most 2,000 bytes, then flushes output.
    static void CopyStream(std::istream& input, std::ostream& output);
};

} // namespace zq
