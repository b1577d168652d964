#pragma once
#include "platform/engine/component.h"
#include "platform/engine/ref.h"

#include <map>
#include <string>

namespace zq {
class ZqAnnouncementMgr;
class ZqUILoadingView2;
} // namespace zq

namespace zq::app {

// What the announcement board does, read at the end of each frame and written
// as short lines when it changed: each load's block and counts ("announcement:
// block online, 2 tabs, 2 entries") and whether the board opened by itself,
// the window's openings, tabs, folds, toggle and closing, and the loading
// screen's board button.
class AnnouncementConsole : public Component {
public:
    const char* typeName() const override { return "AnnouncementConsole"; }
    Ref<ZqAnnouncementMgr> board;
    Ref<ZqUILoadingView2> view;
    void awake() override;
    void onDestroy() override;
    void lateUpdate() override;

private:
    // A load's lines, once: at its event 1184, so that they come before what
    // the scripts do on it, or at the frame's end for a load that sent none.
    void loadLines();
    void windowLines();
    static void line(const std::string& text);

    int loads_ = 0;
    int windows_ = 0;
    bool windowOpen_ = false;
    int tab_ = -1;
    bool ticked_ = false;
    std::map<std::string, bool> unfolded_;
    int button_ = -1;
};

} // namespace zq::app
