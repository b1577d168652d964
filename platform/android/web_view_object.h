#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"
#include "platform/engine/transform.h"

#include <functional>
#include <string>

namespace zq {

// The device's in-game web view as a component: a page address, a frame that
// follows a UI rectangle, shown or hidden with a fade and a sliding edge. The
// stand-in loads nothing; it keeps the state a device's view would show.
class WebViewObject : public Component {
public:
    enum class Edge { None, Top, Left, Bottom, Right };

    const char* typeName() const override { return "WebViewObject"; }

    void Load(std::string url);
    void Show(bool fade, Edge edge, float duration);
    void Hide(bool fade, Edge edge, float duration);
    // Follows the position and size of this UI rectangle.
    void SetReferenceRectTransform(Transform* rect) { reference_ = Ref<Transform>(rect); }
    // Asked when the user closes the page natively (back key); true lets it close.
    void SetShouldClose(std::function<bool()> handler) { shouldClose_ = std::move(handler); }

    const std::string& url() const { return url_; }
    bool visible() const { return visible_; }
    bool loading() const { return loading_; }
    Transform* reference() const { return reference_.get(); }
    float lastShowDuration() const { return showDuration_; }
    Edge lastEdge() const { return edge_; }
    bool lastFade() const { return fade_; }

    // The user closes the page on the device: the handler decides; an allowed
    // close closes the view. Nothing once the view is closing.
    void NativeClose();
    // The game closes the page: hidden at once, its object destroyed at the
    // end of the frame; the native-close handler is not asked.
    void Close();
    bool closing() const { return closing_; }

private:
    std::string url_;
    bool visible_ = false;
    bool loading_ = false;
    bool closing_ = false;
    bool fade_ = false;
    Edge edge_ = Edge::None;
    float showDuration_ = 0;
    Ref<Transform> reference_;
    std::function<bool()> shouldClose_;
};

} // namespace zq
