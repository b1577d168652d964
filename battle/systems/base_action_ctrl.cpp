/*
 * Supplies the defaults an action inherits: finished at the first update, and a throw for
 * operations it refuses.
 */
#include "battle/systems/base_action_ctrl.h"

#include <stdexcept>
#include <string>

namespace zq {

bool BaseActionCtrl::OnUpdate(float) { return true; }

void BaseActionCtrl::NotSupported(const char* action, const char* operation) {
    throw std::logic_error(std::string(action) + "." + operation + " is not implemented");
}

} // namespace zq
