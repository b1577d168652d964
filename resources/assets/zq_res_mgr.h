#pragma once
#include "core/common/component_instance.h"
#include "core/json/hash128.h"
#include "platform/engine/asset.h"
#include "platform/engine/component.h"
#include "platform/engine/scene.h"
#include "resources/assets/zq_res_load_done.h"
#include "resources/assets/zq_res_type.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zq {

class AudioClip;
class Cubemap;
class GameObject;
class Image;
class Material;
class RichTextSpriteAsset;
class SlicedFilledImage;
class SpriteRenderer;
class Transform;
class Texture;
class VideoClip;
namespace content {
class AssetBundle;
class AssetBundleManifest;
} // namespace content
namespace ZqFw {
class SceneLoadOperation;
class ZqAsyncOperationMgr;
class ZqResCacheMgr;
class ZqResLoader;
} // namespace ZqFw

// The asset facade: (resource type, name) -> content address and asset kind,
// loads through AddressableAssetManager with not-ready, success and failure
// callbacks, and the atlas sprites set on image controls counted per window.
// Each load leaves one hold on its address, given back with Unload (or, for
// counted sprites, UnloadAtlasByUI). The facade's own loads that fail (sprites
// on controls, cube maps) give their hold back at once; a script's failure
// callback of a load that was still running holds one count, as it would after
// a success.
class ZqResMgr : public Component, public ComponentInstance<ZqResMgr> {
public:
    using TextCallback = std::function<void(const std::string&)>;
    using AssetCallback = std::function<void(const std::shared_ptr<Asset>&)>;
    template <class T>
    using Typed = std::function<void(const std::shared_ptr<T>&)>;
    using OnLoadCubemapFinished = std::function<void(const std::shared_ptr<Cubemap>&)>;
    using PrefabCallback = std::function<void(const std::shared_ptr<GameObject>&)>;

    static constexpr const char* ResNotReadyWaitingUIName = "com0__ui_waiting_resource_not_ready";
    static std::string streamingAssetsPath;
    static std::string persistentPath;
    static std::string temporaryPath;
    static std::string pcStreamingAssetsPath;

    const char* typeName() const override { return "ZqResMgr"; }
    ZqResMgr();
    ~ZqResMgr() override;
    void awake() override;
    void update() override { UpdateAsyncOperation(); }
    void fixedUpdate() override { UpdateCache(); }

    // Throws KeyNotFoundError for a type without a folder.
    static std::string GetResPathByTypeAndName(std::int32_t type, const std::string& name);
    // The kind a type loads (Any for Scene).
    static AssetKind KindOf(std::int32_t type);

    // True when the call holds one count on the address afterwards (see
    // AddressableAssetManager::LoadAsync); scenes load nothing here.
    bool LoadAsset(std::int32_t type, const std::string& name, const TextCallback& notReady = {},
                   const AssetCallback& success = {}, const TextCallback& failure = {},
                   bool forceAsync = false);
    // The template is handed over as its root object (empty for another kind).
    void LoadPrefabAsync(std::int32_t type, const std::string& name, const TextCallback& notReady,
                         const PrefabCallback& success, const TextCallback& failure, bool forceAsync = false);
    void LoadSoundAsync(const std::string& name, const TextCallback& notReady,
                        const Typed<AudioClip>& success, const TextCallback& failure,
                        bool forceAsync = false);
    void LoadTextureAsync(const std::string& name, const TextCallback& notReady = {},
                          const Typed<Texture>& success = {}, const TextCallback& failure = {},
                          bool forceAsync = false);
    void LoadVideoFromAddressableAsync(const std::string& name, const TextCallback& notReady = {},
                                       const Typed<VideoClip>& success = {}, const TextCallback& failure = {},
                                       bool forceAsync = false);
    void LoadMaterialAsync(const std::string& name, const TextCallback& notReady = {},
                           const Typed<Material>& success = {}, const TextCallback& failure = {},
                           bool forceAsync = false);
    void LoadTMProSpriteAssetAsync(const std::string& name, const TextCallback& notReady,
                                   const Typed<RichTextSpriteAsset>& success, const TextCallback& failure,
                                   bool forceAsync = false);
    void LoadCubemap(const std::string& name, const OnLoadCubemapFinished& callback, bool forceAsync = true);

    void SetImageFromAtlas(Image* image, const std::string& atlas, const std::string& sprite,
                           bool setNativeSize = false);
    void SetSlicedFilledImageFromAtlas(SlicedFilledImage* image, const std::string& atlas,
                                       const std::string& sprite, bool setNativeSize = false);
    void SetSpriteFromAtlas(SpriteRenderer* renderer, const std::string& atlas, const std::string& sprite,
                            bool setNativeSize = false);
    // The window (or "subui" sub-window) holding the control; nullopt when none.
    std::optional<std::string> GetUINameByImage(const Component* image) const;
    // The UI root whose children are the windows, for GetUINameByImage: the
    // window manager (a layer above) sets it when it wakes. Held weakly.
    static void SetUIRoot(Transform* uiRoot);
    void UnloadAtlasByUI(const std::string& uiName);
    void Unload(std::int32_t type, const std::string& name);
    bool ResourceDownloaded(const std::string& address) const;

    // A video clip from the built-in resources, not counted.
    void LoadVideoAsync(const std::string& name, const Typed<VideoClip>& success);
    // The scene by the lower-cased name: through the older bundle path when
    // its dependency table knows "<name>.ab" (never, unless someone fills the
    // table), else the engine's own scene load. The operation's scene is
    // null when it is not there.
    std::shared_ptr<ZqFw::SceneLoadOperation> LoadSceneAsync(const std::string& name, bool add = false);

    // ---- The older bundle path (docs/CONTENT.md, "Legacy bundles") ----
    using OnResLoadDone = ZqFw::OnResLoadDone;
    using DependencyTable = std::map<std::string, std::vector<std::string>>;
    // Resource type -> (bundle key -> dependency bundle names).
    std::map<std::int32_t, DependencyTable> dicABDeps;
    // Bundle file name -> filler bytes; none until someone builds it with
    // LoadABOffsetFromMain.
    std::optional<std::map<std::string, std::int16_t>> dicABOffset;

    // An empty dependency entry for every resource type.
    void InitABConfig();
    // "AssetBundle/<fileName>" from the update folder, else from the package,
    // past its offset when asked. Null when neither has it, and (one warning)
    // when the offset is asked for but the table has none for the file.
    // Throws std::invalid_argument for a name that is not a plain relative path.
    std::shared_ptr<content::AssetBundle> GetAssetBundle(const std::string& fileName, bool useOffset = true);
    // GetAssetBundle with its offset on the current facade; null (a warning) without one.
    static std::shared_ptr<content::AssetBundle> OpenLegacyBundle(const std::string& fileName);
    // Opens the main bundle, runs the action with it (null when there is
    // none), then unloads it with everything loaded from it.
    void DoWithMainAB(const std::function<void(content::AssetBundle*)>& action);
    // One type's table from the main bundle's manifest; every error is
    // swallowed (a warning) and leaves what was read.
    std::optional<DependencyTable> LoadABConfigFromMain(std::int32_t type);
    // The manifest's bundles of the type's folder ("<prefix>/..." where the
    // prefix is the type's lower-cased name), keyed by their names without
    // the prefix, with their dependencies less the shader bundles. "deps/"
    // is left out; a key seen twice keeps its first entry.
    static DependencyTable DeserializeManifestDependencies(std::int32_t type,
                                                           const content::AssetBundleManifest& manifest);
    // Every bundle of the manifest with the offset of its hash.
    std::map<std::string, std::int16_t> LoadABOffsetFromMain();
    // The offset rule: the hash's 32 digit values added up, halved: 0 to 240.
    static std::int16_t GenerateAssetBundleOffset(const json::Hash128& hash);
    // Opens "shader/shader.ab" with its offset; the bundle is not kept.
    void LoadOverallShaderAB();

    ZqFw::ZqResCacheMgr& cacheMgr() { return *cacheMgr_; }
    ZqFw::ZqAsyncOperationMgr& asyncOptMgr() { return *asyncOptMgr_; }
    ZqFw::ZqResLoader& loader() { return *loader_; }

    // The older bundle path's per-frame step (its queue) and physics step (its cache).
    void UpdateAsyncOperation();
    void UpdateCache();

    // Sprite address -> count, per window, in the order first counted.
    using SpriteCounts = std::vector<std::pair<std::string, std::int32_t>>;
    const std::map<std::string, SpriteCounts>& ui2SpriteDictionary() const { return _ui2SpriteDictionary; }

private:
    void setSprite(Component* target, const std::string& atlas, const std::string& sprite, bool count,
                   const std::function<void(const std::shared_ptr<Asset>&)>& apply);
    std::map<std::string, SpriteCounts> _ui2SpriteDictionary;
    std::unique_ptr<ZqFw::ZqResCacheMgr> cacheMgr_;
    std::unique_ptr<ZqFw::ZqAsyncOperationMgr> asyncOptMgr_;
    std::unique_ptr<ZqFw::ZqResLoader> loader_;
};

} // namespace zq
