#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace zq {

class Animator;
class GameObject;
class Image;
class SkeletonGraphic;
class Transform;
class ZqActorLoader;
class ZqFxInfo;
class ZqUIInstance;

namespace lua {
class LuaValueRef;
}

// ZqUtil's world rows: camera shakes, the lightmap start and the time of day;
// effects, animators, timelines, skeleton graphics and the Lua behaviours
// of scene objects (zq_util_world_fx.cpp); downloaded pictures
// (zq_util_world_images.cpp).
class ZqUtilWorld {
public:
    ZqUtilWorld() = delete;

    // Shakes the battle camera by a camera-shake record.
    static void CameraSKShake(std::int32_t shakeId, bool isHighLight);
    static void CameraSKPause();
    static void CameraSKContinue();
    // Sets where the current scene's lightmaps begin and tells every scene's
    // lightmap settings (event 1086).
    static void SetGlobalStartLightmapIndex(std::int32_t start);
    // Pushes the time of day of the child "Scene" of root, when it has one.
    static void RefreshTODSetting(Transform* root);

    // --- effects, animation and timelines ---------------------------------
    // Every particle system under it (inactive included) stopped with its
    // children, cleared and played again; every animator replays its state.
    static void replayFx(Transform* transFx);
    // The play length in seconds; 0 means unbounded or unknown (a looping
    // part, or a child that is neither particles nor an animator).
    static float getParticleDuration(Transform* particle);
    // An HTML colour text ("#RGB", "#RRGGBB", "#RRGGBBAA" or a colour name);
    // a text that is none changes nothing.
    static void SetParticleSystemStartColor(Transform* trans, const std::string& color);
    // The start of the first activation track bound to "e_scene_hero_show_01".
    static double GetTimeLineTrackStartTime(Transform* trans);
    static float GetClipLength(Animator* animator, const std::string& clipName);
    static void SetAnimatorFloat(Animator* animator, int id, float value);
    // Whether the actor's animator is in the state of that name on layer 0;
    // false without an actor or an animator.
    static bool IsAnimRun(const std::shared_ptr<ZqActorLoader>& actor, const std::string& animName);
    static void PlaySpineAnim(SkeletonGraphic* graphic, const std::string& animName, bool isLoop);
    // 0 for a name the skeleton lacks.
    static float GetSpineAnimTime(SkeletonGraphic* graphic, const std::string& aniName);
    static void SetBattleCostTime(const std::string& /*paras*/) {}
    // Empties the path of every trail under the effect's object (active
    // ones), so that a reused effect does not draw where it was before.
    static void ClearTrail(const std::shared_ptr<ZqFxInfo>& fx);

    // --- images -----------------------------------------------------------
    // Downloads the picture through ZqHttpMgr (HTTP_DOWNLOAD_TEXTURE) and
    // shows it in the image if that still exists when it arrives; a failed
    // download leaves the image as it was. No image or no HTTP service: no
    // download.
    static void SetImageFromDownloadTexture(Image* image, const std::string& url);

    // --- Lua tables on scene objects ---------------------------------------
    static void AddBaseLua(Transform* trans, const std::string& luaFile);
    // The Lua table of the object's ZqLuaBehavior (nil before it loaded one);
    // throws std::invalid_argument when there is no object or no behaviour.
    static std::shared_ptr<lua::LuaValueRef> GetLuaTable(GameObject* obj);
    // Throws std::invalid_argument when the window's root has no behaviour.
    static void CallBaseLuaFunction(const std::shared_ptr<ZqUIInstance>& ui, const std::string& funcName, int param);

    // Reads an HTML colour text; false for one it cannot read.
    static bool ParseHtmlColor(const std::string& text, float out[4]);
};

} // namespace zq
