/*
 * Copies fixedFPS to the application's target frame rate at start.
 */
#include "devtools/tools/fixed_fps_tool.h"

#include "platform/engine/engine.h"

namespace zq {

void FixedFPSTool::start() { Engine::current().application().targetFrameRate = fixedFPS; }

} // namespace zq
