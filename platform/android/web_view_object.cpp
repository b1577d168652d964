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
    bool allow = shouldClose_ ? shouldClose_() : true;
    if (allow && !destroyed()) destroy(gameObject());
}

} // namespace zq
