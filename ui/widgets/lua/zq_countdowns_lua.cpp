/*
 * Registers the two countdown components with Lua and gives their timing methods optional trailing
 * arguments. A member pointer carries no C++ default arguments, so the values a script gets for
 * omitted ones are those written here. GetLeftTime takes no defaults in either class.
 */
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
        .method<&C::SetCountDownTime>("SetCountDownTime", defaults(std::string(), 0, true, false))
        .method<&C::SetCountUpTime>("SetCountUpTime", defaults(std::string(), 0, true, false, false))
        .method<&C::SetCountUpTimeWithLimit>("SetCountUpTimeWithLimit", defaults(true, false, false))
        .method<&C::GetLeftTime>("GetLeftTime");

    using F = ZqFixDigitCountdownUtils;
    // The optional arguments come in another order than in ZqCountdownUtils: here 0 comes before
    // the "%time" string, there an empty string comes before 0. Calls can't be moved between the
    // classes unchanged.
    ClassBuilder<F>(state, "ZqFixDigitCountdownUtils")
        .base<Component>()
        .method<&F::SetCountDownTime>("SetCountDownTime", defaults(0, std::string("%time"), true))
        .method<&F::SetCountUpTime>("SetCountUpTime", defaults(0, std::string("%time"), false))
        .method<&F::SetCountUpTimeWithLimit>("SetCountUpTimeWithLimit", defaults(std::string("%time"), false))
        .method<&F::GetLeftTime>("GetLeftTime")
        .method<&F::ChangeSelfText>("ChangeSelfText");
}

} // namespace zq
