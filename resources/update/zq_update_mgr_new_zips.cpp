// The Lua and configuration archive steps of the content update.
#include "resources/update/zq_update_mgr_new.h"

#include "core/config/zq_cfg_mgr.h"
#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/base/log.h"
#include "resources/hotupdate/zip_hash_decision.h"
#include "resources/update/atomic_file.h"
#include "sdk/ga_names.h"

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

    const ZipSource source = chooseZipSource(packaged, stored, remote);
    if (source != ZipSource::Current) {
        EngineLog::instance().info(step.logLine);
        const std::string url = source == ZipSource::Packaged ? GetFileStreamingPath(zipName)
                                                              : AddressableUpdateAddress + "/" + zipName;
        auto zipOp = get(url);
        co_await WaitForWebRequest(zipOp, true, step.downloadFinishedRate, step.downloadOwnRate);
        std::vector<std::uint8_t> bytes;
        if (auto& h = zipOp->request()->downloadHandler()) bytes = h->data();

        // The folder is not emptied in place: the archive unpacks beside it
        // and replaces it whole. The hash text is the archive's SHA-256, so
        // downloaded code is checked before any of it is written.
        UnzipJob job{fs::path(PersistentPath), zipName, step.unzipedRate, step.currentUnzipRate, remote};
        UnzipResult result;
        co_await unzipBytes(std::move(job), std::move(bytes), &result);
        const fs::path hashPath = GetFilePersistentPath(hashName);
        std::error_code ec;
        if (!result.ok) {
            // Without a stored hash the next run replaces the folder again.
            fs::remove(hashPath, ec);
            failStage("InitGame " + zipName + ": " + result.error);
            co_await waitForever();
        }
        if (!AtomicFile::Write(hashPath, remote)) {
            fs::remove(hashPath, ec);
            failStage("InitGame " + zipName + ": cannot store " + hashName);
            co_await waitForever();
        }
        *replaced = true;
    }

    progress(step.endBar, std::string(step.endText));
    if (&step == &ZipUpdateStep::Config())
        GATrack(ZqFw::GAEventType::GA_LOADING_UPDATE_SUCCESS, ZqFw::GAEventPropType::LOADING_UPDATE_SUCCESS,
                ZqFw::GAParamsType::LUA_FILE_UNZIP_SUCCESS);
    co_await seconds(1.0f);
}

Routine ZqUpdateMgrNew::ConfirmLuaUpdateByZip() {
    bool replaced = false;
    co_await confirmZipUpdate(ZipUpdateStep::Lua(), &replaced);
    if (!replaced) co_return;
    // Within the pair the new scripts wait for the tables, so that they
    // never start on the old ones.
    if (inLuaAndConfig_) scriptsPending_ = true;
    else if (scriptsReplaced_) scriptsReplaced_();
}

Routine ZqUpdateMgrNew::ConfirmConfigUpdateByZip() {
    bool replaced = false;
    co_await confirmZipUpdate(ZipUpdateStep::Config(), &replaced);
    if (!replaced) co_return;
    if (tablesReplaced_) tablesReplaced_();
    else ZqCfgMgr::Init();
}

Routine ZqUpdateMgrNew::ConfirmLuaAndConfigUpdate() {
    scriptsPending_ = false;
    inLuaAndConfig_ = true;
    co_await ConfirmLuaUpdateByZip();
    co_await ConfirmConfigUpdateByZip();
    inLuaAndConfig_ = false;
    if (std::exchange(scriptsPending_, false) && scriptsReplaced_) scriptsReplaced_();
}

} // namespace zq
