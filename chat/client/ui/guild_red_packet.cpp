/*
 * Draws the packet from the saved claimed setting and carries one claim from click to
 * announcement. Claim registers answerHandler, the answer reaches ShowOpenAni, and the animator's
 * event then leads to ShowOpenFx, which swaps the backgrounds, loads a short-lived effect and
 * sends the chat line. Loads finish later, so their callbacks hold a Ref and the generation_ they
 * started under, and give up when either no longer fits.
 */
#include "chat/client/ui/guild_red_packet.h"

#include "chat/client/c_command.h"
#include "chat/client/common_ui_handle.h"
#include "chat/client/data/setting_info.h"
#include "chat/client/extend_hook.h"
#include "chat/client/resource_manage.h"
#include "chat/client/ui/event_trigger_listener.h"
#include "chat/client/ui/ui_event_param.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_remap.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "platform/ui/rect_transform.h"

namespace zq::parlo {

namespace {
constexpr std::int32_t kGetGuildRedPacket =
    static_cast<std::int32_t>(ExtendInterface::ExtendEventType::GET_GUILD_RED_PACKET);
}

// Registering and unregistering both build the handler here, so they name the same object and
// method.
ExtendInterface::ExtendEvent GuildRedPacket::answerHandler() {
    return ExtendInterface::ExtendEvent::of(this, &GuildRedPacket::ShowOpenAni);
}

void GuildRedPacket::remapReferences(const ObjectRemap& copies) {
    copies.apply(BgOpen);
    copies.apply(BgClose);
    copies.apply(GetReward);
}

void GuildRedPacket::DestroyCloseFx() {
    if (GameObject* fx = closeFx_.get()) destroy(*fx);
    closeFx_ = nullptr;
}

void GuildRedPacket::DestroyOpenFx() {
    if (GameObject* fx = openFx_.get()) destroy(*fx);
    openFx_ = nullptr;
}

float GuildRedPacket::UpdateValue(const CMessage& msg, const CUserInfo&, float) {
    // Effect loads still under way from an earlier draw carry the old number and are dropped when
    // they arrive.
    ++generation_;
    bool opened = SettingInfo::HasGetGuildRedPacket();
    if (RectTransform* c = BgClose.get()) c->gameObject().setActive(!opened);
    if (RectTransform* o = BgOpen.get()) o->gameObject().setActive(opened);
    if (GameObject* reward = GetReward.get()) {
        auto& l = EventTriggerListener::GetListener(*reward);
        // A redraw on the same button takes the previous delegate off first; otherwise each redraw
        // would add one more Claim per click.
        if (claimTarget_.get() == reward) l.onPointClickWithoutParams.remove(claimClick_);
        claimClick_ = Delegate<void()>::of(this, &GuildRedPacket::Claim);
        l.onPointClickWithoutParams.add(claimClick_);
        claimTarget_ = reward;
    }
    DestroyOpenFx();
    if (opened) {
        DestroyCloseFx();
    } else if (!closeFx_) {
        // Only an unclaimed packet without a closed effect loads one; a redraw that finds the
        // effect still there keeps it.
        Ref<GuildRedPacket> self(this);
        std::uint64_t gen = generation_;
        ResourceManage::GetResourceAsync(
            closeFxName, ChatAssetType::GameObject,
            [self, gen](ChatAssetPtr a) {
                GuildRedPacket* s = self.get();
                auto tpl = a ? a->as<ObjectTemplate>() : nullptr;
                if (!s || s->generation_ != gen || !tpl || !tpl->root || s->closeFx_) return;
                GameObject& fx = instantiate(*tpl->root, &s->transform());
                fx.setActive(true);
                fx.transform().setLocalPosition({0, 0, 0});
                s->closeFx_ = &fx;
            },
            [](const std::string&) {}, false);
    }
    // Both anchors go to the same corner, so the position is an offset from it: own messages sit
    // 145 left of the right edge, others 145 right of the left edge.
    if (auto* rt = gameObject().getComponent<RectTransform>()) {
        bool own = msg.isSendByMe;
        rt->setAnchorMin(own ? anchorRight : anchorLeft); rt->setAnchorMax(own ? anchorRight : anchorLeft);
        rt->setAnchoredPosition(own ? posRight : posLeft);
    }
    // ShowOpenFx needs the message long after this call, so the view keeps its own copy.
    curMsg_ = CloneMessage(msg);
    RectTransform* open = BgOpen.get();
    // The open background sets the height even while the packet is closed, so opening it does not
    // change the row: a height of 200 returns 280 with the default heightDiff, and a missing
    // background returns 80.
    return (open ? open->rect().height : 0) + heightDiff;
}

void GuildRedPacket::Claim() {
    ExtendHook::TriggerCommonUIEventHook(UIEventParam::Json(ExtendHook::UIEventType::GUILD_RED_PACKET, ""));
    // A second claim before the answer would be answered twice.
    if (hasRegisterEvent_) return;
    ExtendInterface::RegisterExtendEvent(kGetGuildRedPacket, answerHandler());
    hasRegisterEvent_ = true;
}

// Does nothing when no claim is waiting, so the answer, a disable and a destroy can each call it
// in turn.
void GuildRedPacket::EndWaiting() {
    if (!hasRegisterEvent_) return;
    ExtendInterface::UnRegisterExtendEvent(kGetGuildRedPacket, answerHandler());
    hasRegisterEvent_ = false;
}

void GuildRedPacket::ShowOpenAni(const std::string&) {
    EndWaiting();
    DestroyCloseFx();
    if (auto* a = gameObject().getComponent<ChatAnimator>()) a->Play(kOpenState);
}

void GuildRedPacket::OnAnimationEvent(const std::string& function) {
    if (function == "ShowOpenFx") ShowOpenFx();
}

void GuildRedPacket::ShowOpenFx() {
    if (RectTransform* c = BgClose.get()) c->gameObject().setActive(false);
    if (RectTransform* o = BgOpen.get()) o->gameObject().setActive(true);
    // A second opening replaces the first one's effect and its timer.
    DestroyOpenFx();
    // The earlier timer would otherwise fire during the new effect and remove it too soon.
    if (!(timeHandle_ == TimeEventHandle::DefaultTimeHandle())) TimeEventMgr::RemoveTimeEvent(timeHandle_);
    timeHandle_ = TimeEventHandle::DefaultTimeHandle();
    Ref<GuildRedPacket> self(this);
    std::uint64_t gen = generation_;
    ResourceManage::GetResourceAsync(
        openFxName, ChatAssetType::GameObject,
        [self, gen](ChatAssetPtr a) {
            GuildRedPacket* s = self.get();
            auto tpl = a ? a->as<ObjectTemplate>() : nullptr;
            if (!s || s->generation_ != gen || !tpl || !tpl->root) return;
            // Two openings without a redraw share one generation, so both loads can get this far;
            // the later one replaces the effect and timer of the first.
            s->DestroyOpenFx();
            GameObject& fx = instantiate(*tpl->root, &s->transform());
            fx.setActive(true);
            fx.transform().setLocalPosition({0, 0, 0});
            s->openFx_ = &fx;
            if (!(s->timeHandle_ == TimeEventHandle::DefaultTimeHandle()))
                TimeEventMgr::RemoveTimeEvent(s->timeHandle_);
            // The 1.5 seconds run from the moment the effect appears, so a slow load does not
            // shorten it. The callback clears the handle first, so nobody later removes a timer
            // that has already fired.
            s->timeHandle_ = TimeEventMgr::RegisterTimeEvent(1.5f, [self] {
                if (GuildRedPacket* p = self.get()) {
                    p->timeHandle_ = TimeEventHandle::DefaultTimeHandle();
                    p->DestroyOpenFx();
                }
            });
        },
        [](const std::string&) {}, false);
    // The announcement does not wait for the effect. Its text is just "{0}", filled from a
    // language key that depends on who sent the packet.
    if (curMsg_) {
        const bool own = curMsg_->isSendByMe;
        TextWord word(std::string(own ? "GUILD_RECEIVE_RED_PACKET_TEXT_1" : "GUILD_RECEIVE_RED_PACKET_TEXT_2"),
                      static_cast<int>(CommonUIHandle::TextType::MULTILANGUAGE));
        auto extra = std::make_shared<MessageExtra>(MessageExtra::ReplaceWords({word}));
        SendChatMessage(curMsg_->channelKey, "{0}", MessageType::Text, extra).execute();
    }
}

void GuildRedPacket::onDisable() { EndWaiting(); }

// The registered handler is bound to this object, so it has to be withdrawn before the object
// goes.
void GuildRedPacket::onDestroy() {
    EndWaiting();
    if (!(timeHandle_ == TimeEventHandle::DefaultTimeHandle())) TimeEventMgr::RemoveTimeEvent(timeHandle_);
    timeHandle_ = TimeEventHandle::DefaultTimeHandle();
}

} // namespace zq::parlo
