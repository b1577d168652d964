/*
 * Gives a chat window test a world of its own: SetUp clears the shared state, starts an engine on
 * hand-driven clocks, writes the layout to a temporary folder and points the resource loader
 * there, and TearDown undoes it. Tests copy parts of the layout onto one canvas, or open it whole,
 * and move time on themselves, since components start and update as frames are run. Two recorders
 * keep what was logged and what the chat asked of the message layer, so a test can check requests
 * without a server.
 */
#pragma once
// The chat window's packaged layout (content/Assets/UI/chat_window.prefab.json)
// loaded as a built-in template, for the tests of its parts; the tests that
// need a sprite asset set one.
#include "chat/client/common_ui_handle.h"
#include "chat/client/data/data_controller.h"
#include "chat/client/data/data_wrap_interface.h"
#include "chat/client/data/event_manage.h"
#include "chat/client/data/message_data.h"
#include "chat/client/data/setting_data.h"
#include "chat/client/data/setting_info.h"
#include "chat/client/data/time_event_mgr.h"
#include "chat/client/data/user_data.h"
#include "chat/client/extend_call.h"
#include "chat/client/extend_hook.h"
#include "chat/client/extend_interface.h"
#include "chat/client/resource_manage.h"
#include "chat/client/ui/chat_ui_content.h"
#include "chat/client/ui/tests/packaged_layout.h"
#include "core/common/singleton_registry.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/content/resources.h"
#include "platform/content/template_component_readers.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object_template.h"
#include "platform/engine/transform.h"
#include "platform/testing/temp_dir.h"
#include "platform/testing/test_files.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/templates/ui_component_readers.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace zq::parlo::testing {

namespace fs = std::filesystem;

// Every line the chat writes, for the tests that check a warning.
class LogLines : public LogSink {
public:
    std::vector<std::string> lines;
    // Locked, as is contains, so lines may be added from other threads while a test looks.
    void write(const LogEntry& e) override {
        std::lock_guard lk(mu);
        lines.push_back(e.text);
    }
    std::mutex mu;
    bool contains(std::string_view part) {
        std::lock_guard lk(mu);
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

// The message layer as a record of what the data layer asked of it.
class RecordingDataWrap : public DataWrapInterface {
public:
    std::mutex mu;
    std::vector<std::string> calls;
    // The lock lets requests come from any thread; they are listed in the order they take it.
    void add(std::string c) {
        std::lock_guard lk(mu);
        calls.push_back(std::move(c));
    }
    // Matches by the start of the entry, so "search 8" would count "search 80" as well, and "send"
    // counts every message sent.
    int count(const std::string& prefix) {
        std::lock_guard lk(mu);
        int n = 0;
        for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
        return n;
    }
    void Init() override {}
    void SendUserConfig() override {}
    bool CheckState() override { return true; }
    void SendChatMessage(const ChannelKey&, const std::string& message, std::int32_t id, MessageType,
                         std::shared_ptr<const MessageExtra> extra) override {
        // Message 3, "hi", mentioning users 5 and 6 is kept as "send 3 hi @5 @6"; channel and type
        // are not kept.
        std::string mentions;
        if (extra && extra->atInfos)
            for (const auto& a : *extra->atInfos) mentions += " @" + std::to_string(a.userId);
        add("send " + std::to_string(id) + " " + message + mentions);
    }
    void PullHistoryMessage(const ChannelKey&) override { add("pull"); }
    void SetChannelReadMark(const ChannelKey&, std::int64_t mark) override { add("read " + std::to_string(mark)); }
    void ExitChannel(const ChannelKey&) override { add("exit"); }
    void Exit() override {}
    void JoinChannel(const ChannelKey&) override { add("join"); }
    void ModifyChannelInfo(const ChannelBaseInfo&) override {}
    void SearchUserInfo(std::int64_t userId) override { add("search " + std::to_string(userId)); }
};

// An engine on a manual clock with an event system, the toolkit's and the
// chat window's readers, and the window's layout under the packaged folder.
class ChatWindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared here as well as in TearDown, so state left by code outside this fixture cannot
        // reach the test.
        resetSingletons();
        EventManage::Clear();
        TimeEventMgr::Clear();
        ResourceManage::Reset();
        ExtendHook::Reset();
        SettingInfo::Reset();
        clock = std::make_shared<ManualRealClock>();
        wall = std::make_shared<FixedWallClock>(kNow, 0);
        EngineOptions o;
        o.realClock = clock;
        o.wallClock = wall;
        engine = std::make_unique<Engine>(o);
        // The readers have to be there before the layout is loaded, since its chat and toolkit
        // components are built through them.
        UiComponentReaders::registerAll();
        registerChatUiContent(content::TemplateComponentReaders::Instance());
        writeLayout();
        content::Resources::setPackagedFolder(pkg.path().string());
        es = &GameObject::create("EventSystem").addComponent<EventSystem>();
        EngineLog::instance().addSink(&log);
        // Reads texts at each call, so a test can add or change an entry at any time; a key
        // without one gives nullopt.
        ExtendHook::RegisterGetLangCustomHandle([this](const std::string& key) -> std::optional<std::string> {
            auto it = texts.find(key);
            if (it == texts.end()) return std::nullopt;
            return it->second;
        });
    }
    void TearDown() override {
        // The sink goes first because log is a member of this fixture. The engine follows while
        // the chat's shared state is still in place, so that whatever its objects do on their way
        // out finds it.
        EngineLog::instance().removeSink(&log);
        engine.reset();
        content::Resources::setPackagedFolder("");
        EventManage::Clear();
        TimeEventMgr::Clear();
        ResourceManage::Reset();
        ExtendHook::Reset();
        SettingInfo::Reset();
        resetSingletons();
    }

    void writeLayout() {
        ASSERT_NO_THROW(writePackagedLayout(ZQ_SOURCE_CONTENT, pkg.path()));
        // Only the folder's direct entries are copied, so it must hold plain files; a file the
        // layout already wrote is replaced.
        for (auto& f : fs::directory_iterator(fs::path(ZQ_SOURCE_CONTENT) / "Resources/SpritesNew")) {
            fs::create_directories(pkg.path() / "Resources/SpritesNew");
            fs::copy_file(f.path(), pkg.path() / "Resources/SpritesNew" / f.path().filename(),
                          fs::copy_options::overwrite_existing);
        }
    }

    // The layout's template; a node of it by path ("Templates/MessageItem").
    std::shared_ptr<ObjectTemplate> layout() {
        // Kept for the rest of the test after the first successful load; a failed one leaves null
        // and is tried again.
        if (!tpl_) tpl_ = exactAs<ObjectTemplate>(content::Resources::Load("UI/chat_window", AssetKind::ObjectTemplate));
        return tpl_;
    }
    // Gives the shared template itself, not a copy, so changes to the node would show in later
    // spawns.
    GameObject& templateNode(const std::string& path) {
        auto t = layout();
        EXPECT_TRUE(t && t->root) << "the layout does not load";
        Transform* n = t->root->transform().find(path);
        EXPECT_TRUE(n) << path;
        return n->gameObject();
    }

    // A canvas at the reference size with a copy of one of the layout's
    // templates, active, under parent (or the canvas).
    GameObject& canvas() {
        // Made on first use, so a test that spawns nothing has no canvas, and shared by the test's
        // later spawns.
        if (!canvas_) {
            GameObject& c = GameObject::create("Canvas");
            c.addComponent<RectTransform>().stretchToParent();
            c.addComponent<Canvas>();
            c.addComponent<GraphicRaycaster>();
            canvas_ = &c;
        }
        return *canvas_.get();
    }
    GameObject& spawn(const std::string& path, Transform* parent = nullptr) {
        GameObject& made = instantiate(templateNode(path), parent ? parent : &canvas().transform());
        // The copy is active at once, but its start waits for a frame, which the caller runs.
        made.setActive(true);
        return made;
    }
    // The whole window, as the window manager would open it.
    GameObject& openWindow() {
        // No canvas is passed as parent: the layout's root is opened as an object of its own.
        GameObject& w = instantiate(*layout()->root);
        w.setActive(true);
        return w;
    }

    // The host's user for the chat (own id 1000 unless given).
    void setUser(Language language = Language::EN, std::int64_t id = kSelf) {
        UserInfo u;
        u.userId = id;
        u.userName = "Me";
        u.language = language;
        u.extraUserInfo = UserExtraInfo{};
        // Settings and data layer hold the own id separately, so both are set to the same one.
        SettingInfo::Set(10061, u, GameConfigInfo{}, std::nullopt);
        UserData::SetSelfUserId(id);
    }

    void frames(int n = 1, double dt = 0.02) {
        for (int i = 0; i < n; ++i) {
            // Time moves before the step, so the components updated in it already see the new
            // time.
            clock->advance(dt);
            engine->step(dt);
        }
    }
    // The half rounds to the nearest frame: 0.3 seconds at 0.02 make 15 frames, even where the
    // division lands just under 15 and plain truncation would make 14.
    void seconds(double s, double dt = 0.02) { frames(static_cast<int>(s / dt + 0.5), dt); }

    static constexpr std::int64_t kNow = 1714557600000; // 2024-05-01 10:00:00 UTC
    static constexpr std::int64_t kSelf = 1000;
    // The host's texts ('%' marks a placeholder).
    std::map<std::string, std::string> texts{
        {"PellixChat00081", "Wait % s"},        {"PellixChat00234", "No repeats"},
        {"PellixChat00067", "[Emoji]"},         {"PellixChat00099", "[Animated]"},
        {"PellixChat00237", "[Invitation]"},    {"PellixChat00053", "Guild"},
        {"PellixChat00194", "World"},           {"PellixChat00051", "Language"},
        {"lang_en_channel", "English"},         {"PellixChat00104", "Translating"},
        {"PellixChat00202", "% beat the boss"}, {"CURRENT_VERSION_NOT_SUPPORT", "Unsupported"},
        {"GUILD_RED_PACKET_NAME", "[Red packet]"}, {"CHAT_AT_ME", "[@me]"},
        {"LAND_LORD_HELP_GO", "Help"},          {"CHAT_PASTE", "Paste it"},
        {"MUTE_TIP", "Muted "},                 {"PellixChat00054", "Too long"}};
    test_support::TempDir pkg{"chat_window"};
    std::shared_ptr<ManualRealClock> clock;
    std::shared_ptr<FixedWallClock> wall;
    std::unique_ptr<Engine> engine;
    EventSystem* es = nullptr;
    LogLines log;

private:
    std::shared_ptr<ObjectTemplate> tpl_;
    Ref<GameObject> canvas_;
};

} // namespace zq::parlo::testing
