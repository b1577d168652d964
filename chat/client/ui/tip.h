#pragma once
#include "platform/engine/component.h"
#include "platform/engine/routine.h"

#include <string>

namespace zq::parlo {

// A floating tip: it rises from its place at speed units a second until it
// stands at startHiddenPosY, holds for 1.5 s, rises on to endPosY while it
// fades, and then goes (game time).
class Tip : public Component {
public:
    const char* typeName() const override { return "Tip"; }
    float endPosY = 30;
    float speed = 50;
    int startHiddenPosY = 10;

    void awake() override;
    void start() override;
    void SetTipText(const std::string& tipText);

private:
    Routine Show();
};

} // namespace zq::parlo
