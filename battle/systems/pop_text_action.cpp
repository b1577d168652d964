/*
 * Sends one pop-up text to the scripts as a boxed list of five values, then counts LifeTime down
 * until the record is over.
 */
#include "battle/systems/pop_text_action.h"

#include "core/events/zq_event_mgr.h"

#include <memory>
#include <vector>

namespace zq {

void PopTextAction::Play() {
    auto payload = std::make_shared<std::vector<Value>>(5);
    auto& d = *payload;
    d[0] = Value::box(std::make_shared<Vector3>(m_startPos));
    d[1] = Value(m_strValueID);
    d[2] = Value(m_col);
    d[3] = Value(m_duration);
    d[4] = Value(m_imgType);
    ZqEventMgr::Instance().SendEvent(kEvent, Value::box(std::move(payload)));
}

bool PopTextAction::OnUpdate(float dt) {
    LifeTime -= dt;
    // Zero counts as over too.
    return LifeTime <= 0;
}

} // namespace zq
