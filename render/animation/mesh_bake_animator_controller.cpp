/*
 * Logs the size of the clip table once the shared Init has filled it.
 */
#include "render/animation/mesh_bake_animator_controller.h"

#include "platform/base/log.h"

namespace zq::RavorOzadod::Battle {

void MeshBakeAnimatorController::onInit() { EngineLog::instance().info(std::to_string(clipDic.size())); }

} // namespace zq::RavorOzadod::Battle
