/*
 * Drives the chat's small widgets one at a time on the fixture's canvas: pointer listener,
 * invisible ray target, frame-rate label, round image, text links, land-rescue button and guild
 * red packet. The tests build an object by hand or spawn a template, feed it clicks, clock steps
 * or resource answers, and read back its state. What a widget tells the host is caught by a hook
 * that the test registers first, and the timers are run by hand before the hook's record is read.
 * The red packet tests also install a loader that keeps the callbacks of each request, so they
 * decide when and in what order effects arrive.
 */
#include "chat/client/ui/chat_animator.h"
#include "chat/client/ui/circle_image.h"
#include "chat/client/ui/event_trigger_listener.h"
#include "chat/client/ui/fps.h"
#include "chat/client/ui/guild_red_packet.h"
#include "chat/client/ui/land_rescue_show.h"
#include "chat/client/ui/link_open.h"
#include "chat/client/ui/no_draw_ray_cast.h"
#include "chat/client/ui/tests/chat_window_fixture.h"
#include "platform/render/texture_2d.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rich_text.h"

#include <atomic>
#include <cmath>
#include <thread>

namespace zq::parlo {
namespace {

using testing::ChatWindowFixture;

class ChatWidgets : public ChatWindowFixture {};

// A second GetListener returns the component the first one made, so callers that ask separately
// add to the same handler lists.
TEST_F(ChatWidgets, OneListenerPerObjectAndClicksInOrder) {
    GameObject& g = GameObject::create("Button", &canvas().transform());
    auto& rt = g.addComponent<RectTransform>();
    rt.setSizeDelta({100, 100});
    rt.setAnchoredPosition({0, 0});
    g.addComponent<NoDrawRayCast>();
    auto& a = EventTriggerListener::GetListener(g);
    EXPECT_EQ(&EventTriggerListener::GetListener(g), &a) << "one listener";
    std::vector<std::string> seen;
    auto named = Delegate<void()>::from([&] { seen.push_back("plain"); });
    a.onPointClickWithoutParams.add(named);
    a.onPointClick.add(EventTriggerListener::PointEventDelegate::from(
        [&](GameObject& o, PointerEventData&) { seen.push_back("click " + o.name()); }));
    a.onPointDown.add(EventTriggerListener::PointEventDelegate::from(
        [&](GameObject&, PointerEventData&) { seen.push_back("down"); }));
    a.onPointUp.add(Delegate<void()>::from([&] { seen.push_back("up"); }));
    // One click gives the whole sequence of down, up and click. The plain handler was registered
    // before the others and still comes last, so the order is the listener's and not that of
    // registration.
    ASSERT_TRUE(es->ClickObject(g));
    EXPECT_EQ(seen, (std::vector<std::string>{"down", "up", "click Button", "plain"}));
    // Removal takes the last registration of an equal handler.
    a.onPointClickWithoutParams.add(named);
    a.onPointClickWithoutParams.remove(named);
    // One registration was left from before; adding an equal one makes two and the removal takes
    // one away.
    EXPECT_EQ(a.onPointClickWithoutParams.size(), 1u);
}

// Adding is what runs in parallel here: 4 threads with 250 handlers each must leave 1000, and a
// lost update would show as a smaller size. The handlers themselves run after the joins, on the
// test's thread.
TEST_F(ChatWidgets, HandlersAddedFromManyThreadsAreAllKept) {
    GameObject& g = GameObject::create("Target");
    auto& l = EventTriggerListener::GetListener(g);
    std::atomic<int> calls{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i) l.onPointUp.add(Delegate<void()>::from([&] { ++calls; }));
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(l.onPointUp.size(), 1000u);
    PointerEventData e;
    // Called directly, so the object needs no canvas or rect to be hit.
    l.OnPointerUp(e);
    EXPECT_EQ(calls.load(), 1000);
}

TEST_F(ChatWidgets, TheInvisibleGraphicBuildsNoMeshAndTakesTapsOnlyWhenAsked) {
    GameObject& g = GameObject::create("Float", &canvas().transform());
    // Filling the canvas puts the probe point (100, 100) inside the graphic, so raycastTarget
    // alone decides the two results.
    g.addComponent<RectTransform>().stretchToParent();
    auto& ray = g.addComponent<NoDrawRayCast>();
    ray.Rebuild();
    EXPECT_TRUE(ray.mesh().vertices.empty());
    EXPECT_FALSE(es->RaycastAll({100, 100}).empty());
    ray.raycastTarget = false;
    EXPECT_TRUE(es->RaycastAll({100, 100}).empty());
}

// Both cases land on a half: 125 frames in 2 s are 62.5 and show 62, 127 are 63.5 and show 64.
// Rounding halves up would give 63 for the first, and cutting them off would give 63 for the
// second.
TEST_F(ChatWidgets, TheFrameRateRoundsHalvesToEven) {
    struct Case {
        int frames;
        int shown;
    };
    for (Case c : {Case{125, 62}, Case{127, 64}}) {
        // Both cases share the fixture's clock, so the second has to start from 0 again.
        clock->set(0);
        GameObject& g = GameObject::create("FPS");
        auto& fps = g.addComponent<FPS>();
        fps.start();
        // One frame short on purpose. The update after the clock moves counts as a frame too, so
        // 124 here and 1 there make the 125.
        for (int i = 0; i < c.frames - 1; ++i) fps.update();
        EXPECT_EQ(fps.fps(), 0) << "no sample before " << FPS::updateInterval << " s";
        clock->set(2.0);
        fps.update();
        EXPECT_EQ(fps.fps(), c.shown) << c.frames << " frames in 2 s";
        EXPECT_EQ(fps.label(), "FPS: " + std::to_string(c.shown));
        EXPECT_EQ(fps.style.fontSize, 50);
    }
}

// The mesh is a fan: vertex 0 is the centre and the rim points follow it. The height of 60 gives
// the radius of 30, so the disc fits inside the rect though the width is 100.
TEST_F(ChatWidgets, ARoundImageIsADiscAroundItsPivot) {
    GameObject& g = GameObject::create("Icon", &canvas().transform());
    auto& rt = g.addComponent<RectTransform>();
    rt.setSizeDelta({100, 60});
    auto& img = g.addComponent<CircleImage>();
    img.color = {1, 0, 0, 1};
    auto tex = std::make_shared<Texture2D>();
    tex->width = 200;
    tex->height = 100;
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = tex;
    // The sprite takes the left half of the 200 by 100 texture, so its u runs from 0 to 0.5 and
    // its v from 0 to 1. That puts the centre at (0.25, 0.5).
    sprite->rect = {0, 0, 100, 100};
    img.sprite = sprite;
    img.Rebuild();
    const auto& m = img.mesh();
    // The centre and 20 rim points.
    ASSERT_EQ(m.vertices.size(), 21u);
    EXPECT_EQ(m.indices.size(), 60u) << "20 triangles";
    EXPECT_FLOAT_EQ(m.vertices[1].position.x, 30) << "radius 30";
    // Each of the 20 segments turns 18 degrees, and vertex 6 is five steps after vertex 1, so it
    // stands at 90 degrees, straight above the centre.
    EXPECT_NEAR(m.vertices[6].position.y, 30, 1e-4) << "a quarter turn";
    EXPECT_FLOAT_EQ(m.vertices[0].uv0.x, 0.25f);
    EXPECT_FLOAT_EQ(m.vertices[0].uv0.y, 0.5f);
    // The sprite's u range of 0.5 is spread over its 100 pixels, so 30 units from the centre add
    // 0.15 and give 0.4.
    EXPECT_NEAR(m.vertices[1].uv0.x, 0.25f + 0.5f / 100 * 30, 1e-6);
    // The closing triangle comes back to the first rim point.
    EXPECT_EQ(m.indices[57], 20u);
    EXPECT_EQ(m.indices[58], 0u);
    EXPECT_EQ(m.indices[59], 1u);
    img.segementCount = 0;
    img.Rebuild();
    EXPECT_TRUE(img.mesh().vertices.empty()) << "under one segment";
    // Back to a valid count, so the empty mesh that follows comes from the missing height alone.
    img.segementCount = 20;
    rt.setSizeDelta({100, 0});
    img.Rebuild();
    EXPECT_TRUE(img.mesh().vertices.empty()) << "no height";
}

// The same spot is clicked under three texts. A numeric link raises ClickUserAvatar with that
// number, while a link that is not a number and plain text raise nothing, so one id is recorded.
TEST_F(ChatWidgets, ALinkWithAUserIdClicksThatUsersAvatar) {
    GameObject& g = GameObject::create("Label", &canvas().transform());
    auto& rt = g.addComponent<RectTransform>();
    rt.setSizeDelta({600, 40});
    rt.setAnchoredPosition({0, 0});
    auto& t = g.addComponent<RichText>();
    t.fontSize = 20;
    t.alignment = TextAnchor::MiddleLeft;
    g.addComponent<LinkOpen>();
    std::vector<std::int64_t> clicked;
    auto h = Delegate<void(const ClickUserAvatar&)>::from([&](const ClickUserAvatar& e) { clicked.push_back(e.userId); });
    EventManage::RegisterEvent<ClickUserAvatar>(h);
    Rect r = rt.screenRect();
    // Five units in from the left edge at half height. The text is left-aligned and centred
    // vertically, so this falls on its first word.
    Vector2 onFirstWord{r.x + 5, r.y + r.height / 2};
    t.text = "<link=\"10086\">Ann</link> joined";
    es->Click(onFirstWord);
    t.text = "<link=\"guild\">Guild</link> joined";
    es->Click(onFirstWord);
    t.text = "plain Ann joined";
    es->Click(onFirstWord);
    EXPECT_EQ(clicked, std::vector<std::int64_t>{10086});
}

// The land-rescue button over a one-line bubble, below a taller one.
TEST_F(ChatWidgets, TheLandRescueButtonSitsOnOrBelowTheBubble) {
    GameObject& view = spawn("Templates/LandRescue");
    auto* rescue = view.getComponent<LandRescueShow>();
    ASSERT_TRUE(rescue);
    CMessage other;
    other.sendId = 9;
    CUserInfo user;
    user.userId = 9;
    auto* button = view.transform().find("Rescue")->gameObject().getComponent<RectTransform>();
    // At 75 the button stays within the bubble's height and the call returns 0. At 120 it moves
    // down to the full 120 and the call returns 30 for the extra room.
    EXPECT_FLOAT_EQ(rescue->UpdateValue(other, user, 75), 0);
    EXPECT_FLOAT_EQ(button->anchoredPosition().y, -45);
    EXPECT_FLOAT_EQ(button->anchoredPosition().x, 10);
    EXPECT_FLOAT_EQ(rescue->UpdateValue(other, user, 120), 30);
    EXPECT_FLOAT_EQ(button->anchoredPosition().y, -120);
    CMessage own = other;
    own.isSendByMe = true;
    // For the user's own message the offset changes sign and the pivot goes to the top right
    // corner, so the button mirrors to the other side.
    rescue->UpdateValue(own, user, 120);
    EXPECT_FLOAT_EQ(button->anchoredPosition().x, -10);
    EXPECT_EQ(button->pivot(), (Vector2{1, 1}));

    std::vector<std::string> hook;
    ExtendHook::RegisterCommonUIEventHook([&](const std::string& p) { hook.push_back(p); });
    // Drawn as another user's message again. The id 9 expected from the hook is carried by both
    // the message and the user.
    rescue->UpdateValue(other, user, 75);
    ASSERT_TRUE(es->ClickObject(button->gameObject()));
    TimeEventMgr::Update(0.02f);
    EXPECT_EQ(hook, std::vector<std::string>{"{\"type\":1,\"jsonParam\":\"9\"}"}) << "one handler after two draws";
}

// A host loader that holds its answers until the test lets them go.
class HeldLoader : public ResourceCommandExector {
public:
    // A request with both its callbacks. Entries stay in the list after an answer, so an index
    // keeps meaning the same request for the whole test.
    struct Ask {
        std::string name;
        OnSuccess ok;
        OnFailed failed;
    };
    std::vector<Ask> asks;
    // Nothing is available synchronously, which leaves the asynchronous requests as the way to get
    // an asset.
    ChatAssetPtr GetResourceSync(const std::string&, ChatAssetType) override { return nullptr; }
    void GetResourceAsync(const std::string& n, ChatAssetType, OnSuccess s, OnFailed f) override {
        asks.push_back({n, s, f});
    }
    // Avatars, emojis, icons and atlases go into the same list as other resources, with nothing to
    // mark the kind; they are told apart by name.
    void GetAvatarAsync(const std::string& n, OnSuccess s, OnFailed f) override { asks.push_back({n, s, f}); }
    void GetEmojiAsync(int, const std::string& n, OnSuccess s, OnFailed f) override { asks.push_back({n, s, f}); }
    void GetGuildIconAsync(const std::string& n, OnSuccess s, OnFailed f) override { asks.push_back({n, s, f}); }
    void GetEmojiAtlasAsync(const std::string& n, OnSuccess s, OnFailed f) override { asks.push_back({n, s, f}); }
    int count(const std::string& n) const {
        int c = 0;
        for (const auto& a : asks) c += a.name == n;
        return c;
    }
};

// A GameObject asset around a fresh template. Instances made from its root are named Fx(Clone),
// which is how the red packet test counts them.
ChatAssetPtr effectAsset() {
    auto tpl = std::make_shared<ObjectTemplate>();
    tpl->root = GameObject::createTemplate("Fx");
    auto a = std::make_shared<ChatAsset>();
    a->type = ChatAssetType::GameObject;
    a->object = tpl;
    return a;
}

// Follows a packet from closed to open. The draw requests the closed effect, a click asks the
// host, the host's answer starts the open animation, and an event in that animation swaps the
// backgrounds, requests the opening effect and sends the claim message.
TEST_F(ChatWidgets, ARedPacketIsClaimedOnceAndOpensOnTheAnswer) {
    auto loader = std::make_shared<HeldLoader>();
    ResourceManage::SetExector(loader);
    std::vector<std::string> hook;
    ExtendHook::RegisterCommonUIEventHook([&](const std::string& p) { hook.push_back(p); });
    GameObject& view = spawn("Templates/GuildRedPacket");
    auto* packet = view.getComponent<GuildRedPacket>();
    ASSERT_TRUE(packet);
    CMessage msg = CMessage::FromServer("{0}", 77, kNow, 6, ChannelKey(ChannelType::GUILD, "7"),
                                        MessageType::GuildRedPacket);
    CUserInfo user;
    EXPECT_FLOAT_EQ(packet->UpdateValue(msg, user, 0), 220 + 80);
    EXPECT_FALSE(packet->BgOpen->gameObject().activeSelf());
    EXPECT_TRUE(packet->BgClose->gameObject().activeSelf());
    ASSERT_EQ(loader->count("GuildRedPacketCloseFx"), 1);
    loader->asks.back().ok(effectAsset());
    ASSERT_TRUE(packet->closeFx()) << "the closed packet's effect";

    // Claimed twice before the answer: two requests to the host, one registration.
    es->ClickObject(*packet->GetReward.get());
    es->ClickObject(*packet->GetReward.get());
    TimeEventMgr::Update(0.02f);
    EXPECT_EQ(hook.size(), 2u);
    EXPECT_EQ(hook[0], "{\"type\":2,\"jsonParam\":\"\"}");
    EXPECT_TRUE(packet->hasRegisterEvent());
    // Type 2 is the same number the click sent to the host, which is how the answer finds the
    // packet. Answering uses up the registration.
    ExtendInterface::TriggerEvent(2, "");
    EXPECT_FALSE(packet->hasRegisterEvent());
    EXPECT_FALSE(packet->closeFx()) << "the answer takes the closed effect away";
    auto* animator = view.getComponent<ChatAnimator>();
    EXPECT_EQ(animator->currentState(), GuildRedPacket::kOpenState);
    // The second answer finds no registration.
    ExtendInterface::TriggerEvent(2, "");
    EXPECT_EQ(animator->played().size(), 1u);

    // The open state's event opens the packet and announces the claim.
    frames(20);
    EXPECT_TRUE(packet->BgOpen->gameObject().activeSelf());
    ASSERT_EQ(loader->count("GuildRedPacketOpenFx"), 1);
    // A second opening by hand while the first effect's request is still unanswered.
    packet->ShowOpenFx();
    ASSERT_EQ(loader->count("GuildRedPacketOpenFx"), 2);
    loader->asks.back().ok(effectAsset());
    // The older request is answered after the newer one, and still just one effect may remain.
    loader->asks[loader->asks.size() - 2].ok(effectAsset());
    ASSERT_TRUE(packet->openFx());
    // Gives the replaced effect a frame to leave the child list before the count.
    frames(1);
    int effects = 0;
    for (std::size_t i = 0; i < view.transform().childCount(); ++i)
        effects += view.transform().getChild(i).gameObject().name() == "Fx(Clone)";
    EXPECT_EQ(effects, 1) << "the second opening replaced the first effect";
    // Each opening announced the claim in the packet's channel.
    auto claims = MessageData::ChannelPendingMessages(ChannelKey(ChannelType::GUILD, "7"));
    // One from the animation's event and one from the direct ShowOpenFx call.
    ASSERT_EQ(claims.size(), 2u);
    const auto& claim = **claims.begin();
    EXPECT_EQ(claim.message, "{0}");
    ASSERT_TRUE(claim.messageExtra && claim.messageExtra->commonReplaceWord);
    EXPECT_EQ(claim.messageExtra->commonReplaceWord->at(0).text, "GUILD_RECEIVE_RED_PACKET_TEXT_2");
    EXPECT_EQ(claim.messageExtra->commonReplaceWord->at(0).textType, 2);
    // Just past the effect's 1.5 s; the frame after it lets the removal take place.
    TimeEventMgr::Update(1.6f);
    frames(1);
    EXPECT_FALSE(packet->openFx()) << "the opening effect lives 1.5 s";
}

// With the claimed flag set, a draw goes straight to the open background. Without it, a draw
// requests the closed effect, and an answer counts only if it belongs to the latest draw.
TEST_F(ChatWidgets, AClaimedPacketShowsOpenAndADisabledOneHearsNoAnswer) {
    auto loader = std::make_shared<HeldLoader>();
    ResourceManage::SetExector(loader);
    GameObject& view = spawn("Templates/GuildRedPacket");
    auto* packet = view.getComponent<GuildRedPacket>();
    CMessage msg = CMessage::FromServer("{0}", 77, kNow, 6, ChannelKey(ChannelType::GUILD, "7"),
                                        MessageType::GuildRedPacket);
    setUser();
    SettingInfo::SetGetGuildRedPacket(true);
    packet->UpdateValue(msg, CUserInfo{}, 0);
    EXPECT_TRUE(packet->BgOpen->gameObject().activeSelf());
    EXPECT_EQ(loader->count("GuildRedPacketCloseFx"), 0) << "no closed effect when already claimed";
    SettingInfo::SetGetGuildRedPacket(false);
    packet->UpdateValue(msg, CUserInfo{}, 0);
    // A stale effect (the view drew again meanwhile) is dropped.
    packet->UpdateValue(msg, CUserInfo{}, 0);
    ASSERT_EQ(loader->count("GuildRedPacketCloseFx"), 2);
    // The answer to the earlier draw comes first and must leave the packet without an effect; the
    // next one belongs to the latest draw and is taken.
    loader->asks[0].ok(effectAsset());
    EXPECT_FALSE(packet->closeFx());
    loader->asks[1].ok(effectAsset());
    EXPECT_TRUE(packet->closeFx());

    es->ClickObject(*packet->GetReward.get());
    EXPECT_TRUE(packet->hasRegisterEvent());
    // Deactivating the view drops the registration, so the answer sent afterwards starts no
    // animation.
    view.setActive(false);
    EXPECT_FALSE(packet->hasRegisterEvent());
    ExtendInterface::TriggerEvent(2, "");
    EXPECT_TRUE(view.getComponent<ChatAnimator>()->played().empty());
}

} // namespace
} // namespace zq::parlo
