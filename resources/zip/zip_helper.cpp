/*
 * Packs, lists and unpacks zip archives through libzip, and deletes folders. Unpacking checks the
 * entry count and declared sizes, then takes one entry at a time: check its name, raise the
 * progress event, read and verify it in memory, and write it through folder descriptors that start
 * at the target. Packing collects deletions and additions on an open archive, and the file on disk
 * changes only when that archive is closed on purpose. The member functions that can fail clear
 * lastError_ first and report through it; GetAllDirList is static and lets exceptions through.
 */
#include "resources/zip/zip_helper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unordered_set>

#include "platform/base/relative_path.h"

namespace fs = std::filesystem;

namespace zq {

namespace {

// An open archive: discarded unless closed on purpose, so an early return
// never leaves libzip's half-written temporary file behind.
class Archive {
public:
    Archive() = default;
    ~Archive() {
        if (z_) zip_discard(z_);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // A failed zip_open returns no handle to ask for a message, so the text is built from the bare
    // error code. Use an object for one open only, as z_ is overwritten without discarding an
    // earlier handle.
    bool open(const std::string& path, int flags, std::string& why) {
        int err = 0;
        z_ = zip_open(path.c_str(), flags, &err);
        if (!z_) {
            zip_error_t ze;
            zip_error_init_with_code(&ze, err);
            why = std::string("cannot open archive: ") + zip_error_strerror(&ze);
            zip_error_fini(&ze);
            return false;
        }
        return true;
    }
    // This is where libzip reads the added files and writes the new archive, so trouble with a
    // source file can appear here long after addFile succeeded.
    bool close(std::string& why) {
        if (zip_close(z_) != 0) {
            why = std::string("cannot write archive: ") + zip_strerror(z_);
            return false; // still ours: the destructor discards it
        }
        // A successful zip_close has freed the handle; the destructor must not discard it again.
        z_ = nullptr;
        return true;
    }
    zip_t* get() const { return z_; }

private:
    zip_t* z_ = nullptr;
};

// Owns one file descriptor, with -1 for none. Declaring the moves rules out copies, so two objects
// cannot close the same descriptor.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(Fd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
    Fd& operator=(Fd&& o) noexcept {
        if (this != &o) {
            // writeBelow relies on this when it steps from a folder to the next: the parent is
            // closed as the child takes its place.
            if (fd_ >= 0) ::close(fd_);
            fd_ = std::exchange(o.fd_, -1);
        }
        return *this;
    }
    int get() const { return fd_; }
    bool ok() const { return fd_ >= 0; }
    // Closing reports the last write errors of some file systems.
    bool closeChecked() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

bool isSeparator(char c) { return c == '/' || c == '\\'; }

// Gives an empty string for a name that ends in a separator. The kinds may be mixed:
// "sub\deep/c.bin" gives "c.bin".
std::string afterLastSeparator(const std::string& name) {
    auto pos = name.find_last_of("/\\");
    return pos == std::string::npos ? name : name.substr(pos + 1);
}

// Two names of one entry: separators of either kind, leading ones ignored.
std::string entryKey(std::string_view name) {
    // "\sub\a.txt" and "sub/a.txt" both become "sub/a.txt". Upper and lower case stay distinct,
    // and doubled separators inside the name are kept.
    std::string k;
    k.reserve(name.size());
    std::size_t i = 0;
    while (i < name.size() && isSeparator(name[i])) ++i;
    for (; i < name.size(); ++i) k.push_back(name[i] == '\\' ? '/' : name[i]);
    return k;
}

// Drops empty parts and ".", so "sub//./b.txt" gives "sub" and "b.txt". A ".." is passed through,
// so the path must have been checked before, as unZip does.
std::vector<std::string> splitComponents(std::string_view rel) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    // start may equal the size, after a trailing separator or for an empty path; that last part is
    // empty and dropped. The following step puts start past the end and stops the loop.
    while (start <= rel.size()) {
        std::size_t end = rel.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = rel.size();
        std::string_view c = rel.substr(start, end - start);
        if (!c.empty() && c != ".") parts.emplace_back(c);
        start = end + 1;
    }
    return parts;
}

// Unix archivers keep the file mode in the upper 16 bits of the external attributes. For
// 0xA1FF0000 the shift gives 0xA1FF and the mask 0xA000, which is S_IFLNK. Entries from other
// systems, or without readable attributes, count as ordinary files and are written as such.
bool isSymlinkEntry(zip_t* z, zip_uint64_t i) {
    zip_uint8_t opsys = 0;
    zip_uint32_t attr = 0;
    if (zip_file_get_external_attributes(z, i, 0, &opsys, &attr) != 0) return false;
    return opsys == ZIP_OPSYS_UNIX && ((attr >> 16) & S_IFMT) == S_IFLNK;
}

// Writes bytes to root/<components>, making folders on the way; no step of
// the way may be a symbolic link, so nothing lands outside root.
bool writeBelow(int rootFd, const std::vector<std::string>& parts, const std::vector<std::uint8_t>& data,
                std::string& why) {
    // A duplicate, because cur is closed as the walk goes down, while the caller needs rootFd
    // again for the next entry.
    Fd cur(::dup(rootFd));
    if (!cur.ok()) {
        why = std::string("dup: ") + std::strerror(errno);
        return false;
    }
    // All parts but the last are folders. The list must not be empty, since the last part is used
    // as the file's name.
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
        const char* c = parts[i].c_str();
        // Opening relative to the folder already held, one part at a time, lets O_NOFOLLOW apply
        // to each step. With a whole path it would guard only the last part.
        int fd = ::openat(cur.get(), c, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0 && errno == ENOENT) {
            // EEXIST is no failure: someone else may have made the folder in between. The second
            // open then decides whether it really is a folder and not a link.
            if (::mkdirat(cur.get(), c, 0755) != 0 && errno != EEXIST) {
                why = "cannot make folder " + parts[i] + ": " + std::strerror(errno);
                return false;
            }
            fd = ::openat(cur.get(), c, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        }
        if (fd < 0) {
            why = "cannot enter folder " + parts[i] + ": " + std::strerror(errno);
            return false;
        }
        cur = Fd(fd);
    }
    // Replaces an existing file's content in place. If the name is a link, O_NOFOLLOW makes the
    // open fail before O_TRUNC can empty the file it points to.
    Fd out(::openat(cur.get(), parts.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                    0644));
    if (!out.ok()) {
        why = "cannot write " + parts.back() + ": " + std::strerror(errno);
        return false;
    }
    std::size_t done = 0;
    // write may take fewer bytes than offered, so the loop goes on from where it stopped. An empty
    // entry skips the loop and still leaves an empty file.
    while (done < data.size()) {
        ssize_t n = ::write(out.get(), data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            why = "write failed for " + parts.back() + ": " + std::strerror(errno);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    if (!out.closeChecked()) {
        why = "close failed for " + parts.back() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

// For deflate, libzip takes 0 as its default level and 1 as the fastest. A value outside the
// enumeration falls out of the switch and is reported as a failure.
bool setLevel(zip_t* z, zip_int64_t idx, CompressionLevel level) {
    switch (level) {
    case CompressionLevel::Optimal:
        return zip_set_file_compression(z, idx, ZIP_CM_DEFLATE, 0) == 0;
    case CompressionLevel::Fastest:
        return zip_set_file_compression(z, idx, ZIP_CM_DEFLATE, 1) == 0;
    case CompressionLevel::NoCompression:
        return zip_set_file_compression(z, idx, ZIP_CM_STORE, 0) == 0;
    }
    return false;
}

// Queues one file under the given name. The content is read only when the archive is closed, so
// the file must stay in place until then. On failure the caller is expected to give up the whole
// archive, since an entry may already have been added.
bool addFile(zip_t* z, const std::string& path, const std::string& entryName, CompressionLevel level,
             std::string& why) {
    // Start 0 and length -1 stand for the whole file.
    zip_source_t* src = zip_source_file(z, path.c_str(), 0, -1);
    if (!src) {
        why = "cannot read " + path + ": " + zip_strerror(z);
        return false;
    }
    zip_int64_t idx = zip_file_add(z, entryName.c_str(), src, ZIP_FL_ENC_UTF_8);
    if (idx < 0) {
        // The archive takes over the source only when the add succeeds, so it is freed here and
        // nowhere later.
        zip_source_free(src);
        why = "cannot add " + entryName + ": " + zip_strerror(z);
        return false;
    }
    if (!setLevel(z, idx, level)) {
        why = "cannot set compression of " + entryName;
        return false;
    }
    return true;
}

// Compares the files themselves and not their spelling, so "./a.zip" and "a.zip" match, as does a
// link to it. An error, such as a missing archive, counts as different.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec);
}

// A deleted entry keeps its index until the archive is closed but has no name any more. After one
// of four entries has been replaced, libzip counts five and this function four.
int liveEntryCount(zip_t* z) {
    zip_int64_t n = zip_get_num_entries(z, 0);
    int live = 0;
    for (zip_int64_t i = 0; i < n; ++i)
        if (zip_get_name(z, static_cast<zip_uint64_t>(i), 0)) ++live;
    return live;
}

// "a/b/" still ends in a separator after normalising, which makes its file name empty; going to
// the parent gives "a/b" and so "b".
std::string folderName(const std::string& dir) {
    fs::path p = fs::path(dir).lexically_normal();
    if (p.filename().empty()) p = p.parent_path();
    return p.filename().string();
}

// Adds subfolders first and then the folder's own files. The recursion passes includeBase as true
// whatever the first call had, so only the top folder's name can be left out: without it,
// "root/sub/deeper/z.txt" is named "sub\deeper\z.txt".
void collectDirList(const fs::path& dir, bool includeBase, const std::string& namePrefix, ZipEntryList& out,
                    std::unordered_set<std::string>& seen) {
    std::string prefix = includeBase ? namePrefix + folderName(dir.string()) + "\\" : namePrefix;
    for (const auto& e : fs::directory_iterator(dir)) {
        // is_directory follows links, so the second test is what keeps linked folders out and a
        // link to a parent from recursing without end.
        if (e.is_directory() && !e.is_symlink()) collectDirList(e.path(), true, prefix, out, seen);
    }
    for (const auto& e : fs::directory_iterator(dir)) {
        // This test follows links too, so a link to a regular file is listed like a file.
        if (!e.is_regular_file()) continue;
        std::string full = e.path().string();
        if (seen.insert(full).second) out.emplace_back(full, prefix + e.path().filename().string());
    }
}

} // namespace

// Returns false so that a caller can record the reason and leave in one statement.
bool ZipHelper::fail(std::string why) {
    lastError_ = std::move(why);
    return false;
}

bool ZipHelper::UnZip(const std::string& zipFilePath, std::string unZipDir) {
    lastError_.clear();
    // Also covers exceptions thrown by progress handlers, which run inside this call, and a failed
    // allocation for a large entry.
    try {
        if (unZipDir.empty() || unZipDir.back() != '/') unZipDir += '/';
        return unZip(zipFilePath, unZipDir);
    } catch (const std::exception& e) {
        return fail(e.what());
    } catch (...) {
        return fail("unknown error");
    }
}

// Stops at the first entry it refuses or cannot read. Files written before that stay on disk, so a
// false result may leave a partly filled folder.
bool ZipHelper::unZip(const std::string& zipFilePath, const std::string& unZipDir) {
    std::error_code ec;
    fs::create_directories(unZipDir, ec);
    if (ec) return fail("cannot make " + unZipDir + ": " + ec.message());
    if (!fs::is_regular_file(zipFilePath, ec)) return fail("no archive " + zipFilePath);

    Archive za;
    std::string why;
    // ZIP_CHECKCONS makes libzip compare the archive's own records with each other when opening,
    // and refuse it if they disagree.
    if (!za.open(zipFilePath, ZIP_RDONLY | ZIP_CHECKCONS, why)) return fail(why);
    zip_t* z = za.get();
    zip_int64_t n = zip_get_num_entries(z, 0);
    // Progress events carry the index and count as 32-bit numbers, so the count must fit whatever
    // the configured limit is.
    if (n < 0 || static_cast<std::uint64_t>(n) > limits_.maxEntries || n > INT32_MAX)
        return fail("too many entries");
    const auto count = static_cast<std::int32_t>(n);

    // Opened without O_NOFOLLOW, so the target folder itself may be a link; links below it are
    // refused by writeBelow.
    Fd root(::open(unZipDir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.ok()) return fail("cannot open " + unZipDir + ": " + std::strerror(errno));

    // The sizes the archive declares are checked against the limits before
    // the first byte is written: a small archive may announce gigabytes.
    std::uint64_t declared = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        // The valid bits tell which fields libzip could fill in. Without the size the limits could
        // not be applied, so such an entry ends the unpacking.
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE))
            return fail(std::string("unreadable entry: ") + zip_strerror(z));
        if (st.size > limits_.maxEntryBytes) return fail(std::string("entry too large: ") + st.name);
        // Each size is capped before it is added and the loop ends once the sum passes the limit,
        // so the sum exceeds maxTotalBytes by at most one entry.
        declared += st.size;
        if (declared > limits_.maxTotalBytes) return fail("archive too large when unpacked");
    }

    std::uint64_t total = 0;
    std::vector<std::uint8_t> data;
    for (std::int32_t i = 0; i < count; ++i) {
        const auto zi = static_cast<zip_uint64_t>(i);
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, zi, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) || !(st.valid & ZIP_STAT_SIZE))
            return fail(std::string("unreadable entry: ") + zip_strerror(z));
        const std::string name = st.name;
        // Skipped, so an empty folder in the archive is not created; other folders appear when a
        // file in them is written. The index moves on all the same.
        if (!name.empty() && isSeparator(name.back())) continue; // a folder entry

        // Only backslashes are dropped here. A leading "/" stays in the name and is left to
        // isSafeRelativePath.
        std::size_t lead = 0;
        while (lead < name.size() && name[lead] == '\\') ++lead;
        const std::string_view rel = std::string_view(name).substr(lead);
        if (!isSafeRelativePath(rel)) return fail("entry name leads outside the folder: " + name);
        auto parts = splitComponents(rel);
        // splitComponents drops ".", so "sub/." would otherwise be written as a file named "sub".
        if (parts.empty() || afterLastSeparator(std::string(rel)) == ".")
            return fail("entry names no file: " + name);
        // Without this the link's target text would be written as an ordinary file.
        if (isSymlinkEntry(z, zi)) return fail("symbolic link entry refused: " + name);
        if (st.size > limits_.maxEntryBytes) return fail("entry too large: " + name);
        total += st.size;
        if (total > limits_.maxTotalBytes) return fail("archive too large when unpacked");

        // Comes before the entry is read, so a reported file may still turn out damaged. The path
        // is the archive's own spelling, including any leading backslashes.
        if (unZipProgress.hasSubscribers()) {
            UnZipProgressEventArgs args;
            args.Size = static_cast<std::int64_t>(st.size);
            args.Index = i + 1;
            args.Count = count;
            args.Path = name;
            args.Name = afterLastSeparator(name);
            unZipProgress.raise(*this, args);
        }

        zip_file_t* f = zip_fopen_index(z, zi, 0);
        if (!f) return fail("cannot read " + name + ": " + zip_strerror(z));
        // The whole entry is held in memory, so maxEntryBytes also bounds the memory needed. The
        // buffer is shared by all entries to reuse its allocation.
        data.resize(static_cast<std::size_t>(st.size));
        std::size_t got = 0;
        bool bad = false;
        while (got < data.size()) {
            zip_int64_t r = zip_fread(f, data.data() + got, data.size() - got);
            // Zero means that the data ended before the declared size, a negative value that
            // reading failed.
            if (r <= 0) {
                bad = true;
                break;
            }
            got += static_cast<std::size_t>(r);
        }
        std::uint8_t extra = 0;
        // The entry must end where it said it would; reading on also makes
        // the library check the CRC.
        if (!bad && zip_fread(f, &extra, 1) != 0) bad = true;
        // Closed before the result is judged, so the handle is released for a bad entry too.
        if (zip_fclose(f) != 0) bad = true;
        if (bad) return fail("damaged entry (size or checksum): " + name);

        // Reached only after size and checksum have been confirmed, so a damaged entry does not
        // overwrite an existing file.
        if (!writeBelow(root.get(), parts, data, why)) return fail(why);
    }
    return true;
}

// A missing archive gives an empty list and no error. If a name cannot be read, the names found so
// far are returned and lastError_ is set, so a list that is not empty may still be incomplete. The
// archive is opened without ZIP_CHECKCONS, so one that UnZip refuses may still be listed.
std::vector<std::string> ZipHelper::GetZipFileList(const std::string& zipFilePath) {
    lastError_.clear();
    std::vector<std::string> names;
    try {
        std::error_code ec;
        if (!fs::exists(zipFilePath, ec)) return names;
        Archive za;
        std::string why;
        if (!za.open(zipFilePath, ZIP_RDONLY, why)) {
            fail(why);
            return names;
        }
        zip_int64_t n = zip_get_num_entries(za.get(), 0);
        for (zip_int64_t i = 0; i < n; ++i) {
            const char* raw = zip_get_name(za.get(), static_cast<zip_uint64_t>(i), 0);
            if (!raw) {
                fail(std::string("unreadable entry: ") + zip_strerror(za.get()));
                break;
            }
            std::string name = raw;
            if (!name.empty() && isSeparator(name.back())) continue;
            for (auto& c : name)
                if (c == '/') c = '\\';
            // Slashes have been turned round by now, so a leading "/" is dropped as well:
            // "/sub/b.txt" is listed as "sub\b.txt".
            std::size_t lead = 0;
            while (lead < name.size() && name[lead] == '\\') ++lead;
            names.push_back(name.substr(lead));
        }
    } catch (const std::exception& e) {
        fail(e.what());
    }
    return names;
}

// Replaces entries whose key equals a new name and adds the rest. dictionaryForm chooses which
// fields an event carries. A fixedCount of 0 or more is reported as it is; -1 has the live entries
// counted afresh before each file. A failure returns before the close, which leaves the archive on
// disk as it was.
bool ZipHelper::packIntoExisting(const ZipEntryList& files, const std::string& archive,
                                 CompressionLevel level, bool dictionaryForm, int fixedCount) {
    Archive za;
    std::string why;
    // ZIP_CREATE allows for an archive that is not there yet, since the dictionary form comes here
    // without checking.
    if (!za.open(archive, ZIP_CREATE, why)) return fail(why);
    zip_t* z = za.get();
    // Counts events, not files, across the whole list. It is raised before use, so the first event
    // carries 2.
    std::int32_t counter = 1;
    for (const auto& [path, entryName] : files) {
        // A packed folder may contain the archive itself, which must not become its own entry.
        if (sameFile(path, archive)) continue;
        const std::int32_t count = fixedCount >= 0 ? fixedCount : liveEntryCount(z);
        const std::string key = entryKey(entryName);
        std::vector<zip_uint64_t> matches;
        zip_int64_t n = zip_get_num_entries(z, 0);
        // The range includes entries added earlier in this call, so of two list items with the
        // same key the later one wins.
        for (zip_int64_t i = 0; i < n; ++i) {
            const char* existing = zip_get_name(z, static_cast<zip_uint64_t>(i), 0);
            if (existing && entryKey(existing) == key) matches.push_back(static_cast<zip_uint64_t>(i));
        }
        // Events go out before the deletions because a deleted entry has no name or size left to
        // report.
        for (auto m : matches) {
            if (!compressProgress.hasSubscribers()) break;
            zip_stat_t st;
            zip_stat_init(&st);
            zip_stat_index(z, m, 0, &st);
            CompressProgressEventArgs args;
            args.Size = (st.valid & ZIP_STAT_SIZE) ? static_cast<std::int64_t>(st.size) : 0;
            args.Index = ++counter;
            args.Count = count;
            if (dictionaryForm) {
                args.Path = fs::path(path).filename().string();
            } else {
                args.Path = zip_get_name(z, m, 0);
                args.Name = afterLastSeparator(args.Path);
            }
            compressProgress.raise(*this, args);
        }
        // Deleting only marks an entry, so the remaining indices in matches stay valid.
        for (auto m : matches)
            if (zip_delete(z, m) != 0) return fail("cannot replace " + entryName + ": " + zip_strerror(z));
        if (!addFile(z, path, entryName, level, why)) return fail(why);
    }
    if (!za.close(why)) return fail(why);
    return true;
}

// Takes a folder or a single file. If the archive does not exist it is built directly and raises
// no events; otherwise packIntoExisting replaces entries of the same name.
bool ZipHelper::CreatZip(const std::string& sourceDirectoryName,
                         const std::string& destinationArchiveFileName, CompressionLevel compressionLevel,
                         bool includeBaseDirectory) {
    lastError_.clear();
    try {
        std::error_code ec;
        const bool archiveExists = fs::exists(destinationArchiveFileName, ec);
        std::string why;
        if (fs::is_directory(sourceDirectoryName, ec)) {
            if (archiveExists) {
                // GetAllDirList joins names with backslashes, whereas a new archive gets "/".
                // Matching is unaffected, since entryKey treats both alike.
                auto list = GetAllDirList(sourceDirectoryName, includeBaseDirectory, "");
                return packIntoExisting(list, destinationArchiveFileName, compressionLevel, false,
                                        static_cast<int>(list.size()));
            }
            Archive za;
            // With ZIP_EXCL an archive that has appeared since the check above makes the open fail
            // instead of being changed.
            if (!za.open(destinationArchiveFileName, ZIP_CREATE | ZIP_EXCL, why)) return fail(why);
            const fs::path base(sourceDirectoryName);
            const std::string lead = includeBaseDirectory ? folderName(sourceDirectoryName) + "/" : "";
            for (auto it = fs::recursive_directory_iterator(base); it != fs::recursive_directory_iterator();
                 ++it) {
                // Linked folders are left out, as in collectDirList, so a folder gives the same
                // set of files on both paths.
                if (it->is_symlink() && it->is_directory()) {
                    it.disable_recursion_pending();
                    continue;
                }
                // Folders get no entries of their own, so empty ones are not recorded.
                if (!it->is_regular_file()) continue;
                // For the base "Lua" the file "Lua/game/ui.lua" becomes "game/ui.lua", with "Lua/"
                // in front if the base folder is included.
                std::string entry = lead + it->path().lexically_relative(base).generic_string();
                if (!addFile(za.get(), it->path().string(), entry, compressionLevel, why)) return fail(why);
            }
            if (!za.close(why)) return fail(why);
            return true;
        }
        if (fs::is_regular_file(sourceDirectoryName, ec)) {
            const std::string name = fs::path(sourceDirectoryName).filename().string();
            if (!archiveExists) {
                Archive za;
                if (!za.open(destinationArchiveFileName, ZIP_CREATE | ZIP_EXCL, why)) return fail(why);
                if (!addFile(za.get(), sourceDirectoryName, name, compressionLevel, why)) return fail(why);
                if (!za.close(why)) return fail(why);
                return true;
            }
            // packIntoExisting would pass over this file and report success with nothing packed,
            // so the case is refused here.
            if (sameFile(sourceDirectoryName, destinationArchiveFileName))
                return fail("an archive cannot be packed into itself");
            return packIntoExisting({{sourceDirectoryName, name}}, destinationArchiveFileName,
                                    compressionLevel, false, -1);
        }
        return fail("no such file or folder: " + sourceDirectoryName);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

// Each item pairs a source path with the entry name it gets. Events from this form carry the
// source's file name as the path and leave the name unset.
bool ZipHelper::CreatZip(const ZipEntryList& sourceFiles, const std::string& destinationArchiveFileName,
                         CompressionLevel compressionLevel) {
    lastError_.clear();
    try {
        return packIntoExisting(sourceFiles, destinationArchiveFileName, compressionLevel, true, -1);
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

// Deletes depth first. Nested calls use the same lastError_, so the text of the failure that
// stopped them is what the caller sees; whatever was removed before it stays removed.
bool ZipHelper::DeleteFolder(const std::string& baseDirectory) {
    lastError_.clear();
    try {
        std::error_code ec;
        const fs::path base(baseDirectory);
        // symlink_status looks at the link itself, so a link whose target is gone is still found
        // and removed.
        auto st = fs::symlink_status(base, ec);
        if (ec || !fs::exists(st)) return true;
        if (fs::is_symlink(st)) {
            // Remove the link itself; what it points at is not ours to delete.
            if (!fs::remove(base, ec) || ec)
                return fail("cannot remove " + baseDirectory + ": " + ec.message());
            return true;
        }
        // A path that is neither a folder nor a link is left alone, and the call still succeeds.
        if (!fs::is_directory(st)) return true;
        for (const auto& e : fs::directory_iterator(base)) {
            // Again without following, so a link to a folder goes to the else branch, which
            // removes only the link.
            auto est = e.symlink_status();
            if (fs::is_directory(est)) {
                if (!DeleteFolder(e.path().string())) return false;
            } else {
                fs::remove(e.path());
            }
        }
        // Works only on an empty folder, hence after the loop. These calls throw on failure, and
        // the handler below turns that into a false result.
        fs::remove(base);
        return true;
    } catch (const std::exception& e) {
        return fail(e.what());
    }
}

// The set of paths is shared by the whole recursion, so a path is listed once. A folder that
// cannot be read ends the walk with an exception, which CreatZip catches.
ZipEntryList ZipHelper::GetAllDirList(const std::string& strBaseDir, bool includeBaseDirectory,
                                      const std::string& namePrefix) {
    ZipEntryList out;
    std::unordered_set<std::string> seen;
    collectDirList(fs::path(strBaseDir), includeBaseDirectory, namePrefix, out, seen);
    return out;
}

} // namespace zq
