// The Lua files refreshed from the content system instead of a zip.
#include "resources/update/zq_update_mgr_new.h"

#include "platform/base/log.h"
#include "platform/base/relative_path.h"
#include "platform/content/asset_load_operation.h"
#include "platform/content/content_system.h"
#include "platform/engine/text_asset.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/hotupdate/atomic_file.h"
#include "sdk/ga_names.h"

#include <cmath>
#include <filesystem>
#include <sstream>

namespace zq {

namespace fs = std::filesystem;

namespace {

constexpr const char* kIndexKey = "Lua/AllLuaFileNames";

void emptyLuaFolder() {
    const std::string folder = ZqUpdateMgrNew::GetFilePersistentPath("Lua");
    std::error_code ec;
    if (fs::is_directory(folder, ec)) AddressableAssetManager::DeleteAllFilesInFolder(folder);
    else fs::create_directories(folder, ec);
}

std::vector<std::string> indexKeys(const std::string& text) {
    std::vector<std::string> keys;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) keys.push_back(line);
    return keys;
}

std::string textOf(const std::shared_ptr<content::AssetLoadOperation>& op) {
    auto* t = dynamic_cast<const TextAsset*>(op->result.get());
    return t ? t->text : std::string();
}

} // namespace

Routine ZqUpdateMgrNew::ConfirmLuaUpdateByBundle() {
    content::ContentSystem* cs = content::ContentSystem::current();
    if (!cs) {
        failStage("InitGame ConfirmLuaUpdateByBundle: no content system");
        co_await waitForever();
    }
    EngineLog& log = EngineLog::instance();

    // 1-2: the index's bundle, downloaded when it is not cached.
    auto size = cs->getDownloadSize(kIndexKey);
    co_await WaitForAsyncOperation(size);
    const bool needUpdate = size->bytes > 0;
    cs->release(size);
    if (needUpdate) {
        emptyLuaFolder();
        auto download = cs->downloadDependencies(kIndexKey);
        co_await WaitForAsyncOperationAndUpdateProgress(download, 0.3f, 0.3f);
        cs->release(download);
    }

    // 3: nothing to do when the index is current and the files are in place.
    progress(0.6f, "60%");
    const std::string indexPath = GetFilePersistentPath(kIndexKey);
    std::error_code ec;
    const bool extracted = fs::exists(indexPath, ec);
    log.info("ZqUD AllLFilePath: " + indexPath);
    log.info(std::string("ZqUD LNeedUd: ") + (needUpdate ? "true" : "false"));
    log.info(std::string("ZqUD LExtracted: ") + (extracted ? "true" : "false"));
    if (!needUpdate && extracted) co_return;

    // 4: the index lists one script's asset key a line.
    emptyLuaFolder();
    auto index = cs->loadAsset(kIndexKey, AssetKind::TextAsset);
    co_await WaitForAsyncOperation(index);
    const std::string indexText = textOf(index);
    const std::vector<std::string> keys = indexKeys(indexText);

    // 5: every script loads at once; each is written under its own key, so
    // two scripts of one name in different folders keep their own files.
    std::vector<std::shared_ptr<content::AssetLoadOperation>> loads;
    for (const auto& key : keys) {
        if (!isSafeRelativePath(key)) {
            failStage("InitGame ConfirmLuaUpdateByBundle: the index names \"" + key +
                      "\", which is not a path inside the update folder");
            co_await waitForever();
        }
        loads.push_back(cs->loadAsset(key, AssetKind::TextAsset));
    }
    for (auto& l : loads) co_await WaitForAsyncOperation(l);

    // 6: the files, with the bar from 0.6 to 1 after the first and every tenth.
    for (std::size_t i = 0; i < loads.size(); ++i) {
        auto* script = dynamic_cast<const TextAsset*>(loads[i]->result.get());
        const fs::path file = GetFilePersistentPath(keys[i] + ".lua");
        fs::create_directories(file.parent_path(), ec);
        if (!script || !AtomicFile::Write(file, script->text)) {
            // Without all its files the index is not written: the next run refreshes again.
            failStage("InitGame ConfirmLuaUpdateByBundle: cannot store " + keys[i] + ".lua");
            co_await waitForever();
        }
        if (i % 10 == 0) {
            const double v = static_cast<double>(i + 1) * 0.4 / static_cast<double>(loads.size()) + 0.6;
            progress(static_cast<float>(v), std::to_string(static_cast<int>(std::ceil(v * 100))) + "%");
            log.info("InitGame ConfirmLuaUpdate failed !");
            co_await nextFrame();
        }
    }

    // 7: the index last, as the mark that the files are complete.
    for (auto& l : loads) cs->release(l);
    if (!AtomicFile::Write(indexPath, indexText)) {
        failStage("InitGame ConfirmLuaUpdateByBundle: cannot store the index");
        co_await waitForever();
    }
    cs->release(index);
    GATrack(ZqFw::GAEventType::GA_LOADING_UPDATE_SUCCESS, ZqFw::GAEventPropType::LOADING_UPDATE_SUCCESS,
            ZqFw::GAParamsType::LUA_FILE_UNZIP_SUCCESS);
}

} // namespace zq
