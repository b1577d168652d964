/*
 * Start caches the rich text on the same object; a click asks it for a link and passes what it
 * finds to one address policy shared by all instances.
 */
#include "ui/widgets/zq_tmp_links.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/ui/rich_text.h"
#include "resources/update/url_policy.h"

namespace zq {

void ZqTMPLinks::start() { linkText = gameObject().getComponent<RichText>(); }

void ZqTMPLinks::OnPointerClick(PointerEventData&) {
    RichText* t = linkText.get();
    if (!t) return;
    auto link = t->LinkAt(Engine::current().input().mousePosition);
    if (!link) return;
    static const UrlPolicy policy({"http", "https"}, false);
    policy.OpenPage(*link, "ZqTMPLinks", "link");
}

} // namespace zq
