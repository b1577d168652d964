#pragma once
#include "platform/gui/gui_behaviour.h"
#include "platform/gui/gui_style.h"

#include <string>

namespace zq {

// A frame-rate label at the top of the screen, measured over real time and
// refreshed every 0.2 s.
class ShowFPS : public GuiBehaviour {
public:
    double m_LastUpdateShowTime = 0;
    double m_UpdateShowDeltaTime = 0.2;
    int m_FrameUpdate = 0;
    std::string m_FPS;
    GuiStyle titleStyle;

    void start() override;
    void update() override;
    void onGui() override;
};

} // namespace zq
