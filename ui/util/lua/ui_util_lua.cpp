#include "ui/util/lua/ui_util_lua.h"

#include "platform/engine/transform.h"
#include "platform/lua/lua_bind.h"
#include "platform/ui/text.h"
#include "ui/util/zq_util_text.h"
#include "ui/util/zq_util_ui.h"

namespace zq {

void registerUiUtilLua(lua::LuaState& state) {
    using lua::bindFunction;
    // Gray states and layout.
    bindFunction(state, "ZqUtil.SetColorToGray",
                 [](Transform* obj, bool isGray) { ZqUtilUI::SetColorToGray(obj, isGray); });
    bindFunction(state, "ZqUtil.SetColorToGrayCtrl", [](Transform* obj, bool isGray, float value) {
        ZqUtilUI::SetColorToGrayCtrl(obj, isGray, value);
    });
    bindFunction(state, "ZqUtil.SetUIAnchoredPosX",
                 [](Transform* trans, float x) { ZqUtilUI::SetUIAnchoredPosX(trans, x); });
    bindFunction(state, "ZqUtil.AdapteBySafeArea",
                 [](Transform* trans) { ZqUtilUI::AdapteBySafeArea(trans); });
    // Touches.
    bindFunction(state, "ZqUtil.IsPointerOverUi",
                 [](std::int32_t index) { return ZqUtilUI::IsPointerOverUi(index); });
    bindFunction(state, "ZqUtil.CheckOverUIByRay", [] { return ZqUtilUI::CheckOverUIByRay(); });
    // Texts.
    bindFunction(state, "ZqUtil.SetTextContent",
                 [](Text& txt, const std::string& content) { ZqUtilText::SetTextContent(txt, content); });
    bindFunction(state, "ZqUtil.SetTextWithEllipsis", [](Text& txt, const std::string& value, bool sign) {
        return ZqUtilText::SetTextWithEllipsis(txt, value, sign);
    });
    bindFunction(state, "ZqUtil.CalculateTextLength",
                 [](Text& txt, const std::string& s) { return ZqUtilText::CalculateTextLength(txt, s); });
    bindFunction(state, "ZqUtil.FilterEmoji",
                 [](const std::string& s) { return ZqUtilText::FilterEmoji(s); });
}

} // namespace zq
