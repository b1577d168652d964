/*
 * Packs camp, index and hide flag, in that order, into one boxed list and sends it as a single
 * event.
 */
#include "battle/systems/hide_hp_action.h"

#include "core/events/zq_event_mgr.h"
#include "platform/base/value.h"

#include <memory>
#include <vector>

namespace zq {

void HideHPAction::send(bool hide) const {
    auto list = std::make_shared<std::vector<Value>>(
        std::vector<Value>{Value(static_cast<int>(m_campType)), Value(m_indexPos), Value(hide)});
    ZqEventMgr::Instance().SendEvent(BATTLE_HP_HIDE, Value::box(std::move(list)));
}

} // namespace zq
