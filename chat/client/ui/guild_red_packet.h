#pragma once
#include "chat/client/data/c_message.h"
#include "chat/client/data/time_event_mgr.h"
#include "chat/client/extend_interface.h"
#include "chat/client/ui/chat_animator.h"
#include "chat/client/ui/message_show_base.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/ref.h"

#include <cstdint>
#include <string>

namespace zq {
class GameObject;
class RectTransform;
} // namespace zq

namespace zq::parlo {

// A guild red packet under its message: closed (with its effect) until the
// player claims it, opened once the host answers the claim. A claim hands the
// host the common UI event {"type":2,"jsonParam":""} and waits for the
// extension event GET_GUILD_RED_PACKET; the answer plays the opening state,
// whose event opens the packet and announces the claim in the channel.
// Effects that arrive after the view was drawn again are dropped.
class GuildRedPacket : public Component, public MessageShowBase, public ChatAnimator::Receiver {
public:
    const char* typeName() const override { return "GuildRedPacket"; }
    static constexpr const char* kOpenState = "chat__ui_chat_new_GuildRedPacket_open";

    Ref<RectTransform> BgOpen, BgClose;
    Ref<GameObject> GetReward;
    float heightDiff = 80;
    std::string closeFxName = "GuildRedPacketCloseFx";
    std::string openFxName = "GuildRedPacketOpenFx";
    Vector2 anchorLeft{0, 1}, anchorRight{1, 1};
    Vector2 posLeft{145, -224}, posRight{-145, -224};

    float UpdateValue(const CMessage& msg, const CUserInfo& userInfo, float textHeight) override;
    void ShowOpenAni(const std::string& param);
    void ShowOpenFx();
    void DestroyOpenFx();
    void OnAnimationEvent(const std::string& function) override;

    bool hasRegisterEvent() const { return hasRegisterEvent_; }
    GameObject* closeFx() const { return closeFx_.get(); }
    GameObject* openFx() const { return openFx_.get(); }
    const MessagePtr& curMsg() const { return curMsg_; }

    void onDisable() override;
    void onDestroy() override;
    void remapReferences(const ObjectRemap& copies) override;

private:
    void Claim();
    void EndWaiting();
    void DestroyCloseFx();
    ExtendInterface::ExtendEvent answerHandler();

    bool hasRegisterEvent_ = false;
    Ref<GameObject> closeFx_, openFx_;
    TimeEventHandle timeHandle_ = TimeEventHandle::DefaultTimeHandle();
    MessagePtr curMsg_;
    std::uint64_t generation_ = 0;
    Ref<GameObject> claimTarget_;
    Delegate<void()> claimClick_;
};

} // namespace zq::parlo
