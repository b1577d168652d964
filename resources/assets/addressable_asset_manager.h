#pragma once
#include "platform/content/resource_location.h"
#include "platform/engine/asset.h"
#include "platform/engine/routine.h"
#include "resources/assets/address_hash.h"
#include "resources/assets/async_operation_handle_count.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace zq {

// The layer between the client and the content system: one load handle per
// (redirected) address with a count of its holders, the address map of the
// channel, the addresses known to be on the device, and the download
// configuration read at start-up. Main thread only. A static class: its
// tables are the process's one set, cleared by Reset() (tests, restarts).
class AddressableAssetManager {
public:
    using TextAction = std::function<void(const std::string&)>;
    using AssetAction = std::function<void(const std::shared_ptr<Asset>&)>;

    AddressableAssetManager() = delete;

    static std::map<std::string, std::vector<std::string>> FetchInfoDictionary;
    static std::map<std::string, std::string> StreamingBundlesDictionary;
    static std::set<std::string> DownloadedAssets;
    static std::int32_t MeanwhileDownloadCount;
    static std::string ResVersion;
    static std::unordered_map<std::string, std::string, AddressHash> AddressMapDictionary;
    static std::unordered_map<std::string, AsyncOperationHandleCount, AddressHash>
        AsyncOperationHandleCountDictionary;

    // The start-up controller's switch and address for SetCustomUrls; the
    // start-up chain sets them.
    static bool NeedReplaceAddressableUpdateAddress;
    static std::string AddressableUpdateAddress;

    // A load of kind `kind`: the ready callback receives the asset (of that
    // kind or derived). Throws InvalidOperationError ("Please Init
    // Addressable First") before the content system answers, std::out_of_range
    // ("Status cannot be none"), InvalidCastError for a held asset of another kind.
    // True when the call holds one count on the address afterwards: always
    // but after a failed size query or a failed synchronous load, which hold
    // nothing (the failure callback cannot tell those apart by itself).
    static bool LoadAsync(AssetKind kind, const std::string& address,
                          const TextAction& assetCannotFetchImmediatelyAction,
                          const AssetAction& assetReadyAction, const TextAction& assetLoadFailAction,
                          bool forceAsync);
    template <class T>
    static bool LoadAsync(const std::string& address, const TextAction& notReady,
                          std::function<void(const std::shared_ptr<T>&)> ready, const TextAction& fail,
                          bool forceAsync) {
        AssetAction any;
        if (ready) any = [ready](const std::shared_ptr<Asset>& a) { ready(std::static_pointer_cast<T>(a)); };
        return LoadAsync(T::kKind, address, notReady, any, fail, forceAsync);
    }
    // Throws NullReferenceError for an address that holds nothing and
    // InvalidOperationError for a count already at 0.
    static void Release(const std::string& address);

    // For callers that give a failed load's hold back: `start` begins the load
    // with the failure step it is handed and returns what LoadAsync returned.
    // The step calls `fail` and then releases `address` once, when the load
    // took a hold, whether the failure comes inside the call or later.
    static void LoadReleasingOnFailure(const std::string& address,
                                       const std::function<bool(const TextAction&)>& start,
                                       const TextAction& fail);

    // Reads the channel's download configuration and address map; event 1161
    // and no end when neither the channel's nor the fallback map loads.
    static Routine InitAddressableSystemConfig(std::int32_t clientIdInt);
    static void SetInternalTransform();
    static std::string SetCustomUrls(const content::ResourceLocation& location);
    static void DeleteAllFilesInFolder(const std::string& folder);

    // The holders of an address (after redirection), 0 when none.
    static std::int32_t CountOf(const std::string& address);
    static void Reset();

private:
    static void
    AddListenerToLoadAssetAsyncCompletedEvent(AssetKind kind, const std::string& address,
                                              const AssetAction& ready, const TextAction& fail,
                                              const std::shared_ptr<content::AssetLoadOperation>& handle);
    // The address itself when the map has no entry for it.
    static const std::string& Redirect(const std::string& address);

    // While a held handle's asset is handed to a ready callback, handles that
    // the callback gives back (or a Reset inside it drops) are kept here, so
    // that the asset it was handed stays alive until it returns.
    class HandOver;
    static int handOvers_;
    static std::vector<std::shared_ptr<content::AssetLoadOperation>> keptForHandOver_;
};

} // namespace zq
