/*
 * Stores an archive, unpacks it on a worker thread and hands progress and result back to the main
 * thread. start writes the file and launches doUnzip, which checks the digest, unpacks into the
 * staged folder and swaps it in unless the job only stages. Progress crosses threads as queued
 * actions that frameStep runs, and the result crosses under a mutex. The atomic flag ties this
 * together: the worker sets it last, and poll and start join the thread only after seeing it set.
 */
#include "resources/hotupdate/archive_unpacker.h"

#include <fcntl.h>
#include <stdio.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "resources/hotupdate/archive_commit.h"
#include "resources/hotupdate/archive_digest.h"
#include "resources/zip/zip_helper.h"

namespace fs = std::filesystem;

namespace zq {

namespace {

fs::path stagingOf(const fs::path& root, const std::string& folder) {
    return ArchiveCommit::stagingOf(root, folder);
}
fs::path asideOf(const fs::path& root, const std::string& folder) { return ArchiveCommit::asideOf(root, folder); }

bool writeAll(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Buffered bytes may fail only when flushed, so the stream is closed before its state is
    // tested. A failed open ends up in the same test.
    out.close();
    if (out) return true;
    std::error_code ec;
    fs::remove(p, ec); // a full disk must not keep half an archive
    return false;
}

// Makes the staged folder the live one in one step. Where the file system
// cannot exchange two names, the live folder is renamed aside first; the next
// start puts it back if we die between the two renames.
bool commit(const fs::path& root, const std::string& folder, std::string& why) {
    const fs::path live = root / folder, staged = stagingOf(root, folder);
    std::error_code ec;
    // On a first install there is nothing to exchange with, so a plain rename is enough.
    if (!fs::exists(fs::symlink_status(live, ec))) {
        fs::rename(staged, live, ec);
        if (ec) why = "cannot move the unpacked folder in place: " + ec.message();
        return !ec;
    }
    // Both names exist throughout the exchange, so there is no moment without a live folder. Any
    // failure falls through to the two renames below.
    if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, live.c_str(), RENAME_EXCHANGE) == 0) {
        ZipHelper().DeleteFolder(staged.string()); // now the old files
        return true;
    }
    const fs::path aside = asideOf(root, folder);
    ZipHelper().DeleteFolder(aside.string());
    fs::rename(live, aside, ec);
    // If this second rename fails, the old folder stays under its aside name until restoreAside
    // puts it back.
    if (!ec) fs::rename(staged, live, ec);
    if (ec) {
        why = "cannot move the unpacked folder in place: " + ec.message();
        return false;
    }
    ZipHelper().DeleteFolder(aside.string());
    return true;
}

} // namespace

ArchiveUnpacker::ArchiveUnpacker(BarSink sink, WorkerHook beforeCommit)
    : sink_(std::move(sink)), beforeCommit_(std::move(beforeCommit)) {}

ArchiveUnpacker::~ArchiveUnpacker() {
    // Destroying a thread that is still joinable would end the process, and the worker uses this
    // object's members.
    if (worker_.joinable()) worker_.join();
}

float ArchiveUnpacker::barFor(float unzipedRate, float currentUnzipRate, std::int32_t index,
                              std::int32_t count) {
    // With a start of 0.5, a rate of 4 and entry 5 of 10, the bar is 0.5 + 5 / 40 = 0.625, which
    // percentText shows as "63%".
    return unzipedRate + static_cast<float>(index) / (currentUnzipRate * static_cast<float>(count));
}

std::string ArchiveUnpacker::percentText(float bar) {
    return std::to_string(static_cast<int>(std::ceil(bar * 100.0f))) + "%";
}

std::string ArchiveUnpacker::folderOf(const std::string& zipFileName) {
    const std::string ext = ".zip";
    // The ending is case-sensitive, and a name that is only ".zip" is kept whole.
    if (zipFileName.size() > ext.size() &&
        zipFileName.compare(zipFileName.size() - ext.size(), ext.size(), ext) == 0)
        return zipFileName.substr(0, zipFileName.size() - ext.size());
    return zipFileName;
}

bool ArchiveUnpacker::start(UnzipJob job, const std::vector<std::uint8_t>& archiveBytes) {
    if (!unzipSuccess()) return false;
    // A finished worker still has to be joined, as assigning to a joinable thread would end the
    // process. A result that nobody polled is dropped next.
    if (worker_.joinable()) worker_.join();
    {
        std::lock_guard lk(resultMu_);
        result_.reset();
    }
    const std::string folder = folderOf(job.zipFileName);
    // An earlier swap may have left the live folder aside; it goes back before new work on that
    // folder begins.
    ArchiveCommit::restoreAside(job.persistentRoot, folder);
    unzipSuccess_.store(false, std::memory_order_release);
    if (!writeAll(job.persistentRoot / job.zipFileName, archiveBytes)) {
        // A failed write still returns true: the job was accepted, and its failure arrives through
        // poll like any other.
        std::lock_guard lk(resultMu_);
        result_ = UnzipResult{false, true, "cannot write " + job.zipFileName};
        unzipSuccess_.store(true, std::memory_order_release);
        return true;
    }
    // Set before the worker exists, and read only by actions on the main thread, so these need no
    // lock.
    unzipedRate_ = job.unzipedRate;
    currentUnzipRate_ = job.currentUnzipRate;
    worker_ = std::thread([this, job = std::move(job)]() mutable { doUnzip(std::move(job)); });
    return true;
}

std::optional<UnzipResult> ArchiveUnpacker::poll() {
    if (!unzipSuccess()) return std::nullopt;
    if (worker_.joinable()) worker_.join();
    std::lock_guard lk(resultMu_);
    // The exchange empties the slot, so a second poll returns nothing.
    return std::exchange(result_, std::nullopt);
}

void ArchiveUnpacker::frameStep() {
    if (unzipSuccess()) return;
    actions_.drainOne();
}

void ArchiveUnpacker::runAction(std::int32_t index, std::int32_t count) {
    const float bar = barFor(unzipedRate_, currentUnzipRate_, index, count);
    if (sink_) sink_(bar, percentText(bar));
}

void ArchiveUnpacker::doUnzip(UnzipJob job) {
    const fs::path archive = job.persistentRoot / job.zipFileName;
    const std::string folder = folderOf(job.zipFileName);
    const fs::path staged = stagingOf(job.persistentRoot, folder);
    UnzipResult result;
    std::error_code ec;
    // The digest is taken from the file as stored on disk, so damage while writing it is caught
    // too.
    if (job.expectedDigest && !ArchiveDigest::matches(archive, *job.expectedDigest)) {
        result.refused = true;
        result.error = job.zipFileName + " does not match its hash";
    } else {
        ZipHelper zip;
        zip.DeleteFolder(staged.string()); // what a killed run left
        zip.unZipProgress.add(Delegate<void(const ZipHelper&, const UnZipProgressEventArgs&)>::from(
            [this](const ZipHelper&, const UnZipProgressEventArgs& e) {
                // The numbers are copied because the action runs in a later frame, when the event
                // object may be gone.
                const std::int32_t index = e.Index, count = e.Count;
                actions_.post([this, index, count] { runAction(index, count); });
            }));
        result.ok = zip.UnZip(archive.string(), staged.string());
        if (!result.ok) result.error = "unzip of " + job.zipFileName + " failed: " + zip.lastError();
    }
    // The archive is removed after success, failure or refusal alike; only the folder is kept.
    fs::remove(archive, ec);
    if (result.ok) {
        // The hook also runs for jobs that only stage.
        if (beforeCommit_) beforeCommit_(job);
        if (!job.stageOnly) result.ok = commit(job.persistentRoot, folder, result.error);
    }
    if (!result.ok) ZipHelper().DeleteFolder(staged.string());
    {
        std::lock_guard lk(resultMu_);
        result_ = std::move(result);
    }
    // The release store pairs with the acquire load in unzipSuccess, so a main thread that sees
    // true also sees everything the worker wrote.
    unzipSuccess_.store(true, std::memory_order_release);
}

} // namespace zq
