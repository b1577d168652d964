// The chat window's message list while the player drags it through a long
// history: each frame a 40-unit drag towards older messages ends, the list
// pulls the next local page, draws it at the top and recycles rows from the
// bottom, and the rows are laid out and their meshes built. The baseline is
// the layout-and-mesh pass alone over the same rows, drawn once; the paired
// ratio is the figure. The list keeps at most 50 rows and makes none after
// the warm-up; a frame over 5,000 messages should cost what one over 500
// does (the ratio of the two is printed at the end).
#include "chat/client/data/data_controller.h"
#include "chat/client/data/event_manage.h"
#include "chat/client/data/message_data.h"
#include "chat/client/data/setting_data.h"
#include "chat/client/data/setting_info.h"
#include "chat/client/data/time_event_mgr.h"
#include "chat/client/data/user_data.h"
#include "chat/client/extend_hook.h"
#include "chat/client/resource_manage.h"
#include "chat/client/ui/chat_scroll_show.h"
#include "chat/client/ui/chat_ui_content.h"
#include "chat/client/ui/main_window_controller.h"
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
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/templates/ui_component_readers.h"

#include "bench/common/paired.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace zq;
using namespace zq::parlo;

const ChannelKey kGuild(ChannelType::GUILD, "7");
constexpr std::int64_t kNow = 1714557600000;

// The packaged window over a store of `messages` guild messages of one to
// four lines, opened and showing its newest rows, the channel panel away.
struct OpenWindow {
    test_support::TempDir pkg{"chat_list_bench"};
    std::shared_ptr<ManualRealClock> clock = std::make_shared<ManualRealClock>();
    std::unique_ptr<Engine> engine;
    EventSystem* es = nullptr;
    MainWindowController* window = nullptr;
    ChatScrollShow* list = nullptr;
    RectTransform* content = nullptr;
    Scrollbar* bar = nullptr;
    float towards = -1; // screen direction of the drag: down shows older messages

    explicit OpenWindow(int messages) {
        resetSingletons();
        EventManage::Clear();
        TimeEventMgr::Clear();
        ResourceManage::Reset();
        EngineOptions o;
        o.realClock = clock;
        o.wallClock = std::make_shared<FixedWallClock>(kNow, 0);
        engine = std::make_unique<Engine>(o);
        EngineLog::instance().setConsole(false);
        UiComponentReaders::registerAll();
        registerChatUiContent(content::TemplateComponentReaders::Instance());
        parlo::testing::writePackagedLayout(ZQ_SOURCE_CONTENT, pkg.path());
        content::Resources::setPackagedFolder(pkg.path().string());
        es = &GameObject::create("EventSystem").addComponent<EventSystem>();

        UserInfo me;
        me.userId = 1000;
        me.userName = "Me";
        me.language = Language::EN;
        SettingInfo::Set(10061, me, GameConfigInfo{}, std::nullopt);
        UserData::SetSelfUserId(1000);
        CChannelInfo guild(kGuild);
        guild.channelName = "Guild";
        SettingData::AddChannels({{kGuild, guild}});
        SettingData::SetChannel(kGuild);
        for (std::int64_t id : {5, 6, 7}) {
            CUserInfo u;
            u.userId = id;
            u.userName = "user" + std::to_string(id);
            u.avatarId = "avatar_1";
            UserData::AddUserInfo(id, u);
        }
        MessageSet set;
        for (int i = 1; i <= messages; ++i) {
            std::string text = "message " + std::to_string(i);
            for (int line = 1; line <= i % 4; ++line) text += "\na line of the message, " + std::to_string(line);
            set.insert(std::make_shared<CMessage>(
                CMessage::FromServer(text, i, kNow + i * 1000, 5 + i % 3, kGuild, MessageType::Text)));
        }
        MessageData::AddMessageData(kGuild, set, false);

        auto tpl = exactAs<ObjectTemplate>(content::Resources::Load("UI/chat_window", AssetKind::ObjectTemplate));
        GameObject& w = instantiate(*tpl->root);
        w.setActive(true);
        window = w.getComponent<MainWindowController>();
        frames(5);
        window->HiddenChannel();
        frames(120);
        // Every drag end that rises past the threshold pages in (no inertia here
        // to carry a flick past the least rise).
        window->pullMessageLimit = 0;
        list = window->chatScrollShow();
        content = list->transform().find("Viewport/Content")->gameObject().getComponent<RectTransform>();
        bar = list->transform().find("Scrollbar Vertical")->gameObject().getComponent<Scrollbar>();
    }
    ~OpenWindow() {
        engine.reset();
        content::Resources::setPackagedFolder("");
        EventManage::Clear();
        TimeEventMgr::Clear();
        EngineLog::instance().setConsole(true);
        resetSingletons();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock->advance(1.0 / 60);
            engine->step(1.0 / 60);
        }
    }
    // The rows' layout and every graphic's mesh.
    std::size_t layoutAndMeshes() {
        RebuildLayouts(*content);
        std::size_t vertices = 0;
        for (auto* g : content->gameObject().getComponentsInChildren<Graphic>()) {
            g->Rebuild();
            vertices += g->mesh().vertices.size();
        }
        return vertices;
    }
    // One frame of the player dragging 40 units; at either end of the history
    // the drag turns round.
    std::size_t dragFrame() {
        const float v = list->GetBarValue();
        if (towards < 0 && v >= 0.999f && !list->showTop) towards = 1;
        if (towards > 0 && v <= 0.001f && !list->showBottom) towards = -1;
        Rect r = list->gameObject().getComponent<RectTransform>()->screenRect();
        Vector2 from{r.x + r.width / 2, r.y + r.height / 2};
        const float pixels = 40 * content->screenScale().y;
        es->Drag(from, from + Vector2{0, towards * pixels}, 4);
        frames(1);
        return layoutAndMeshes();
    }
};

void BM_ChatListScroll(benchmark::State& state) {
    OpenWindow w(static_cast<int>(state.range(0)));
    std::size_t vertices = 0;
    for (int i = 0; i < 60; ++i) vertices += w.dragFrame();
    const int made = w.list->instantiated();
    std::size_t most = 0;
    int pages = 0;
    MessagePtr top = w.list->showTop;
    zq::bench::runPaired(
        state, 1,
        [&] {
            vertices += w.dragFrame();
            most = std::max(most, w.list->totalEle().size());
            if (w.list->showTop != top) ++pages, top = w.list->showTop;
        },
        [&] { vertices += w.layoutAndMeshes(); });
    benchmark::DoNotOptimize(vertices);
    state.counters["messages"] = static_cast<double>(state.range(0));
    state.counters["rows"] = static_cast<double>(most);
    state.counters["instantiated"] = static_cast<double>(w.list->instantiated() - made);
    // How often the oldest row shown changed: the frames really page.
    state.counters["pages"] = static_cast<double>(pages);
    if (most > 50) state.SkipWithError("more than 50 rows");
    if (w.list->instantiated() != made) state.SkipWithError("rows were made after the warm-up");
    if (pages == 0) state.SkipWithError("the drags paged nothing in");
}
BENCHMARK(BM_ChatListScroll)->Arg(500)->Arg(5000)->Iterations(400)->Unit(benchmark::kMicrosecond);

// The paired figures, then how a frame over 5,000 messages compares with one
// over 500: raw, and each over its own paired pass of the same 50 rows, which
// takes out what the shared machine does to both sides.
class Reporter : public zq::bench::PairedReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        PairedReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            const bool single = r.run_type == Run::RT_Iteration;
            if (!single && r.aggregate_name != "median") continue;
            auto ns = r.counters.find("ns");
            auto ratio = r.counters.find("ratio");
            auto m = r.counters.find("messages");
            if (ns == r.counters.end() || ratio == r.counters.end() || m == r.counters.end()) continue;
            Figures& f = figures_[static_cast<int>(m->second)];
            (single ? f.ns : f.medianNs).push_back(ns->second);
            (single ? f.ratio : f.medianRatio).push_back(ratio->second);
        }
    }
    void Finalize() override {
        PairedReporter::Finalize();
        const double smallNs = figures_[500].pick(&Figures::ns, &Figures::medianNs);
        const double largeNs = figures_[5000].pick(&Figures::ns, &Figures::medianNs);
        const double smallRatio = figures_[500].pick(&Figures::ratio, &Figures::medianRatio);
        const double largeRatio = figures_[5000].pick(&Figures::ratio, &Figures::medianRatio);
        if (smallNs > 0 && largeNs > 0)
            std::printf("  %-40s ratio %6.3f   %10.1f ns vs %10.1f ns (goal <= 1.10)\n",
                        "frame at 5,000 / frame at 500", largeNs / smallNs, largeNs, smallNs);
        if (smallRatio > 0 && largeRatio > 0)
            std::printf("  %-40s ratio %6.3f   %10.3f    vs %10.3f    (goal <= 1.10)\n",
                        "same, each over its own rows' pass", largeRatio / smallRatio, largeRatio,
                        smallRatio);
    }

private:
    struct Figures {
        std::vector<double> ns, ratio, medianNs, medianRatio;
        // The median aggregate when there are repetitions, else the median of the runs.
        double pick(std::vector<double> Figures::*runs, std::vector<double> Figures::*medians) const {
            std::vector<double> v = (this->*medians).empty() ? this->*runs : this->*medians;
            if (v.empty()) return 0;
            std::sort(v.begin(), v.end());
            return v[v.size() / 2];
        }
    };
    std::map<int, Figures> figures_;
};

} // namespace

int main(int argc, char** argv) {
    Reporter reporter;
    return zq::bench::runWithDefaults(argc, argv, reporter);
}
