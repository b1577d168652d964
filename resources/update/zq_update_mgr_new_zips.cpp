// The Lua and configuration archive steps of the content update.
#include "resources/update/zq_update_mgr_new.h"

#include "core/config/zq_cfg_mgr.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/base/log.h"
#include "resources/hotupdate/zip_hash_decision.h"
#include "resources/hotupdate/archive_commit.h"
#include "sdk/ga_names.h"

#include <algorithm>
#include <filesystem>
#include <utility>

namespace zq {

namespace fs = std::filesystem;

ArchiveUnpacker& ZqUpdateMgrNew::unpacker() {
    if (!unpacker_)
        unpacker_ = std::make_unique<ArchiveUnpacker>(
            [this](float bar, const std::string& text) { progress(bar, text); },
            [this](const UnzipJob& job) {
                if (unzipHook_) unzipHook_(job);
            });
    return *unpacker_;
}

void ZqUpdateMgrNew::update() {
    if (unpacker_) unpacker_->frameStep();
}

void ZqUpdateMgrNew::progress(float bar, const std::string& text) {
    auto& b = ZqEventMgr::Instance();
    b.SendEvent(ZqEventType::RG_CORE_UPDATE_LOADING_PROGRESS_BAR, bar);
    b.SendEvent(ZqEventType::RG_CORE_UPDATE_LOADING_PROGRESS_TEXT, Value(text));
}

Routine ZqUpdateMgrNew::unzipBytes(UnzipJob job, std::vector<std::uint8_t> bytes, UnzipResult* out) {
    ArchiveUnpacker& u = unpacker();
    // A run stopped by a restart leaves its worker going: never a second one into the same folder.
    while (!u.unzipSuccess()) co_await nextFrame();
    u.poll(); // the stopped run's result, nobody's now
    _unzipSuccess = false;
    u.start(std::move(job), bytes);
    std::optional<UnzipResult> r;
    while (!(r = u.poll())) co_await nextFrame();
    _unzipSuccess = true;
    *out = std::move(*r);
}

Routine ZqUpdateMgrNew::confirmZipUpdate(const ZipUpdateStep& step, bool* replaced) {
    *replaced = false;
    const std::string hashName(step.hashFileName), zipName(step.zipFileName);

    auto packagedOp = get(GetFileStreamingPath(hashName));
    co_await waitFor(packagedOp);
    const std::string packaged =
        packagedOp->request()->isSuccess() ? packagedOp->request()->text() : std::string();

    std::optional<std::string> stored;
    if (persistentFileExists(hashName)) {
        auto storedOp = get("file://" + GetFilePersistentPath(hashName));
        co_await waitFor(storedOp);
        stored = storedOp->request()->isSuccess() ? storedOp->request()->text() : std::string();
    }

    auto remoteOp = get(AddressableUpdateAddress + "/" + hashName);
    co_await WaitForWebRequest(remoteOp, true, 0, 0);
    const std::string remote = remoteOp->request()->text();

    // An empty text names no version: taken as one it would switch the check
    // off and match any archive, so it is a failed download.
    const HashTextKind kind = hashTextKind(remote);
    if (kind == HashTextKind::Blank) {
        failPair("InitGame " + hashName + ": the content address sent an empty hash text");
        co_await waitForever();
    }
    const ZipSource source = chooseZipSource(packaged, stored, remote);
    if (source != ZipSource::Current) {
        if (kind == HashTextKind::Tag && Settings().requireArchiveDigest) {
            failPair("InitGame " + zipName + ": the hash text is a version tag, not a SHA-256 digest, "
                     "and this build requires digests (requireArchiveDigest)");
            co_await waitForever();
        }
        EngineLog::instance().info(step.logLine);
        const std::string url = source == ZipSource::Packaged ? GetFileStreamingPath(zipName)
                                                              : AddressableUpdateAddress + "/" + zipName;
        auto zipOp = get(url);
        co_await WaitForWebRequest(zipOp, true, step.downloadFinishedRate, step.downloadOwnRate);
        std::vector<std::uint8_t> bytes;
        if (auto& h = zipOp->request()->downloadHandler()) bytes = h->data();

        // A digest is checked before any byte is unpacked; a version tag can
        // only say which version it is.
        if (kind == HashTextKind::Tag)
            EngineLog::instance().info("InitGame " + zipName +
                                       ": the hash text is a version tag, not a SHA-256 digest: "
                                       "the archive is not verified");
        // The folder is not emptied in place: the archive unpacks beside it
        // and is put in place whole, with its hash text, by the commit.
        UnzipJob job;
        job.persistentRoot = fs::path(PersistentPath);
        job.zipFileName = zipName;
        job.unzipedRate = step.unzipedRate;
        job.currentUnzipRate = step.currentUnzipRate;
        if (kind == HashTextKind::Digest) job.expectedDigest = remote;
        job.stageOnly = true;
        UnzipResult result;
        co_await unzipBytes(std::move(job), std::move(bytes), &result);
        if (!result.ok) {
            // A refused download leaves the installed version as it was, and
            // its hash text with it; a failed unzip makes the next run unpack again.
            std::error_code ec;
            if (!result.refused) fs::remove(GetFilePersistentPath(hashName), ec);
            failPair("InitGame " + zipName + ": " + result.error);
            co_await waitForever();
        }
        staged_.push_back({std::string(step.folderName), hashName, remote});
        *replaced = true;
        // Alone, a step puts its own folder in place; within the pair the
        // commit waits for the other step.
        if (!inLuaAndConfig_ && !commitStaged()) co_await waitForever();
    }

    progress(step.endBar, std::string(step.endText));
    if (&step == &ZipUpdateStep::Config())
        GATrack(ZqFw::GAEventType::GA_LOADING_UPDATE_SUCCESS, ZqFw::GAEventPropType::LOADING_UPDATE_SUCCESS,
                ZqFw::GAParamsType::LUA_FILE_UNZIP_SUCCESS);
    co_await seconds(1.0f);
}

void ZqUpdateMgrNew::updateStep(std::string_view name) {
    if (updateStepHook_) updateStepHook_(name);
}

bool ZqUpdateMgrNew::commitStaged() {
    std::string why;
    const bool ok = ArchiveCommit::commit(fs::path(PersistentPath), staged_, why,
                                          [this](std::string_view s) { updateStep(s); });
    // After a failure the marker (when written) names the staged folders: the
    // next start or retry completes the commit, so nothing is dropped here.
    staged_.clear();
    if (!ok) failStage("InitGame: the new scripts and tables could not be put in place: " + why);
    return ok;
}

void ZqUpdateMgrNew::dropStaged() {
    for (const auto& s : staged_) ArchiveCommit::discard(fs::path(PersistentPath), s.folder);
    staged_.clear();
}

void ZqUpdateMgrNew::failPair(const std::string& why) {
    dropStaged();
    failStage(why);
}

void ZqUpdateMgrNew::handOverScripts() {
    if (scriptsReplaced_) scriptsReplaced_();
}

void ZqUpdateMgrNew::handOverTables() {
    if (tablesReplaced_) tablesReplaced_();
    else ZqCfgMgr::Init();
}

Routine ZqUpdateMgrNew::ConfirmLuaUpdateByZip() {
    bool replaced = false;
    co_await confirmZipUpdate(ZipUpdateStep::Lua(), &replaced);
    if (replaced && !inLuaAndConfig_) handOverScripts();
}

Routine ZqUpdateMgrNew::ConfirmConfigUpdateByZip() {
    bool replaced = false;
    co_await confirmZipUpdate(ZipUpdateStep::Config(), &replaced);
    if (replaced && !inLuaAndConfig_) handOverTables();
}

Routine ZqUpdateMgrNew::ConfirmLuaAndConfigUpdate() {
    // A worker of a stopped run must end before the folders are looked at.
    while (!unpacker().unzipSuccess()) co_await nextFrame();
    unpacker().poll();
    // A commit this run could not finish (the start completes one a killed
    // run left, before the Lua host starts) is completed first.
    auto recovered = ArchiveCommit::recover(fs::path(PersistentPath));
    if (!recovered.error.empty()) {
        failStage("InitGame: an interrupted update could not be completed: " + recovered.error);
        co_await waitForever();
    }
    auto has = [&](std::string_view folder) {
        return std::find(recovered.completed.begin(), recovered.completed.end(), folder) !=
               recovered.completed.end();
    };
    bool scripts = has(ZipUpdateStep::Lua().folderName), tables = has(ZipUpdateStep::Config().folderName);

    // Both archives are staged first and put in place together, so that the
    // scripts never start on tables of another version.
    staged_.clear();
    inLuaAndConfig_ = true;
    co_await ConfirmLuaUpdateByZip();
    if (!staged_.empty()) updateStep("Lua staged");
    co_await ConfirmConfigUpdateByZip();
    inLuaAndConfig_ = false;
    for (const auto& s : staged_) {
        scripts = scripts || s.folder == ZipUpdateStep::Lua().folderName;
        tables = tables || s.folder == ZipUpdateStep::Config().folderName;
    }
    if (!staged_.empty() && !commitStaged()) co_await waitForever();
    if (tables) handOverTables();
    if (scripts) handOverScripts();
}

} // namespace zq
