#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace zq {

// One entry's report: what an unzip is about to write, or what a packing is
// about to replace. Both events carry the same five fields.
struct ZipProgressEventArgs {
    // Uncompressed length in bytes of the archive entry concerned.
    std::int64_t Size = 0;
    // Position of the report, against Count (each operation says how).
    std::int32_t Index = 0;
    std::int32_t Count = 0;
    // The entry's full name, or the source file's name in the dictionary form of packing.
    std::string Path;
    // The part after the last separator ("/" or "\"); none in the dictionary form.
    std::optional<std::string> Name;
};

struct UnZipProgressEventArgs : ZipProgressEventArgs {};
struct CompressProgressEventArgs : ZipProgressEventArgs {};

} // namespace zq
