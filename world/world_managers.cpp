/*
 * Ties the world managers to the holders of their single instances. The sound, graphics and scene
 * managers are components kept in ComponentInstance; the effect and actor managers are plain
 * objects kept in ZqSingleton. Sound and scene store themselves when they awake, while graphics
 * waits for a setInstance call.
 */
#include "core/common/component_instance.h"
#include "core/common/zq_singleton.h"
#include "platform/engine/game_object.h"
#include "world/zq_pooled_mgrs.h"
#include "world/zq_sound_mgr.h"

namespace zq {

ZqSoundMgr* ZqSoundMgr::instance() { return ComponentInstance<ZqSoundMgr>::Get(); }
void ZqSoundMgr::awake() {
    ComponentInstance<ZqSoundMgr>::Set(this);
    GameObject& obj = gameObject();
    // A listener already on the object is reused.
    if (!obj.getComponent<AudioListener>()) obj.addComponent<AudioListener>();
    auto makeSource = [&] {
        AudioSource& s = obj.addComponent<AudioSource>();
        s.playOnAwake = false;
        s.loop = true;
        s.spatialBlend = 0;
        s.panStereo = 0;
        return Ref<AudioSource>(s);
    };
    // Each call adds a separate AudioSource, so music and ambience can be controlled
    // independently.
    bgmAudioSource_ = makeSource();
    esAudioSource_ = makeSource();
    micArray_ = Microphone::devices();
}

ZqGfxMgr* ZqGfxMgr::instance() { return ComponentInstance<ZqGfxMgr>::Get(); }
void ZqGfxMgr::setInstance(ZqGfxMgr* m) { ComponentInstance<ZqGfxMgr>::Set(m); }

ZqSceneMgr* ZqSceneMgr::instance() { return ComponentInstance<ZqSceneMgr>::Get(); }
void ZqSceneMgr::awake() { ComponentInstance<ZqSceneMgr>::Set(this); }

ZqFxMgr& ZqFxMgr::Instance() { return ZqSingleton<ZqFxMgr>::Instance(); }
// Stores null in the same holder that Instance reads.
void ZqFxMgr::ResetInstance() { ZqSingleton<ZqFxMgr>::SetInstance(nullptr); }

ZqActorMgr& ZqActorMgr::instance() { return ZqSingleton<ZqActorMgr>::Instance(); }
void ZqActorMgr::ResetInstance() { ZqSingleton<ZqActorMgr>::SetInstance(nullptr); }

} // namespace zq
