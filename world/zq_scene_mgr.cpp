/*
 * Registers the scene manager as the single instance when it awakes.
 */
#include "world/zq_scene_mgr.h"

namespace zq {

void ZqSceneMgr::awake() { SetInstance(this); }

} // namespace zq
