/*
 * Replaces several live folders as one unit, keeping all progress in file names on disk so that a
 * killed run can be continued. commit checks the staged folders, clears old aside copies and
 * writes the marker; complete then does the swaps. recover feeds a marker it finds to the same
 * complete, so each step there must accept that it was already done. Only after that does recover
 * sweep up staged, aside and temporary names, because before it they may still belong to a commit.
 */
#include "resources/hotupdate/archive_commit.h"

#include "resources/hotupdate/atomic_file.h"
#include "resources/zip/zip_helper.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace zq {

namespace {

// recover recognises leftovers by these two endings alone, so a live folder must not have a name
// that ends in either.
constexpr std::string_view kStaging = ".staging";
constexpr std::string_view kAside = ".old";

// A rename or removal changes the folder's own entries, and these are sure to survive a power loss
// only after an fsync of the folder. This is best effort: a folder that cannot be opened is
// skipped.
void syncFolder(const fs::path& root) {
    int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Looks at the name itself without following a link, so a dangling link still counts as present. A
// path whose status cannot be read counts as absent.
bool present(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// The marker is our own file, but it names what gets renamed and written:
// only plain names directly in the folder.
bool plainName(const std::string& s) {
    // "Lua.hash" passes; "", "..", "a/b" and "a\b" do not.
    return !s.empty() && s != "." && s != ".." && s.find_first_of("/\\") == std::string::npos &&
           s.find('\0') == std::string::npos;
}

void drop(const fs::path& p) { ZipHelper().DeleteFolder(p.string()); }

// Moves the staged folder in, the live one aside. Safe to run again on what
// an earlier run of it left: without a staged folder the swap is done.
bool swapIn(const fs::path& root, const std::string& folder, std::string& why) {
    const fs::path live = root / folder, staged = ArchiveCommit::stagingOf(root, folder),
                   aside = ArchiveCommit::asideOf(root, folder);
    std::error_code ec;
    // If an earlier run was killed after the second rename, the staged name is gone and the live
    // folder is the new one. If it was killed between the renames, the staged folder is still here
    // and the live one is missing, so the block below is skipped and only the last rename runs.
    if (!present(staged)) {
        if (fs::is_directory(live, ec)) return true;
        why = "neither " + folder + " nor its staged copy is there";
        return false;
    }
    if (present(live)) {
        // A folder cannot be renamed onto one that has content, so the aside name must be free
        // first. The live name is freed the same way for the staged folder.
        if (present(aside)) drop(aside);
        fs::rename(live, aside, ec);
        if (ec) {
            why = "cannot move " + folder + " aside: " + ec.message();
            return false;
        }
    }
    fs::rename(staged, live, ec);
    if (ec) {
        why = "cannot move the new " + folder + " in place: " + ec.message();
        return false;
    }
    return true;
}

// Everything after the marker: the same steps for a new commit and for one
// a killed run left.
bool complete(const fs::path& root, const std::vector<StagedFolder>& folders, std::string& why,
              const ArchiveCommit::StepHook& step) {
    // The hook may be empty, and calling an empty std::function throws.
    auto done = [&](const std::string& s) {
        if (step) step(s);
    };
    std::error_code ec;
    for (const auto& f : folders) {
        // Removing a file that is not there is no error, so a repeated run gets past this loop.
        fs::remove(root / f.hashFileName, ec);
        if (ec) {
            why = "cannot remove the stored " + f.hashFileName + ": " + ec.message();
            return false;
        }
    }
    // The removals must be on disk before the first swap; otherwise a power loss could bring back
    // an old hash text beside a new folder.
    syncFolder(root);
    done("hash texts removed");
    for (const auto& f : folders) {
        // Stopping here leaves the marker and the folders swapped so far. The next run finds those
        // done and goes on with the rest.
        if (!swapIn(root, f.folder, why)) return false;
        done(f.folder + " swapped");
    }
    // The swaps must be on disk before a hash text claims the new version for them.
    syncFolder(root);
    for (const auto& f : folders) {
        if (!AtomicFile::Write(root / f.hashFileName, f.hashText)) {
            why = "cannot store " + f.hashFileName;
            return false;
        }
        done(f.hashFileName + " written");
    }
    // The marker goes only after every hash text is stored. Until then a restart repeats the
    // steps; without it the commit counts as finished.
    fs::remove(root / ArchiveCommit::kMarkerFileName, ec);
    if (ec) {
        why = std::string("cannot remove ") + ArchiveCommit::kMarkerFileName + ": " + ec.message();
        return false;
    }
    syncFolder(root);
    // The old folders are dropped last. If the process dies here, the live folders are already
    // complete and recover removes what is left.
    for (const auto& f : folders) drop(ArchiveCommit::asideOf(root, f.folder));
    return true;
}

// One folder gives {"folders":[{"folder":"Lua","hash":"...","hashFile":"Lua.hash"}]}.
std::string markerText(const std::vector<StagedFolder>& folders) {
    nlohmann::json parts = nlohmann::json::array();
    for (const auto& f : folders)
        parts.push_back({{"folder", f.folder}, {"hashFile", f.hashFileName}, {"hash", f.hashText}});
    return nlohmann::json{{"folders", parts}}.dump();
}

// Nothing when the text is not a marker we wrote.
std::optional<std::vector<StagedFolder>> parseMarker(const std::string& text) {
    // With exceptions turned off, text that is not JSON comes back as a discarded value.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    auto it = j.find("folders");
    if (it == j.end() || !it->is_array()) return std::nullopt;
    std::vector<StagedFolder> out;
    // One bad entry refuses the whole marker, since completing only the other folders would mix
    // versions.
    for (const auto& p : *it) {
        if (!p.is_object()) return std::nullopt;
        auto text = [&](const char* key) -> std::optional<std::string> {
            auto v = p.find(key);
            if (v == p.end() || !v->is_string()) return std::nullopt;
            return v->get<std::string>();
        };
        auto folder = text("folder"), hashFile = text("hashFile"), hash = text("hash");
        // Only the two names are checked, because they become paths; the hash is only ever written
        // as file content.
        if (!folder || !hashFile || !hash || !plainName(*folder) || !plainName(*hashFile)) return std::nullopt;
        out.push_back({*folder, *hashFile, *hash});
    }
    return out;
}

} // namespace

fs::path ArchiveCommit::stagingOf(const fs::path& root, const std::string& folder) {
    return root / (folder + std::string(kStaging));
}

fs::path ArchiveCommit::asideOf(const fs::path& root, const std::string& folder) {
    return root / (folder + std::string(kAside));
}

void ArchiveCommit::discard(const fs::path& root, const std::string& folder) { drop(stagingOf(root, folder)); }

void ArchiveCommit::restoreAside(const fs::path& root, const std::string& folder) {
    std::error_code ec;
    const fs::path live = root / folder, aside = asideOf(root, folder);
    // An existing live folder always wins, and the aside copy must be a real folder, not a link to
    // one.
    if (!present(live) && fs::is_directory(fs::symlink_status(aside, ec))) fs::rename(aside, live, ec);
}

bool ArchiveCommit::commit(const fs::path& root, const std::vector<StagedFolder>& folders, std::string& why,
                           const StepHook& step) {
    if (folders.empty()) return true;
    std::error_code ec;
    // A missing staged folder is found before the marker is written, so a refused commit has
    // swapped nothing.
    for (const auto& f : folders) {
        if (!fs::is_directory(fs::symlink_status(stagingOf(root, f.folder), ec))) {
            why = "no staged " + f.folder;
            return false;
        }
        // An aside copy from before is not ours to keep; the swap needs its name.
        restoreAside(root, f.folder);
        // Whatever is still aside after the restore is older than the live folder.
        drop(asideOf(root, f.folder));
    }
    // This is the point of no return: before it a restart discards the staged folders, after it a
    // restart puts them in place.
    if (!AtomicFile::Write(root / kMarkerFileName, markerText(folders))) {
        why = std::string("cannot write ") + kMarkerFileName;
        return false;
    }
    if (step) step("commit marked");
    return complete(root, folders, why, step);
}

ArchiveCommit::Recovery ArchiveCommit::recover(const fs::path& root, const StepHook& step) {
    Recovery r;
    std::error_code ec;
    const fs::path marker = root / kMarkerFileName;
    std::vector<std::string> committed;
    if (present(marker)) {
        std::ifstream in(marker, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        auto folders = parseMarker(text.str());
        if (!folders) {
            // Written whole by rename, so never half a marker; anything else is not ours.
            r.error = std::string("cannot read ") + kMarkerFileName;
            // Without a readable list nothing can be completed, so the staged folders are then
            // swept up below as leftovers. The error is still reported.
            fs::remove(marker, ec);
        } else if (complete(root, *folders, r.error, step)) {
            for (const auto& f : *folders) r.completed.push_back(f.folder);
        } else {
            return r; // the marker stays: the next try goes on from here
        }
    }
    // What a killed unzip, swap or commit left: the live folders stay.
    std::vector<fs::path> leftovers;
    // Names are collected first and handled after the loop, because renaming and deleting during
    // the walk could change which entries it visits. A name that is only the suffix, such as
    // ".old", is left alone.
    for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        for (std::string_view suffix : {kStaging, kAside})
            if (name.size() > suffix.size() && name.ends_with(suffix)) leftovers.push_back(it->path());
        // AtomicFile writes under this ending before its rename, so such a file is a write that
        // never finished.
        if (name.ends_with(".tmp")) fs::remove(it->path(), ec);
    }
    // Directory order is not fixed; sorting keeps the order of the removed list stable.
    std::sort(leftovers.begin(), leftovers.end());
    for (const auto& p : leftovers) {
        const std::string name = p.filename().string();
        // "Lua.old" becomes "Lua". If the restore renames it, the aside name is gone, so the check
        // below neither deletes it nor lists it as removed.
        if (name.ends_with(kAside)) restoreAside(root, name.substr(0, name.size() - kAside.size()));
        if (present(p)) {
            drop(p);
            r.removed.push_back(name);
        }
    }
    return r;
}

} // namespace zq
