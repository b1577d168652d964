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
//
// For the tests that kill the client inside an update, the environment
// variable ZQ_HOLD_AT names one of the update's steps ("Lua staged", "Lua
// swapped", ...): the client logs "zq_client: holding at <step>" there and
// waits (a minute at most) for the kill.
void connectContentStage(ZqUpdateMgrNew& controller);

// At start, before anything reads the scripts and tables: completes the
// update of scripts and tables a killed run left half in place, removes what
// a killed unzip left, and says so in one line each.
void completeInterruptedUpdate();

} // namespace zq::app
