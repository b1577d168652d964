/*
 * Polls the announcement manager and its open panel, compares them with the values last written
 * and logs only the differences. loadLines runs both from the event and from lateUpdate, and the
 * stored load counter keeps one load from being written twice. windowLines takes a silent snapshot
 * of the panel when it opens, then reports tab, fold and toggle changes against that snapshot.
 */
#include "app/announcement_console.h"

#include "core/events/zq_event_mgr.h"
#include "core/events/zq_event_type.h"
#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "resources/announcement/announcement_panel.h"
#include "resources/announcement/zq_announcement_mgr.h"
#include "resources/update/zq_ui_loading_view2.h"

namespace zq::app {

namespace {

std::string count(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// The opening decision as a newcomer reads it.
std::string decisionText(const std::string& d) {
    if (d == "InitAnnouncementData CallByEvent") return "opened by itself";
    if (d == "InitAnnouncementData CallByCreate") return "reloaded for the board button";
    if (d == "InitAnnouncementData CallByInsideCreate") return "the in-game board may open";
    if (d == "InitAnnouncementData Only UpdateData") return "data refreshed";
    // A decision without a wording here is logged as the manager spells it.
    return d;
}

} // namespace

void AnnouncementConsole::line(const std::string& text) {
    EngineLog::instance().info("announcement: " + text);
}

void AnnouncementConsole::awake() {
    ZqEventMgr::Instance().Register(ZqEventType::RG_CORE_SHOW_ANNOUNCEMENT_BTN,
                                    EventNoneHandler::of(this, &AnnouncementConsole::loadLines));
}

void AnnouncementConsole::onDestroy() {
    // Undoes awake with the same event, object and method, so that the event no longer reaches
    // loadLines once this component is gone.
    ZqEventMgr::Instance().Unregister(ZqEventType::RG_CORE_SHOW_ANNOUNCEMENT_BTN,
                                      EventNoneHandler::of(this, &AnnouncementConsole::loadLines));
}

void AnnouncementConsole::loadLines() {
    ZqAnnouncementMgr* mgr = board.get();
    if (!mgr) return;
    const auto& r = mgr->report();
    // The counter is compared, not the contents: a reload with the same result still gets its
    // lines, and two loads between two looks give one report, that of the later.
    if (r.loads != loads_) {
        loads_ = r.loads;
        // The order of the cases matters: a failure hides the block, and the counts and the
        // decision are written only for a block that is present and switched on.
        if (!r.failure.empty()) {
            line("load ended: " + r.failure);
        } else if (r.block.empty()) {
            line("load ended");
        } else if (!mgr->CheckIsAnnouncementActive()) {
            line("block " + r.block + ", switched off");
        } else {
            line("block " + r.block + ", " + count(r.tabs, "tab", "tabs") + ", " +
                 count(r.entries, "entry", "entries"));
            if (!r.decision.empty()) line(decisionText(r.decision));
        }
    }
}

void AnnouncementConsole::lateUpdate() {
    // windowLines uses the manager without a null check of its own, so this test has to come
    // before it.
    if (!board) return;
    loadLines();
    windowLines();
    if (ZqUILoadingView2* v = view.get()) {
        const int shown = v->panelShown("MainPanel/_BtnAnnouncement") ? 1 : 0;
        if (shown != button_) {
            // button_ is -1 until the first look. A button hidden from the start is stored without
            // a line (-1 to 0), one shown from the start is written, and after that both
            // directions are.
            if (button_ != -1 || shown) line(shown ? "button shown" : "button hidden");
            button_ = shown;
        }
    }
}

void AnnouncementConsole::windowLines() {
    ZqAnnouncementMgr* mgr = board.get();
    GameObject* window = mgr->announcementPanel.get();
    AnnouncementPanel* p = window ? window->getComponent<AnnouncementPanel>() : nullptr;
    if (!p) {
        // Clearing the flag makes the next panel count as a new opening with a new snapshot.
        if (windowOpen_) line("window closed");
        windowOpen_ = false;
        return;
    }
    const auto* tab = p->currentAnnouncementData.get();
    auto tabText = [&] {
        const std::size_t tabs = p->announcementInfo ? p->announcementInfo->announcementDataList.size() : 0;
        // currentIndex counts from 0 and the text from 1: index 0 with two tabs reads "tab 1 of
        // 2".
        return "tab " + std::to_string(p->currentIndex + 1) + " of " + std::to_string(tabs) +
               (tab ? " \"" + tab->title + "\"" : std::string());
    };
    const bool toggle = p->TipsGroup && p->TipsGroup->gameObject().activeSelf();
    // The window counter catches a window that was closed and opened again between two frames,
    // when no frame saw the panel missing. Returning after the snapshot keeps the opening state
    // from being reported as a series of changes.
    if (!windowOpen_ || mgr->report().windows != windows_) {
        windowOpen_ = true;
        windows_ = mgr->report().windows;
        tab_ = p->currentIndex;
        ticked_ = !p->isPopUp;
        unfolded_ = p->currentDateTransformStatusDictionary;
        line("window opened on " + tabText() + (toggle ? ", toggle shown" : ", no toggle"));
        return;
    }
    if (p->currentIndex != tab_) {
        tab_ = p->currentIndex;
        // The new tab's folds become the baseline; compared with the old tab's they would look
        // like clicks on headings.
        unfolded_ = p->currentDateTransformStatusDictionary;
        line("window shows " + tabText());
    }
    for (const auto& [name, open] : p->currentDateTransformStatusDictionary) {
        auto it = unfolded_.find(name);
        if (it != unfolded_.end() && it->second == open) continue;
        unfolded_[name] = open;
        // Inserting into a std::map leaves its iterators valid, so the iterator still tells
        // whether the name was known before the assignment above. A heading seen for the first
        // time is recorded without a line.
        if (it == unfolded_.end()) continue;
        // The heading's own text: the entry's title.
        std::string title = name;
        if (tab) {
            const std::string prefix = tab->type;
            if (name.rfind(prefix, 0) == 0) {
                // A heading's name is the tab's type followed by the entry's index: with type
                // "notice", "notice3" leads to entry 3 of the content list.
                const std::string index = name.substr(prefix.size());
                std::size_t j = 0;
                try {
                    j = std::stoul(index);
                } catch (const std::exception&) {
                    // An index that is no number is set to the list's size, which fails the bounds
                    // test below, so the line falls back to the heading's name.
                    j = tab->announcementContentList.size();
                }
                if (j < tab->announcementContentList.size() && tab->announcementContentList[j])
                    title = tab->announcementContentList[j]->dateTitle;
            }
        }
        line("entry \"" + title + "\" " + (open ? "unfolded" : "folded"));
    }
    // The toggle is the reverse of isPopUp: ticked means the board should not pop up.
    if (ticked_ != !p->isPopUp) {
        ticked_ = !p->isPopUp;
        line(ticked_ ? "toggle ticked: not again today" : "toggle unticked");
    }
}

} // namespace zq::app
