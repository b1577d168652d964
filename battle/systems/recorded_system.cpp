/*
 * Joins an agent to GS::Update() at construction and gives it an empty tick.
 */
#include "battle/systems/recorded_system.h"

#include "battle/systems/gs.h"

namespace zq {

RecordedAgent::RecordedAgent(const char* name) : RecordedSystem(name) { link_.join(GS::Update(), this); }

void RecordedAgent::OnUpdate(float, float) {}

} // namespace zq
