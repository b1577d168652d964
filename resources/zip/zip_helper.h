#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "resources/zip/zip_event.h"
#include "resources/zip/zip_progress_event_args.h"

namespace zq {

// Compression levels of the zip library's writer.
enum class CompressionLevel { Optimal, Fastest, NoCompression };

// Source file path -> entry name, in the order the files are to be packed.
using ZipEntryList = std::vector<std::pair<std::string, std::string>>;

// Unpacks and packs standard zip archives (deflate or stored) and reports each
// entry through its two events. Holds nothing but its subscribers and the text
// of its last failure; one instance serves one operation at a time, on the
// calling thread, and raises its events there, before the entry is processed.
//
// Archives come from the network, so unpacking trusts no name: "\" counts as
// a separator, and absolute names, drive prefixes, ".." steps and symbolic-link
// entries fail the unzip; a symbolic link already inside the target folder is
// never followed. Every entry is read whole and checked against its announced
// length (which is bounded) before its file is written.
class ZipHelper {
public:
    struct Limits {
        std::uint64_t maxEntryBytes = 512ull << 20;
        std::uint64_t maxTotalBytes = 4ull << 30;
        std::uint64_t maxEntries = 1u << 20;
    };

    ZipHelper() = default;
    explicit ZipHelper(Limits limits) : limits_(limits) {}

    // Raised before each file entry is unpacked.
    ZipEvent<UnZipProgressEventArgs> unZipProgress;
    // Raised for each existing archive entry that packing replaces.
    ZipEvent<CompressProgressEventArgs> compressProgress;

    // True when every entry was unpacked below unZipDir (made when missing).
    // On failure the files written before it stay.
    bool UnZip(const std::string& zipFilePath, std::string unZipDir);

    // Names of the file entries (a name ending in either separator is a
    // folder), "/" turned into "\" and leading "\" dropped;
    // a damaged archive gives the names read before the damage.
    std::vector<std::string> GetZipFileList(const std::string& zipFilePath);

    // Packs a folder tree or one file. A new archive is made from the tree with
    // "/" names (the folder's own name first when includeBaseDirectory is set);
    // into an existing archive each file goes under its GetAllDirList name,
    // replacing the entry of exactly that name.
    bool CreatZip(const std::string& sourceDirectoryName, const std::string& destinationArchiveFileName,
                  CompressionLevel compressionLevel, bool includeBaseDirectory);
    // Packs each listed file under its entry name, into a new or existing archive.
    bool CreatZip(const ZipEntryList& sourceFiles, const std::string& destinationArchiveFileName,
                  CompressionLevel compressionLevel);

    // True when the folder is gone (also when it never was). Symbolic links
    // inside it are removed, never followed.
    bool DeleteFolder(const std::string& baseDirectory);

    // Every file below strBaseDir: full path -> entry name with "\" separators,
    // subfolders' files before the folder's own. Symbolically linked folders
    // are not entered. File-system errors (a missing folder) are thrown.
    static ZipEntryList GetAllDirList(const std::string& strBaseDir, bool includeBaseDirectory,
                                      const std::string& namePrefix);

    // Why the last operation failed (empty after a success); for the caller's log line.
    const std::string& lastError() const { return lastError_; }

private:
    bool unZip(const std::string& zipFilePath, const std::string& unZipDir);
    bool packIntoExisting(const ZipEntryList& files, const std::string& archive, CompressionLevel level,
                          bool dictionaryForm, int fixedCount);
    bool fail(std::string why);

    Limits limits_{};
    std::string lastError_;
};

} // namespace zq
