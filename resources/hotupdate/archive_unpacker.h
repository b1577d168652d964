#pragma once
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/main_thread.h"

namespace zq {

// One archive to unpack into persistent storage, with the bar band its
// progress fills. "Lua.zip" unpacks into the folder "Lua".
struct UnzipJob {
    std::filesystem::path persistentRoot;
    std::string zipFileName;
    float unzipedRate = 0.0f;      // bar value at which the band starts
    float currentUnzipRate = 1.0f; // the band is 1 / this wide
    // The SHA-256 hex the archive must have before anything is unpacked.
    // None only where the caller vouches for the bytes (the package's own
    // archive, a version tag the build accepts); any text that is not the
    // archive's digest, the empty one included, refuses it.
    std::optional<std::string> expectedDigest;
    // Leave the unpacked folder staged as "<folder>.staging" for ArchiveCommit
    // instead of swapping it in.
    bool stageOnly = false;
};

struct UnzipResult {
    bool ok = false;
    // Nothing was unpacked: the archive could not be stored or did not match its digest.
    bool refused = false;
    std::string error; // for the one log line of a failure
};

// Unpacks archives on a worker thread, one at a time, while the frames go on.
//
// The worker unpacks into "<folder>.staging" and, only when every entry is
// written, swaps it in for the live folder with one rename, so a client
// killed at any moment finds the complete old folder or the complete new
// one; or, for a job that only stages, leaves it there for ArchiveCommit. It reports each entry as an action in the queue, which the frame step
// runs one per frame on the main thread; the done flag is the last thing the
// worker writes. Actions still queued when an unzip ends stay and run during
// the next unzip, with that unzip's band.
class ArchiveUnpacker {
public:
    using BarSink = std::function<void(float bar, const std::string& text)>;
    // Runs on the worker after unpacking, before the swap (tests pause it there).
    using WorkerHook = std::function<void(const UnzipJob&)>;

    explicit ArchiveUnpacker(BarSink sink, WorkerHook beforeCommit = {});
    ~ArchiveUnpacker(); // waits for a running worker
    ArchiveUnpacker(const ArchiveUnpacker&) = delete;
    ArchiveUnpacker& operator=(const ArchiveUnpacker&) = delete;

    // Set while no unzip runs.
    bool unzipSuccess() const { return unzipSuccess_.load(std::memory_order_acquire); }

    // Main thread. Writes the archive's bytes under its name and starts the
    // worker. Refused (false, nothing touched) while a worker still runs: the
    // caller waits frame by frame for it to end first.
    bool start(UnzipJob job, const std::vector<std::uint8_t>& archiveBytes);

    // Main thread, once per frame while waiting: none while the worker runs,
    // then its result, once.
    std::optional<UnzipResult> poll();

    // Main thread, each frame: at most one queued action, only while an unzip runs.
    void frameStep();

    std::size_t queuedActions() const { return actions_.size(); }

    static float barFor(float unzipedRate, float currentUnzipRate, std::int32_t index, std::int32_t count);
    // The bar as "<ceiling of bar x 100>%".
    static std::string percentText(float bar);
    // The folder an archive unpacks into ("Lua.zip" -> "Lua").
    static std::string folderOf(const std::string& zipFileName);

private:
    void doUnzip(UnzipJob job);
    void runAction(std::int32_t index, std::int32_t count);

    BarSink sink_;
    WorkerHook beforeCommit_;
    MainThreadQueue actions_;
    std::atomic<bool> unzipSuccess_{true};
    std::thread worker_;
    // The band of the running unzip: main thread only.
    float unzipedRate_ = 0.0f;
    float currentUnzipRate_ = 1.0f;
    std::mutex resultMu_;
    std::optional<UnzipResult> result_;
};

} // namespace zq
