// Opens, lists and unpacks arbitrary bytes as an archive, with small limits;
// whatever it unpacks must stay inside its folder.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "resources/zip/zip_helper.h"

// Each input runs the same round: write the bytes out, list them, unpack them, inspect what landed
// on disk, then clean up. The verdicts of both calls are ignored, since a refusal is a fine result
// here.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Made once per process; the process id keeps parallel runs out of each other's files.
    static const std::filesystem::path root = [] {
        auto p = std::filesystem::temp_directory_path() / ("zq_zip_fuzz_" + std::to_string(::getpid()));
        std::filesystem::create_directories(p);
        return p;
    }();
    const auto archive = root / "in.zip";
    const auto target = root / "out";
    {
        std::ofstream f(archive, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    zq::ZipHelper::Limits limits;
    limits.maxEntryBytes = 1 << 20;
    limits.maxTotalBytes = 4 << 20;
    limits.maxEntries = 256;
    zq::ZipHelper zip(limits);
    (void)zip.GetZipFileList(archive.string());
    (void)zip.UnZip(archive.string(), target.string());
    // The walk covers the whole of root, not just the target, and does not enter linked folders.
    for (auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (e.is_symlink()) std::abort();
    }
    // Gives the next input an empty target.
    zip.DeleteFolder(target.string());
    return 0;
}
