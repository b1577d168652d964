/*
 * Shows the two consent panels on a bare canvas and checks what their buttons and policy links set
 * off. makePanel wires a panel while it is inactive and then enables it, which is when the click
 * handlers attach. Button clicks are read back as event ids in events and as analytics steps
 * parsed from the recorded GATrack calls. Link clicks go straight to OnPointerClick with a
 * computed screen point and are read back from the application's opened addresses. The recorders
 * live in the fixture, so a test that handles several panels clears the calls and addresses
 * between them.
 */
#include "resources/update/privacy_panel.h"
#include "resources/update/second_confirm_privacy_panel.h"
#include "resources/update/zq_update_mgr_new.h"

#include "core/events/zq_event_type.h"
#include "platform/ui/tests/ui_builder.h"
#include "sdk/tests/sdk_fixture.h"

#include <nlohmann/json.hpp>

namespace zq {
namespace {

using uitest::canvasRoot;
using uitest::node;

// The consent panels on a canvas of their own, with their three buttons and
// the policy text; every consent event and analytics step is recorded.
class PrivacyPanelTest : public testing_sdk::SdkTest {
protected:
    void SetUp() override {
        SdkTest::SetUp();
        // The controller keeps static settings, so they are reset before this test's own are put
        // in, and again in TearDown so that nothing leaks into the next test.
        ZqUpdateMgrNew::ResetForTests();
        UpdateSettings s;
        s.userAgreementUrl = "https://publisher.example/user";
        s.privacyPolicyUrl = "https://publisher.example/privacy";
        s.childPolicyUrl = "https://publisher.example/child";
        s.otherUserAgreementUrl = "https://other.example/user";
        s.otherPrivacyPolicyUrl = "https://other.example/privacy";
        s.otherChildPolicyUrl = "javascript:alert(1)";
        ZqUpdateMgrNew::SetSettings(s);
        wake();
        settle();
        // Each handler captures its own id, so events holds the order of sending as well as the
        // ids.
        for (int id = 1175; id <= 1178; ++id)
            ZqEventMgr::Instance().Register(id, EventNoneHandler::from([this, id] { events.push_back(id); }));
        // Start-up may already have made platform calls. Dropping them here lets steps() begin
        // with what the panel itself reports.
        JavaWorld::instance().clearCalls();
    }
    void TearDown() override {
        ZqUpdateMgrNew::ResetForTests();
        SdkTest::TearDown();
    }
    // Builds a Loading canvas with one panel of type P whose label is a single link with the given
    // id. The panel and its buttons belong to that canvas, so the returned reference ends with it.
    template <class P>
    P& makePanel(const std::string& linkId) {
        RectTransform& root = canvasRoot("Loading");
        RectTransform& rt = node("Panel", &root.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50});
        GameObject& g = rt.gameObject();
        // The object stays inactive until the buttons and PolicyText are assigned. Enabled
        // earlier, the panel would attach its handlers to buttons that are not there yet.
        g.setActive(false);
        auto& text = g.addComponent<Text>();
        text.fontSize = 20;
        text.text = "<link=" + linkId + ">M</link>";
        text.Rebuild();
        auto& panel = g.addComponent<P>();
        for (auto* b : {&panel.AgreeBtn, &panel.RefuseBtn, &panel.CloseBtn})
            *b = node("Btn", &rt.transform(), {0, 0}, {0, 0}, {10, 10})
                     .gameObject()
                     .template addComponent<Button>();
        panel.PolicyText = text;
        g.setActive(true);
        return panel;
    }
    // Lists the loading_update_success value of each GATrack call in order. The argument is JSON
    // whose jsonInfo is a string holding JSON again, hence the two parses. A call without the
    // value shows as "?" instead of vanishing, so an unexpected analytics event breaks the
    // comparison.
    std::vector<std::string> steps() {
        std::vector<std::string> out;
        for (auto& text : argsOf("GATrack")) {
            auto j = nlohmann::json::parse(text);
            auto params = nlohmann::json::parse(j.value("jsonInfo", "{}"));
            out.push_back(params.value("loading_update_success", "?"));
        }
        return out;
    }
    // A point on the link's glyph (the label's first line), and one off every glyph.
    static PointerEventData at(bool onLink) {
        PointerEventData e;
        // The 100 by 50 panel is centred on (540, 960), so its left edge is 490 and its top 985.
        // The first point is (495, 980), inside the top left glyph; the second is (580, 940), to
        // the right of it and below the first line.
        e.position =
            onLink ? Vector2{1080 / 2.0f - 50 + 5, 960 + 25 - 5} : Vector2{1080 / 2.0f + 40, 960 - 20};
        return e;
    }
    std::vector<int> events;
};

TEST_F(PrivacyPanelTest, FirstPanelButtons) {
    auto& p = makePanel<PrivacyPanel>("User");
    EXPECT_EQ(steps(), std::vector<std::string>{"11"}) << "shown";
    p.AgreeBtn->onClick.Invoke();
    p.RefuseBtn->onClick.Invoke();
    p.CloseBtn->onClick.Invoke();
    EXPECT_EQ(events, (std::vector<int>{1176, 1177, 1177})) << "close acts as refuse";
    EXPECT_EQ(steps(), (std::vector<std::string>{"11", "12"}));
    // Disabling must detach and enabling must attach again. The last click then adds exactly one
    // event to the three already there; a handler left over from the first enabling would make it
    // two.
    p.gameObject().setActive(false);
    p.AgreeBtn->onClick.Invoke();
    p.RefuseBtn->onClick.Invoke();
    EXPECT_EQ(events.size(), 3u) << "the handlers are detached while disabled";
    p.gameObject().setActive(true);
    p.CloseBtn->onClick.Invoke();
    EXPECT_EQ(events.back(), 1177);
    EXPECT_EQ(events.size(), 4u) << "attached once again, not twice";
}

// This panel's agree button leads back with 1175 and reports no step, while refuse and close both
// send 1178 and report step 13. Agreement itself is event 1176, which only the first panel's test
// sees.
TEST_F(PrivacyPanelTest, SecondPanelButtons) {
    auto& p = makePanel<SecondConfirmPrivacyPanel>("User");
    EXPECT_TRUE(steps().empty()) << "no analytics when shown";
    p.AgreeBtn->onClick.Invoke();
    EXPECT_EQ(events, std::vector<int>{1175}) << "back to the first panel; no consent yet";
    EXPECT_TRUE(steps().empty());
    p.RefuseBtn->onClick.Invoke();
    p.CloseBtn->onClick.Invoke();
    EXPECT_EQ(events, (std::vector<int>{1175, 1178, 1178}));
    EXPECT_EQ(steps(), (std::vector<std::string>{"13", "13"}));
}

TEST_F(PrivacyPanelTest, AgreementLinksOpenTheirPages) {
    struct Row {
        bool second;
        const char* link;
        bool otherEntity;
        bool onLink;
        const char* opened; // empty: nothing opened
        bool step14;
    };
    // The second panel opens the publisher's pages even when the channel belongs to the other
    // entity; the first panel switches to the other entity's pages. Step 14 follows from hitting a
    // link, not from a page having opened.
    const Row rows[] = {
        {false, "User", false, true, "https://publisher.example/user", true},
        {false, "Privacy", false, true, "https://publisher.example/privacy", true},
        {false, "Child", false, true, "https://publisher.example/child", true},
        {false, "User", true, true, "https://other.example/user", true},
        {false, "Privacy", true, true, "https://other.example/privacy", true},
        {false, "Child", true, true, "", true}, // a page the platform may not open is refused
        {false, "Shop", false, true, "", true}, // not an agreement: nothing opens, the click counts
        {false, "User", false, false, "", false},
        {true, "User", true, true, "https://publisher.example/user", true},
        {true, "Child", true, true, "https://publisher.example/child", true},
        {true, "Privacy", false, false, "", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.second ? "second " : "first ") + r.link + (r.otherEntity ? " other" : "") +
                     (r.onLink ? "" : " off the link"));
        engine.application().openedUrls.clear();
        PrivacyPanelBase* p =
            r.second ? static_cast<PrivacyPanelBase*>(&makePanel<SecondConfirmPrivacyPanel>(r.link))
                     : &makePanel<PrivacyPanel>(r.link);
        // A channel of the other publishing entity, or one of the publisher's own.
        ClientIdIntList::Obtained = r.otherEntity ? ClientIdIntList::Taptap : 9001;
        // Showing the first panel has just reported step 11. Clearing after makePanel leaves the
        // click's own step as the sole entry to compare.
        JavaWorld::instance().clearCalls();
        auto e = at(r.onLink);
        p->OnPointerClick(e);
        if (*r.opened) EXPECT_EQ(engine.application().openedUrls, std::vector<std::string>{r.opened});
        else EXPECT_TRUE(engine.application().openedUrls.empty());
        EXPECT_EQ(steps(), r.step14 ? std::vector<std::string>{"14"} : std::vector<std::string>{});
        // The panel's parent is the canvas root, so this removes the label and buttons too and the
        // next row starts without an older panel on screen.
        destroyImmediate(p->gameObject().transform().parent()->gameObject());
    }
    // Obtained is static and would otherwise carry the last row's channel into later tests.
    ClientIdIntList::Obtained = 0;
    EXPECT_TRUE(events.empty());
}

} // namespace
} // namespace zq
