/*
 * Forwards each frame's update to the shared event manager instance.
 */
#include "devtools/tools/dev_event_bus_ticker.h"

#include "core/events/zq_event_mgr.h"

namespace zq {

void DevEventBusTicker::update() { ZqEventMgr::Instance().Update(); }

} // namespace zq
