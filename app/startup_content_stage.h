#pragma once

namespace zq {
class ZqUpdateMgrNew;
}

namespace zq::app {

// Gives the start-up controller the client's content stages: first-run
// extraction or the catalog update, with the asset layer's location hook
// pointed at the content address the chain chose; and the hand-over of
// replaced scripts, which restarts the Lua host (ZqLuaRestarter) so that the
// new scripts run with the new tables.
void connectContentStage(ZqUpdateMgrNew& controller);

} // namespace zq::app
