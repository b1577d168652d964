/*
 * Drives a WebViewObject from Lua chunks and checks the C++ component behind it. The fixture
 * registers the binding, creates the component on an object named WebView and hands it to the
 * script as the global view. The tests run chunks against that global, then read the component or
 * the values the chunk returned.
 */
#include "platform/android/lua/android_lua.h"
#include "platform/android/web_view_object.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/lua/lua_error.h"
#include "platform/lua/lua_state.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

class WebViewLuaTest : public ::testing::Test {
protected:
    void SetUp() override {
        registerAndroidLua(s);
        view = &GameObject::create("WebView").addComponent<WebViewObject>();
        view->SetShouldClose([this] {
            ++asked;
            return true;
        });
        s.doString("function take(v) view = v end");
        s.callFunction("take", {Value(view->shared_from_this())});
    }
    std::string text(std::string_view chunk) {
        auto r = s.doString(chunk);
        return r.empty() || !r[0].asText() ? std::string("<none>") : *r[0].asText();
    }

    // Declared before the Lua state, so it is destroyed after it.
    Engine engine;
    lua::LuaState s;
    WebViewObject* view = nullptr;
    int asked = 0;
};

TEST_F(WebViewLuaTest, TheScriptLoadsShowsAndHidesThePage) {
    struct Case {
        const char* chunk;
        bool visible;
        bool fade;
        WebViewObject::Edge edge;
        float duration;
    };
    // The rows share one view and alternate between shown and hidden, so a call that did nothing
    // would fail its row.
    for (const Case& c : {
             Case{"view:Show()", true, false, WebViewObject::Edge::None, 0.4f},
             Case{"view:Hide(true, WebViewObject.EdgeBottom, 0.25)", false, true, WebViewObject::Edge::Bottom,
                  0.25f},
             Case{"view:Show(false, WebViewObject.EdgeLeft)", true, false, WebViewObject::Edge::Left, 0.4f},
             Case{"view:Hide()", false, false, WebViewObject::Edge::None, 0.4f},
         }) {
        s.doString(c.chunk);
        EXPECT_EQ(view->visible(), c.visible) << c.chunk;
        EXPECT_EQ(view->lastFade(), c.fade) << c.chunk;
        EXPECT_EQ(view->lastEdge(), c.edge) << c.chunk;
        EXPECT_FLOAT_EQ(view->lastShowDuration(), c.duration) << c.chunk;
    }
    s.doString("view:Load('https://example.org/notice')");
    EXPECT_EQ(text("return view.url"), "https://example.org/notice");
    // The last row left the view hidden, and Load marks it as loading without showing it.
    EXPECT_TRUE(s.doString("return view.loading and not view.visible")[0].asFlag());
    EXPECT_THROW(s.doString("view:Show(false, 9)"), lua::LuaError);
    EXPECT_FALSE(view->visible()) << "a bad edge changes nothing";
}

TEST_F(WebViewLuaTest, TheScriptsCloseDestroysThePageWithoutAskingTheNativeHandler) {
    s.doString("view:Close()");
    // Close has already set the closing flag, so this returns before the handler and asked stays
    // 0.
    view->NativeClose(); // the page is going already
    engine.step(0.02);
    EXPECT_EQ(GameObject::find("WebView"), nullptr);
    EXPECT_EQ(asked, 0);
    // A closed page can no longer be shown.
    EXPECT_FALSE(s.doString("return (pcall(function() view:Show() end))")[0].asFlag());
}

} // namespace
} // namespace zq
