#pragma once
#include "platform/engine/component.h"

namespace zq::app {

// Writes each sound the audio stand-in records as it starts, one
// "media: play <object> <clip> ..." line, while it lives.
class MediaConsole : public Component {
public:
    const char* typeName() const override { return "MediaConsole"; }
    void awake() override;
    void onDestroy() override;
};

} // namespace zq::app
