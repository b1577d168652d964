#include "app/loading_screen_console.h"

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "resources/update/zq_ui_loading_view2.h"

namespace zq::app {

namespace {

constexpr const char* kPanels[] = {"NetworkPanel",    "UpdatePanel",       "ServerMaintenancePanel",
                                   "NewVersionPanel", "DownloadSizePanel", "AgeNotifyPanel",
                                   "WhitePanel"};

} // namespace

void LoadingScreenConsole::lateUpdate() {
    ZqUILoadingView2* v = view.get();
    if (!v) return;
    // The bar's figure is rounded as the screen rounds its own percentage, so
    // that the two agree whenever the game shows the bar's value as text.
    std::string line = "hint \"" + v->hintText() + "\" bar " + ZqUILoadingView2::PercentText(v->barValue());
    if (v->percentShown()) line += " text \"" + v->percentText() + "\"";
    if (line != last_) {
        last_ = line;
        EngineLog::instance().info("loading screen: " + line);
    }
    std::string panels;
    for (const char* p : kPanels)
        if (v->panelShown(p)) panels += std::string(panels.empty() ? "" : ", ") + p;
    if (v->_privacyPanel && v->_privacyPanel->activeSelf())
        panels += std::string(panels.empty() ? "" : ", ") + "PrivacyPanel";
    if (panels != panels_) {
        panels_ = panels;
        EngineLog::instance().info("loading screen: shows " +
                                   (panels.empty() ? std::string("no panel") : panels));
    }
}

} // namespace zq::app
