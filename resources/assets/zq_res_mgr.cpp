#include "resources/assets/zq_res_mgr.h"

#include "core/util/zq_util.h"
#include "platform/base/log.h"
#include "platform/content/content_system.h"
#include "platform/content/resources.h"
#include "platform/engine/audio_clip.h"
#include "platform/engine/cubemap.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/material.h"
#include "platform/engine/object_template.h"
#include "platform/engine/rich_text_sprite_asset.h"
#include "platform/engine/sprite_renderer.h"
#include "platform/engine/transform.h"
#include "platform/engine/video_clip.h"
#include "platform/ui/sliced_filled_image.h"
#include "resources/assets/addressable_asset_manager.h"
#include "resources/assets/asset_errors.h"
#include "resources/assets/zq_res_config.h"
#include "resources/files/file_utils.h"

#include <algorithm>
#include <cctype>

namespace zq {

using ZqFw::ZqResConfig;
using ZqFw::ZqResType;

std::string ZqResMgr::streamingAssetsPath;
std::string ZqResMgr::persistentPath;
std::string ZqResMgr::temporaryPath;
std::string ZqResMgr::pcStreamingAssetsPath;

namespace {
constexpr std::int32_t t(ZqResType x) { return static_cast<std::int32_t>(x); }

Ref<Transform>& uiRootRef() {
    static Ref<Transform> root;
    return root;
}
} // namespace

void ZqResMgr::SetUIRoot(Transform* uiRoot) { uiRootRef() = Ref<Transform>(uiRoot); }

void ZqResMgr::awake() {
    SetInstance(this);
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

std::string ZqResMgr::GetResPathByTypeAndName(std::int32_t type, const std::string& name) {
    const std::string* folder = ZqResConfig::FolderOf(type);
    if (!folder) throw KeyNotFoundError("no folder for resource type " + std::to_string(type));
    return *folder + "/" + name;
}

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
    std::string address = GetResPathByTypeAndName(type, name);
    if (type == t(ZqResType::Video) || type == t(ZqResType::Material) ||
        type == t(ZqResType::TMProSpriteAsset))
        forceAsync = false;
    if (type == t(ZqResType::Scene)) return false;
    return AddressableAssetManager::LoadAsync(KindOf(type), address, notReady, success, failure, forceAsync);
}

void ZqResMgr::LoadPrefabAsync(std::int32_t type, const std::string& name, const TextCallback& notReady,
                               const PrefabCallback& success, const TextCallback& failure, bool forceAsync) {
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

void ZqResMgr::setSprite(Component* target, const std::string& atlas, const std::string& sprite, bool count,
                         const std::function<void(const std::shared_ptr<Asset>&)>& apply) {
    if (!target || target->destroyed()) return;
    std::string name = atlas + "[" + sprite + "]";
    std::string address = "Atlas/" + name;
    Ref<Component> weak(target);
    auto success = [this, weak, address, count, apply](const std::shared_ptr<Asset>& a) {
        if (!weak) {
            // The control went while its sprite was on the way: the hold goes back at once.
            AddressableAssetManager::Release(address);
            return;
        }
        if (count) {
            auto ui = GetUINameByImage(weak.get());
            if (ui && std::any_of(ui->begin(), ui->end(), [](unsigned char c) { return !std::isspace(c); })) {
                auto& table = _ui2SpriteDictionary[*ui];
                auto it =
                    std::find_if(table.begin(), table.end(), [&](auto& p) { return p.first == address; });
                if (it == table.end()) table.emplace_back(address, 1);
                else ++it->second;
            }
        }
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
    setSprite(image, atlas, sprite, true,
              [image = Ref<Image>(image), setNativeSize](const std::shared_ptr<Asset>& a) {
                  image->sprite = exactAs<Sprite>(a);
                  if (setNativeSize) image->SetNativeSize();
              });
}

void ZqResMgr::SetSlicedFilledImageFromAtlas(SlicedFilledImage* image, const std::string& atlas,
                                             const std::string& sprite, bool setNativeSize) {
    SetImageFromAtlas(image, atlas, sprite, setNativeSize);
}

void ZqResMgr::SetSpriteFromAtlas(SpriteRenderer* renderer, const std::string& atlas,
                                  const std::string& sprite, bool) {
    setSprite(renderer, atlas, sprite, false,
              [r = Ref<SpriteRenderer>(renderer)](const std::shared_ptr<Asset>& a) {
                  r->sprite = exactAs<Sprite>(a);
              });
}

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

void ZqResMgr::UnloadAtlasByUI(const std::string& uiName) {
    auto it = _ui2SpriteDictionary.find(uiName);
    if (it == _ui2SpriteDictionary.end()) return;
    auto& table = it->second;
    // Each address leaves the table as it is released, so that an error half
    // way leaves only what was not released, never a second release.
    while (!table.empty()) {
        auto& [address, count] = table.front();
        while (count > 0) {
            AddressableAssetManager::Release(address);
            --count;
        }
        table.erase(table.begin());
    }
    _ui2SpriteDictionary.erase(uiName);
}

void ZqResMgr::Unload(std::int32_t type, const std::string& name) {
    AddressableAssetManager::Release(GetResPathByTypeAndName(type, name));
}

bool ZqResMgr::ResourceDownloaded(const std::string& address) const {
    auto* cs = content::ContentSystem::current();
    if (!cs) return false;
    auto size = cs->getDownloadSize(address);
    bool zero = size->isDone() && size->status() == content::OperationStatus::Succeeded && size->bytes == 0;
    cs->release(size);
    return zero;
}

void ZqResMgr::LoadVideoAsync(const std::string& name, const Typed<VideoClip>& success) {
    auto req = content::Resources::LoadAsync(name, AssetKind::VideoClip);
    startRoutine([](std::shared_ptr<content::ResourceRequest> r, Typed<VideoClip> cb) -> Routine {
        co_await std::static_pointer_cast<AsyncOperation>(r);
        if (r->asset && cb) cb(exactAs<VideoClip>(r->asset));
    }(req, success));
}

Scene* ZqResMgr::LoadSceneAsync(const std::string& name, bool add) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return Engine::current().scenes().loadScene(lower, add ? LoadSceneMode::Additive : LoadSceneMode::Single);
}

} // namespace zq
