#include "platform/android/web_view_object.h"

#include "platform/engine/game_object.h"

namespace zq {

void WebViewObject::Load(std::string url) {
    url_ = std::move(url);
    loading_ = true;
}

void WebViewObject::Show(bool fade, Edge edge, float duration) {
    visible_ = true;
    fade_ = fade;
    edge_ = edge;
    showDuration_ = duration;
}

void WebViewObject::Hide(bool fade, Edge edge, float duration) {
    visible_ = false;
    fade_ = fade;
    edge_ = edge;
    showDuration_ = duration;
}

void WebViewObject::NativeClose() {
    // A page already closing (its object goes at the end of the frame) has
    // nothing left to close: its handler is not asked again.
    if (closing_) return;
    bool allow = shouldClose_ ? shouldClose_() : true;
    if (allow) Close();
}

void WebViewObject::Close() {
    if (closing_) return;
    closing_ = true;
    visible_ = false;
    destroy(gameObject());
}

} // namespace zq
