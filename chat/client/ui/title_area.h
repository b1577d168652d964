#pragma once
#include "chat/client/data/c_channel_info.h"
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <functional>

namespace zq {
class GameObject;
class Text;
} // namespace zq

namespace zq::parlo {

// The chat's title bar: the selected channel's name (the record given last,
// shown in the next frame) and the toggle icon that slides the channel panel.
class TitleArea : public Component {
public:
    const char* typeName() const override { return "TitleArea"; }
    std::function<void()> toggleClick;

    void awake() override;
    void start() override;
    void update() override;
    void SetUpdateChannel(const CChannelInfo& channel);
    Text* channelName() const;

private:
    Ref<GameObject> toggleIcon_;
    Ref<Text> channelName_;
    bool channelUpdate_ = false;
    CChannelInfo channelKey_;
};

} // namespace zq::parlo
