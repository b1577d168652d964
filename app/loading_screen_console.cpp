/*
 * Turns the state of a loading screen into log lines by polling it. Of ties a set of callbacks to
 * a view, and lateUpdate calls them, builds one text for the hint and bar and another for the
 * panels, and logs each only when it differs from the last one kept.
 */
#include "app/loading_screen_console.h"

#include "platform/base/log.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ref.h"
#include "resources/update/zq_ui_loading_view2.h"

namespace zq::app {

namespace {

constexpr const char* kPanels[] = {"NetworkPanel",    "UpdatePanel",       "ServerMaintenancePanel",
                                   "NewVersionPanel", "DownloadSizePanel", "AgeNotifyPanel",
                                   "WhitePanel"};

} // namespace

// Each callback holds its own reference to the view, but only alive tests it; the others use it
// unchecked, so alive has to be asked first in every frame.
LoadingScreenConsole::Readout LoadingScreenConsole::Of(ZqUILoadingViewBase& view,
                                                       std::function<std::vector<std::string>()> panels) {
    Ref<ZqUILoadingViewBase> v(view);
    Readout r;
    r.alive = [v] { return static_cast<bool>(v); };
    r.hint = [v] { return v->hintText(); };
    r.bar = [v] { return v->barValue(); };
    r.percentShown = [v] { return v->percentShown(); };
    r.percent = [v] { return v->percentText(); };
    r.panels = std::move(panels);
    return r;
}

LoadingScreenConsole::Readout LoadingScreenConsole::Of(ZqUILoadingView2& view) {
    Ref<ZqUILoadingView2> v(view);
    return Of(view, [v] {
        std::vector<std::string> shown;
        for (const char* p : kPanels)
            if (v->panelShown(p)) shown.emplace_back(p);
        // The privacy panel is read from its own field rather than looked up by name, so it comes
        // last in the list.
        if (v->_privacyPanel && v->_privacyPanel->activeSelf()) shown.emplace_back("PrivacyPanel");
        return shown;
    });
}

void LoadingScreenConsole::lateUpdate() {
    // A readout not yet assigned has an empty alive, and calling an empty std::function throws.
    if (!readout.alive || !readout.alive()) return;
    // The bar's figure is rounded as the screen rounds its own percentage, so
    // that the two agree whenever the game shows the bar's value as text.
    std::string line =
        "hint \"" + readout.hint() + "\" bar " + ZqUILoadingViewBase::PercentText(readout.bar());
    if (readout.percentShown()) line += " text \"" + readout.percent() + "\"";
    if (line != last_) {
        last_ = line;
        EngineLog::instance().info(label + ": " + line);
    }
    std::string panels;
    for (const std::string& p : readout.panels()) panels += (panels.empty() ? "" : ", ") + p;
    // panels_ starts empty, so "no panel" is logged only after some panel has been shown and
    // closed.
    if (panels != panels_) {
        panels_ = panels;
        EngineLog::instance().info(label + ": shows " + (panels.empty() ? std::string("no panel") : panels));
    }
}

} // namespace zq::app
