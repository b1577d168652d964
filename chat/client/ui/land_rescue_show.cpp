/*
 * Places, labels and arms the "Rescue" child and returns the extra height it takes up. The side
 * follows who sent the message, and each update replaces the tap handler, since the event carries
 * the id from the latest userInfo.
 */
#include "chat/client/ui/land_rescue_show.h"

#include "chat/client/common_ui_handle.h"
#include "chat/client/extend_hook.h"
#include "chat/client/ui/event_trigger_listener.h"
#include "chat/client/ui/ui_event_param.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace zq::parlo {

float LandRescueShow::UpdateValue(const CMessage& msg, const CUserInfo& userInfo, float textHeight) {
    Transform* rescue = transform().find("Rescue");
    if (!rescue) return 0;
    auto* rt = rescue->gameObject().getComponent<RectTransform>();
    auto* label = rescue->gameObject().getComponent<Text>();
    const bool own = msg.isSendByMe;
    float offset = own ? -10.0f : 10.0f;
    if (rt) {
        rt->setPivot(own ? pivotRight : pivotLeft);
        rt->setAnchorMin(own ? anchorRight : anchorLeft); rt->setAnchorMax(own ? anchorRight : anchorLeft);
    }
    if (label) label->alignment = own ? TextAnchor::MiddleRight : TextAnchor::MiddleLeft;
    // The cut keeps a short height under the limit, so the return below still sees the short case:
    // 75 becomes 45, y is -45 and 0 is returned, while 90 stays 90 and returns 30.
    if (textHeight <= TextDefaultHeight) textHeight -= 30;
    if (rt) rt->setAnchoredPosition({offset, -textHeight});
    if (label) label->text = CommonUIHandle::GetLangCustom("LAND_LORD_HELP_GO");
    auto& l = EventTriggerListener::GetListener(rescue->gameObject());
    // Without the removal, a second update of the same object would fire the event twice, once
    // with the old id.
    if (clickTarget_.get() == &rescue->gameObject()) l.onPointClickWithoutParams.remove(click_);
    std::string param = UIEventParam::Json(ExtendHook::UIEventType::LAND_RESCUE, std::to_string(userInfo.userId));
    click_ = Delegate<void()>::from([param] { ExtendHook::TriggerCommonUIEventHook(param); });
    l.onPointClickWithoutParams.add(click_);
    clickTarget_ = &rescue->gameObject();
    return textHeight <= TextDefaultHeight ? 0 : 30;
}

} // namespace zq::parlo
