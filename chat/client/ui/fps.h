#pragma once
#include "platform/engine/color.h"
#include "platform/engine/component.h"
#include "platform/engine/math.h"

#include <string>

namespace zq::parlo {

// The frame rate, sampled over at least updateInterval seconds of real time
// and rounded to the nearest whole number (halves to the even one). The
// immediate-mode GUI pass would draw label() in fpsRect with the style.
class FPS : public Component {
public:
    struct Style {
        int fontSize = 50;
        Color textColor{1, 0, 0, 1};
    };
    const char* typeName() const override { return "FPS"; }
    static constexpr float updateInterval = 0.05f;

    Rect fpsRect{0, 0, 60, 60};
    Style style;

    void start() override;
    void update() override;
    float fps() const { return fps_; }
    // "FPS: " and the rate.
    std::string label() const;

private:
    double lastUpdateTime_ = 0;
    int freams_ = 0;
    float fps_ = 0;
};

} // namespace zq::parlo
