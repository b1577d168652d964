/*
 * Turns addresses into assets through one table of counted load handles. LoadAsync redirects the
 * address, then either joins the entry already held for it or asks the content system for a new
 * handle; Release lowers the count and gives the handle back at zero. A load that cannot finish
 * inside the call reports later through a completion listener. Entries are keyed by the redirected
 * address, so InitAddressableSystemConfig has to fill the address map before loads that rely on
 * it. Apart from loading, SetCustomUrls rewrites the places that content is fetched from.
 */
#include "resources/assets/addressable_asset_manager.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/base/log.h"
#include "platform/content/content_system.h"
#include "platform/engine/text_asset.h"
#include "resources/assets/asset_errors.h"
#include "resources/files/file_utils.h"

#include <nlohmann/json.hpp>

#include <filesystem>

namespace zq {

using content::AssetLoadOperation;
using content::ContentSystem;
using content::OperationStatus;

std::map<std::string, std::vector<std::string>> AddressableAssetManager::FetchInfoDictionary;
std::map<std::string, std::string> AddressableAssetManager::StreamingBundlesDictionary;
std::set<std::string> AddressableAssetManager::DownloadedAssets;
// The configuration file may replace this starting value; Reset writes the same number again, so
// the two places belong together.
std::int32_t AddressableAssetManager::MeanwhileDownloadCount = 10;
std::string AddressableAssetManager::ResVersion;
std::unordered_map<std::string, std::string, AddressHash> AddressableAssetManager::AddressMapDictionary;
std::unordered_map<std::string, AsyncOperationHandleCount, AddressHash>
    AddressableAssetManager::AsyncOperationHandleCountDictionary;
int AddressableAssetManager::handOvers_ = 0;
std::vector<std::shared_ptr<AssetLoadOperation>> AddressableAssetManager::keptForHandOver_;
bool AddressableAssetManager::NeedReplaceAddressableUpdateAddress = false;
std::string AddressableAssetManager::AddressableUpdateAddress;

namespace {

// Looked up on each call and not cached, so a load made while there is no content system throws
// instead of following a null pointer.
ContentSystem& contentSystem() {
    ContentSystem* cs = ContentSystem::current();
    if (!cs) throw InvalidOperationError("Please Init Addressable First");
    return *cs;
}

[[noreturn]] void throwCast(const Asset& a, AssetKind kind) {
    throw InvalidCastError(std::string("cannot use a ") + assetKindName(a.kind()) + " as a " +
                           assetKindName(kind));
}

// The asset as the asked kind: the same pointer, or an invalid cast.
inline const std::shared_ptr<Asset>& convert(const std::shared_ptr<Asset>& a, AssetKind kind) {
    // A null asset passes through unchecked. The returned reference is the caller's own pointer,
    // so it lasts only as long as that one does.
    if (a && !a->isKindOf(kind)) throwCast(*a, kind);
    return a;
}

// Reads a flat JSON object into a string table. Text that does not parse or is no object gives an
// empty table, and values that are not strings are dropped: {"a": "x", "b": 3} yields only a.
std::map<std::string, std::string> textTable(const std::string& text) {
    std::map<std::string, std::string> out;
    std::string_view t = text;
    // A UTF-8 byte order mark takes three bytes and is cut off before parsing.
    if (t.starts_with("\xEF\xBB\xBF")) t.remove_prefix(3);
    // With exceptions turned off, bad input gives a discarded value, which the object test below
    // catches.
    auto j = nlohmann::json::parse(t.begin(), t.end(), nullptr, false);
    if (!j.is_object()) return out;
    for (auto& [k, v] : j.items())
        if (v.is_string()) out[k] = v.get<std::string>();
    return out;
}

} // namespace

// Follows one step only: with a mapped to b and b to c, a becomes b. The reference points either
// at the argument or into the map, so a caller that needs it past a change of the map must copy
// it.
const std::string& AddressableAssetManager::Redirect(const std::string& address) {
    if (AddressMapDictionary.empty()) return address;
    auto it = AddressMapDictionary.find(address);
    return it == AddressMapDictionary.end() ? address : it->second;
}

// Hand-overs can nest, since a ready callback may itself load a held address. The kept handles are
// therefore dropped only when the outermost guard ends, which also happens when the callback
// throws.
class AddressableAssetManager::HandOver {
public:
    HandOver() { ++handOvers_; }
    ~HandOver() {
        if (--handOvers_ == 0) keptForHandOver_.clear();
    }
    // A copy would lower the counter a second time for a single raise.
    HandOver(const HandOver&) = delete;
    HandOver& operator=(const HandOver&) = delete;
};

// Takes one of three ways: join a held entry, wait for a new load inside the call, or leave a
// listener on it. Joining adds a hold even when the held handle has already failed, so such an
// entry stays until its holders release it.
bool AddressableAssetManager::LoadAsync(AssetKind kind, const std::string& addressIn,
                                        const TextAction& notReady, const AssetAction& ready,
                                        const TextAction& fail, bool forceAsync) {
    // A held address is a frame's common case: no copy of the address, of
    // the handle or of the asset on the way to the ready callback.
    if (auto it = AsyncOperationHandleCountDictionary.find(Redirect(addressIn));
        it != AsyncOperationHandleCountDictionary.end()) {
        // Raised before the callback, so that a Release inside it finds this call's own hold: with
        // one earlier holder the count goes from 1 to 2 and back to 1.
        ++it->second.Count;
        const std::shared_ptr<AssetLoadOperation>& handle = it->second.AsyncOperationHandle;
        if (!handle->isDone()) {
            AddListenerToLoadAssetAsyncCompletedEvent(kind, it->first, ready, fail, handle);
        } else if (handle->status() == OperationStatus::Succeeded) {
            if (ready) {
                // The guard must outlive the call to ready, which gets a reference into the handle
                // and no pointer of its own.
                HandOver guard;
                AssetLoadOperation& op = *handle; // the entry may go inside the callback
                ready(convert(op.result, kind));
            }
        } else if (fail) {
            // Copied because the key dies with the entry if the callback releases the address.
            const std::string address = it->first;
            fail(address);
        }
        return true;
    }
    const std::string address = Redirect(addressIn);
    ContentSystem& cs = contentSystem();
    bool needsDownload = false;
    // An address known to be on the device skips the size query and keeps needsDownload false.
    if (!DownloadedAssets.count(address)) {
        auto size = cs.getDownloadSize(address);
        // The query has to answer at once; one still pending is reported as a content system that
        // is not initialized. The size handle is given back on each way out, before the throws
        // too.
        if (!size->isDone()) {
            cs.release(size);
            throw InvalidOperationError("Please Init Addressable First");
        }
        if (size->status() == OperationStatus::Failed) {
            cs.release(size);
            if (fail) fail(address);
            return false;
        }
        if (size->status() == OperationStatus::None) {
            cs.release(size);
            throw std::out_of_range("Status cannot be none");
        }
        // Zero bytes left to fetch means that the content is already here, so later loads need not
        // ask.
        if (size->bytes == 0) DownloadedAssets.insert(address);
        needsDownload = size->bytes != 0;
        cs.release(size);
    }
    auto handle = cs.loadAsset(address, kind);
    // Stored before any callback can run, so a callback that loads the same address joins this
    // entry and one that releases it finds a count of 1.
    AsyncOperationHandleCountDictionary[address] = AsyncOperationHandleCount{handle, 1};
    if (!needsDownload && !forceAsync) {
        // This local pointer keeps the asset alive even if ready releases the address, so no
        // hand-over guard is needed here.
        auto result = handle->waitForCompletion();
        if (result) {
            if (ready) ready(convert(result, kind));
            return true;
        }
        // The entry goes before the callback runs, so that a callback loading the
        // address again starts afresh rather than joining the failed handle.
        cs.release(handle);
        AsyncOperationHandleCountDictionary.erase(address);
        if (fail) fail(address);
        return false;
    }
    // Called before the listener is attached, so the caller hears of the wait before the outcome.
    // It is also called for content on the device when forceAsync is set.
    if (notReady) notReady(address);
    AddListenerToLoadAssetAsyncCompletedEvent(kind, address, ready, fail, handle);
    return true;
}

void AddressableAssetManager::LoadReleasingOnFailure(const std::string& address,
                                                     const std::function<bool(const TextAction&)>& start,
                                                     const TextAction& fail) {
    struct State {
        bool returned = false;
        bool held = false;
        bool failedInside = false;
    };
    // Shared because the step may be called long after this function has returned.
    auto state = std::make_shared<State>();
    TextAction step = [state, address, fail](const std::string& a) {
        if (fail) fail(a);
        if (!state->returned) {
            // Whether this failure holds anything is known only once start returns.
            state->failedInside = true;
        } else if (state->held) {
            // Cleared first, so a second failure call cannot give the same hold back again.
            state->held = false;
            Release(address);
        }
    };
    state->held = start(step);
    state->returned = true;
    // Joining an entry that has already failed calls the step inside start and still returns true,
    // so its hold is released here. A failed synchronous load returns false and leaves nothing to
    // release.
    if (state->held && state->failedInside) {
        state->held = false;
        Release(address);
    }
}

void AddressableAssetManager::AddListenerToLoadAssetAsyncCompletedEvent(
    AssetKind kind, const std::string& address, const AssetAction& ready, const TextAction& fail,
    const std::shared_ptr<AssetLoadOperation>& handle) {
    // A strong pointer inside a callback that the handle keeps would make the handle hold itself
    // alive.
    std::weak_ptr<AssetLoadOperation> weak = handle;
    handle->onCompleted([kind, address, ready, fail, weak](AsyncOperation&) {
        // The locked pointer also keeps the asset alive while ready runs, whatever that callback
        // releases.
        auto h = weak.lock();
        // Every holder gave the handle back before it was done: nobody is waiting.
        if (h && h->released()) return;
        // A completion must not stop the handle's other listeners: errors end here, in the log.
        try {
            if (!h || !h->result) {
                if (fail) fail(address);
                return;
            }
            // A finished load shows that the content is on the device, so the next one can skip
            // the size query.
            DownloadedAssets.insert(address);
            if (ready) ready(convert(h->result, kind));
        } catch (const std::exception& e) {
            EngineLog::instance().error(std::string("load of ") + address + ": " + e.what());
        }
    });
}

// The entry is found under the redirected address, so a load and its release must see the same
// address map.
void AddressableAssetManager::Release(const std::string& addressIn) {
    const std::string& address = Redirect(addressIn);
    auto it = AsyncOperationHandleCountDictionary.find(address);
    if (it == AsyncOperationHandleCountDictionary.end())
        throw NullReferenceError("no handle is held for " + address);
    if (it->second.Count <= 0)
        throw InvalidOperationError("the handle of " + address + " has no holder left");
    if (--it->second.Count == 0) {
        // The entry is gone before the content system is called, so whatever that release sets off
        // sees the address as not held.
        auto handle = std::move(it->second.AsyncOperationHandle);
        AsyncOperationHandleCountDictionary.erase(it);
        if (ContentSystem* cs = ContentSystem::current()) cs->release(handle);
        if (handOvers_ > 0) keptForHandOver_.push_back(std::move(handle));
    }
}

// Loads still under way and failed loads not yet released count as well.
std::int32_t AddressableAssetManager::CountOf(const std::string& address) {
    auto it = AsyncOperationHandleCountDictionary.find(Redirect(address));
    return it == AsyncOperationHandleCountDictionary.end() ? 0 : it->second.Count;
}

// Drops the held handles without calling the content system, so it also works when there is none.
// The hand-over counter is left alone because a guard that is still running will lower it.
void AddressableAssetManager::Reset() {
    FetchInfoDictionary.clear();
    StreamingBundlesDictionary.clear();
    DownloadedAssets.clear();
    MeanwhileDownloadCount = 10;
    ResVersion.clear();
    AddressMapDictionary.clear();
    if (handOvers_ > 0)
        for (auto& [address, held] : AsyncOperationHandleCountDictionary)
            keptForHandOver_.push_back(std::move(held.AsyncOperationHandle));
    AsyncOperationHandleCountDictionary.clear();
    NeedReplaceAddressableUpdateAddress = false;
    AddressableUpdateAddress.clear();
}

// Reads the two configuration files at once, then waits for the address map, which is the first
// step that needs a content system.
Routine AddressableAssetManager::InitAddressableSystemConfig(std::int32_t clientIdInt) {
    auto cidText = FileUtils::LoadStringFromFileSync("Config/Cid2PackageConfig.json");
    auto cid2package = textTable(cidText.value_or("{}"));
    std::string package;
    if (auto it = cid2package.find(std::to_string(clientIdInt)); it != cid2package.end())
        package = it->second;
    else if (auto d = cid2package.find("default"); d != cid2package.end()) package = d->second;
    std::string suffix = package;
    // Each pass cuts the 13 letters of the marker: "PackageConfigA.json" becomes "A.json", and the
    // file read is "Config/AddressableSystemConfigA.json".
    for (std::size_t p; (p = suffix.find("PackageConfig")) != std::string::npos;) suffix.erase(p, 13);
    auto cfgText = FileUtils::LoadStringFromFileSync("Config/AddressableSystemConfig" + suffix);
    if (cfgText) {
        auto j = nlohmann::json::parse(*cfgText, nullptr, false);
        if (j.is_object()) {
            // Cleared only after the file has parsed to an object, so a missing or broken one
            // leaves the earlier values in place.
            FetchInfoDictionary.clear();
            if (auto f = j.find("FetchInfoDictionary"); f != j.end() && f->is_object())
                for (auto& [k, v] : f->items())
                    if (v.is_array())
                        for (auto& s : v)
                            if (s.is_string()) FetchInfoDictionary[k].push_back(s.get<std::string>());
            MeanwhileDownloadCount = j.value("MeanwhileDownloadCount", MeanwhileDownloadCount);
            ResVersion = j.value("ResVersion", std::string());
        }
    }
    ContentSystem& cs = contentSystem();
    std::string address = "Others/AddressMap" + std::to_string(clientIdInt);
    auto handle = cs.loadAsset(address, AssetKind::TextAsset);
    co_await std::static_pointer_cast<AsyncOperation>(handle);
    if (handle->status() != OperationStatus::Succeeded) {
        address = "Others/AddressMap27160";
        cs.release(handle);
        co_await nextFrame();
        handle = cs.loadAsset(address, AssetKind::TextAsset);
        co_await std::static_pointer_cast<AsyncOperation>(handle);
        if (handle->status() != OperationStatus::Succeeded) {
            EngineLog::instance().error("AddressableAssetManager: " + address + ": " + handle->error());
            ZqEventMgr::Instance().SendEvent(ZqEventType::RG_CORE_RESOURCE_NOT_REACH, std::int32_t{-1});
            // Whoever awaits this routine stays suspended, so no step after it runs without an
            // address map.
            for (;;) co_await nextFrame();
        }
    }
    auto text = exactAs<TextAsset>(handle->result);
    // The strings are copied out before the handle goes back. An asset that is no TextAsset gives
    // an empty map, which means no redirection.
    const auto map = textTable(text ? text->text : std::string());
    AddressMapDictionary = {map.begin(), map.end()};
    cs.release(handle);
}

// Does nothing without a content system, so it has to be called once one exists.
void AddressableAssetManager::SetInternalTransform() {
    if (ContentSystem* cs = ContentSystem::current()) cs->locationTransform = &SetCustomUrls;
}

// A streaming bundle's entry wins even while the replacement switch is off. With the switch on,
// only ids that begin with "http" change: a bundle becomes the update address, a slash and its
// primary key.
std::string AddressableAssetManager::SetCustomUrls(const content::ResourceLocation& location) {
    if (location.isBundle)
        if (auto it = StreamingBundlesDictionary.find(location.primaryKey);
            it != StreamingBundlesDictionary.end())
            return it->second;
    if (!NeedReplaceAddressableUpdateAddress) return location.internalId;
    if (location.internalId.rfind("http", 0) == 0) {
        if (location.resourceType == "AssetBundle")
            return AddressableUpdateAddress + "/" + location.primaryKey;
        // The cut keeps its slash, so an id ending in "/x/catalog_1.json" becomes the update
        // address followed by "/catalog_1.json".
        if (location.internalId.find("catalog_") != std::string::npos)
            return AddressableUpdateAddress + location.internalId.substr(location.internalId.rfind('/'));
    }
    return location.internalId;
}

// Empties the folder but keeps the folder itself; a path that is no directory is left alone.
void AddressableAssetManager::DeleteAllFilesInFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return;
    for (auto& e : fs::directory_iterator(folder, ec)) fs::remove_all(e.path(), ec);
}

} // namespace zq
