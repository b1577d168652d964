#include "core/json/fast_json.h"
#include "platform/content/asset_bundle.h"
#include "platform/engine/audio_clip.h"
#include "platform/render/cubemap.h"
#include "platform/engine/game_object.h"
#include "platform/render/material.h"
#include "platform/engine/routine.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/engine/video_clip.h"
#include "platform/lua/lua_bind.h"
#include "platform/lua/lua_delegate.h"
#include "platform/ui/image.h"
#include "platform/ui/sliced_filled_image.h"
#include "resources/assets/lua/assets_lua_classes.h"
#include "resources/assets/scene_load_operation.h"
#include "resources/assets/zq_res_mgr.h"

namespace zq {

namespace {

using TextFn = Delegate<void(const std::string&)>;
// Loaded assets cross as their own bound kind (a texture as Texture2D); a
// kind no face binds yet (a material) as Asset.
using AssetFn = Delegate<void(std::shared_ptr<Asset>)>;
using GameObjectFn = Delegate<void(GameObject*)>;
using AudioClipFn = Delegate<void(std::shared_ptr<AudioClip>)>;
using VideoClipFn = Delegate<void(std::shared_ptr<VideoClip>)>;
using CubemapFn = Delegate<void(std::shared_ptr<Cubemap>)>;

ZqResMgr::TextCallback text(TextFn f) {
    if (!f) return {};
    return [f](const std::string& s) { f(s); };
}

ZqResMgr::AssetCallback asset(AssetFn f) {
    if (!f) return {};
    return [f](const std::shared_ptr<Asset>& a) { f(a); };
}

// A typed load's callback: the script's function gets the asset as its
// own parameter type (T itself, or Asset for a kind no face binds yet).
template <class T, class F>
ZqResMgr::Typed<T> exact(F f) {
    if (!f) return {};
    return [f](const std::shared_ptr<T>& a) { f(a); };
}

// The loads by name whose every argument after the name may be left out.
template <class T, class Fn, auto Load>
void optionalLoad(ZqResMgr& m, std::string name, TextFn notReady, Fn success, TextFn failure, bool forceAsync) {
    (m.*Load)(name, text(notReady), exact<T>(success), text(failure), forceAsync);
}

// Sprite renderers reach the scripts as components (no face binds the
// renderers yet); anything else is refused.
SpriteRenderer& spriteRenderer(Component* c) {
    auto* r = dynamic_cast<SpriteRenderer*>(c);
    if (!r) throw lua::LuaArgError("a SpriteRenderer is needed");
    return *r;
}

} // namespace

void bindZqResMgr(lua::LuaState& state) {
    using namespace lua;
    // The text callbacks' shape is the game-server face's MsgHandler; the
    // loads take plain functions for it.
    bindDelegateType<void(std::shared_ptr<Asset>)>(state, "ZqResAssetCallback");
    bindDelegateType<void(GameObject*)>(state, "ZqResPrefabCallback");
    bindDelegateType<void(std::shared_ptr<Cubemap>)>(state, "OnLoadCubemapFinished");

    using M = ZqResMgr;
    ClassBuilder<M>(state, "ZqResMgr")
        .base<Component>()
        .staticProperty("Instance", [] { return M::Instance(); })
        .staticField<&M::streamingAssetsPath>("streamingAssetsPath")
        .staticField<&M::persistentPath>("persistentPath")
        .staticField<&M::temporaryPath>("temporaryPath")
        .staticField<&M::pcStreamingAssetsPath>("pcStreamingAssetsPath")
        .staticProperty("ResNotReadyWaitingUIName", [] { return std::string(M::ResNotReadyWaitingUIName); })
        .staticFunction<&M::GetResPathByTypeAndName>("GetResPathByTypeAndName")
        .method(
            "LoadAsset",
            [](M& m, std::int32_t type, std::string name, TextFn notReady, AssetFn success, TextFn failure,
               bool forceAsync) {
                m.LoadAsset(type, name, text(notReady), asset(success), text(failure), forceAsync);
            },
            defaults(TextFn(), AssetFn(), TextFn(), false))
        .method(
            "LoadPrefabAsync",
            [](M& m, std::int32_t type, std::string name, TextFn notReady, GameObjectFn success,
               TextFn failure, bool forceAsync) {
                if (!success) throw LuaArgError("LoadPrefabAsync needs a success callback");
                m.LoadPrefabAsync(
                    type, name, text(notReady),
                    [success](const std::shared_ptr<GameObject>& g) { success(g.get()); }, text(failure),
                    forceAsync);
            },
            defaults(false))
        .method(
            "LoadSoundAsync",
            [](M& m, std::string name, TextFn notReady, AudioClipFn success, TextFn failure, bool forceAsync) {
                if (!success) throw LuaArgError("LoadSoundAsync needs a success callback");
                m.LoadSoundAsync(name, text(notReady), exact<AudioClip>(success), text(failure), forceAsync);
            },
            defaults(false))
        .method<&optionalLoad<Texture, AssetFn, &M::LoadTextureAsync>>(
            "LoadTextureAsync", defaults(TextFn(), AssetFn(), TextFn(), false))
        .method<&optionalLoad<VideoClip, VideoClipFn, &M::LoadVideoFromAddressableAsync>>(
            "LoadVideoFromAddressableAsync", defaults(TextFn(), VideoClipFn(), TextFn(), false))
        .method<&optionalLoad<Material, AssetFn, &M::LoadMaterialAsync>>(
            "LoadMaterialAsync", defaults(TextFn(), AssetFn(), TextFn(), false))
        .method(
            "LoadCubemap",
            [](M& m, std::string name, CubemapFn done, bool forceAsync) {
                if (!done) throw LuaArgError("LoadCubemap needs a callback");
                m.LoadCubemap(name, exact<Cubemap>(done), forceAsync);
            },
            defaults(true))
        .method("LoadVideoAsync",
                [](M& m, std::string name, VideoClipFn success) {
                    m.LoadVideoAsync(name, exact<VideoClip>(success));
                })
        // Scenes load inside the call: the operation is done at once; nil
        // for a scene the engine does not know.
        .method(
            "LoadSceneAsync",
            [](M& m, std::string name, bool add) -> std::shared_ptr<ZqFw::SceneLoadOperation> {
                auto op = m.LoadSceneAsync(name, add);
                return op && op->scene ? op : nullptr;
            },
            defaults(false))
        // The older bundle path: a bundle by its relative file name (an
        // absolute or climbing one is a Lua error), and the offset of a hash
        // given as its 32 hexadecimal digits.
        .staticFunction(
            "GetAssetBundle",
            [](std::string fileName, bool useOffset) {
                ZqResMgr* mgr = M::Instance();
                if (!mgr) throw LuaArgError("ZqResMgr has no instance");
                return mgr->GetAssetBundle(fileName, useOffset);
            },
            defaults(true))
        .staticFunction("GenerateAssetBundleOffset",
                        [](std::string hash) {
                            return static_cast<std::int32_t>(M::GenerateAssetBundleOffset(json::ParseHash128(hash)));
                        })
        .method(
            "SetImageFromAtlas",
            [](M& m, Image* image, std::string atlas, std::string sprite, bool nativeSize) {
                m.SetImageFromAtlas(image, atlas, sprite, nativeSize);
            },
            defaults(false))
        .method(
            "SetSlicedFilledImageFromAtlas",
            [](M& m, SlicedFilledImage* image, std::string atlas, std::string sprite, bool nativeSize) {
                m.SetSlicedFilledImageFromAtlas(image, atlas, sprite, nativeSize);
            },
            defaults(false))
        .method(
            "SetSpriteFromAtlas",
            [](M& m, Component* renderer, std::string atlas, std::string sprite, bool nativeSize) {
                if (renderer) m.SetSpriteFromAtlas(&spriteRenderer(renderer), atlas, sprite, nativeSize);
            },
            defaults(false))
        // Both image controls (a sliced-and-filled one is an Image); nil when
        // the control is under no window.
        .method("GetUINameByImage", [](M& m, Image* image) { return m.GetUINameByImage(image); })
        .method<&M::Unload>("Unload")
        .method<&M::UnloadAtlasByUI>("UnloadAtlasByUI")
        .method<&M::ResourceDownloaded>("ResourceDownloaded")
        .method<&M::UpdateAsyncOperation>("UpdateAsyncOperation")
        .method<&M::UpdateCache>("UpdateCache");
}

} // namespace zq
