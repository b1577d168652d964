// The preview chain's content part: the tool's catalog, the Lua files it
// delivers, the packaged bundles.
#include "devtools/preview/zq_prefab_sys_update_mgr.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "devtools/preview/lua_file_list.h"
#include "devtools/preview/zq_prefab_sys_data.h"
#include "devtools/preview/zq_prefab_sys_msg_controller.h"
#include "platform/base/log.h"
#include "platform/content/content_system.h"
#include "platform/engine/engine.h"
#include "platform/engine/text_asset.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/hotupdate/atomic_file.h"
#include "resources/update/loading_events.h"

#include <cmath>
#include <filesystem>
#include <set>

namespace zq {

namespace fs = std::filesystem;
using content::ContentOperation;
using content::ContentSystem;
using content::OperationStatus;

namespace {

ZqEventMgr& bus() { return ZqEventMgr::Instance(); }

// The two overloads tell whole values from fractions. Calls with a float spell out std::string,
// because a bare literal would match one overload better on the number and the other on the text,
// which is ambiguous.
void bar(std::int32_t whole, const char* text) { LoadingEvents::Progress(whole, text); }
void bar(float value, std::string text) { LoadingEvents::Progress(value, std::move(text)); }
void hint(const HintInfo& set) { LoadingEvents::Hint(set); }

// A packaged bundle name is a file of the package's "Bundles" folder.
bool plainName(const std::string& n) {
    // The name becomes part of a request address as well as of a file path, so separators, the
    // colon and the characters with a meaning in URLs are refused. The test for control characters
    // takes unsigned char; as signed values, the bytes of non-ASCII names would be negative and be
    // refused too.
    return !n.empty() && n != "." && n != ".." && n.find_first_of("/\\:%?#") == std::string::npos &&
           std::none_of(n.begin(), n.end(), [](unsigned char c) { return c < 0x20; });
}

// Makes the stored "Lua" folder empty without following a link in its place.
bool emptyLuaFolder(const fs::path& folder) {
    // Errors of the single steps are not looked at; the last line alone decides, by finding a real
    // and empty folder. symlink_status looks at the link itself, and remove deletes the link and
    // not what it points to. A plain file in the folder's place ends in false.
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(folder, ec))) fs::remove(folder, ec);
    if (fs::is_directory(fs::symlink_status(folder, ec)))
        AddressableAssetManager::DeleteAllFilesInFolder(folder.string());
    else fs::create_directories(folder, ec);
    return fs::is_directory(fs::symlink_status(folder, ec)) && fs::is_empty(folder, ec);
}

} // namespace

// ---- waits ----

ContentWait ZqPrefabSysUpdateMgr::contentWait() {
    // Shared set-up of every content wait in the chain. The clock refers to this component, so a
    // wait must not outlive it.
    ContentWait w;
    w.now = [this] { return now(); };
    // A content operation that failed is a failure of the update, not its end.
    w.haltOnFailedDone = true;
    // Tells two cases apart: an operation that ended with an error, with a general text if it gave
    // none, and one that is still not done when the wait gives up.
    w.failed = [](const ContentOperation& h) {
        EngineLog::instance().error(
            "ZqPrefabSysUpdateMgr: " +
            (h.isDone() ? h.error().empty() ? std::string("a content operation failed") : h.error()
                        : std::string("a content operation did not end within 60 s")));
    };
    // The same event as fail() sends, without a second log line, since the failed callback has
    // already written one.
    w.halted = [](double) { bus().SendEvent(ZqEventType::RG_CORE_RESOURCE_NOT_REACH); };
    return w;
}

Routine ZqPrefabSysUpdateMgr::WaitForAsyncOperation(std::shared_ptr<ContentOperation> operation) {
    // Callers use the operation's result right after this wait without testing for failure. They
    // rely on haltOnFailedDone to keep them from getting that far.
    co_await contentWait()(std::move(operation));
}

Routine
ZqPrefabSysUpdateMgr::WaitForAsyncOperationAndUpdateProgress(std::shared_ptr<ContentOperation> operation,
                                                             float finishedRate, float selfRate) {
    ContentWait w = contentWait();
    w.waiting = [finishedRate, selfRate](const ContentOperation& op) {
        // The operation fills the stretch from finishedRate to finishedRate + selfRate. With 0.3
        // and 0.3 and a progress of 0.25 the bar stands at 0.375 and the text, cut down, reads
        // 37%.
        const float v = finishedRate + selfRate * op.progress();
        bar(v, std::to_string(static_cast<int>(v * 100)) + "%");
    };
    co_await w(std::move(operation));
}

// ---- packaged bundles ----

Routine ZqPrefabSysUpdateMgr::readBundleNames(std::vector<std::string>* out) {
    // out must live until the routine ends; the callers own the vector and wait for it. Clearing
    // first means that each early return leaves an empty list.
    out->clear();
    auto op = get(StreamAssetsPath + "StreamingBundleNames.json");
    co_await waitFor(op);
    auto& log = EngineLog::instance();
    // A package without the list is a normal case, so this is information and not a failure, and
    // the chain goes on.
    if (!op->request()->isSuccess()) {
        log.info("ZqPrefabSysUpdateMgr: no StreamingBundleNames.json; no packaged bundles");
        co_return;
    }
    auto list = nlohmann::json::parse(op->request()->text(), nullptr, false);
    if (!list.is_array()) {
        log.warning("ZqPrefabSysUpdateMgr: StreamingBundleNames.json is not a list; no packaged bundles");
        co_return;
    }
    std::set<std::string> seen;
    for (const auto& n : list) {
        // An entry that is no string is dumped only to show it in the warning; it is skipped
        // whatever its text looks like.
        const std::string name = n.is_string() ? n.get<std::string>() : n.dump();
        if (!n.is_string() || !plainName(name)) {
            log.warning("ZqPrefabSysUpdateMgr: StreamingBundleNames.json names \"" + name +
                        "\", which is not a plain file name; skipped");
            continue;
        }
        // insert reports false for a name already seen, so a repeated name is copied once and the
        // order of the list is kept.
        if (seen.insert(name).second) out->push_back(name);
    }
}

Routine ZqPrefabSysUpdateMgr::CopyBundleFromStreamingAssetToPersistent() {
    auto& b = bus();
    hint(LoadingTextInfo.ExtractResource);
    bar(std::int32_t{0}, "0%");
    b.SendEvent(ZqEventType::RG_CORE_UPDATE_LOADING_SUB_HINT,
                Value(LoadingTextInfo.ExtractResource.SubHintOrEmpty()));
    std::vector<std::string> names;
    co_await readBundleNames(&names);
    std::error_code ec;
    // Made once up front, since the writes below go straight into this folder. A folder that
    // exists already is no error.
    fs::create_directories(PersistentPath + "Bundles", ec);
    const std::size_t n = names.size();
    // One bundle at a time. A failed read or write is logged and the loop goes on, so a single bad
    // bundle does not stop the extraction. With no names the body does not run, which also keeps
    // the division by n from meeting zero.
    for (std::size_t i = 0; i < n; ++i) {
        auto op = get(StreamAssetsPath + "Bundles/" + names[i]);
        co_await waitFor(op);
        if (op->request()->isSuccess()) {
            const auto& h = op->request()->downloadHandler();
            const std::string bytes = h ? std::string(h->data().begin(), h->data().end()) : std::string();
            if (!AtomicFile::Write(PersistentPath + "Bundles/" + names[i], bytes))
                EngineLog::instance().error("ZqPrefabSysUpdateMgr: cannot store the packaged bundle " +
                                            names[i]);
        } else {
            EngineLog::instance().warning("ZqPrefabSysUpdateMgr: the packaged bundle " + names[i] +
                                          " could not be read; skipped");
        }
        // The step counts whether or not the copy worked; the text rounds up.
        const std::size_t percent = ((i + 1) * 100 + n - 1) / n;
        // With three bundles the texts are 34%, 67% and 100%, while the bar gets the exact
        // fraction.
        bar(static_cast<float>(i + 1) / static_cast<float>(n), std::to_string(percent) + "%");
    }
}

// ---- the catalog, the Lua files, the groups ----

Routine ZqPrefabSysUpdateMgr::AddressableInitCor() {
    auto& b = bus();
    hint(LoadingTextInfo.AddressableInit);
    bar(std::int32_t{0}, "0%");
    b.SendEvent(ZqEventType::RG_CORE_UPDATE_LOADING_SUB_HINT, Value(std::string()));

    // Tested here once for the whole chain: ConfirmCatalogIsLatest and ConfirmLuaUpdate
    // dereference the current system without asking again.
    ContentSystem* cs = ContentSystem::current();
    if (!cs) {
        fail("no content system");
        co_await halt();
    }
    // The packaged bundles come from their stored copies; the catalog, its
    // hash and the other bundles only from the tool's address.
    AddressableAssetManager::StreamingBundlesDictionary.clear();
    // The list is read again rather than kept from the extraction, because on later starts the
    // extraction does not run.
    std::vector<std::string> names;
    co_await readBundleNames(&names);
    for (const auto& name : names)
        AddressableAssetManager::StreamingBundlesDictionary[name] = PersistentPath + "Bundles/" + name;
    AddressableAssetManager::SetInternalTransform();
    // Set before the catalog is confirmed, and set anew on each run, since the tool's host may
    // have changed before a retry.
    cs->contentAddress = AddressableUpdateAddress;
    const std::string stored = PersistentPath + "Bundles";
    // The chain can run more than once against the same content system, so the folder is added
    // only if it is not there yet.
    if (std::find(cs->packageFolders.begin(), cs->packageFolders.end(), stored) == cs->packageFolders.end())
        cs->packageFolders.push_back(stored);

    co_await ConfirmCatalogIsLatest();

    // ConfirmCatalogIsLatest ends at 0.15 when there is no catalog to update and near 0.3 when
    // there is; this brings both to the same point.
    bar(0.3f, std::string("30%"));
    // Comes after the catalog is in place and before ResVersion and the fetch groups are read
    // below.
    co_await AddressableAssetManager::InitAddressableSystemConfig(ClientIdInt);
    CurrentResVersion = AddressableAssetManager::ResVersion;

    co_await ConfirmLuaUpdate();

    bar(std::int32_t{1}, "100%");
    const auto& fetch = AddressableAssetManager::FetchInfoDictionary;
    std::vector<std::string> list;
    // Joined in this order, so A1 is asked for before A2 and B. A group the configuration does not
    // name is passed over.
    for (const char* group : {"A1", "A2", "B"})
        if (auto it = fetch.find(group); it != fetch.end())
            list.insert(list.end(), it->second.begin(), it->second.end());
    std::vector<std::vector<std::string>> groups;
    SplitDownloadList(list, groups);
    // Read at once: a loaded catalog answers sizes in the call.
    TotalSize = list.empty() ? 0 : std::max<std::int64_t>(0, LoadingEvents::DownloadSizeNow(*cs, list));
    DownloadedSize = 0;
    // With nothing to fetch the download step is skipped and the chain goes straight on to group
    // C.
    if (TotalSize != 0) {
        bar(std::int32_t{0}, "0%");
        // The flag may still be set from a run that gave up, so it is cleared before each attempt.
        // The awaited routine returns no value; the flag is how this step learns that it must
        // halt.
        downloadFailed_ = false;
        co_await DownloadDependenciesByConfigCor(0, list, groups, true, false);
        if (downloadFailed_) co_await halt();
    }

    // Group C is only measured and split here; its download is not started in this step. From here
    // on TotalSize and DownloadedSize describe C and no longer the groups above.
    if (auto it = fetch.find("C"); it != fetch.end()) {
        CBundleList = it->second;
        auto size = cs->getDownloadSize(CBundleList);
        co_await WaitForAsyncOperation(size);
        TotalSize = size->bytes;
        DownloadedSize = 0;
        cs->release(size);
        // SplitDownloadList appends, so without the clear a restarted chain would hold the groups
        // of C twice.
        _splitCBundleDownloadList.clear();
        SplitDownloadList(CBundleList, _splitCBundleDownloadList);
        _cBundleDownloadIndex = 0;
    }

    hint(LoadingTextInfo.LoadingEnd);
    // Sent last and in this order, after the C fields are set, so that handlers find them filled.
    b.SendEvent(ZqEventType::PREFAB_UPDATEADDRESSABLE_END);
    b.SendEvent(ZqEventType::PREFAB_CLIENTREADY);
}

Routine ZqPrefabSysUpdateMgr::ConfirmCatalogIsLatest() {
    ContentSystem& cs = *ContentSystem::current();
    co_await WaitForAsyncOperation(cs.initialize());

    // Read before the old catalogs are removed, so a missing or malformed version stops the step
    // with the loaded catalogs untouched.
    auto version = ZqPrefabSysData::Instance().GetText(ZqPrefabSysData::CODE_targetCatalogVersion);
    if (!version || !ZqPrefabSysMsgController::IsCatalogVersion(*version)) {
        fail("no catalog version to load (code 1002)");
        co_await halt();
    }
    // Catalogs loaded earlier go first, so that keys are looked up in the tool's catalog and not
    // in one left from before.
    cs.removeAllCatalogs();
    auto load = cs.loadCatalog(AddressableUpdateAddress + "/catalog_" + *version + ".json");
    // The load takes the bar from 0 to 0.15. The check after it holds it at 0.15, and an update,
    // if there is one, takes it on to 0.3.
    co_await WaitForAsyncOperationAndUpdateProgress(load, 0.0f, 0.15f);
    cs.release(load);

    auto check = cs.checkForCatalogUpdates();
    co_await WaitForAsyncOperationAndUpdateProgress(check, 0.15f, 0.0f);
    if (!check->catalogs.empty()) {
        auto update = cs.updateCatalogs(check->catalogs);
        co_await WaitForAsyncOperationAndUpdateProgress(update, 0.15f, 0.15f);
        cs.release(update);
    }
    // Released only now, because its list of catalogs is what the update was started with.
    cs.release(check);
}

Routine ZqPrefabSysUpdateMgr::ConfirmLuaUpdate() {
    ContentSystem& cs = *ContentSystem::current();
    auto& log = EngineLog::instance();

    // 1: the list's bundle, fetched when it changed.
    auto size = cs.getDownloadSize(kLuaListKey);
    co_await WaitForAsyncOperation(size);
    // The size must be read before the operation is released. More than zero bytes to download
    // means that the list's bundle is new.
    const bool changed = size->bytes > 0;
    cs.release(size);
    if (changed) {
        auto download = cs.downloadDependencies(kLuaListKey);
        co_await WaitForAsyncOperationAndUpdateProgress(download, 0.3f, 0.3f);
        cs.release(download);
    }
    bar(0.6f, std::string("60%"));

    // 2: nothing to do while the stored files are complete and current.
    const fs::path listPath = PersistentPath + kLuaListKey;
    std::error_code ec;
    // Both tests are needed. After an update that broke off, the bundle may already be downloaded
    // and so look unchanged, but the missing list shows that the files still have to be written.
    if (!changed && fs::is_regular_file(listPath, ec)) co_return;

    // 3: the list, checked whole before anything stored is touched.
    auto listLoad = cs.loadAsset(kLuaListKey, AssetKind::TextAsset);
    co_await WaitForAsyncOperation(listLoad);
    // The cast gives null for a missing result as well as for an asset of another type; both reach
    // the parser as an empty text.
    const auto* listAsset = dynamic_cast<const TextAsset*>(listLoad->result.get());
    const std::string listText = listAsset ? listAsset->text : std::string();
    LuaFileList files;
    // The reason is carried out of the handler because C++ does not allow co_await inside a catch
    // block, and the step has to wait on halt().
    std::string refused;
    try {
        files = LuaFileList::Parse(listText);
    } catch (const std::exception& e) {
        refused = e.what();
    }
    if (!refused.empty()) {
        cs.release(listLoad);
        fail("the Lua list is refused: " + refused + "; the stored files are kept");
        co_await halt();
    }

    // 4: every file at once; each lands under its own key.
    auto entries = cs.loadAssets(files.keys, AssetKind::TextAsset);
    co_await WaitForAsyncOperation(entries);
    // The pointers lead into the assets that entries holds, so entries must not be released until
    // the last file is stored.
    std::vector<std::pair<std::string, const TextAsset*>> texts;
    for (const auto& r : entries->results) {
        const auto* t = dynamic_cast<const TextAsset*>(r.asset.get());
        if (!files.contains(r.address) || !t) {
            log.warning("ZqPrefabSysUpdateMgr: a loaded Lua entry " + r.address +
                        " is not in the list; skipped");
            continue;
        }
        // Every size is checked in this loop, before the folder is emptied, so one oversized file
        // leaves the stored set whole.
        if (t->text.size() > LuaFileList::kMaxFileBytes) {
            cs.release(entries);
            cs.release(listLoad);
            fail("the Lua file " + r.address + " is larger than " +
                 std::to_string(LuaFileList::kMaxFileBytes) +
                 " bytes; the update is refused and the stored files are kept");
            co_await halt();
        }
        texts.emplace_back(r.address, t);
    }

    // 5: the files, with the bar from 0.6 to 1 after the first and every tenth.
    if (!emptyLuaFolder(PersistentPath + "Lua")) {
        fail("the stored Lua folder cannot be emptied");
        co_await halt();
    }
    const std::size_t n = texts.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!LuaFileList::Store(PersistentPath, texts[i].first, texts[i].second->text)) {
            // Without all its files the list is not written: the next update writes them again.
            fail("cannot store " + LuaFileList::StoredPath(texts[i].first));
            co_await halt();
        }
        if (i % 10 == 0) {
            // With 25 files the first gives 0.616 and shows 62%, the eleventh 0.776 and 78%, the
            // twenty-first 0.936 and 94%. The caller sets the full 100% afterwards.
            const double v = 0.6 + static_cast<double>(i + 1) * 0.4 / static_cast<double>(n);
            bar(static_cast<float>(v), std::to_string(static_cast<int>(std::ceil(v * 100))) + "%");
            // Gives the loading screen a frame to draw the new value; without it a long list would
            // be written in one go with the bar standing still.
            co_await nextFrame();
        }
    }

    // 6: the list last, as the mark that the files are complete.
    cs.release(entries);
    // The text is written as it was received and not rebuilt from the parsed keys, so the stored
    // list matches the delivered one.
    if (!AtomicFile::Write(listPath, listText)) {
        fail("cannot store the Lua list");
        co_await halt();
    }
    cs.release(listLoad);
}

} // namespace zq
