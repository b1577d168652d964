#include "platform/lua/lua_bind.h"
#include "ui/widgets/lua/widgets_lua_classes.h"
#include "ui/widgets/zq_countdown_utils.h"
#include "ui/widgets/zq_fix_digit_countdown_utils.h"

namespace zq {

void bindZqCountdowns(lua::LuaState& state) {
    using namespace lua;
    using C = ZqCountdownUtils;
    // Times are Lua numbers: fractions are cut off, non-finite ones read 0.
    ClassBuilder<C>(state, "ZqCountdownUtils")
        .base<Component>()
        .method("SetCountDownTime", &C::SetCountDownTime, defaults(std::string(), 0, true, false))
        .method("SetCountUpTime", &C::SetCountUpTime, defaults(std::string(), 0, true, false, false))
        .method("SetCountUpTimeWithLimit", &C::SetCountUpTimeWithLimit, defaults(true, false, false))
        .method<&C::GetLeftTime>("GetLeftTime");

    using F = ZqFixDigitCountdownUtils;
    ClassBuilder<F>(state, "ZqFixDigitCountdownUtils")
        .base<Component>()
        .method("SetCountDownTime", &F::SetCountDownTime, defaults(0, std::string("%time"), true))
        .method("SetCountUpTime", &F::SetCountUpTime, defaults(0, std::string("%time"), false))
        .method("SetCountUpTimeWithLimit", &F::SetCountUpTimeWithLimit, defaults(std::string("%time"), false))
        .method<&F::GetLeftTime>("GetLeftTime")
        .method<&F::ChangeSelfText>("ChangeSelfText");
}

} // namespace zq
