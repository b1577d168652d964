/*
 * Looks up the icon and label children on awake, hooks the icon's click on start, and refreshes
 * the label from a pending channel record in update.
 */
#include "chat/client/ui/title_area.h"

#include "chat/client/common_ui_handle.h"
#include "chat/client/ui/event_trigger_listener.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/ui/text.h"

namespace zq::parlo {

void TitleArea::awake() {
    if (Transform* t = transform().find("ToggleIcon")) toggleIcon_ = &t->gameObject();
    if (Transform* t = transform().find("ChannelName")) channelName_ = t->gameObject().getComponent<Text>();
}

void TitleArea::start() {
    if (GameObject* icon = toggleIcon_.get()) {
        Ref<TitleArea> self(this);
        // The delegate holds a Ref and tests it at click time. toggleClick is also read then, so
        // it can be set or replaced after start.
        EventTriggerListener::GetListener(*icon).onPointClickWithoutParams.add(Delegate<void()>::from([self] {
            if (TitleArea* t = self.get(); t && t->toggleClick) t->toggleClick();
        }));
    }
}

// Overwrites any record still waiting, so several calls before one update show only the last.
void TitleArea::SetUpdateChannel(const CChannelInfo& channel) {
    channelKey_ = channel;
    channelUpdate_ = true;
}

void TitleArea::update() {
    if (!channelUpdate_) return;
    channelUpdate_ = false;
    if (Text* t = channelName_.get()) t->text = CommonUIHandle::ChannelKeyToChannelName(channelKey_);
}

Text* TitleArea::channelName() const { return channelName_.get(); }

} // namespace zq::parlo
