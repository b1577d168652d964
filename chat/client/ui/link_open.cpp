#include "chat/client/ui/link_open.h"

#include "chat/client/data/event_manage.h"
#include "platform/engine/game_object.h"
#include "platform/ui/text.h"

#include <charconv>

namespace zq::parlo {

void LinkOpen::OnPointerClick(PointerEventData& e) {
    auto* label = gameObject().getComponent<Text>();
    if (!label) return;
    // The stand-in's canvases are laid out in screen pixels, so the link is
    // hit-tested at the pointer's screen position whatever camera draws it.
    auto link = label->LinkAt(e.position);
    if (!link) return;
    std::int64_t id = 0;
    auto [p, ec] = std::from_chars(link->data(), link->data() + link->size(), id);
    if (ec != std::errc() || p != link->data() + link->size()) return;
    ClickUserAvatar ev;
    ev.userId = id;
    EventManage::SendEvent(ev);
}

} // namespace zq::parlo
