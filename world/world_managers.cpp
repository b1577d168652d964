#include "core/common/component_instance.h"
#include "core/common/zq_singleton.h"
#include "world/zq_pooled_mgrs.h"
#include "world/zq_sound_mgr.h"

namespace zq {

ZqSoundMgr* ZqSoundMgr::instance() { return ComponentInstance<ZqSoundMgr>::Get(); }
void ZqSoundMgr::awake() { ComponentInstance<ZqSoundMgr>::Set(this); }

ZqGfxMgr* ZqGfxMgr::instance() { return ComponentInstance<ZqGfxMgr>::Get(); }
void ZqGfxMgr::setInstance(ZqGfxMgr* m) { ComponentInstance<ZqGfxMgr>::Set(m); }

ZqSceneMgr* ZqSceneMgr::instance() { return ComponentInstance<ZqSceneMgr>::Get(); }
void ZqSceneMgr::awake() { ComponentInstance<ZqSceneMgr>::Set(this); }

ZqFxMgr& ZqFxMgr::Instance() { return ZqSingleton<ZqFxMgr>::Instance(); }
void ZqFxMgr::ResetInstance() { ZqSingleton<ZqFxMgr>::SetInstance(nullptr); }

ZqActorMgr& ZqActorMgr::instance() { return ZqSingleton<ZqActorMgr>::Instance(); }
void ZqActorMgr::ResetInstance() { ZqSingleton<ZqActorMgr>::SetInstance(nullptr); }

} // namespace zq
