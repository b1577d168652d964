// The chat window as the scripts drive it: opened by name through the window
// manager, closed through the chat's adapter and removed again, from the main
// chunk and from inside a coroutine.
#include "chat/client/lua/chat_lua.h"
#include "chat/client/ui/chat_scroll_show.h"
#include "chat/client/ui/main_window_controller.h"
#include "chat/client/ui/message_item_show.h"
#include "chat/client/ui/tests/chat_window_fixture.h"
#include "core/events/lua/events_lua.h"
#include "platform/engine/lua/engine_lua.h"
#include "platform/lua/lua_state.h"
#include "platform/ui/lua/uikit_lua.h"
#include "resources/assets/lua/assets_lua.h"
#include "ui/lua/ui_lua.h"
#include "ui/ui_template_source.h"
#include "ui/zq_ui_mgr.h"

namespace zq::parlo {
namespace {

using testing::ChatWindowFixture;

const ChannelKey kWorld(ChannelType::WORLD, "1");

// Window templates from the packaged folder ("UI/<name>"), as the resource
// manager would hand them out; counts what it gives back.
class PackagedWindows : public UITemplateSource {
public:
    // Shares ownership of the templates handed out. The done callback gets a bare pointer to the
    // root, so the entry has to stay here until Unload.
    std::map<std::string, std::shared_ptr<ObjectTemplate>> held;
    int unloads = 0;
    // Answers before it returns, so the caller's done runs inside the call. When the template or
    // its root is missing, fail comes first with the name and done follows with null. An empty
    // fail is skipped, but done is called unchecked and has to be set.
    void LoadPrefabAsync(int, const std::string& name, PathCallback, Done done, PathCallback fail, bool) override {
        auto t = exactAs<ObjectTemplate>(content::Resources::Load("UI/" + name, AssetKind::ObjectTemplate));
        if (!t || !t->root) {
            if (fail) fail(name);
            done(nullptr);
            return;
        }
        held[name] = t;
        done(t->root.get());
    }
    void Unload(int, const std::string& name) override {
        // Erasing a name that is not held does nothing, yet the count still goes up, so giving a
        // layout back twice would show as 2.
        held.erase(name);
        ++unloads;
    }
    void UnloadAtlasByUI(const std::string&) override {}
};

// The bool parameter picks where the chunks run: false for the main chunk, true for a coroutine.
// The fixture stores one world message by Ann, builds the object tree for the window manager and
// registers the bindings in one Lua state that lasts for the whole test.
class ChatWindowScripts : public ChatWindowFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        ChatWindowFixture::SetUp();
        setUser();
        CChannelInfo world(kWorld);
        world.channelName = "World";
        SettingData::AddChannels({{kWorld, world}});
        SettingData::SetChannel(kWorld);
        CUserInfo ann;
        ann.userId = 5;
        ann.userName = "Ann";
        ann.avatarId = "avatar_1";
        UserData::AddUserInfo(5, ann);
        // Stored before a window exists, so the window has to pick it up at its start rather than
        // from an update event.
        MessageData::AddMessageData(kWorld, CMessage::FromServer("stored", 1, kNow, 5, kWorld, MessageType::Text));
        auto& main = GameObject::create("main");
        auto& uiRoot = GameObject::create("ui_root", &main.transform());
        GameObject::create("ui_camera", &uiRoot.transform());
        mgr = &uiRoot.addComponent<ZqUIMgr>();
        mgr->SetTemplateSource(source);
        registerEngineLua(lua);
        registerUikitLua(lua);
        registerEventsLua(lua);
        registerAssetsLua(lua);
        registerUiLua(lua);
        registerChatLua(lua);
    }
    void TearDown() override {
        // Lua closes first, so what the scripts still hold is let go while the fixture's world is
        // standing.
        lua.close();
        ChatWindowFixture::TearDown();
    }
    // The chunk as it stands, or run inside a coroutine.
    void run(const std::string& chunk) {
        // The line break before end keeps a chunk that finishes in a line comment from swallowing
        // it. Locals are gone once the chunk ends, so values read back later, such as failed and
        // shownRoot, are globals.
        lua.doString(GetParam() ? "coroutine.wrap(function()\n" + chunk + "\nend)()" : chunk);
    }

    std::shared_ptr<PackagedWindows> source = std::make_shared<PackagedWindows>();
    ZqUIMgr* mgr = nullptr;
    lua::LuaState lua;
};

TEST_P(ChatWindowScripts, OpenedByNameClosedThroughTheChatAndRemoved) {
    // Differs from the window's own 3, so the checks can tell the lowering at the start from the
    // restoring at the close.
    es->pixelDragThreshold = 12;
    run(R"(
        ZqUIMgr.Instance:InitConfig({{name = 'chat_window', overrideSortingOrder = 300}})
        ZqUIMgr.Instance:CreateUI('chat_window', nil, nil, nil, function(path) failed = path end)
    )");
    frames(3);
    EXPECT_TRUE(lua.doString("return failed == nil")[0].asFlag());
    auto record = mgr->GetUIByName("chat_window");
    ASSERT_TRUE(record && record->transRoot.get()) << "the window is made from the packaged layout";
    auto* window = record->transRoot->gameObject().getComponent<MainWindowController>();
    ASSERT_TRUE(window);
    ChatScrollShow* list = window->chatScrollShow();
    ASSERT_EQ(list->showEleCount(), 1);
    EXPECT_EQ(list->row(0)->Summary(), "Ann: stored") << "the window started on the stored messages";
    EXPECT_FLOAT_EQ(es->pixelDragThreshold, 3);

    run(R"(
        local ui = ZqUIMgr.Instance:GetUIByName('chat_window')
        shownRoot = ui.transRoot.gameObject.name
        ParloCtrl.CloseChat()
    )");
    frames(1);
    const auto shown = lua.doString("return shownRoot");
    ASSERT_TRUE(shown[0].asText());
    EXPECT_EQ(*shown[0].asText(), record->transRoot->gameObject().name());
    EXPECT_TRUE(list->destroyed()) << "the close reached the open window";
    EXPECT_TRUE(list->totalEle().empty());
    EXPECT_FLOAT_EQ(es->pixelDragThreshold, 12);

    run("ZqUIMgr.Instance:RemoveUI('chat_window', true)");
    frames(1);
    EXPECT_FALSE(mgr->GetUIByName("chat_window"));
    EXPECT_EQ(source->unloads, 1) << "the layout is given back once";
    EXPECT_TRUE(source->held.empty());
    EXPECT_EQ(EventManage::HandlerCount(typeid(UpdateMessageEvent)), 0u) << "the window hears nothing more";
    // No check follows: a late message and two frames just have to pass with the window gone.
    MessageData::AddMessageData(kWorld, CMessage::FromServer("late", 2, kNow + 1, 5, kWorld, MessageType::Text));
    frames(2);
}

INSTANTIATE_TEST_SUITE_P(MainChunkAndCoroutine, ChatWindowScripts, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return p.param ? "InsideACoroutine" : "OnTheMainChunk";
                         });

} // namespace
} // namespace zq::parlo
