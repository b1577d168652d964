/*
 * Maps a resource type and name to a content address and sends the typed loads through LoadAsset
 * to AddressableAssetManager, casting the asset on its way to the caller's callback. Sprites for
 * controls share setSprite, which records holds per window so that UnloadAtlasByUI can give them
 * back together. The later part opens bundle files for the loader and reads the main bundle's
 * manifest into dependency and offset tables. awake has to run before bundles are opened, because
 * it registers the instance and sets the persistent path they are looked up under.
 */
#include "resources/assets/zq_res_mgr.h"

#include "core/util/zq_util.h"
#include "platform/base/log.h"
#include "core/json/fast_json.h"
#include "platform/base/relative_path.h"
#include "platform/content/asset_bundle.h"
#include "platform/content/asset_bundle_manifest.h"
#include "platform/content/content_system.h"
#include "platform/content/resources.h"
#include "platform/engine/audio_clip.h"
#include "platform/render/cubemap.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/engine/object_template.h"
#include "platform/render/rich_text_sprite_asset.h"
#include "platform/render/sprite_renderer.h"
#include "platform/engine/transform.h"
#include "platform/engine/video_clip.h"
#include "platform/ui/sliced_filled_image.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/asset_errors.h"
#include "resources/assets/scene_load_operation.h"
#include "resources/assets/zq_async_operation_mgr.h"
#include "resources/assets/zq_res_cache_mgr.h"
#include "resources/assets/zq_res_config.h"
#include "resources/assets/zq_res_loader.h"
#include "resources/files/file_utils.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace zq {

using ZqFw::ZqResConfig;
using ZqFw::ZqResType;

// These stay empty until awake fills them. GetAssetBundle appends "AssetBundle/..." straight to
// persistentPath, so that value has to end with a separator.
std::string ZqResMgr::streamingAssetsPath;
std::string ZqResMgr::persistentPath;
std::string ZqResMgr::temporaryPath;
std::string ZqResMgr::pcStreamingAssetsPath;

namespace {
constexpr std::int32_t t(ZqResType x) { return static_cast<std::int32_t>(x); }

// A function-local static is built on first use, so SetUIRoot works whatever order the static
// objects of other sources are initialised in.
Ref<Transform>& uiRootRef() {
    static Ref<Transform> root;
    return root;
}
} // namespace

void ZqResMgr::SetUIRoot(Transform* uiRoot) { uiRootRef() = Ref<Transform>(uiRoot); }

// The queue is given the cache, and the loader is given both, as raw pointers. This relies on the
// members being declared in the order cache, queue, loader; destruction runs the other way, so
// each user goes before what it points to.
ZqResMgr::ZqResMgr()
    : cacheMgr_(std::make_unique<ZqFw::ZqResCacheMgr>()),
      asyncOptMgr_(std::make_unique<ZqFw::ZqAsyncOperationMgr>(cacheMgr_.get())),
      loader_(std::make_unique<ZqFw::ZqResLoader>(cacheMgr_.get(), asyncOptMgr_.get())) {}

// Defined here because the header only forward-declares the owned classes, and unique_ptr needs
// the complete types to delete them.
ZqResMgr::~ZqResMgr() = default;

void ZqResMgr::awake() {
    SetInstance(this);
    // This clears dicABDeps, so dependency tables have to be filled after awake, not before.
    InitABConfig();
    streamingAssetsPath = ZqUtil::GetStreamAssetsPath();
    try {
        persistentPath = ZqUtil::GetPersistentPath();
    } catch (const std::exception& e) {
        // The folder could not be made: the facade still starts, with the
        // folder's name; whoever writes there gets the error.
        EngineLog::instance().error(std::string("ZqResMgr: ") + e.what());
        persistentPath = FileUtils::UpdateFolder();
    }
    temporaryPath = ZqUtil::GetTemporaryPath();
    pcStreamingAssetsPath = ZqUtil::GetStreamAssetsPathForPc();
}

// Type 3 with the name "bg" gives "Texture/bg". Loads and releases both build their address here,
// which is what makes them meet on the same hold.
std::string ZqResMgr::GetResPathByTypeAndName(std::int32_t type, const std::string& name) {
    const std::string* folder = ZqResConfig::FolderOf(type);
    if (!folder) throw KeyNotFoundError("no folder for resource type " + std::to_string(type));
    return *folder + "/" + name;
}

// Sprite and Atlas need separate cases although both can live under the "Atlas" folder: one asks
// for a single sprite, the other for the whole atlas. Numbers without a case load as Any.
AssetKind ZqResMgr::KindOf(std::int32_t type) {
    switch (static_cast<ZqResType>(type)) {
    case ZqResType::UI:
    case ZqResType::FX:
    case ZqResType::Character:
    case ZqResType::Prefab:
        return AssetKind::ObjectTemplate;
    case ZqResType::Texture:
        return AssetKind::Texture;
    case ZqResType::Sound:
        return AssetKind::AudioClip;
    case ZqResType::Atlas:
        return AssetKind::SpriteAtlas;
    case ZqResType::Cubemap:
        return AssetKind::Cubemap;
    case ZqResType::Sprite:
        return AssetKind::Sprite;
    case ZqResType::Video:
        return AssetKind::VideoClip;
    case ZqResType::Material:
        return AssetKind::Material;
    case ZqResType::TMProSpriteAsset:
        return AssetKind::RichTextSpriteAsset;
    default:
        return AssetKind::Any;
    }
}

bool ZqResMgr::LoadAsset(std::int32_t type, const std::string& name, const TextCallback& notReady,
                         const AssetCallback& success, const TextCallback& failure, bool forceAsync) {
    // The address is built first, so a type without a folder throws before a load is started or a
    // callback runs.
    std::string address = GetResPathByTypeAndName(type, name);
    // For these three types the caller's forceAsync is overridden, so passing true to their typed
    // loads changes nothing.
    if (type == t(ZqResType::Video) || type == t(ZqResType::Material) ||
        type == t(ZqResType::TMProSpriteAsset))
        forceAsync = false;
    // Scenes return false without running a callback; LoadSceneAsync is the way to load them.
    if (type == t(ZqResType::Scene)) return false;
    return AddressableAssetManager::LoadAsync(KindOf(type), address, notReady, success, failure, forceAsync);
}

void ZqResMgr::LoadPrefabAsync(std::int32_t type, const std::string& name, const TextCallback& notReady,
                               const PrefabCallback& success, const TextCallback& failure, bool forceAsync) {
    // Checked before the load starts, because the wrapper below calls success without testing it
    // and would otherwise fail only once the asset had arrived.
    if (!success) throw std::invalid_argument("LoadPrefabAsync needs a success callback");
    LoadAsset(
        type, name, notReady,
        [success](const std::shared_ptr<Asset>& a) {
            auto tpl = exactAs<ObjectTemplate>(a);
            success(tpl ? tpl->root : nullptr);
        },
        failure, forceAsync);
}

void ZqResMgr::LoadSoundAsync(const std::string& name, const TextCallback& notReady,
                              const Typed<AudioClip>& success, const TextCallback& failure, bool forceAsync) {
    if (!success) throw std::invalid_argument("LoadSoundAsync needs a success callback");
    LoadAsset(
        t(ZqResType::Sound), name, notReady,
        [success](const std::shared_ptr<Asset>& a) { success(exactAs<AudioClip>(a)); }, failure, forceAsync);
}

// The success callback is optional here: without one the asset is still loaded and the hold still
// taken, so the call can serve as a preload that Unload later balances.
void ZqResMgr::LoadTextureAsync(const std::string& name, const TextCallback& notReady,
                                const Typed<Texture>& success, const TextCallback& failure, bool forceAsync) {
    LoadAsset(
        t(ZqResType::Texture), name, notReady,
        [success](const std::shared_ptr<Asset>& a) {
            if (success) success(kindAs<Texture>(a));
        },
        failure, forceAsync);
}

void ZqResMgr::LoadVideoFromAddressableAsync(const std::string& name, const TextCallback& notReady,
                                             const Typed<VideoClip>& success, const TextCallback& failure,
                                             bool forceAsync) {
    LoadAsset(
        t(ZqResType::Video), name, notReady,
        [success](const std::shared_ptr<Asset>& a) {
            if (success) success(exactAs<VideoClip>(a));
        },
        failure, forceAsync);
}

void ZqResMgr::LoadMaterialAsync(const std::string& name, const TextCallback& notReady,
                                 const Typed<Material>& success, const TextCallback& failure,
                                 bool forceAsync) {
    LoadAsset(
        t(ZqResType::Material), name, notReady,
        [success](const std::shared_ptr<Asset>& a) {
            if (success) success(kindAs<Material>(a));
        },
        failure, forceAsync);
}

void ZqResMgr::LoadTMProSpriteAssetAsync(const std::string& name, const TextCallback& notReady,
                                         const Typed<RichTextSpriteAsset>& success,
                                         const TextCallback& failure, bool forceAsync) {
    LoadAsset(
        t(ZqResType::TMProSpriteAsset), name, notReady,
        [success](const std::shared_ptr<Asset>& a) {
            if (success) success(kindAs<RichTextSpriteAsset>(a));
        },
        failure, forceAsync);
}

// The inner lambda copies callback because the load may finish after this method has returned. The
// outer one refers to the arguments in place, so it has to run before LoadReleasingOnFailure
// returns. The address given there must equal the one LoadAsset builds, since the hold is released
// by address.
void ZqResMgr::LoadCubemap(const std::string& name, const OnLoadCubemapFinished& callback, bool forceAsync) {
    if (!callback) throw std::invalid_argument("LoadCubemap needs a callback");
    AddressableAssetManager::LoadReleasingOnFailure(
        GetResPathByTypeAndName(t(ZqResType::Cubemap), name),
        [&](const TextCallback& fail) {
            return LoadAsset(
                t(ZqResType::Cubemap), name, {},
                [callback](const std::shared_ptr<Asset>& a) { callback(exactAs<Cubemap>(a)); }, fail,
                forceAsync);
        },
        {});
}

// Loads one sprite of an atlas and passes it to apply if the control still exists. Atlas "icons"
// and sprite "gold" give the name "icons[gold]" and the address "Atlas/icons[gold]". A null or
// destroyed target returns before a hold is taken.
void ZqResMgr::setSprite(Component* target, const std::string& atlas, const std::string& sprite, bool count,
                         const std::function<void(const std::shared_ptr<Asset>&)>& apply) {
    if (!target || target->destroyed()) return;
    std::string name = atlas + "[" + sprite + "]";
    // The literal folder must match the one LoadAsset finds for the Sprite type. If the two
    // differed, Release would be called for an address that was never loaded.
    std::string address = "Atlas/" + name;
    Ref<Component> weak(target);
    auto success = [this, weak, address, count, apply](const std::shared_ptr<Asset>& a) {
        if (!weak) {
            // The control went while its sprite was on the way: the hold goes back at once.
            AddressableAssetManager::Release(address);
            return;
        }
        // The window is looked up when the sprite arrives, so a control moved meanwhile is counted
        // under its new parent. Without a window, or with a blank window name, the sprite is still
        // applied but not recorded, and UnloadAtlasByUI does not cover its hold.
        if (count) {
            auto ui = GetUINameByImage(weak.get());
            if (ui && std::any_of(ui->begin(), ui->end(), [](unsigned char c) { return !std::isspace(c); })) {
                auto& table = _ui2SpriteDictionary[*ui];
                // Each successful set adds one to its address: the same sprite put on three images
                // of a window gives a single row with the count 3. A new address goes to the end,
                // which keeps the order of first use.
                auto it =
                    std::find_if(table.begin(), table.end(), [&](auto& p) { return p.first == address; });
                if (it == table.end()) table.emplace_back(address, 1);
                else ++it->second;
            }
        }
        // Applying comes after counting, so if apply throws, the hold is already recorded for the
        // window.
        apply(a);
    };
    AddressableAssetManager::LoadReleasingOnFailure(address,
                                                    [&](const TextCallback& fail) {
                                                        return LoadAsset(t(ZqResType::Sprite), name, {},
                                                                         success, fail, false);
                                                    },
                                                    {});
}

void ZqResMgr::SetImageFromAtlas(Image* image, const std::string& atlas, const std::string& sprite,
                                 bool setNativeSize) {
    // The lambda uses image without a check because setSprite calls it only after finding the same
    // control alive.
    setSprite(image, atlas, sprite, true,
              [image = Ref<Image>(image), setNativeSize](const std::shared_ptr<Asset>& a) {
                  image->sprite = exactAs<Sprite>(a);
                  // This has to follow the assignment, or the size would be taken while the
                  // previous sprite was still set.
                  if (setNativeSize) image->SetNativeSize();
              });
}

void ZqResMgr::SetSlicedFilledImageFromAtlas(SlicedFilledImage* image, const std::string& atlas,
                                             const std::string& sprite, bool setNativeSize) {
    SetImageFromAtlas(image, atlas, sprite, setNativeSize);
}

// Not counted per window, so the hold is given back with Unload, using the Sprite type and the
// name in its "atlas[sprite]" form.
void ZqResMgr::SetSpriteFromAtlas(SpriteRenderer* renderer, const std::string& atlas,
                                  const std::string& sprite, bool) {
    setSprite(renderer, atlas, sprite, false,
              [r = Ref<SpriteRenderer>(renderer)](const std::shared_ptr<Asset>& a) {
                  r->sprite = exactAs<Sprite>(a);
              });
}

// Climbs from the control's parent and stops at the first ancestor that is a direct child of the
// UI root or whose name starts with "subui". Under root/shop/panel/icon the icon belongs to
// "shop"; under root/shop/subui_list/icon it belongs to "subui_list". The control's own name is
// not tested. With no root set, only the "subui" rule can match.
std::optional<std::string> ZqResMgr::GetUINameByImage(const Component* image) const {
    if (!image) return std::nullopt;
    Transform* uiRoot = uiRootRef().get();
    Transform* cur = &image->transform();
    while (cur) {
        cur = cur->parent();
        if (!cur) break;
        if (uiRoot && cur->parent() == uiRoot) break;
        if (cur->gameObject().name().rfind("subui", 0) == 0) break;
    }
    if (!cur) return std::nullopt;
    return cur->gameObject().name();
}

// A window without counted sprites is left alone, so a second call for the same window does
// nothing.
void ZqResMgr::UnloadAtlasByUI(const std::string& uiName) {
    auto it = _ui2SpriteDictionary.find(uiName);
    if (it == _ui2SpriteDictionary.end()) return;
    auto& table = it->second;
    // Each address leaves the table as it is released, so that an error half
    // way leaves only what was not released, never a second release.
    while (!table.empty()) {
        auto& [address, count] = table.front();
        // Every counted set took its own hold, so a count of 3 needs three releases. The count
        // drops only after a release has returned.
        while (count > 0) {
            AddressableAssetManager::Release(address);
            --count;
        }
        table.erase(table.begin());
    }
    _ui2SpriteDictionary.erase(uiName);
}

// Gives back one hold, so it is called once per load that kept one. A type without a folder
// throws, as it does when loading.
void ZqResMgr::Unload(std::int32_t type, const std::string& name) {
    AddressableAssetManager::Release(GetResPathByTypeAndName(type, name));
}

// Does not wait: a size query that is still running or has failed answers false, as does the
// absence of a content system. True needs a finished, successful query that reports zero bytes
// left to fetch.
bool ZqResMgr::ResourceDownloaded(const std::string& address) const {
    auto* cs = content::ContentSystem::current();
    if (!cs) return false;
    auto size = cs->getDownloadSize(address);
    bool zero = size->isDone() && size->status() == content::OperationStatus::Succeeded && size->bytes == 0;
    // Released after the status and size have been read, and on both outcomes.
    cs->release(size);
    return zero;
}

void ZqResMgr::LoadVideoAsync(const std::string& name, const Typed<VideoClip>& success) {
    auto req = content::Resources::LoadAsync(name, AssetKind::VideoClip);
    // The request and the callback are parameters, not captures: a coroutine copies its parameters
    // into its own frame, whereas this temporary lambda is gone by the time the routine resumes.
    startRoutine([](std::shared_ptr<content::ResourceRequest> r, Typed<VideoClip> cb) -> Routine {
        co_await std::static_pointer_cast<AsyncOperation>(r);
        // A clip that is not found ends the routine without calling back.
        if (r->asset && cb) cb(exactAs<VideoClip>(r->asset));
    }(req, success));
}

std::shared_ptr<ZqFw::SceneLoadOperation> ZqResMgr::LoadSceneAsync(const std::string& name, bool add) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // The key has no folder: "Town" is looked up as "town.ab". InitABConfig leaves the scene table
    // empty, so until it is filled the search fails here and the engine's scene load at the end is
    // used.
    if (auto table = dicABDeps.find(t(ZqResType::Scene)); table != dicABDeps.end()) {
        if (auto deps = table->second.find(lower + ZqResConfig::AB_SUFFIX); deps != table->second.end()) {
            // LoadABAsync can return null or another kind of operation, and the cast lets only a
            // scene load through.
            if (auto op = std::dynamic_pointer_cast<ZqFw::SceneLoadOperation>(loader_->LoadABAsync(
                    t(ZqResType::Scene), lower, deps->second, true, nullptr, Value(add))))
                return op;
            // No bundle: nothing to load from.
            auto none = std::make_shared<ZqFw::SceneLoadOperation>();
            // Completed at once, so that a caller waiting on the operation is not left waiting.
            none->complete();
            return none;
        }
    }
    return ZqFw::SceneLoadOperation::Start(lower, add);
}

// ---- the older bundle path ----

void ZqResMgr::UpdateAsyncOperation() { asyncOptMgr_->Update(); }
void ZqResMgr::UpdateCache() { cacheMgr_->Update(); }

void ZqResMgr::InitABConfig() {
    dicABDeps.clear();
    // Indexing creates the empty table for a type, so looking up a known type succeeds while its
    // bundle keys are still missing.
    for (const auto& [type, folder] : ZqResConfig::dicResTypeName()) dicABDeps[type];
}

std::shared_ptr<content::AssetBundle> ZqResMgr::GetAssetBundle(const std::string& fileName, bool useOffset) {
    // Backslashes and colons are refused on top of the relative-path check, so "C:x.ab" or
    // "ui\\x.ab" throws on every platform before a file is touched.
    if (!isSafeRelativePath(fileName) || fileName.find_first_of("\\:") != std::string::npos)
        throw std::invalid_argument("GetAssetBundle: \"" + fileName + "\" is not a relative bundle name");
    std::uint64_t offset = 0;
    if (useOffset) {
        // Nothing builds the table in this client, so a bundle asked for with
        // its offset cannot be told apart from its filler bytes.
        if (!dicABOffset) {
            EngineLog::instance().warning("GetAssetBundle: no offset table for " + fileName);
            return nullptr;
        }
        auto it = dicABOffset->find(fileName);
        // A negative offset is treated like a missing one, because the unsigned conversion below
        // would turn -1 into an enormous position.
        if (it == dicABOffset->end() || it->second < 0) {
            EngineLog::instance().warning("GetAssetBundle: the offset table has no " + fileName);
            return nullptr;
        }
        offset = static_cast<std::uint64_t>(it->second);
    }
    const std::string rel = "AssetBundle/" + fileName;
    std::shared_ptr<content::AssetBundle> bundle;
    std::error_code ec;
    // The update folder's copy wins over the package's. The error_code form reports a failed
    // lookup as false instead of throwing, and a copy that does not open leaves bundle null, so
    // both cases go on to the package. The same offset applies to either copy.
    if (std::filesystem::is_regular_file(persistentPath + rel, ec))
        bundle = content::AssetBundle::LoadFromFile(persistentPath + rel, offset);
    // The package's copy, read where the file layer reads the package (the
    // stand-in's package is a folder, not the address streamingAssetsPath names).
    if (!bundle) bundle = content::AssetBundle::LoadFromFile(FileUtils::PackagedFolder() + "/" + rel, offset);
    return bundle;
}

// Lets the loader open bundles without holding a pointer to the facade. The offset is always asked
// for, so the result is null until dicABOffset has been built.
std::shared_ptr<content::AssetBundle> ZqResMgr::OpenLegacyBundle(const std::string& fileName) {
    ZqResMgr* mgr = Instance();
    if (!mgr) {
        EngineLog::instance().warning("GetAssetBundle: no ZqResMgr for " + fileName);
        return nullptr;
    }
    return mgr->GetAssetBundle(fileName, true);
}

void ZqResMgr::DoWithMainAB(const std::function<void(content::AssetBundle*)>& action) {
    // Opened without an offset because the offset table is itself made from this bundle's
    // manifest.
    auto main = GetAssetBundle("AssetBundle", false);
    action(main.get());
    // The bundle's objects are unloaded with it, so the action must copy what it needs and keep no
    // pointer to the bundle or its manifest.
    if (main) main->Unload(true);
}

// Returns the table without storing it in dicABDeps. No value means the manifest could not be
// read, while an empty table means it lists no bundles for this type.
std::optional<ZqResMgr::DependencyTable> ZqResMgr::LoadABConfigFromMain(std::int32_t type) {
    std::optional<DependencyTable> result;
    try {
        DoWithMainAB([&](content::AssetBundle* main) {
            // Thrown so that a missing main bundle ends in the same warning as other failures
            // below.
            if (!main) throw std::runtime_error("no main bundle");
            if (auto manifest = main->LoadManifest("AssetBundleManifest"))
                result = DeserializeManifestDependencies(type, *manifest);
        });
    } catch (const std::exception& e) {
        EngineLog::instance().warning(std::string("LoadABConfigFromMain: ") + e.what());
    }
    return result;
}

ZqResMgr::DependencyTable
ZqResMgr::DeserializeManifestDependencies(std::int32_t type, const content::AssetBundleManifest& manifest) {
    const std::vector<std::string> names = manifest.GetAllAssetBundles();
    for (const auto& n : names) EngineLog::instance().info(" allAssets ------------------: " + n);
    std::string prefix = ZqFw::ZqResTypeName(type);
    std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    DependencyTable table;
    // Tested before the slash is added; afterwards the prefix would be "/" and no longer empty.
    if (prefix.empty()) return table;
    prefix += '/';
    for (const auto& n : names) {
        if (n.rfind("deps/", 0) == 0 || n.rfind(prefix, 0) != 0) continue;
        std::vector<std::string> deps;
        // "shader.ab" is 9 characters long, so this drops "shader/shader.ab" and other names with
        // that ending. The length test comes first because for a shorter name the subtraction
        // would wrap round and compare would throw.
        for (auto& d : manifest.GetAllDependencies(n))
            if (d.size() < 9 || d.compare(d.size() - 9, 9, "shader.ab") != 0) deps.push_back(d);
        // "scene/town.ab" is stored as "town.ab", the form LoadSceneAsync looks up.
        table.emplace(n.substr(prefix.size()), std::move(deps));
    }
    return table;
}

// The result is returned, not installed: offset lookups begin to work once the caller assigns it
// to dicABOffset. Without a manifest the table is empty. Exceptions are not caught here, unlike in
// LoadABConfigFromMain.
std::map<std::string, std::int16_t> ZqResMgr::LoadABOffsetFromMain() {
    std::map<std::string, std::int16_t> table;
    DoWithMainAB([&](content::AssetBundle* main) {
        auto manifest = main ? main->LoadManifest("AssetBundleManifest") : nullptr;
        if (!manifest) {
            EngineLog::instance().warning("LoadABOffsetFromMain: no manifest in the main bundle");
            return;
        }
        for (const auto& b : manifest->bundles())
            table[b.name] = GenerateAssetBundleOffset(json::ParseHash128(b.hash));
    });
    return table;
}

// The hash goes back to text because the offset rule works on its digits. With 32 digits of at
// most 15 each, half the sum is at most 240, well within an int16.
std::int16_t ZqResMgr::GenerateAssetBundleOffset(const json::Hash128& hash) {
    return content::AssetBundleManifest::OffsetOfHash(json::Hash128ToString(hash));
}

// The result is dropped, so a shader bundle that cannot be found stops nothing here.
void ZqResMgr::LoadOverallShaderAB() { (void)GetAssetBundle("shader/shader.ab", true); }

} // namespace zq
