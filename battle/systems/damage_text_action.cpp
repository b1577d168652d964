#include "battle/systems/damage_text_action.h"

#include "core/events/zq_event_mgr.h"

#include <memory>
#include <vector>

namespace zq {

void DamageTextAction::Play() {
    // A fresh array each time: the scripts may keep the payload past the event.
    auto payload = std::make_shared<std::vector<Value>>(3);
    auto& d = *payload;
    d[0] = Value::box(std::make_shared<Vector3>(m_startPos));
    d[1] = Value(m_strValue);
    d[2] = Value(m_damageType);
    ZqEventMgr::Instance().SendEvent(kEvent, Value::box(std::move(payload)));
}

bool DamageTextAction::OnUpdate(float dt) {
    lifeTime -= dt;
    return lifeTime <= 0;
}

} // namespace zq
